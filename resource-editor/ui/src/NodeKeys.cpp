/*
 * Converts between a tree node's text key and its pair of file number and code. MakeNodeKey and
 * ParseNodeKey mirror each other, so a change to prefix length, digit count or suffix words must
 * be made in both.
 */
#include "corvane/rasq/ui/NodeKeys.h"

#include "corvane/rasq/RasqState.h"

namespace corvane::rasq::ui {

std::string MakeNodeKey(std::int16_t file, std::int16_t code)
{
    if (code == CodeHog)
        return "HOG!";
    // Keeps the last two characters of the padded number: 7 gives "07" and 12 gives "12", so the
    // key's fixed offsets need files 0 to 99.
    std::string nn = "0" + std::to_string(file);
    nn = nn.substr(nn.size() - 2);
    std::string key = "Root" + nn + "!";
    switch (code) {
    case CodeFile:
        return key + "Root";
    case CodeRobots:
        return key + "Robots";
    case CodeOthers:
        return key + "Others";
    case CodeErrors:
        return key + "Errors";
    case CodeAdvanced:
        return key + "Advanced";
    default:
        return key + "Block" + std::to_string(code);
    }
}

void ParseNodeKey(std::string_view key, std::int16_t& file, std::int16_t& code)
{
    if (key == "HOG!") {
        file = 0;
        code = CodeHog;
        return;
    }
    // For "Root07!Block12", offset 4 holds "07", offset 7 starts "Block12", and skipping five
    // letters leaves "12".
    file =
        static_cast<std::int16_t>(support::leadingInteger(key.size() > 4 ? key.substr(4, 2) : ""));
    const std::string_view rest = key.size() > 7 ? key.substr(7) : std::string_view{};
    if (rest == "Root")
        code = CodeFile;
    else if (rest == "Robots")
        code = CodeRobots;
    else if (rest == "Others")
        code = CodeOthers;
    else if (rest == "Errors")
        code = CodeErrors;
    else if (rest == "Advanced")
        code = CodeAdvanced;
    else
        code = static_cast<std::int16_t>(
            support::leadingInteger(rest.size() > 5 ? rest.substr(5) : ""));
}

} // namespace corvane::rasq::ui
