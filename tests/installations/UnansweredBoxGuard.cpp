// Every test of this binary starts with a responder that fails the test on any box or modal
// window nobody scripted (a start-up "Font error", say), so such a box can never wait for a
// user that is not there. A test's own responder takes over while it lives.
#include "corvane/platform/Dialogs.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class UnansweredBoxGuard : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        responder_ = std::make_unique<corvane::platform::ScriptedResponder>(
            [](const std::string& m) { ADD_FAILURE() << "no answer scripted: " << m; });
    }
    void OnTestEnd(const ::testing::TestInfo&) override { responder_.reset(); }

    std::unique_ptr<corvane::platform::ScriptedResponder> responder_;
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new UnansweredBoxGuard);
    return true;
}();

} // namespace
