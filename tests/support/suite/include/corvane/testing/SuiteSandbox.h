#pragma once
// The suite laid out on this test process's sandbox as corvane-install lays it out, with the
// demo game installation; with programs, the built programs are installed into it too.
#include "SandboxInstaller.h"

namespace corvane::testing {

install::InstallResult installSuite(bool withPrograms = false);

} // namespace corvane::testing
