/*
 * Turns plain text values into start decisions without touching files or state: which first-run
 * page is due, whether a flag counts as on, and which path the command line names.
 */
#include "corvane/rasq/ui/StartupRules.h"

#include "corvane/support/Procedures.h"

namespace corvane::rasq::ui {

FirstRun firstRunDecision(std::string_view elementDir, std::string_view templateDir,
                          std::string_view configuredMark)
{
    if (support::IsFilled(elementDir) && support::IsFilled(templateDir))
        return configuredMark == "1" ? FirstRun::None : FirstRun::FromPage2;
    return FirstRun::FromPage1;
}

bool startFlag(std::string_view value)
{
    return value != "0";
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine result;
    bool first = true;
    for (const auto& a : arguments) {
        // A match clears the flag, so a second switch joins the path as text.
        if (result.multiplayerProtection && a == ProtectionSwitch) {
            result.multiplayerProtection = false;
            continue;
        }
        if (!first)
            result.path += ' ';
        result.path += a;
        first = false;
    }
    return result;
}

} // namespace corvane::rasq::ui
