#include "corvane/support/Startup.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/platform/Files.h"
#include "corvane/platform/Paths.h"
#include "corvane/support/KobalEMsg.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Procedures.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace corvane::support {

namespace {

ProgramEnd& programEnd()
{
    static ProgramEnd handler;
    return handler;
}

QPointer<KobalEMsg>& loadedBox()
{
    static QPointer<KobalEMsg> box;
    return box;
}

void showErrorBox()
{
    const auto& v = lib();
    // Without a window system (a command-line tool) the box goes to the error stream.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", v.ErrHeader.c_str(), v.ErrMessage.c_str());
        return;
    }
    if (KobalEMsg* earlier = loadedBox())
        earlier->done(QDialog::Rejected);
    KobalEMsg box;
    loadedBox() = &box;
    box.load();
    platform::dialogs().execWindow(&box, "KobalEMsg");
}

std::string executableDir()
{
    const QString dir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (dir.isEmpty())
        return {};
    return platform::toWindowsPath(std::filesystem::path(dir.toStdString()));
}

} // namespace

void setProgramEnd(ProgramEnd handler)
{
    programEnd() = std::move(handler);
}

void EndProgram(int exitCode)
{
    if (exitCode == 0)
        exitCode = 1;
    if (const auto& handler = programEnd())
        handler(exitCode);
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void ShowError(const std::string& code, const std::string& header, const std::string& message)
{
    auto& v = lib();
    v.ErrCode = code;
    v.ErrHeader = header;
    v.ErrMessage = message;
    showErrorBox();
}

void FatalError(const std::string& code, const std::string& header, const std::string& message)
{
    ShowError(code, header, message);
    EndProgram(1);
}

void NotImplemented()
{
    ShowError("BET0000", "Alpha/Beta version", "Not yet implemented!");
}

void InstallFonts(FontSearch fonts)
{
    auto& v = lib();
    v.SysDir = GetSystemDir();
    std::string fontDir = v.SysDir;
    const auto hasTahoma = [](const std::string& dir) {
        return !dir.empty() && FileExists(AddBackslash(dir) + "tahoma.ttf");
    };
    if (fonts == FontSearch::SystemOnly && !hasTahoma(fontDir))
        FatalError("SYS0000", "Font error",
                   "Font 'Tahoma' not found in the SYSTEM/SYSTEM32 directory!");
    if (!hasTahoma(fontDir))
        fontDir = GetSpecialFolder(20);
    if (!hasTahoma(fontDir))
        FatalError("SYS0000", "Font error",
                   std::string("Font 'Tahoma' not found in the SYSTEM/SYSTEM32 or FONTS directory! "
                               "To fix this (re)install the Corvane Runbox32, which is available "
                               "at ") +
                       HomePage + " !");
    // For this session only; nothing is copied, and the bold file is added untested.
    for (const char* name : {"tahoma.ttf", "tahomabd.ttf"}) {
        const std::string file = AddBackslash(fontDir) + name;
        if (std::find(v.FontFiles.begin(), v.FontFiles.end(), file) != v.FontFiles.end())
            continue; // a second start-up adds nothing twice
        const auto host = platform::toHostPath(file);
        if (host && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
            QFontDatabase::addApplicationFont(QString::fromStdString(host->string())) >= 0)
            v.FontFiles.push_back(file);
    }
}

void InitKobal(FontSearch fonts)
{
    auto& v = lib();
    v.KobalDir = AddBackslash(ReadIni("", "C:\\KOBAL.CFG", "Directories", "Kobal3"));
    if (v.KobalDir.empty() || !FileExists(v.KobalDir + "kobal.ini"))
        FatalError("SYS0000", "Kobal32 error", "Kobal3 is not properly installed!");

    // From here on nothing stops the start: missing values fall back.
    platform::createDirectory(v.KobalDir + "_Temp");
    v.TempDir = AddBackslash(v.KobalDir + "_Temp");
    v.WinDir = AddBackslash(GetWindowsDir());
    v.SysDir = AddBackslash(GetSystemDir());
    InstallFonts(fonts);

    v.ModuleDir = AddBackslash(ReadIni(v.KobalDir, "kobal.ini", "Detour", v.ModuleKey));
    if (v.ModuleDir.empty())
        v.ModuleDir = AddBackslash(ReadIni(v.KobalDir, "kobal.ini", "Moduls_Dirs", v.ModuleKey));
    if (v.ModuleDir.empty())
        v.ModuleDir = AddBackslash(executableDir());
    // A host folder outside every drive keeps its "/" separators, or "data\" would name a file.
    v.DataDir = AddBackslash(v.ModuleDir + "data");
}

} // namespace corvane::support
