/*
 * Checks the directory chooser, in which a drive box, a directory list and a label follow one
 * another. ChooseDir takes a path by reference, shows the chooser there and writes back the
 * directory shown when it closes, unless Escape was pressed. The user's part is played in the
 * responder's callback, which runs while the window is open, and the path is checked after
 * ChooseDir returns. The drives come from a drives.ini that the fixture writes, so the results do
 * not depend on the machine.
 */
#include "corvane/support/KobalDirC.h"

#include "corvane/platform/DirListBox.h"
#include "corvane/platform/DriveListBox.h"
#include "corvane/support/WindowServices.h"

#include "SupportFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace corvane;
using namespace corvane::support;
using namespace corvane::testing;

namespace {

class Chooser : public SupportTest
{
protected:
    Chooser()
    {
        std::filesystem::create_directories(onC("Games\\D2\\Missions"));
        std::filesystem::create_directories(sandboxRoot() / "drive_d" / "cd");
        // Each entry is a drive type and the host directory behind it. The directory for E is not
        // created here, which makes it a drive without a medium.
        writeFile(sandboxRoot() / "drives.ini",
                  "[Drives]\r\nC=fixed," + driveC().string() + "\r\nD=cdrom," +
                      (sandboxRoot() / "drive_d").string() + "\r\nE=removable," +
                      (sandboxRoot() / "no_medium").string() + "\r\n");
    }
    static KobalDirC* chooser(QWidget* w) { return qobject_cast<KobalDirC*>(w); }
};

} // namespace

TEST_F(Chooser, OpensAtThePathAndReturnsTheDirectoryChosenWithOK)
{
    std::string label, title;
    responder.expectWindow([&](QWidget* w) {
        auto* c = chooser(w);
        title = w->windowTitle().toStdString();
        EXPECT_EQ(c->Label1->text(), "Select the directory:");
        EXPECT_EQ(c->Drive1->driveLetter(), 'C');
        EXPECT_EQ(c->Dir1->path(), "C:\\Games\\D2");
        // Changing the list must also update the label, which is read next.
        EXPECT_TRUE(c->Dir1->setPath("C:\\Games\\D2\\Missions"));
        label = c->LabelDir->text().toStdString();
        EXPECT_EQ(c->CommandOK->text(), "&OK");
        c->CommandOK->click();
        return 1;
    });
    // The chooser gets its start path through this shared value, so ChooseDir has to put back what
    // was there before.
    ctx.lib.DirChooserPath = "earlier";
    // Given in lower case but shown as C:\Games\D2, the spelling on disk.
    std::string path = "c:\\games\\d2";
    ChooseDir(ctx, path);
    EXPECT_EQ(title, "Directory");
    EXPECT_EQ(label, "C:\\Games\\D2\\Missions");
    EXPECT_EQ(path, "C:\\Games\\D2\\Missions");
    EXPECT_EQ(ctx.lib.DirChooserPath, "earlier");
}

