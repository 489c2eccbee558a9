// The options dialog over the three ini files: every key as a control, defaults on a fresh
// sandbox, fall-backs for values out of range, OK and Cancel, the tabs and the Security tab.
#include "ExplorerFixture.h"

#include "corvane/platform/TabStrip.h"
#include "corvane/rasq/ui/NodeKeys.h"
#include "corvane/rasq/ui/Options.h"
#include "corvane/rasq/ui/Pathling.h"
#include "corvane/rasq/ui/ProgramWindows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace corvane;
using namespace corvane::rasq::ui;
using namespace corvane::rasq::ui::test;

namespace {

// Names the ini file a setting lives in; where() turns it into folder and file name.
enum class Ini
{
    Rasq,
    Kobal,
    Descent
};

// One stored setting and the control that shows it: the value the test stores, and another
// value the test then chooses through the control.
struct Row
{
    Ini file;
    const char* section;
    const char* key;
    const char* control;
    const char* stored;
    const char* chosen;
};

// The order counts: the Cancel test addresses rows 0 and 2 by index and walks the rest from row 3.
// In each row the stored and the chosen value differ, otherwise a setting that was never written
// would go unnoticed. A new setting is best added at the end.
const Row Rows[] = {
    {Ini::Rasq, "Startup", "StartWelcome", "CheckStartupWelcome", "0", "1"},
    {Ini::Rasq, "Startup", "StartPathling", "CheckStartupPathling", "1", "0"},
    {Ini::Rasq, "General", "ConfirmateDelete", "CheckConfirmationDelete", "0", "1"},
    {Ini::Rasq, "HMEditor", "DisableAutoSave", "CheckEditorDisableAutoSave", "0", "1"},
    {Ini::Rasq, "HMEditor", "VisualizeBranch", "CheckEditorVisualize", "1", "0"},
    {Ini::Rasq, "HMEditor", "Branches2Display", "ComboBranch", "2", "999"},
    {Ini::Kobal, "QUIB", "CullFace", "CheckISOCullFace", "0", "1"},
    {Ini::Kobal, "QUIB", "Color", "CheckISOColor", "1", "0"},
    {Ini::Kobal, "QUIB", "Line/Poly", "CheckISOLine", "0", "1"},
    {Ini::Kobal, "QUIB", "Size2Poly", "CheckISOSize", "1", "0"},
    {Ini::Kobal, "QUIB", "BKColor", "ISOBKColor", "5", "7"},
    {Ini::Kobal, "QUIB", "TextureSet", "ISOTextureSet", "2", "4"},
    {Ini::Descent, "Directories", "HMELTemplate", "DirTemplate", "C:\\T", "D:\\TEMPLATES"},
    {Ini::Descent, "Directories", "HMEL", "DirHMEL", "C:\\H", ""},
    {Ini::Descent, "RAzuza", "Quib", "DirQuib", "C:\\Q\\QUIB.EXE", "C:\\Q2\\QUIB.EXE"},
    {Ini::Descent, "RAzuza", "Vornel", "DirVornel", "C:\\V\\VORNEL.EXE", "x"},
    {Ini::Descent, "RAzuza", "Tarvik", "DirTarvik", "C:\\T\\TARVIK.EXE", ""},
};

class OptionsTest : public ExplorerTest
{
protected:
    // Only the editor's own file lies in the module's folder; the other two share KobalDir. The
    // Descent case leaves the switch for the last return, so the function returns a value on every
    // path.
    std::pair<std::string, const char*> where(Ini f)
    {
        switch (f) {
        case Ini::Rasq:
            return {ctx.lib.ModuleDir, "rasqed32.ini"};
        case Ini::Kobal:
            return {ctx.lib.KobalDir, "kobal.ini"};
        case Ini::Descent:
            break;
        }
        return {ctx.lib.KobalDir, "descent.ini"};
    }
    std::string read(const Row& r)
    {
        const auto [dir, file] = where(r.file);
        return support::ReadIni(dir, file, r.section, r.key);
    }
    void write(const Row& r, const std::string& value)
    {
        const auto [dir, file] = where(r.file);
        support::WriteIni(dir, file, r.section, r.key, value);
    }
    // The control's value as the ini file stores it.
    static std::string shown(Options& o, const char* name)
    {
        // Controls are found by object name, so renaming one in the dialog breaks its row here.
        QWidget* w = o.findChild<QWidget*>(name);
        if (auto* box = qobject_cast<QCheckBox*>(w))
            return box->isChecked() ? "1" : "0";
        if (auto* list = qobject_cast<QComboBox*>(w)) {
            const int i = list->currentIndex();
            // The branch list stores its position, except the fifth entry, which is stored as 999:
            // position 2 gives "2", position 4 gives "999".
            return name == std::string("ComboBranch") && i == 4 ? "999" : std::to_string(i);
        }
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text().toStdString();
        // No ini value looks like this, so a control that is absent or of another type fails the
        // comparison and is named in the message.
        return "<no control " + std::string(name) + ">";
    }
    // The reverse of shown(), with 999 going back to position 4. A missing control is passed over
    // silently here; shown() is what reports it. List values must be numbers, as std::stoi throws
    // on others.
    static void choose(Options& o, const char* name, const std::string& value)
    {
        QWidget* w = o.findChild<QWidget*>(name);
        if (auto* box = qobject_cast<QCheckBox*>(w))
            box->setChecked(value == "1");
        else if (auto* list = qobject_cast<QComboBox*>(w))
            list->setCurrentIndex(value == "999" ? 4 : std::stoi(value));
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(QString::fromStdString(value));
    }
};

} // namespace

