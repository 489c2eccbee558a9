#include "corvane/platform/Paths.h"

#include <cctype>

namespace corvane::platform {

char driveLetterOf(std::string_view windowsPath)
{
    if (windowsPath.size() >= 2 && windowsPath[1] == ':' &&
        std::isalpha(static_cast<unsigned char>(windowsPath[0])))
        return static_cast<char>(std::toupper(static_cast<unsigned char>(windowsPath[0])));
    return 0;
}

} // namespace corvane::platform
