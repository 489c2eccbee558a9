#include "corvane/support/GameLookup.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/platform/Process.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"

#include <QCoreApplication>

namespace corvane::support {

namespace {

std::string current(const SupportContext& ctx, const char* key)
{
    return ReadIni(ctx.lib.KobalDir, VersionRegisterFile, "Current", key);
}

// The installation manager's program: "Verlot32.EXE" in its module directory. On Linux the
// file is the program without the extension; either counts as present.
std::string managerPath(const SupportContext& ctx)
{
    return AddBackslash(ReadIni(ctx.lib.KobalDir, "kobal.ini", "Moduls_Dirs", "Verlot")) +
           "Verlot32.EXE";
}

bool programPresent(const std::string& path)
{
    return FileExists(path) || platform::resolveProgram(path).has_value();
}

} // namespace

void init_descent(SupportContext& ctx)
{
    const std::string manager = managerPath(ctx);
    if (!IsVersionRegistered(ctx)) {
        if (!programPresent(manager))
            FatalError(ctx, {"Verlot0001", "Verlot not installed",
                             "You need to install Verlot (Verlot) first. It is bundled with all "
                             "Corvane modules."});
        if (platform::MsgBox("No Descent versions yet registered. You need to register at "
                             "least one in order to use this module! Do you want to call "
                             "Verlot now?",
                             platform::vbYesNo, "Verlot") != platform::vbYes)
            EndProgram(ctx, 1);
        // A manager that is there but cannot run must not look like one that registered nothing.
        if (!LaunchAppAndWait(ctx, manager))
            FatalError(ctx, {"Verlot0001", "Verlot not installed",
                             "Verlot could not be started from '" + manager + "'."});
        if (!IsVersionRegistered(ctx))
            EndProgram(ctx, 1);
    }
    auto& v = ctx.lib;
    v.DescData = current(ctx, "DescData");
    v.DDataDir = AddBackslash(v.KobalDir) + "ddata\\";
    v.DescDir = AddBackslash(current(ctx, "DescDir"));
    if (!FileExists(v.DDataDir + v.DescData))
        FatalError(ctx, {"Verlot0001", "Verlot error",
                         "Data file for current Descent version not found. Reinstall Verlot!"});
}

bool LaunchAppAndWait(SupportContext& ctx, const std::string& path)
{
    if (!programPresent(path))
        FatalError(ctx,
                   {"", "Internal error",
                    "Program tried to launch '" + path + "', but that file is not available."});
    platform::ChildProcess child;
    if (!child.start(path, {}))
        return false;
    // The child's end is seen through its process; the wait serves the caller's events.
    child.wait(-1);
    return true;
}

bool RunAndWait(const std::string& program, const std::vector<std::string>& arguments)
{
    platform::ChildProcess child;
    if (!child.start(program, arguments))
        return false;
    child.wait(-1);
    return true;
}

void Breathe()
{
    for (int i = 0; i < 100; ++i)
        QCoreApplication::processEvents();
}

bool OpenDocument(const std::string& target)
{
    return platform::openDocument(target);
}

} // namespace corvane::support
