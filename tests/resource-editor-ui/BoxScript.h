#pragma once
// Boxes of the library (error boxes as modal windows, message boxes) answered by a script and
// recorded: every error box leaves "header: message" in errorBoxes.
#include "corvane/platform/Dialogs.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Startup.h"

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
    BoxScript() : responder([](const std::string& m) { ADD_FAILURE() << "unexpected box: " << m; })
    {
        support::setProgramEnd([](int code) { throw ProgramEnded{code}; });
    }
    ~BoxScript() { support::setProgramEnd({}); }

    // The next error box is expected and closed with OK.
    void expectErrorBox(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            responder.expectWindow([this](QWidget*) {
                const auto& v = support::lib();
                errorBoxes.push_back(v.ErrHeader + ": " + v.ErrMessage);
                return 1;
            });
    }

    platform::ScriptedResponder responder;
    std::vector<std::string> errorBoxes;
};

} // namespace corvane::rasq::ui::test
