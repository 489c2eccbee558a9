// The shared first-run pages with the editor's and the viewer's strategies, on the test's sandbox.
#include "corvane/modeldialogs/FirstRun.h"
#include "corvane/platform/Files.h"
#include "corvane/support/KobalEMsg.h"
#include "corvane/support/Procedures.h"
#include "corvane/testing/UiTest.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <stdexcept>

namespace corvane::modeldialogs {
namespace {

using namespace corvane::testing;

// Runs the first-run pages as a user would, with the editor's strategy (trellonFirstRun) and the
// viewer's (glimraFirstRun), and then reads back the ini files and folders they leave. Each
// ShowFirstRunPage call shows the page that step names and changes step to the next one, or to 0
// once Finish succeeds. The handlers that operate a page or message box have to be queued with
// expectWindow before the call or click that opens it. The fixture's context supplies the
// directories, and its programEnd throws this exception, so ending the program returns control to
// the test.
struct ProgramEnded : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Gives each test a context with its own directories but no GROUPA.PIG; tests that need a game to
// be found call writeGame themselves.
class FirstRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& v = ctx.lib;
        v.KobalDir = "C:\\CORVANE\\";
        v.ModuleDir = "C:\\CORVANE\\TRELLON32\\";
        v.WinDir = "C:\\WINDOWS\\";
        v.DescDir = "C:\\GAMES\\D2\\";
        // The folders are made here so that later checks depend on files and settings alone. The
        // HMEL folder is left out on purpose, since creating it is part of what the tests look
        // for.
        for (const auto* d :
             {"C:\\CORVANE", "C:\\CORVANE\\TRELLON32", "C:\\WINDOWS", "C:\\GAMES\\D2"})
            ASSERT_TRUE(platform::createDirectories(d)) << d;
        // The exit code travels as the exception's text. Throwing also keeps control from going
        // back to the page code that asked for the end.
        ctx.programEnd = [](int code) { throw ProgramEnded(std::to_string(code)); };
    }
    // Reads from whatever ModuleDir is at the time of the call. A key that was never written reads
    // as an empty string, which the tests use as the sign that nothing was stored.
    std::string trellon(const char* section, const char* key) const
    {
        return support::ReadIni(ctx.lib.ModuleDir, "trellon32.ini", section, key);
    }
    void writeGame()
    {
        // One byte is enough, because the directory check accepts the file whatever it holds.
        ASSERT_TRUE(platform::replaceFileAtomically("C:\\GAMES\\D2\\GROUPA.PIG", "x"));
    }
    support::SupportContext ctx;
};

TEST(FirstRunSplitters, ByScreenWidthInTwips)
{
    struct Case
    {
        double twips;
        std::string h, v;
    } cases[] = {{9600, "2480", "3100"},  {10500, "2480", "3100"}, {10501, "2725", "4410"},
                 {12000, "2725", "4410"}, {13000, "2725", "4410"}, {13001, "3345", "6450"},
                 {15360, "3345", "6450"}};
    for (const auto& c : cases) {
        // Both limits belong to the narrower band: 10500 still gives 2480 and 3100, 10501 moves to
        // 2725 and 4410, and 13000 stays there until 13001. At 15 twips a pixel, 9600, 12000 and
        // 15360 are screens 640, 800 and 1024 pixels wide.
        const auto [h, v] = firstRunSplitters(c.twips);
        EXPECT_EQ(h, c.h) << c.twips;
        EXPECT_EQ(v, c.v) << c.twips;
    }
}

TEST_F(FirstRunTest, WithoutAStoredHmelThePageProposesTheProgramsDriveAndMakesItsParents)
{
    // Loading the page already touches the disk: it creates the parents of the proposed folder,
    // but leaves HMEL itself to Finish.
    const auto p = loadDirectoryPage(ctx.lib);
    EXPECT_EQ(p.dirHMEL, "C:\\VIDUDAV\\_MYDATA\\HMEL");
    EXPECT_FALSE(p.hmelLocked);
    EXPECT_EQ(p.dirD2, "C:\\GAMES\\D2\\");
    EXPECT_TRUE(platform::directoryExists("C:\\VIDUDAV\\_MYDATA"));
    EXPECT_FALSE(platform::directoryExists("C:\\VIDUDAV\\_MYDATA\\HMEL"));
}

