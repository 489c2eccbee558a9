#include "corvane/support/GameLookup.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/platform/Process.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"

#include <QCoreApplication>

namespace corvane::support {

namespace {

constexpr const char* RegisterFile = "descent.ini";

std::string current(const char* key)
{
    return ReadIni(lib().KobalDir, RegisterFile, "Current", key);
}

// The installation manager's program: "Verlot32.EXE" in its module directory. On Linux the
// file is the program without the extension; either counts as present.
std::string managerPath()
{
    return AddBackslash(ReadIni(lib().KobalDir, "kobal.ini", "Moduls_Dirs", "Verlot")) +
           "Verlot32.EXE";
}

bool programPresent(const std::string& path)
{
    return FileExists(path) || platform::resolveProgram(path).has_value();
}

} // namespace

bool IsVersionRegistered()
{
    if (current("DescData").find("descent.") == std::string::npos)
        return false;
    const std::string vers = current("DescVers");
    if (!IsFilled(vers))
        return false;
    return IsFilled(ReadIni(lib().KobalDir, RegisterFile, vers, "Dir"));
}

void init_descent()
{
    const std::string manager = managerPath();
    if (!IsVersionRegistered()) {
        if (!programPresent(manager))
            FatalError("Verlot0001", "Verlot not installed",
                       "You need to install Verlot (Verlot) first. It is bundled with all "
                       "Corvane modules.");
        if (platform::MsgBox("No Descent versions yet registered. You need to register at "
                             "least one in order to use this module! Do you want to call "
                             "Verlot now?",
                             platform::vbYesNo, "Verlot") != platform::vbYes)
            EndProgram(1);
        // A manager that is there but cannot run must not look like one that registered nothing.
        if (!LaunchAppAndWait(manager))
            FatalError("Verlot0001", "Verlot not installed",
                       "Verlot could not be started from '" + manager + "'.");
        if (!IsVersionRegistered())
            EndProgram(1);
    }
    auto& v = lib();
    v.DescData = current("DescData");
    v.DDataDir = AddBackslash(v.KobalDir) + "ddata\\";
    v.DescDir = AddBackslash(current("DescDir"));
    if (!FileExists(v.DDataDir + v.DescData))
        FatalError("Verlot0001", "Verlot error",
                   "Data file for current Descent version not found. Reinstall Verlot!");
}

bool LaunchAppAndWait(const std::string& path)
{
    if (!programPresent(path))
        FatalError("", "Internal error",
                   "Program tried to launch '" + path + "', but that file is not available.");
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
