// The first-run pages on a sandbox laid out by set-up: the proposed folders, Next making them and
// copying the shipped templates, Back and Finish, the configured mark, and Cancel's fatal box.
#include "ExplorerFixture.h"

#include "corvane/platform/Files.h"
#include "corvane/rasq/ui/FirstRun.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace corvane;
using namespace corvane::rasq::ui;
using namespace corvane::rasq::ui::test;

namespace {

class FirstRunTest : public ExplorerTest
{
protected:
    std::string descent(const char* section, const char* key)
    {
        return support::ReadIni(ctx.lib.KobalDir, "descent.ini", section, key);
    }
    void setDescent(const char* section, const char* key, const char* value)
    {
        support::WriteIni(ctx.lib.KobalDir, "descent.ini", section, key, value);
    }
    // The next page shown is name; act on it.
    template <typename Page> void onPage(const char* name, std::function<void(Page&)> act)
    {
        boxes.responder.expectWindow(name, [act](QWidget* w) {
            act(*qobject_cast<Page*>(w));
            return 1;
        });
    }
};

} // namespace

TEST_F(FirstRunTest, FirstStartProposesFoldersOnTheProgramsDriveAndNextMakesThemWithTheTemplates)
{
    setDescent("Directories", "HMEL", "");
    setDescent("Directories", "HMELTemplate", "");
    std::string proposedHmel, proposedTmpl;
    onPage<RasqInit1>("RasqInit1", [&](RasqInit1& p) {
        proposedHmel = p.DirHMEL->text().toStdString();
        proposedTmpl = p.DirTmpl->text().toStdString();
        EXPECT_FALSE(p.ButtonBack->isEnabled());
        p.ButtonNext->click();
    });
    onPage<RasqInit2>("RasqInit2", [](RasqInit2& p) { p.ButtonNext->click(); });
    MarkConfigured(*program, 1);
    EXPECT_EQ(proposedHmel, "C:\\VIDUDAV\\_MYDATA\\HMEL");
    EXPECT_EQ(proposedTmpl, "C:\\VIDUDAV\\_MYDATA\\HMELTMPL");
    EXPECT_TRUE(platform::directoryExists(proposedHmel));
    for (const char* name : {"template.ini", "emptyhxm.lib", "emptyvhm.lib"})
        EXPECT_EQ(platform::readWholeFile(proposedTmpl + "\\" + name),
                  platform::readWholeFile(ctx.lib.DataDir + name))
            << name;
    EXPECT_EQ(descent("Directories", "HMEL"), proposedHmel);
    EXPECT_EQ(descent("Directories", "HMELTemplate"), proposedTmpl);
    EXPECT_EQ(descent("Configured", "RASQED32"), "1");
    EXPECT_TRUE(boxes.errorBoxes.empty());
}

TEST_F(FirstRunTest, AnExistingTemplateListIsKeptAndBackShowsTheSavedFolders)
{
    corvane::testing::writeFile(corvane::testing::driveC() / "MINE" / "TMPL" / "template.ini",
                                "[Templates]\nNumTemplates=0\n");
    setDescent("Directories", "HMEL", "C:\\MINE\\HMEL");
    setDescent("Directories", "HMELTemplate", "C:\\MINE\\TMPL");
    std::string shown;
    onPage<RasqInit2>("RasqInit2", [](RasqInit2& p) { p.ButtonBack->click(); });
    onPage<RasqInit1>("RasqInit1", [&](RasqInit1& p) {
        shown = p.DirTmpl->text().toStdString();
        p.ButtonNext->click();
    });
    onPage<RasqInit2>("RasqInit2", [](RasqInit2& p) { p.ButtonNext->click(); });
    MarkConfigured(*program, 2);
    EXPECT_EQ(shown, "C:\\MINE\\TMPL");
    EXPECT_EQ(
        corvane::testing::readFile(corvane::testing::driveC() / "MINE" / "TMPL" / "template.ini"),
        "[Templates]\nNumTemplates=0\n");
    EXPECT_FALSE(support::FileExists("C:\\MINE\\TMPL\\emptyhxm.lib"));
    EXPECT_EQ(descent("Configured", "RASQED32"), "1");
}

TEST_F(FirstRunTest, ATemplateFolderThatCannotBeMadeKeepsThePageOpenWithItsBox)
{
    corvane::testing::writeFile(corvane::testing::driveC() / "BLOCKER",
                                "a file where the folder should go");
    int shown = 0;
    onPage<RasqInit1>("RasqInit1", [&](RasqInit1& p) {
        ++shown;
        p.DirTmpl->setText("C:\\BLOCKER\\TMPL");
        p.ButtonNext->click(); // refused: the page stays
        p.DirTmpl->setText("C:\\GOOD\\TMPL");
        p.ButtonNext->click();
    });
    boxes.expectErrorBox();
    onPage<RasqInit2>("RasqInit2", [](RasqInit2& p) { p.ButtonNext->click(); });
    MarkConfigured(*program, 1);
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(boxes.errorBoxes.size(), 1u);
    EXPECT_EQ(boxes.errorBoxes[0].rfind("Error : Error while creating path.", 0), 0u);
    EXPECT_EQ(descent("Directories", "HMELTemplate"), "C:\\GOOD\\TMPL");
}

TEST_F(FirstRunTest, ClosingAPageByItsFrameShowsItAgain)
{
    int shown = 0;
    boxes.responder.expectWindow("RasqInit2", [&](QWidget* w) {
        ++shown;
        qobject_cast<QDialog*>(w)->reject();
        return 0;
    });
    onPage<RasqInit2>("RasqInit2", [&](RasqInit2& p) {
        ++shown;
        p.ButtonNext->click();
    });
    MarkConfigured(*program, 2);
    EXPECT_EQ(shown, 2);
}

TEST_F(FirstRunTest, CancelOnEitherPageEndsTheProgramWithoutTheMark)
{
    FirstRunState first;
    RasqInit1 one(*program, first);
    RasqInit2 two(*program, first);
    // Called as the Cancel buttons call it: an exception must not unwind through Qt's click.
    const std::function<void()> cancels[] = {[&] { one.cancel(); }, [&] { two.cancel(); }};
    for (const auto& cancel : cancels) {
        boxes.errorBoxes.clear();
        boxes.expectErrorBox();
        EXPECT_THROW(cancel(), ProgramEnded);
        EXPECT_EQ(boxes.errorBoxes,
                  (std::vector<std::string>{"Abort: Main Configuration was aborted."}));
    }
    EXPECT_EQ(descent("Configured", "RASQED32"), "");
}

// From the keyboard: the first page starts in its first folder box, the second (which has no
// choices) on Finish, and Enter goes through both.
TEST_F(FirstRunTest, EnterGoesThroughBothPagesFromTheKeyboard)
{
    onPage<RasqInit1>("RasqInit1", [](RasqInit1& p) {
        EXPECT_EQ(p.focusWidget(), p.DirHMEL);
        QTest::keyClick(p.focusWidget(), Qt::Key_Return);
    });
    onPage<RasqInit2>("RasqInit2", [](RasqInit2& p) {
        EXPECT_EQ(p.focusWidget(), p.ButtonNext);
        QTest::keyClick(p.focusWidget(), Qt::Key_Return);
    });
    MarkConfigured(*program, 1);
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
    EXPECT_EQ(descent("Configured", "RASQED32"), "1");
}