TEST_F(FirstRunTest, AStoredHmelIsShownLockedAndFinishKeepsIt)
{
    // The stored value has to be there before the page opens, because it decides whether the field
    // can be edited.
    support::WriteIni(ctx.lib.KobalDir, "descent.ini", "Directories", "HMEL", "C:\\MINE");
    writeGame();
    // Starting at 3 goes straight to the directory page, without the two before it.
    int step = 3;
    const auto program = trellonFirstRun([] { return 12000.0; });
    boxes().expectWindow("ZoltInit3", [](QWidget* w) {
        auto* page = qobject_cast<ZoltInit3*>(w);
        EXPECT_EQ(page->DirHMEL->text(), "C:\\MINE");
        EXPECT_FALSE(page->DirHMEL->isEnabled());
        click(*page->ButtonNext);
        return 1;
    });
    ShowFirstRunPage(ctx, program, step);
    EXPECT_EQ(step, 0);
    EXPECT_EQ(support::ReadIni(ctx.lib.KobalDir, "descent.ini", "Directories", "HMEL"), "C:\\MINE");
    // Nothing created this folder beforehand, so Finish makes a stored directory that is missing
    // as well as a proposed one.
    EXPECT_TRUE(platform::directoryExists("C:\\MINE"));
}

TEST_F(FirstRunTest, EditorWalksAllThreePagesAndFinishWritesItsFirstSettings)
{
    writeGame();
    int step = 1;
    const auto program = trellonFirstRun([] { return 12000.0; });
    std::vector<int> shown;
    boxes().expectWindow("ZoltInit1", [](QWidget* w) {
        auto* page = qobject_cast<ZoltInit1*>(w);
        EXPECT_FALSE(page->ButtonBack->isEnabled());
        pressKey(*page, Qt::Key_Return); // Next is the default button
        return 1;
    });
    ShowFirstRunPage(ctx, program, step);
    EXPECT_EQ(step, 2);
    boxes().expectWindow("ZoltInit2", [this](QWidget* w) {
        auto* page = qobject_cast<ZoltInit2*>(w);
        // Neither mode is preselected, and Next stays disabled until the user has chosen one.
        EXPECT_FALSE(page->OptionMode1->isChecked());
        EXPECT_FALSE(page->OptionMode2->isChecked());
        EXPECT_FALSE(page->ButtonNext->isEnabled());
        click(*page->OptionMode1);
        // The click itself stores the mode and its snap settings, before Next is pressed, so they
        // are written even if the user goes no further.
        EXPECT_EQ(trellon("Display", "IsoMode"), "1");
        EXPECT_EQ(trellon("Grid and Snap", "ZYSnap"), "4");
        EXPECT_TRUE(page->ButtonNext->isEnabled());
        click(*page->ButtonNext);
        return 1;
    });
    ShowFirstRunPage(ctx, program, step);
    ASSERT_EQ(step, 3);
    boxes().expectWindow("ZoltInit3", [](QWidget* w) {
        auto* page = qobject_cast<ZoltInit3*>(w);
        EXPECT_TRUE(page->Frame2->isVisibleTo(page));
        page->DirD2->setText("C:\\GAMES\\D2"); // without the final separator
        click(*page->ButtonNext);
        return 1;
    });
    ShowFirstRunPage(ctx, program, step);
    EXPECT_EQ(step, 0);
    EXPECT_TRUE(platform::directoryExists("C:\\VIDUDAV\\_MYDATA\\HMEL"));
    EXPECT_EQ(support::ReadIni(ctx.lib.KobalDir, "descent.ini", "Directories", "HMEL"),
              "C:\\VIDUDAV\\_MYDATA\\HMEL");
    // The path was typed without its final separator and is stored with it.
    EXPECT_EQ(support::ReadIni(ctx.lib.WinDir, "quib.ini", "quib", "PigDir"), "C:\\GAMES\\D2\\");
    EXPECT_EQ(support::ReadIni(ctx.lib.WinDir, "quib.ini", "quib", "UsePig"), "4");
    // This mark makes a later Finish keep the preview settings that are already there.
    EXPECT_EQ(support::ReadIni(ctx.lib.KobalDir, "kobal.ini", "QUIB", "Configured"), "1");
    EXPECT_EQ(trellon("Display", "IsoMode"), "2"); // whatever page 2 chose
    // The 12000 twips handed to trellonFirstRun fall in the middle band, hence 2725 and 4410.
    EXPECT_EQ(trellon("Display", "splitterh"), "2725");
    EXPECT_EQ(trellon("Display", "splitterv"), "4410");
    EXPECT_EQ(trellon("Grid and Snap", "XYGrid"), "6");
    EXPECT_EQ(trellon("General", "Configured"), "3");
}

