#pragma once
// The resource editor's program-wide state: the engine's tables plus the explorer's selection
// (tree level, selection kind and picture), the start flags and the multiplayer protection. One
// object per program, passed by reference; tests make a fresh one.
#include "corvane/rasq/IniText.h"
#include "corvane/rasq/RasqState.h"
#include "corvane/rasq/ui/NewFileValues.h"
#include "corvane/support/SupportContext.h"

#include <QPixmap>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace corvane::rasq::ui {

// The engine's boxes through the support library's error box.
class LibraryReporter : public Reporter
{
public:
    explicit LibraryReporter(support::SupportContext& context) : support_(context) {}
    void showError(const platform::UserMessage& error) override;
    void fatalError(const platform::UserMessage& error) override;
    void beep() override;
    void repaint() override;
    void status(const std::string& text) override;

    // Where status lines go (the splash window while the program starts); none: dropped.
    std::function<void(const std::string&)> statusLine;

private:
    support::SupportContext& support_;
};

// Stored Windows paths as this host opens them.
std::string hostPathOf(std::string_view storedPath);

// The file table as it was before a file was entered, so a file the parser refuses leaves the
// window with what was open before.
struct FileTableSnapshot
{
    std::array<FileRecord, MaxFiles> Files;
    std::int16_t FileCount = 0;
    std::int16_t CurrentFile = 0;
    bool FileListChanged = false;
};

class RasqProgram
{
public:
    // dataDir holds ham.fmt, ham.lst and ham.dsc (the library's DataDir). The support context
    // is the program's own (library values, program end, preview link); it outlives this object.
    RasqProgram(support::SupportContext& ctx, std::string dataDir);
    RasqProgram(support::SupportContext& ctx, Reporter& reporter, std::string dataDir);

    support::SupportContext& context;

    RasqState& state() { return *state_; }
    const RasqState& state() const { return *state_; }

    // Selection of the explorer.
    std::int16_t TreeLevel = 0;
    std::string SelectionKind;
    QPixmap SelectionPicture;

    bool MultiplayerProtection = true;
    bool WelcomeAtStart = true;
    bool PathlingAtStart = true;
    NewFileValues newFile;

    // Enters a file (or an archive's resource files) into the file table, remembering the table
    // as it was. False when an archive holds no resource file, or cannot be read or is damaged;
    // one box has said which, and the table is unchanged.
    bool enterFile(const std::string& dir, const std::string& name);
    // True when the current game directory holds DESCENT2.HAM; otherwise the "DESCENT2.HAM not
    // found" box is shown and false returned.
    bool gameHamFound();
    // Enters one file as the command line does: the table holds that file alone.
    void enterSingleFile(const std::string& path);
    // After a refused parse: the table as it was before the last enterFile.
    bool restoreFileTable();
    void forgetFileTable() { before_.reset(); }

private:
    void remember();

    LibraryReporter ownReporter_;
    IniFileReader ini_;
    std::unique_ptr<RasqState> state_;
    std::unique_ptr<FileTableSnapshot> before_;
};

} // namespace corvane::rasq::ui
