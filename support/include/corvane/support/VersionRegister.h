#pragma once
// The register of game installations as the programs read it (descent.ini in KobalDir). No
// windows: the installation manager's logic reads it as well as the editing programs' start.
#include "corvane/support/SupportContext.h"

namespace corvane::support {

inline constexpr const char* VersionRegisterFile = "descent.ini";

// True when descent.ini [Current] names a registered installation: DescData contains
// "descent." (exact case), DescVers is filled and its section has a filled Dir.
bool IsVersionRegistered(const SupportContext& ctx);

} // namespace corvane::support
