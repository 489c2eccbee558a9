#pragma once
// What the explorer's source files share: Qt strings, the commands' ids in the
// command table, and the names the window stores its settings under.
#include "corvane/rasq/ui/Commands.h"

#include <QString>

#include <string>

namespace corvane::rasq::ui::mainform {

inline QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

inline const std::string& id(Cmd c)
{
    return commandId(c);
}

inline const char* const KobalIni = "kobal.ini";
inline const char* const PositionKey = "ZIVERIVE32";
// The model the embedded preview shows; set-up leaves a blank one there.
inline const char* const EmbeddedModelFile = "c:\\temppol4.pol";

} // namespace corvane::rasq::ui::mainform
