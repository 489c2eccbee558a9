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
    static_assert(std::is_same_v<decltype(Status::failure("x").error()), std::string>);
}

TEST(Status, AnEmptyTextIsSuccessAsTheEmptyErrorTextAlwaysWas)
{
    EXPECT_TRUE(Status::failure("").ok());
    EXPECT_EQ(Status::failure(""), Status{});
    EXPECT_NE(Status::failure("General read error."), Status{});
}
