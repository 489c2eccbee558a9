/*
 * Installs the suite into this test process's sandbox from the source tree's resources, adding the
 * built programs on request.
 */
#include "corvane/testing/SuiteSandbox.h"

#include "corvane/testing/Sandbox.h"

namespace corvane::testing {

install::InstallResult installSuite(bool withPrograms)
{
    install::InstallOptions o;
    o.root = sandboxRoot();
    o.resources = sourceDir() / "resources";
    if (withPrograms)
        o.binDir = buildBinDir();
    return install::installSandbox(o);
}

} // namespace corvane::testing
