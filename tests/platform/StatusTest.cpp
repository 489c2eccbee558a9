/*
 * Pins down the rules of Status: a default one is a success with an empty text, and a failure
 * always has words.
 */
#include "corvane/platform/Status.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

using corvane::platform::Status;

TEST(Status, SuccessHasNoTextAndAFailureKeepsItsTextWhole)
{
    const Status success;
    EXPECT_TRUE(success.ok());
    EXPECT_EQ(success.error(), "");

    const auto failure = Status::failure("File c:\\a b.pol not found.");
    EXPECT_FALSE(failure.ok());
    EXPECT_EQ(failure.error(), "File c:\\a b.pol not found.");
    // Taken from a temporary, the text is a value of its own, not a reference into it.
    const std::string moved = Status::failure("General write error.").error();
    EXPECT_EQ(moved, "General write error.");
    // A reference would dangle as soon as the temporary is gone, so the type itself is checked at
    // compile time.
    static_assert(std::is_same_v<decltype(Status::failure("x").error()), std::string>);
}

TEST(Status, AFailureWithoutAWordStopsTheProgramAndOnlyTheNamedFormTakesAnEmptyTextForSuccess)
{
    // The statement runs in a child process, which must die with this text on its error output.
    EXPECT_DEATH((void)Status::failure(""), "check failed");
    EXPECT_TRUE(Status::failureIfAny("").ok());
    EXPECT_EQ(Status::failureIfAny(""), Status{});
    EXPECT_FALSE(Status::failureIfAny("General read error.").ok());
    EXPECT_EQ(Status::failureIfAny("General read error."), Status::failure("General read error."));
    EXPECT_NE(Status::failure("General read error."), Status{});
}