TEST_F(OptionsTest, EveryKeyIsShownByItsControlAndWrittenBackOnOk)
{
    // Stored before the dialog is built, because it fills its controls while being constructed.
    for (const auto& r : Rows)
        write(r, r.stored);
    {
        Options o(ctx, true);
        for (const auto& r : Rows)
            EXPECT_EQ(shown(o, r.control), r.stored) << r.key;
        // A loop of its own, so every control has been compared before the first one is changed.
        for (const auto& r : Rows)
            choose(o, r.control, r.chosen);
        o.Command1->click();
    }
    // The dialog is gone by now, so the values can only come from the files. Two rows choose an
    // empty text, which must be written over the old path and not skipped.
    for (const auto& r : Rows)
        EXPECT_EQ(read(r), r.chosen) << r.key;
    // A new opening shows what was stored.
    Options again(ctx, true);
    for (const auto& r : Rows)
        EXPECT_EQ(shown(again, r.control), r.chosen) << r.key;
}

TEST_F(OptionsTest, CancelWritesOnlyTheStartDefaults)
{
    for (const auto& r : Rows)
        write(r, r.stored);
    // An empty text and "n/a" both count as no value. After opening and cancelling, both keys hold
    // the default "1".
    write(Rows[0], "");
    write(Rows[2], "n/a");
    {
        Options o(ctx, true);
        for (const auto& r : Rows)
            choose(o, r.control, r.chosen);
        o.Command2->click();
    }
    EXPECT_EQ(read(Rows[0]), "1");
    EXPECT_EQ(read(Rows[2]), "1");
    // Every control was changed before Cancel, yet these rows must still hold what the test
    // stored.
    for (std::size_t i = 3; i < std::size(Rows); ++i)
        EXPECT_EQ(read(Rows[i]), Rows[i].stored) << Rows[i].key;
}

