#include "corvane/support/Startup.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/platform/Files.h"
#include "corvane/platform/Paths.h"
#include "corvane/support/KobalEMsg.h"
#include "corvane/support/Procedures.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QPainterPath>
#include <QPointer>
#include <QRawFont>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>

namespace corvane::support {

namespace {

// Wine's tahomabd.ttf spaces its letters as bold but outlines them with the regular strokes, so
// Qt drew bold Tahoma thin and wide. Without such a file bold Tahoma is the regular face made
// heavier. A file whose strokes cannot be measured is added as before.
bool drawsBolderThan(const std::filesystem::path& bold, const std::filesystem::path& regular)
{
    const auto stem = [](const std::filesystem::path& file) {
        const QRawFont font(QString::fromStdString(file.string()), 100);
        const auto glyphs =
            font.isValid() ? font.glyphIndexesForString(QStringLiteral("l")) : QList<quint32>();
        return glyphs.isEmpty() ? 0.0 : font.pathForGlyph(glyphs.front()).boundingRect().width();
    };
    const double boldStem = stem(bold);
    const double regularStem = stem(regular);
    return boldStem <= 0 || regularStem <= 0 || boldStem > regularStem * 1.1;
}

void showErrorBox(SupportContext& ctx)
{
    const auto& v = ctx.lib;
    // Without a window system (a command-line tool) the box goes to the error stream.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", v.ErrHeader.c_str(), v.ErrMessage.c_str());
        return;
    }
    if (auto* earlier = qobject_cast<KobalEMsg*>(ctx.errorBox.data()))
        earlier->done(QDialog::Rejected);
    KobalEMsg box;
    ctx.errorBox = &box;
    box.load(ctx);
    if (ctx.errorBoxLoad)
        ctx.errorBoxLoad(box);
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

void EndProgram(const SupportContext& ctx, int exitCode)
{
    if (exitCode == 0)
        exitCode = 1;
    if (ctx.programEnd)
        ctx.programEnd(exitCode);
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void ShowError(SupportContext& ctx, const platform::UserMessage& error)
{
    auto& v = ctx.lib;
    v.ErrCode = error.code;
    v.ErrHeader = error.header;
    v.ErrMessage = error.message;
    showErrorBox(ctx);
}

void FatalError(SupportContext& ctx, const platform::UserMessage& error)
{
    ShowError(ctx, error);
    EndProgram(ctx, 1);
}

void NotImplemented(SupportContext& ctx)
{
    ShowError(ctx, {"BET0000", "Alpha/Beta version", "Not yet implemented!"});
}

void InstallFonts(SupportContext& ctx, FontSearch fonts)
{
    auto& v = ctx.lib;
    v.SysDir = GetSystemDir();
    std::string fontDir = v.SysDir;
    const auto hasTahoma = [](const std::string& dir) {
        return !dir.empty() && FileExists(AddBackslash(dir) + "tahoma.ttf");
    };
    if (fonts == FontSearch::SystemOnly && !hasTahoma(fontDir))
        FatalError(ctx, {"SYS0000", "Font error",
                         "Font 'Tahoma' not found in the SYSTEM/SYSTEM32 directory!"});
    if (!hasTahoma(fontDir))
        fontDir = GetSpecialFolder(20);
    if (!hasTahoma(fontDir))
        FatalError(ctx, {"SYS0000", "Font error",
                         std::string("Font 'Tahoma' not found in the SYSTEM/SYSTEM32 or FONTS "
                                     "directory! To fix this (re)install the Corvane Runbox32, "
                                     "which is available at ") +
                             HomePage + " !"});
    // For this session only; nothing is copied.
    const auto regular = platform::toHostPath(AddBackslash(fontDir) + "tahoma.ttf");
    for (const char* name : {"tahoma.ttf", "tahomabd.ttf"}) {
        const std::string file = AddBackslash(fontDir) + name;
        if (std::find(v.FontFiles.begin(), v.FontFiles.end(), file) != v.FontFiles.end())
            continue; // a second start-up adds nothing twice
        const auto host = platform::toHostPath(file);
        if (!host || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            continue;
        if (std::string_view(name) == "tahomabd.ttf" && regular &&
            !drawsBolderThan(*host, *regular))
            continue;
        if (QFontDatabase::addApplicationFont(QString::fromStdString(host->string())) >= 0)
            v.FontFiles.push_back(file);
    }
}

void InitKobal(SupportContext& ctx, FontSearch fonts)
{
    auto& v = ctx.lib;
    v.KobalDir = AddBackslash(ReadIni("", "C:\\KOBAL.CFG", "Directories", "Kobal3"));
    if (v.KobalDir.empty() || !FileExists(v.KobalDir + "kobal.ini"))
        FatalError(ctx, {"SYS0000", "Kobal32 error", "Kobal3 is not properly installed!"});

    // From here on nothing stops the start: missing values fall back.
    platform::createDirectory(v.KobalDir + "_Temp");
    v.TempDir = AddBackslash(v.KobalDir + "_Temp");
    v.WinDir = AddBackslash(GetWindowsDir());
    v.SysDir = AddBackslash(GetSystemDir());
    InstallFonts(ctx, fonts);

    v.ModuleDir = AddBackslash(ReadIni(v.KobalDir, "kobal.ini", "Detour", v.ModuleKey));
    if (v.ModuleDir.empty())
        v.ModuleDir = AddBackslash(ReadIni(v.KobalDir, "kobal.ini", "Moduls_Dirs", v.ModuleKey));
    if (v.ModuleDir.empty())
        v.ModuleDir = AddBackslash(executableDir());
    // A host folder outside every drive keeps its "/" separators, or "data\" would name a file.
    v.DataDir = AddBackslash(v.ModuleDir + "data");
}

} // namespace corvane::support