TEST_F(Chooser, ClosingByTheTitleBarReturnsTheDirectoryShown)
{
    int result = -1;
    responder.expectWindow([&](QWidget* w) {
        chooser(w)->Dir1->setPath("C:\\Games");
        // Closing by the title bar counts as accepting, unlike Escape in the next test.
        w->close();
        result = chooser(w)->result();
        return 0;
    });
    std::string path = "C:\\Games\\D2";
    ChooseDir(ctx, path);
    EXPECT_EQ(path, "C:\\Games");
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST_F(Chooser, EscapeClosesItAndLeavesThePathAsItWasGiven)
{
    bool shownAfter = true;
    int result = -1;
    responder.expectWindow([&](QWidget* w) {
        chooser(w)->Dir1->setPath("C:\\Games");
        QTest::keyClick(w, Qt::Key_Escape);
        shownAfter = w->isVisible();
        result = chooser(w)->result();
        // Rejected is handed back as the dialog's answer, so ChooseDir sees what a real Escape
        // would give.
        return result;
    });
    std::string path = "C:\\Games\\D2";
    ChooseDir(ctx, path);
    EXPECT_FALSE(shownAfter);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(path, "C:\\Games\\D2");
}

TEST_F(Chooser, TheRootKeepsItsSeparator)
{
    responder.expectWindow([&](QWidget* w) {
        chooser(w)->Dir1->setPath("C:\\");
        return 1;
    });
    std::string path = "C:\\Games";
    ChooseDir(ctx, path);
    EXPECT_EQ(path, "C:\\");
}

TEST_F(Chooser, AStartPathThatDoesNotExistLeavesTheChooserOnItsDrive)
{
    // A missing directory on a known drive falls back to that drive's root, so D:\missing gives
    // D:\. An unknown drive or an empty path falls back to C:\, and parent steps cannot climb
    // above the root.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"C:\\No\\Such\\Dir", "C:\\"}, {"D:\\missing", "D:\\"},
        {"Q:\\unknown", "C:\\"},       {"", "C:\\"},
        {"C:\\..\\..\\etc", "C:\\"},
    };
    for (const auto& [start, shown] : rows) {
        // The callback changes nothing, so the path that comes back is the one the chooser opened
        // on.
        responder.expectWindow([](QWidget*) { return 1; });
        std::string path = start;
        ChooseDir(ctx, path);
        EXPECT_EQ(path, shown) << start;
    }
}

TEST_F(Chooser, ChangingTheDriveGoesToThatDrivesDirectoryAndAnUnreadableOneIsRefused)
{
    responder.expectWindow([&](QWidget* w) {
        auto* c = chooser(w);
        EXPECT_TRUE(c->Drive1->setDrive("d:"));
        EXPECT_EQ(c->Dir1->path(), "D:\\");
        EXPECT_TRUE(c->Dir1->setPath("D:\\cd"));
        EXPECT_TRUE(c->Drive1->setDrive("c:"));
        EXPECT_EQ(c->Dir1->path(), "C:\\Games\\D2"); // where the list last was on C
        // The call itself succeeds; the refusal shows afterwards, when the drive box is back on C
        // and the list has not moved.
        EXPECT_TRUE(c->Drive1->setDrive("e:"));      // no medium
        EXPECT_EQ(c->Dir1->path(), "C:\\Games\\D2");
        EXPECT_EQ(c->Drive1->driveLetter(), 'C');
        EXPECT_TRUE(c->Drive1->setDrive("d:"));
        // Each drive keeps its own last directory, and the refused change to E must not have
        // disturbed the one for D.
        EXPECT_EQ(c->Dir1->path(), "D:\\cd");
        return 1;
    });
    std::string path = "C:\\Games\\D2";
    ChooseDir(ctx, path);
    EXPECT_EQ(path, "D:\\cd");
}

TEST_F(Chooser, IsLaidOutAndUsesTahoma)
{
    // The form is built here without ChooseDir, so its start path has to be in the shared value
    // before load.
    ctx.lib.DirChooserPath = "C:\\Games";
    KobalDirC c(ctx);
    c.load();
    EXPECT_EQ(c.size(), QSize(396, 451));
    EXPECT_EQ(c.font().family(), "Tahoma");
    EXPECT_EQ(c.LabelDir->font().family(), "Tahoma");
    EXPECT_TRUE(c.CommandOK->isDefault());
    EXPECT_FALSE(c.windowFlags() & Qt::WindowMinimizeButtonHint);
    // From here on the controls are checked from top to bottom: caption, drive box, list and path
    // label, with the button still inside the window.
    EXPECT_LT(c.Label1->y(), c.Drive1->y());
    EXPECT_LT(c.Drive1->y(), c.Dir1->y());
    EXPECT_LT(c.Dir1->geometry().bottom(), c.LabelDir->y());
    EXPECT_LE(c.CommandOK->geometry().bottom(), c.height());
}