TEST_F(OptionsTest, AFreshSandboxShowsTheDefaults)
{
    Options o(ctx, true);
    EXPECT_TRUE(o.CheckStartupWelcome->isChecked());
    EXPECT_TRUE(o.CheckStartupPathling->isChecked());
    EXPECT_TRUE(o.CheckConfirmationDelete->isChecked());
    EXPECT_TRUE(o.CheckEditorDisableAutoSave->isChecked());
    EXPECT_TRUE(o.CheckEditorVisualize->isChecked());
    // A missing branch count reads as 0: the top level only.
    EXPECT_EQ(o.ComboBranch->currentText(), "Only top level");
    // Eight colours and six texture sets make 7 and 5 the highest valid positions, the limits the
    // range test below works with.
    EXPECT_EQ(o.ISOBKColor->count(), 8);
    EXPECT_EQ(o.ISOTextureSet->count(), 6);
    // Nobody pressed OK: opening the dialog is enough to write this start default.
    EXPECT_EQ(support::ReadIni(ctx.lib.ModuleDir, "rasqed32.ini", "Startup", "StartPathling"), "1");
    // Set-up registers the suite's tools; the DOS edition is not installed here.
    EXPECT_EQ(o.VerTrellon32->text(), "Found V1.0");
    EXPECT_EQ(o.VerGlimra32->text(), "Found V1.0");
    EXPECT_EQ(o.VerZezaZudaDOS->text(), "Not installed!");
}

TEST_F(OptionsTest, ValuesOutOfRangeFallBackToTheDefaults)
{
    struct Case
    {
        const char* branches;
        const char* color;
        const char* textures;
        int branchIndex;
        int colorIndex;
        int textureIndex;
    };
    // A branch count outside the list, such as 7 or -1, becomes position 4, while text that is no
    // number reads as 0 and gives the top level. Colour and texture fall back to 0 in every bad
    // case. The last row holds the highest colour and texture positions, which are kept.
    const Case cases[] = {{"7", "9", "6", 4, 0, 0},
                          {"-1", "-3", "-1", 4, 0, 0},
                          {"abc", "x", "", 0, 0, 0},
                          {"3", "7", "5", 3, 7, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.branches);
        support::WriteIni(ctx.lib.ModuleDir, "rasqed32.ini", "HMEditor", "Branches2Display",
                          c.branches);
        support::WriteIni(ctx.lib.KobalDir, "kobal.ini", "QUIB", "BKColor", c.color);
        support::WriteIni(ctx.lib.KobalDir, "kobal.ini", "QUIB", "TextureSet", c.textures);
        Options o(ctx, true);
        EXPECT_EQ(o.ComboBranch->currentIndex(), c.branchIndex);
        EXPECT_EQ(o.ISOBKColor->currentIndex(), c.colorIndex);
        EXPECT_EQ(o.ISOTextureSet->currentIndex(), c.textureIndex);
    }
    // The fallback also reaches the file: -1 is shown as position 4, and OK stores that as 999.
    support::WriteIni(ctx.lib.ModuleDir, "rasqed32.ini", "HMEditor", "Branches2Display", "-1");
    Options o(ctx, true);
    o.Command1->click();
    EXPECT_EQ(support::ReadIni(ctx.lib.ModuleDir, "rasqed32.ini", "HMEditor", "Branches2Display"),
              "999");
}

TEST_F(OptionsTest, TabsShowTheirOwnFrameOnly)
{
    Options o(ctx, true);
    // Needed because isVisible() is false for every child of a window that is not shown.
    o.show();
    // In tab order: tab 1 belongs to frames[0], so the frame expected to be visible is tab - 1.
    QWidget* frames[] = {o.FrameGeneral,  o.FrameEditor,      o.FramePreview,
                         o.FrameSecurity, o.FrameDirectories, o.FrameTools};
    for (int tab = 1; tab <= 6; ++tab) {
        o.TabStrip1->setSelectedIndex(tab);
        // The handler takes no argument, so the selection has to be set before it is called.
        o.TabStrip1_Click();
        for (int f = 0; f < 6; ++f)
            EXPECT_EQ(frames[f]->isVisible(), f == tab - 1) << tab << " " << f;
    }
    EXPECT_EQ(o.FramePreview->title(), "QUIB Settings");
}

TEST_F(OptionsTest, TheSecurityTabShowsTheProtectionWithoutOfferingIt)
{
    for (bool on : {true, false}) {
        Options o(ctx, on);
        // The dialog's second argument alone decides the state shown: mode 1 and the check box
        // when protection is on, mode 2 when it is off. All controls stay disabled either way, so
        // the user can read the state but not change it.
        EXPECT_EQ(o.SecurityMode[1]->isChecked(), on);
        EXPECT_EQ(o.SecurityMode[2]->isChecked(), !on);
        EXPECT_EQ(o.CheckProtect->isChecked(), on);
        for (auto* m : o.SecurityMode)
            EXPECT_FALSE(m->isEnabled());
        EXPECT_FALSE(o.CheckProtect->isEnabled());
    }
}