TEST_F(FirstRunTest, FinishKeepsConfiguredPreviewSettings)
{
    writeGame();
    support::WriteIni(ctx.lib.KobalDir, "kobal.ini", "QUIB", "Configured", "1");
    support::WriteIni(ctx.lib.KobalDir, "kobal.ini", "QUIB", "Mine", "7");
    // trellonFinish returns a refusal to show to the user, so an empty result means success. The
    // splitter sizes are still written, here for 9600 twips, although the preview section is left
    // alone.
    ASSERT_FALSE(trellonFinish(ctx, "C:\\GAMES\\D2\\", "C:\\H", 9600));
    EXPECT_EQ(support::ReadIni(ctx.lib.KobalDir, "kobal.ini", "QUIB", "Mine"), "7");
    EXPECT_EQ(trellon("Display", "splitterh"), "2480");
}

TEST_F(FirstRunTest, ABareDriveNamesItsRoot)
{
    // Refused: the box names the file at the drive's root, with its separator.
    const auto refusal = trellonFinish(ctx, "C:", "C:\\H", 9600);
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->message.find("The file C:\\GROUPA.PIG was not found."), std::string::npos)
        << refusal->message;
    // A game at the drive's root is found there, and the preview looks for it there.
    ASSERT_TRUE(platform::replaceFileAtomically("C:\\GROUPA.PIG", "x"));
    // The same call now succeeds, which shows that the missing file was the only reason for the
    // refusal.
    EXPECT_FALSE(trellonFinish(ctx, "C:", "C:\\H", 9600));
    EXPECT_EQ(support::ReadIni(ctx.lib.WinDir, "quib.ini", "quib", "PigDir"), "C:\\");
}

TEST_F(FirstRunTest, AGameDirectoryWithoutGroupaStaysOnThePageUntilCorrected)
{
    int step = 3;
    const auto program = trellonFirstRun([] { return 12000.0; });
    boxes().expectWindow("ZoltInit3", [this, &step](QWidget* w) {
        auto* page = qobject_cast<ZoltInit3*>(w);
        const QString dir = page->DirD2->text();
        // This handler is queued from inside the page's own handler because the message box opens
        // while the click on Next is still being processed. The page's text is copied into dir
        // first, so the box can be compared with what was entered.
        boxes().expectWindow("KobalEMsg", [dir](QWidget* box) {
            auto* e = qobject_cast<support::KobalEMsg*>(box);
            EXPECT_TRUE(e && e->ErrorMessage->toPlainText().startsWith(
                                 "Specified D2 directory does not exist"));
            // It names the file it looked for, in the folder given.
            const QString path = (dir.endsWith('\\') ? dir : dir + '\\') + "GROUPA.PIG";
            EXPECT_TRUE(e && e->ErrorMessage->toPlainText().contains("The file " + path +
                                                                     " was not found."))
                << (e ? e->ErrorMessage->toPlainText().toStdString() : std::string());
            return 1;
        });
        click(*page->ButtonNext);
        EXPECT_EQ(step, 3);
        EXPECT_TRUE(page->isVisible());
        // The game check comes before any writing, so a refused Finish leaves no setting, no HMEL
        // entry and no quib.ini behind.
        EXPECT_EQ(trellon("General", "Configured"), "");
        EXPECT_EQ(support::ReadIni(ctx.lib.KobalDir, "descent.ini", "Directories", "HMEL"), "");
        EXPECT_FALSE(platform::fileExists("C:\\WINDOWS\\quib.ini"));
        writeGame();
        // The same page is still open and accepts a second try; no further message box is expected
        // this time.
        click(*page->ButtonNext);
        return 1;
    });
    ShowFirstRunPage(ctx, program, step);
    EXPECT_EQ(step, 0);
    EXPECT_EQ(trellon("General", "Configured"), "3");
}

