#include "corvane/support/VersionRegister.h"

#include "corvane/support/Procedures.h"

namespace corvane::support {

bool IsVersionRegistered(const SupportContext& ctx)
{
    const std::string& kobal = ctx.lib.KobalDir;
    if (ReadIni(kobal, VersionRegisterFile, "Current", "DescData").find("descent.") ==
        std::string::npos)
        return false;
    const std::string vers = ReadIni(kobal, VersionRegisterFile, "Current", "DescVers");
    if (!IsFilled(vers))
        return false;
    return IsFilled(ReadIni(kobal, VersionRegisterFile, vers, "Dir"));
}

} // namespace corvane::support
