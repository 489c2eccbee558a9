#pragma once
// Boxes of the library (error boxes as modal windows, message boxes) answered by a script and
// recorded: every error box leaves "header: message" in errorBoxes.
#include "corvane/platform/Dialogs.h"
#include "corvane/support/Startup.h"
#include "corvane/support/SupportContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::rasq::ui::test {

struct ProgramEnded
{
    int code;
};

class BoxScript
{
public:
    explicit BoxScript(support::SupportContext& ctx)
        : responder([](const std::string& m) { ADD_FAILURE() << "unexpected box: " << m; }),
          ctx_(ctx)
    {
        ctx_.programEnd = [](int code) { throw ProgramEnded{code}; };
    }
    ~BoxScript() { ctx_.programEnd = {}; }
    BoxScript(const BoxScript&) = delete;
    BoxScript& operator=(const BoxScript&) = delete;

    // The next error box is expected and closed with OK.
    void expectErrorBox(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            responder.expectWindow([this](QWidget*) {
                const auto& v = ctx_.lib;
                errorBoxes.push_back(v.ErrHeader + ": " + v.ErrMessage);
                return 1;
            });
    }

    platform::ScriptedResponder responder;
    std::vector<std::string> errorBoxes;

private:
    support::SupportContext& ctx_;
};

} // namespace corvane::rasq::ui::test