TEST_F(FirstRunTest, CancelOnAnyPageEndsTheProgram)
{
    // Cancelling never gets as far as the splitter sizes, so no screen width is supplied.
    const auto program = trellonFirstRun({});
    for (int first : {1, 2, 3}) {
        int step = first;
        // No window name is given, because each round of the loop opens a different page. The
        // message box handler follows it, in the order the two windows appear.
        boxes().expectWindow([](QWidget* w) {
            pressKey(*w, Qt::Key_Escape);
            return 0;
        });
        boxes().expectWindow("KobalEMsg", [](QWidget* w) {
            auto* box = qobject_cast<support::KobalEMsg*>(w);
            EXPECT_TRUE(box &&
                        box->ErrorMessage->toPlainText() == "Main Configuration was aborted.");
            return 1;
        });
        // The exception comes out of ShowFirstRunPage itself, after the user has seen the message
        // that the configuration was aborted.
        EXPECT_THROW(ShowFirstRunPage(ctx, program, step), ProgramEnded) << first;
        EXPECT_EQ(trellon("General", "Configured"), "") << first;
    }
}

// The widgets of interest in the order Tab visits them, starting at from.
std::vector<QWidget*> tabOrder(QWidget* from, const std::vector<QWidget*>& ofInterest)
{
    std::vector<QWidget*> out;
    QWidget* w = from;
    // Qt's focus chain is a ring that also holds widgets Tab would not stop at, hence the filter.
    // Testing after the step lets from itself be the first entry, and the walk ends when it comes
    // round again.
    do {
        if (std::find(ofInterest.begin(), ofInterest.end(), w) != ofInterest.end())
            out.push_back(w);
        w = w->nextInFocusChain();
    } while (w && w != from);
    return out;
}

TEST_F(FirstRunTest, TheKeyboardReachesEveryChoiceBeforeTheButtons)
{
    writeGame();
    const auto program = trellonFirstRun([] { return 12000.0; });
    int step = 2;
    boxes().expectWindow("ZoltInit2", [this](QWidget* w) {
        auto* page = qobject_cast<ZoltInit2*>(w);
        // Focus starts on the second mode without choosing it; a key press is still needed before
        // Next is enabled.
        EXPECT_EQ(page->focusWidget(), page->OptionMode2);
        const std::vector<QWidget*> controls = {page->OptionMode2, page->OptionMode1,
                                                page->ButtonBack, page->ButtonNext, page->Command3};
        EXPECT_EQ(tabOrder(page->OptionMode2, controls), controls);
        // Space on the focused choice is a click: the mode is stored and Next opens.
        pressKey(*page->OptionMode2, Qt::Key_Space);
        EXPECT_TRUE(page->OptionMode2->isChecked());
        EXPECT_EQ(trellon("Display", "IsoMode"), "2");
        EXPECT_TRUE(page->ButtonNext->isEnabled());
        click(*page->ButtonNext);
        return 1;
    });
    ShowFirstRunPage(ctx, program, step);
    ASSERT_EQ(step, 3);
    boxes().expectWindow("ZoltInit3", [](QWidget* w) {
        auto* page = qobject_cast<ZoltInit3*>(w);
        EXPECT_EQ(page->focusWidget(), page->DirD2);
        const std::vector<QWidget*> controls = {page->DirD2, page->DirHMEL, page->ButtonBack,
                                                page->ButtonNext, page->Command3};
        EXPECT_EQ(tabOrder(page->DirD2, controls), controls);
        // The HMEL field is still editable here because nothing was stored when the page opened.
        // This Finish stores the proposal, which is why the viewer finds it locked below.
        pressKey(*page->DirHMEL, Qt::Key_Return); // Finish is the default button
        return 1;
    });
    ShowFirstRunPage(ctx, program, step);
    EXPECT_EQ(step, 0);
    // The directory is stored now and locked: the viewer, which asks no game directory, starts
    // on Finish.
    const auto viewer = glimraFirstRun({});
    step = 3;
    boxes().expectWindow("ZoltInit3", [](QWidget* w) {
        auto* page = qobject_cast<ZoltInit3*>(w);
        EXPECT_FALSE(page->DirHMEL->isEnabled());
        // With the HMEL field disabled and no game directory to ask for, the button is the first
        // control left to take the focus.
        EXPECT_EQ(page->focusWidget(), page->ButtonNext);
        click(*page->ButtonNext);
        return 1;
    });
    ShowFirstRunPage(ctx, viewer, step);
    EXPECT_EQ(step, 0);
}

