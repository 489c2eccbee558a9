/*
 * Keeps the table of open files together with the engine state and passes the engine's reports on
 * to the user interface. Opening a file first takes a snapshot of the table; an archive that
 * cannot be listed puts the snapshot back, and after a success it stays available for
 * restoreFileTable(). There is one snapshot, not a history.
 */
#include "corvane/rasq/ui/RasqProgram.h"

#include "corvane/platform/Paths.h"
#include "corvane/rasq/Hog.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"

#include <QApplication>
#include <QWidget>

namespace corvane::rasq::ui {

void LibraryReporter::showError(const platform::UserMessage& error)
{
    support::ShowError(support_, error);
}

void LibraryReporter::fatalError(const platform::UserMessage& error)
{
    support::FatalError(support_, error);
}

void LibraryReporter::beep()
{
    QApplication::beep();
}

void LibraryReporter::repaint()
{
    // repaint() draws at once, where update() would wait for the event loop; hidden windows are
    // passed over.
    for (auto* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->repaint();
}

void LibraryReporter::status(const std::string& text)
{
    // The callback may be empty: Main sets it while the splash is open and clears it afterwards,
    // and text arriving without it is dropped.
    if (statusLine)
        statusLine(text);
}

std::string hostPathOf(std::string_view storedPath)
{
    // If the platform mapping finds no host path, the plain conversion supplies one, so the caller
    // gets a string either way.
    if (auto host = platform::toHostPath(storedPath))
        return host->string();
    return plainHostPath(storedPath);
}

// Just a reference to ownReporter_ is passed on here. The other constructor builds that member and
// must do so before state_, which receives the reference.
RasqProgram::RasqProgram(support::SupportContext& ctx, std::string dataDir)
    : RasqProgram(ctx, ownReporter_, std::move(dataDir))
{
}

RasqProgram::RasqProgram(support::SupportContext& ctx, Reporter& reporter, std::string dataDir)
    : context(ctx), ownReporter_(ctx), ini_(hostPathOf),
      state_(makeRasqState(reporter, ini_, std::move(dataDir), hostPathOf))
{
}

void RasqProgram::remember()
{
    // The snapshot object is created once and then reused, so a second remember() without a
    // restore replaces the earlier table.
    if (!before_)
        before_ = std::make_unique<FileTableSnapshot>();
    before_->Files = state_->Files;
    before_->FileCount = state_->FileCount;
    before_->CurrentFile = state_->CurrentFile;
    before_->FileListChanged = state_->FileListChanged;
}

bool RasqProgram::enterFile(const std::string& dir, const std::string& name)
{
    remember();
    const auto listing = ListFile(*state_, dir, name);
    if (listing == Listing::Listed)
        return true;
    // An archive without resource files empties the table; keep what was open instead.
    restoreFileTable();
    // A damaged archive has been said to be so: a second box would call it empty.
    if (listing == Listing::NoResourceFile)
        support::ShowError(
            context, {"", "No HAM/HXM file", "This HOG file does not contain a HAM/HXM file yet."});
    return false;
}

bool RasqProgram::gameHamFound()
{
    // The name is appended directly, so DescDir has to end with a separator.
    if (support::FileExists(context.lib.DescDir + "DESCENT2.HAM"))
        return true;
    support::ShowError(context, {"", "DESCENT2.HAM not found",
                                 "DESCENT2.HAM could not be found in the current Descent "
                                 "directory. Check the current Descent directory in the Verlot, "
                                 "then restart ZIVERIVE32 and try again!"});
    return false;
}

void RasqProgram::enterSingleFile(const std::string& path)
{
    remember();
    auto& s = *state_;
    s.FileCount = 1;
    // File numbers count from 1 while the array counts from 0, so file 1 is Files[0].
    s.CurrentFile = 1;
    auto& f = s.Files[0];
    // A fresh record first, so nothing of the file that held this place before remains.
    f = FileRecord{};
    f.Path = path;
    support::SplitPath(path, f.Dir, f.Name);
    // A file was opened: the tree rebuild shows its list, as after an open through the pages.
    s.FileListChanged = true;
}

bool RasqProgram::restoreFileTable()
{
    // The snapshot is used up by a restore: a second call in a row finds none, changes nothing and
    // returns false.
    if (!before_)
        return false;
    state_->Files = before_->Files;
    state_->FileCount = before_->FileCount;
    state_->CurrentFile = before_->CurrentFile;
    state_->FileListChanged = before_->FileListChanged;
    before_.reset();
    return true;
}

} // namespace corvane::rasq::ui