TEST_F(OptionsTest, TheMenuCommandOpensOneModelessDialogThatTheExplorerStaysUsableWith)
{
    auto& w = open();
    showOptions(ctx, &w, true);
    showOptions(ctx, &w, true);
    QApplication::processEvents();
    // processEvents can leave objects waiting that were given to deleteLater, so their deletion is
    // delivered explicitly before dialogs are counted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // From here on this name hides the fixture's open().
    const auto open = w.findChildren<Options*>();
    ASSERT_EQ(open.size(), 1);
    EXPECT_FALSE(open.front()->isModal());
    // Cancel also has to remove the dialog from the explorer, not just hide it, which shows once
    // the pending deletions are delivered.
    open.front()->Command2->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.findChildren<Options*>().isEmpty());
}

TEST_F(OptionsTest, TheExplorersCommandsOpenTheOptionsAndTheHelpAssistant)
{
    auto& w = open();
    // Connects the explorer's commands to the windows and therefore comes before the first
    // runCommand.
    wireWindows(w);
    EXPECT_TRUE(w.runCommand(Cmd::ExtrasOptions));
    EXPECT_EQ(w.findChildren<Options*>().size(), 1);
    EXPECT_TRUE(w.runCommand(Cmd::HelpPathling));
    auto* p = w.findChild<Pathling*>("Pathling");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    // The field editor's own options command opens the same dialog.
    ASSERT_TRUE(w.seams.showOptions);
    // A second request while the dialog from the menu command is still there; after pending
    // deletions exactly one may remain.
    w.seams.showOptions(&w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.findChildren<Options*>().size(), 1);
}

// The field editor as the explorer's Edit icon opens it: its options command is on from the
// start, in the menu and on toolbar icon 3, and the icon opens the options dialog.
TEST_F(OptionsTest, TheFieldEditorOpenedFromTheExplorerOffersItsOptions)
{
    auto& w = open({"C:\\GAMES\\DESCENT2\\DESCENT2.HAM"});
    wireWindows(w);
    // Block numbers start at 1 and the name list at 0, so 0 can stand for "not found".
    int robots = 0;
    for (int b = 1; b <= state().NumBlocks; ++b)
        if (state().BlockNames[static_cast<std::size_t>(b - 1)] == "ROBOT_TYPES")
            robots = b;
    ASSERT_GT(robots, 0);
    // The click handler takes the node's key, not its position: for file 1 and a block 12 that
    // would be "Root01!Block12".
    w.HAM_Blocks_NodeClick(MakeNodeKey(1, static_cast<std::int16_t>(robots)));
    clickRow(0);
    bool shown = false;
    // Registered before the icon is clicked, because the editor appears while that click is being
    // handled. The checks inside are EXPECT with an if around the use of the pointer, as ASSERT
    // returns without a value and does not compile in a lambda that returns int.
    boxes.responder.expectWindow("HMEditor", [&](QWidget* editor) {
        shown = true;
        auto* options = editor->findChild<QAction*>("MenuExtrasOptions");
        EXPECT_NE(options, nullptr);
        if (options) {
            EXPECT_TRUE(options->isEnabled());
        }
        auto* icon = editor->findChild<QWidget*>("HIcon3");
        EXPECT_NE(icon, nullptr);
        if (icon) {
            QTest::mouseClick(icon, Qt::LeftButton);
        }
        const auto open = editor->findChildren<Options*>();
        EXPECT_EQ(open.size(), 1);
        // Closed here, while the editor that owns the dialog still exists.
        for (auto* o : open)
            o->close();
        return 0;
    });
    QTest::mouseClick(w.HIcon[4], Qt::LeftButton);
    // Without this the test would pass with none of the checks above run if the editor never
    // opened.
    EXPECT_TRUE(shown);
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
}