TEST_F(FirstRunTest, ViewerGoesFromWelcomeToDirectoriesAndWritesItsDefaults)
{
    // The viewer has its own module folder. Replacing the fixture's value before the page runs
    // lets the test see which folder the defaults are written for.
    ctx.lib.ModuleDir = "C:\\CORVANE\\GLIMRA32\\";
    ASSERT_TRUE(platform::createDirectories("C:\\CORVANE\\GLIMRA32"));
    std::vector<std::string> defaultsWritten;
    const auto program = glimraFirstRun(
        [&defaultsWritten](const std::string& dir) { defaultsWritten.push_back(dir); });
    int step = 1;
    boxes().expectWindow("ZoltInit1", [](QWidget* w) {
        auto* page = qobject_cast<ZoltInit1*>(w);
        EXPECT_EQ(page->Label2->text(), "GLIMRA32 uses the OpenGL API to render the polymodel "
                                        "for increased performance benefits.");
        click(*page->ButtonNext);
        return 1;
    });
    ShowFirstRunPage(ctx, program, step);
    ASSERT_EQ(step, 3); // never the view-mode page
    boxes().expectWindow("ZoltInit3", [](QWidget* w) {
        auto* page = qobject_cast<ZoltInit3*>(w);
        EXPECT_FALSE(page->Frame2->isVisibleTo(page));
        // The game directory is still filled in from the context, although the viewer does not
        // show its frame.
        EXPECT_EQ(page->DirD2->text(), "C:\\GAMES\\D2\\");
        EXPECT_EQ(page->ButtonNext->text(), "&Finish");
        // writeGame was never called in this test, so an editor would be refused at this point.
        click(*page->ButtonNext); // no game check
        return 1;
    });
    ShowFirstRunPage(ctx, program, step);
    EXPECT_EQ(step, 0);
    // The writer is called exactly once, with the module folder including its final separator.
    EXPECT_EQ(defaultsWritten, (std::vector<std::string>{"C:\\CORVANE\\GLIMRA32\\"}));
    EXPECT_EQ(support::ReadIni(ctx.lib.KobalDir, "descent.ini", "Directories", "HMEL"),
              "C:\\VIDUDAV\\_MYDATA\\HMEL");
    EXPECT_TRUE(platform::directoryExists("C:\\VIDUDAV\\_MYDATA\\HMEL"));
    // The editor's settings file and the preview's quib.ini belong to the other strategy and must
    // not appear after a viewer's Finish.
    EXPECT_FALSE(platform::fileExists("C:\\CORVANE\\GLIMRA32\\trellon32.ini"));
    EXPECT_FALSE(platform::fileExists("C:\\WINDOWS\\quib.ini"));
}

} // namespace
} // namespace corvane::modeldialogs
