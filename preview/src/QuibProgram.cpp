#include "corvane/preview/QuibProgram.h"

#include "QuibWindow.h"
#include "corvane/platform/DdeChannel.h"
#include "corvane/platform/Ini.h"
#include "corvane/platform/Paths.h"
#include "corvane/preview/BuiltinTables.h"
#include "corvane/preview/CommandLine.h"
#include "corvane/preview/PolReader.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace corvane::preview {

namespace {

// Paths of any length: the ini value is not cut at 255 characters.
constexpr std::size_t IniBuffer = 32768;

std::string quibIni(const char* key)
{
    return platform::getPrivateProfileString("quib", key, "", "quib.ini", IniBuffer);
}

} // namespace

int runQuib(const std::string& commandLine, const std::string& cacheDir)
{
    QuibState state;
    const QuibCommandLine cl = parseCommandLine(commandLine);
    state.CmdLineName = cl.CmdLineName;
    if (!windowsFileOpens(state.CmdLineName))
        return 0;

    QuibWindow window(state);
    window.setGeometry(cl.x, cl.y, std::max(cl.width, 1), std::max(cl.height, 1));
    // The command line's window is only the owner; afterwards only command 600 names a client.
    if (cl.hQuibClnt != 0)
        window.setOwner(cl.hQuibClnt);
    state.hQuibClnt = 0;
    state.bQuibClnt = false;

    state.PigDir = quibIni("PigDir");
    choosePigSet(state, quibIni("UsePig"),
                 [](const std::string& p) { return windowsFileOpens(p); });

    // Each embedded preview is reached under its client's handle; a stand-alone one under the
    // plain name.
    platform::DdeServer server("Quib", "QuibCtl", cl.hQuibClnt);
    server.setExecuteHandler([&](const std::string& text) {
        if (window.ended())
            return false;
        return DdeExecute(state, window, text);
    });
    // A restarted preview must not find this one's name while it is still on its way out.
    window.setOnEnd([&server] { server.stopListening(); });
    if (!server.start()) {
        window.messageBox({"", "INFO", "DDE initialization failure."});
        window.setWithoutPicture();
    }

    // The palettes and tables come from the game that the PIG folder belongs to.
    std::filesystem::path gameDir;
    if (state.GotPigDir)
        if (const auto host = platform::toHostPath(state.PigDir))
            gameDir = *host;
    applyTables(state, loadBuiltinTables(cacheDir, gameDir));

    if (cl.width > 0 && cl.height > 0)
        window.show();
    FirstLoad(state, window);
    if (window.ended())
        return window.exitCode();
    const int code = QGuiApplication::exec();
    server.stop();
    return window.ended() ? window.exitCode() : code;
}

} // namespace corvane::preview
