// The element field editor and its value chooser as a user drives them: typing over values,
// branches, the chooser, and what closing writes, asks or refuses.
#include "BoxScript.h"
#include "UiHarness.h"

#include "corvane/platform/CommandTable.h"
#include "corvane/platform/FlexGrid.h"
#include "corvane/platform/ItemModels.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/StatusBar.h"
#include "corvane/platform/TextBox.h"
#include "corvane/platform/Twips.h"
#include "corvane/rasq/ui/HMEdSelect.h"
#include "corvane/rasq/ui/HMEditor.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Procedures.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

using namespace corvane::rasq;
using namespace corvane::rasq::ui;
using namespace corvane::rasq::ui::test;
namespace testing_ = corvane::testing;

namespace {

// The editor's settings in rasqed32.ini of a module folder of the sandbox.
void editorSettings(corvane::support::SupportContext& ctx, const std::string& branches,
                    const std::string& autoSave)
{
    const auto dir = testing_::sandboxRoot() / "rasqed32";
    std::filesystem::create_directories(dir);
    ctx.lib.ModuleDir = dir.string() + "/";
    std::string ini = "[HMEditor]\r\n";
    if (!branches.empty())
        ini += "Branches2Display=" + branches + "\r\n";
    if (!autoSave.empty())
        ini += "DisableAutoSave=" + autoSave + "\r\n";
    testing_::writeFile(dir / "rasqed32.ini", ini);
}

class HMEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editorSettings(h.context, "", "");
        ASSERT_TRUE(h.open("game.ham", corvane::demo::makeHam(corvane::demo::HamDescription{})));
        path = (Harness::dir() / "game.ham").string();
        original = testing_::readFile(path);
    }
    // An editor on element n of the first block of kind.
    std::unique_ptr<HMEditor> editorOn(const char* kind, int n,
                                       std::function<void(QWidget*)> showOptions = {})
    {
        const int b = h.blockOf(kind);
        h.state().CurrentBlock = static_cast<std::int16_t>(b);
        h.state().CurrentElement = static_cast<std::int16_t>(n);
        h.program.TreeLevel = static_cast<std::int16_t>(b);
        auto editor = std::make_unique<HMEditor>(h.program, nullptr, std::move(showOptions));
        const auto& block = h.state().Blocks[static_cast<std::size_t>(b - 1)];
        editor->InitHAMSection(blockSection(h.state(), b), static_cast<std::int16_t>(n),
                               block.Count, block.TableOffset, block.ElementSize, "");
        // Shown tall enough that every row can come into view; shown without a modal loop, as
        // the test drives it.
        editor->setModal(false);
        editor->setWindowModality(Qt::NonModal);
        editor->resize(600, 900);
        editor->show();
        return editor;
    }
    static int rowNamed(HMEditor& e, const std::string& name)
    {
        for (int i = 0; i < e.rows->RowCount; ++i)
            if (e.rows->Rows[static_cast<std::size_t>(i)].Name == name)
                return i + 1;
        ADD_FAILURE() << "no row " << name;
        return 1;
    }
    static QString cell(HMEditor& e, int row) { return e.MSFlexGrid1->textMatrix(row, 1); }
    static bool hidden(HMEditor& e, int row) { return e.MSFlexGrid1->rowHeightTwips(row) == 0; }
    static void type(HMEditor& e, const char* name, const char* text)
    {
        e.setCurrentRow(rowNamed(e, name));
        e.actOnCell(text[0]);
        e.EditorText->setText(text);
        e.EditorText_KeyDown(13);
    }
    std::int32_t fileI32(std::int64_t at) const
    {
        return corvane::formats::ByteReader(testing_::readFile(path)).i32At(at);
    }

    Harness h;
    BoxScript boxes{h.context};
    std::string path;
    std::string original;
};

TEST_F(HMEditorTest, LoadsTheElementWithTopLevelRowsShown)
{
    auto e = editorOn("ROBOT_TYPES", 1);
    EXPECT_EQ(e->windowTitle(), "Element Editor");
    ASSERT_GT(e->rows->RowCount, 100);
    EXPECT_EQ(e->MSFlexGrid1->rows(), e->rows->RowCount + 1);
    EXPECT_EQ(e->MSFlexGrid1->textMatrix(0, 0), "Item");
    EXPECT_EQ(e->MSFlexGrid1->textMatrix(0, 1), "Value");
    EXPECT_TRUE(e->MSFlexGrid1->cellFontBold(0, 1));
    EXPECT_EQ(e->LabelDesc1->text(), "Element 1");
    for (int i = 0; i < e->rows->RowCount; ++i)
        EXPECT_EQ(hidden(*e, i + 1),
                  BranchDepth(e->rows->Rows[static_cast<std::size_t>(i)].Name) > 0)
            << i;
    EXPECT_EQ(cell(*e, rowNamed(*e, "model_num")), "1 - Model 1");
    EXPECT_EQ(e->StatusBar1->text(1), "Ready");
    QAbstractItemModelTester tester(e->MSFlexGrid1->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    editorSettings(h.context, "999", "");
    auto all = editorOn("ROBOT_TYPES", 0);
    for (int i = 0; i < all->rows->RowCount; ++i)
        EXPECT_FALSE(hidden(*all, i + 1)) << i;
}

TEST_F(HMEditorTest, EnteringACellShowsTheFieldAndItsButton)
{
    auto e = editorOn("ROBOT_TYPES", 1);
    const int strength = rowNamed(*e, "strength");
    e->setCurrentRow(strength);
    EXPECT_EQ(e->StatusBar1->text(2), "FIX");
    EXPECT_EQ(
        e->StatusBar1->text(3),
        QString("Offset: %1").arg(e->rows->Rows[static_cast<std::size_t>(strength - 1)].Offset));
    EXPECT_EQ(e->StatusBar1->text(4), "4 bytes");
    EXPECT_FALSE(e->EditorButton->isVisibleTo(e.get()));
    e->setCurrentRow(rowNamed(*e, "gun_points"));
    EXPECT_TRUE(e->EditorButton->isVisibleTo(e.get()));
    EXPECT_EQ(e->EditorButton->text(), "...");
    e->setCurrentRow(rowNamed(*e, "weapon_type"));
    EXPECT_EQ(e->EditorButton->text(), ">");
}

TEST_F(HMEditorTest, TypingOverANumberChangesTheRowAndEscRestoresIt)
{
    auto e = editorOn("ROBOT_TYPES", 1);
    const int row = rowNamed(*e, "score_value");
    e->setCurrentRow(row);
    const auto before = cell(*e, row);
    e->actOnCell('1');
    EXPECT_TRUE(e->EditorText->isVisibleTo(e.get()));
    EXPECT_EQ(e->EditorText->text(), "1");
    EXPECT_FALSE(e->EditorText->hasSelectedText());
    EXPECT_EQ(cell(*e, row), "1");
    EXPECT_EQ(e->rows->Rows[static_cast<std::size_t>(row - 1)].Value, "1");
    e->EditorText->setText("12x");
    EXPECT_EQ(cell(*e, row), "1") << "a text that is no number changes nothing";
    e->EditorText_KeyDown(27);
    EXPECT_FALSE(e->EditorText->isVisibleTo(e.get()));
    EXPECT_EQ(cell(*e, row), before);
    EXPECT_EQ(e->rows->Rows[static_cast<std::size_t>(row - 1)].Value, before.toStdString());
    EXPECT_TRUE(e->EditorChanged);
}

TEST_F(HMEditorTest, TheKeyboardTypesOverAValueAndEscOnlyLeavesTheBox)
{
    auto e = editorOn("ROBOT_TYPES", 1);
    const int row = rowNamed(*e, "score_value");
    e->setCurrentRow(row);
    e->MSFlexGrid1->setFocus();
    QTest::keyClick(e->MSFlexGrid1, Qt::Key_4);
    ASSERT_TRUE(e->EditorText->isVisible());
    QTest::keyClick(e->EditorText, Qt::Key_2);
    EXPECT_EQ(cell(*e, row), "42");
    QTest::keyClick(e->EditorText, Qt::Key_Return);
    EXPECT_FALSE(e->EditorText->isVisible());
    EXPECT_EQ(e->rows->Rows[static_cast<std::size_t>(row - 1)].Value, "42");
    QTest::keyClick(e->MSFlexGrid1, Qt::Key_Return);
    ASSERT_TRUE(e->EditorText->isVisible());
    QTest::keyClick(e->EditorText, Qt::Key_Escape);
    EXPECT_FALSE(e->EditorText->isVisible());
    EXPECT_TRUE(e->isVisible()) << "Esc in the box does not close the window";
    // Esc in the grid closes it, with the question.
    boxes.responder.expectMessage("Element Editor", corvane::platform::containing("save changes"),
                                  corvane::platform::vbNo);
    QTest::keyClick(e->MSFlexGrid1, Qt::Key_Escape);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(testing_::readFile(path), original);
}

TEST_F(HMEditorTest, ALetterOpensTheBoxWithoutChangingTheCell)
{
    auto e = editorOn("ROBOT_TYPES", 1);
    const int row = rowNamed(*e, "score_value");
    e->setCurrentRow(row);
    const auto before = cell(*e, row);
    e->actOnCell('a');
    EXPECT_EQ(e->EditorText->text(), "a");
    EXPECT_EQ(cell(*e, row), before);
}

TEST_F(HMEditorTest, ANumberOutsideTheTypesRangeIsRefused)
{
    auto e = editorOn("ROBOT_TYPES", 1);
    const int row = rowNamed(*e, "n_guns"); // INT8
    e->setCurrentRow(row);
    e->actOnCell('1');
    e->EditorText->setText("127");
    EXPECT_EQ(cell(*e, row), "127");
    e->EditorText->setText("300");
    EXPECT_EQ(cell(*e, row), "127") << "300 does not fit a byte";
    EXPECT_EQ(e->rows->Rows[static_cast<std::size_t>(row - 1)].Value, "127");
}

// Typing 3, 0, 0 into a byte passes through the number 30, which fits; the refused 300 must
// not leave that prefix in the row, however the user leaves the box.
TEST_F(HMEditorTest, ARefusedNumberLeavesTheRowAtTheValueTheEditBeganWith)
{
    struct Way
    {
        const char* name;
        Qt::Key key;
    };
    for (const Way way : {Way{"Enter", Qt::Key_Return}, Way{"Down", Qt::Key_Down},
                          Way{"Up", Qt::Key_Up}, Way{"keypad Enter", Qt::Key_Enter}}) {
        SCOPED_TRACE(way.name);
        auto e = editorOn("ROBOT_TYPES", 1);
        const int row = rowNamed(*e, "n_guns"); // INT8
        e->setCurrentRow(row);
        const auto before = cell(*e, row);
        const auto value = e->rows->Rows[static_cast<std::size_t>(row - 1)].Value;
        ASSERT_NE(before, "30");
        e->MSFlexGrid1->setFocus();
        QTest::keyClick(e->MSFlexGrid1, Qt::Key_3);
        ASSERT_TRUE(e->EditorText->isVisible());
        QTest::keyClick(e->EditorText, Qt::Key_0);
        EXPECT_EQ(cell(*e, row), "30");
        QTest::keyClick(e->EditorText, Qt::Key_0);
        EXPECT_EQ(e->EditorText->text(), "300");
        QTest::keyClick(e->EditorText, way.key);
        EXPECT_EQ(cell(*e, row), before);
        EXPECT_EQ(e->rows->Rows[static_cast<std::size_t>(row - 1)].Value, value);
    }
    // Closing with the refused number still in the box writes the value the edit began with.
    auto e = editorOn("ROBOT_TYPES", 1);
    e->setCurrentRow(rowNamed(*e, "n_guns"));
    e->MSFlexGrid1->setFocus();
    QTest::keyClick(e->MSFlexGrid1, Qt::Key_3);
    QTest::keyClick(e->EditorText, Qt::Key_0);
    QTest::keyClick(e->EditorText, Qt::Key_0);
    boxes.responder.expectMessage("Element Editor", corvane::platform::containing("save changes"),
                                  corvane::platform::vbYes);
    e->close();
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(testing_::readFile(path), original);
}

TEST_F(HMEditorTest, ArrowsInTheBoxMoveTheCurrentRowWithinTheGrid)
{
    editorSettings(h.context, "999", "");
    auto e = editorOn("ROBOT_JOINTS", 1); // a number first and a number last
    e->setCurrentRow(1);
    e->actOnCell(13);
    e->EditorText_KeyDown(38);
    EXPECT_EQ(e->currentRow(), 1) << "the first field row keeps the row";
    e->EditorText_KeyDown(40);
    EXPECT_EQ(e->currentRow(), 2);
    e->setCurrentRow(e->rows->RowCount);
    e->actOnCell(13);
    e->EditorText_KeyDown(40);
    EXPECT_EQ(e->currentRow(), e->rows->RowCount);
}

TEST_F(HMEditorTest, BranchesOpenOneLevelAndCloseAllBelow)
{
    auto e = editorOn("ROBOT_TYPES", 1);
    const int guns = rowNamed(*e, "gun_points");
    e->setCurrentRow(guns);
    e->actOnCell(32);
    EXPECT_FALSE(hidden(*e, guns + 1)) << "gun 0 shown";
    EXPECT_TRUE(hidden(*e, guns + 2)) << "its x stays hidden";
    EXPECT_EQ(e->currentRow(), guns);
    e->setCurrentRow(guns + 1);
    e->actOnCell(32);
    EXPECT_FALSE(hidden(*e, guns + 2));
    e->setCurrentRow(guns);
    e->actOnCell(32);
    for (int r = guns + 1; r <= guns + 32; ++r)
        EXPECT_TRUE(hidden(*e, r)) << r;
    EXPECT_EQ(e->StatusBar1->text(1), "Ready");
    EXPECT_FALSE(e->EditorChanged) << "opening a branch edits nothing";
}

TEST_F(HMEditorTest, ASettingRowTakesTheChoosersValue)
{
    auto e = editorOn("ROBOT_TYPES", 1);
    const int row = rowNamed(*e, "weapon_type");
    e->setCurrentRow(row);
    std::string label;
    e->runChooser = [&](HMEdSelect& chooser) {
        chooser.Text1->setText("14");
        label = chooser.Label3->text().toStdString();
        chooser.Command1_Click();
        return chooser.ChosenValue;
    };
    e->actOnCell(32);
    EXPECT_EQ(label, "14 - Fusion");
    EXPECT_EQ(cell(*e, row), "14 - Fusion");
    EXPECT_TRUE(e->EditorChanged);
}

TEST_F(HMEditorTest, ClosingWithoutAnyEditAsksAndWritesNothing)
{
    auto e = editorOn("ROBOT_TYPES", 1);
    EXPECT_TRUE(e->queryUnload());
    EXPECT_EQ(testing_::readFile(path), original);
    EXPECT_TRUE(boxes.responder.boxes().empty());
}

TEST_F(HMEditorTest, ClosingAfterAnEditAsksAndYesWritesTheFieldOnly)
{
    auto e = editorOn("ROBOT_TYPES", 1);
    type(*e, "strength", "42.25");
    boxes.responder.expectMessage(
        "Element Editor",
        "Do you want to save changes you made to this element before closing the editor?",
        corvane::platform::vbYes);
    EXPECT_TRUE(e->queryUnload());
    const auto at =
        h.state().Blocks[static_cast<std::size_t>(h.blockOf("ROBOT_TYPES") - 1)].TableOffset + 480 +
        132;
    EXPECT_EQ(fileI32(at), 42 * 65536 + 16384);
    auto expected = original;
    std::string bytes;
    corvane::formats::putI32(bytes, 42 * 65536 + 16384);
    expected.replace(static_cast<std::size_t>(at), 4, bytes);
    EXPECT_TRUE(testing_::readFile(path) == expected) << "nothing else changed";
}

TEST_F(HMEditorTest, NoClosesWithoutWritingAndCancelStaysOpen)
{
    auto e = editorOn("ROBOT_TYPES", 1);
    type(*e, "strength", "7");
    boxes.responder.expectMessage("Element Editor", corvane::platform::containing("save changes"),
                                  corvane::platform::vbCancel);
    EXPECT_FALSE(e->queryUnload());
    boxes.responder.expectMessage("Element Editor", corvane::platform::containing("save changes"),
                                  corvane::platform::vbNo);
    EXPECT_TRUE(e->queryUnload());
    EXPECT_EQ(testing_::readFile(path), original);
}

TEST_F(HMEditorTest, AutomaticSavingWritesWithoutAsking)
{
    editorSettings(h.context, "", "0");
    auto e = editorOn("ROBOT_TYPES", 1);
    type(*e, "score_value", "321");
    EXPECT_TRUE(e->queryUnload());
    EXPECT_NE(testing_::readFile(path), original);
    EXPECT_TRUE(boxes.responder.boxes().empty());
}

TEST_F(HMEditorTest, OpeningTheBoxWithoutChangingStillAsksAndWritesTheSameBytes)
{
    editorSettings(h.context, "999", "");
    auto e = editorOn("WEAPON_TYPES", 0);
    h.program.MultiplayerProtection = false;
    for (int r = 1; r <= e->rows->RowCount; ++r) {
        if (e->rows->Rows[static_cast<std::size_t>(r - 1)].HasChildren ||
            corvane::support::IsFilled(e->rows->Rows[static_cast<std::size_t>(r - 1)].Setting))
            continue;
        e->setCurrentRow(r);
        e->actOnCell(13);
        e->EditorText_KeyDown(13);
    }
    boxes.responder.expectMessage("Element Editor", corvane::platform::containing("save changes"),
                                  corvane::platform::vbYes);
    EXPECT_TRUE(e->queryUnload());
    EXPECT_TRUE(testing_::readFile(path) == original);
}

TEST_F(HMEditorTest, TheGameHamsWeaponsAreProtected)
{
    auto e = editorOn("WEAPON_TYPES", 0);
    type(*e, "fire_count", "3");
    // The engine's boxes go through the program's reporter (the library's error box).
    EXPECT_TRUE(e->queryUnload());
    EXPECT_EQ(h.reporter.boxes, std::vector<std::string>{"Data rejected: This element is "
                                                         "protected to avoid multiplayer "
                                                         "cheating. Changes will get lost."});
    EXPECT_EQ(testing_::readFile(path), original);
}

TEST_F(HMEditorTest, AFailedSaveKeepsTheEditorOpenWithItsValues)
{
    editorSettings(h.context, "", "0");
    auto e = editorOn("ROBOT_TYPES", 1);
    type(*e, "score_value", "321");
    std::filesystem::remove(path);
    boxes.expectErrorBox();
    EXPECT_FALSE(e->queryUnload());
    ASSERT_EQ(boxes.errorBoxes.size(), 1u);
    EXPECT_EQ(boxes.errorBoxes[0].rfind("Element not saved: ", 0), 0u) << boxes.errorBoxes[0];
    EXPECT_EQ(cell(*e, rowNamed(*e, "score_value")), "321");
    EXPECT_FALSE(e->SaveOnClose);
    // Once the file is back, closing writes it.
    testing_::writeFile(path, original);
    EXPECT_TRUE(e->queryUnload());
    EXPECT_NE(testing_::readFile(path), original);
}

TEST_F(HMEditorTest, AnElementPastTheBlockEndsTheProgram)
{
    const int b = h.blockOf("ROBOT_TYPES");
    HMEditor e(h.program);
    boxes.expectErrorBox();
    EXPECT_THROW(e.InitHAMSection("Robot_Info", 5, 2,
                                  h.state().Blocks[static_cast<std::size_t>(b - 1)].TableOffset,
                                  480, ""),
                 ProgramEnded);
    ASSERT_EQ(boxes.errorBoxes.size(), 1u);
    EXPECT_EQ(boxes.errorBoxes[0].rfind("Assertion failed: cur_elmnr>=block_n", 0), 0u);
}

TEST_F(HMEditorTest, ModelDataAndHxmModelsAreNotEditedHere)
{
    h.state().CurrentBlock = static_cast<std::int16_t>(h.blockOf("MODEL_DATA"));
    boxes.expectErrorBox();
    EXPECT_FALSE(EditCurrentElement(h.program, nullptr));
    ASSERT_EQ(boxes.errorBoxes.size(), 1u);
    EXPECT_EQ(boxes.errorBoxes[0].rfind("Not Editable: Edit MODEL_DATA", 0), 0u);

    h.state().CurrentBlock = static_cast<std::int16_t>(h.blockOf("ROBOT_TYPES"));
    h.state().CurrentElement = 0;
    bool shown = false;
    boxes.responder.expectWindow("HMEditor", [&](QWidget* w) {
        auto* editor = qobject_cast<HMEditor*>(w);
        shown = editor && editor->rows->RowCount > 0;
        return 0;
    });
    EXPECT_TRUE(EditCurrentElement(h.program, nullptr));
    EXPECT_TRUE(shown);
}

TEST_F(HMEditorTest, TheGridFollowsTheWindowsSize)
{
    auto e = editorOn("ROBOT_TYPES", 1);
    using corvane::platform::twipsToPixels;
    for (const QSize size : {QSize(500, 400), QSize(900, 700)}) {
        e->resize(size);
        EXPECT_EQ(e->MSFlexGrid1->width(), size.width() - twipsToPixels(240)) << size.width();
        EXPECT_EQ(e->MSFlexGrid1->height(), size.height() - twipsToPixels(1600)) << size.height();
        EXPECT_EQ(e->FrameToolbarMain->width(), size.width());
        EXPECT_EQ(e->LabelDesc1->geometry().right() + 1, size.width() - twipsToPixels(240));
        EXPECT_EQ(e->StatusBar1->geometry().bottom() + 1, size.height());
    }
    // 3000 twips each at the least; a value wider than that widens its column.
    EXPECT_EQ(e->MSFlexGrid1->colWidthTwips(0), 3000);
    EXPECT_GE(e->MSFlexGrid1->colWidthTwips(1), 3000);
}

TEST_F(HMEditorTest, ToolbarIconsOfCommandsToComeSayNotYetImplemented)
{
    auto e = editorOn("ROBOT_TYPES", 1);
    ASSERT_EQ(e->HIcon.size(), 4u);
    EXPECT_EQ(e->HIcon[1]->toolTip(), "Next element (F5)");
    for (int i = 0; i < 3; ++i) {
        boxes.expectErrorBox();
        QTest::mouseClick(e->HIcon[static_cast<std::size_t>(i)], Qt::LeftButton);
    }
    EXPECT_EQ(boxes.errorBoxes, std::vector<std::string>(3, "Alpha/Beta version: Not yet "
                                                            "implemented!"));
    // The options icon opens the options dialog when the program gives one.
    QTest::mouseClick(e->HIcon[3], Qt::LeftButton);
    EXPECT_FALSE(e->commands->isEnabled("MenuExtrasOptions"));
    int opened = 0;
    auto withOptions = editorOn("ROBOT_TYPES", 1, [&](QWidget*) { ++opened; });
    QTest::mouseClick(withOptions->HIcon[3], Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    // The menu's first three items are there but disabled.
    for (const char* name : {"MenuElementNext", "MenuElementPrevious", "MenuEditHex"})
        EXPECT_FALSE(e->commands->isEnabled(name)) << name;
    EXPECT_TRUE(e->commands->isEnabled("MenuElementExit"));
    // Moving over the window away from the icons takes the hover frame away.
    e->HIcons->placeFrame(2);
    EXPECT_TRUE(e->HIcons->frameVisible());
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 300), QPointF(5, 300), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(e.get(), &move);
    EXPECT_FALSE(e->HIcons->frameVisible());
}

// --- the value chooser -------------------------------------------------------------------------

TEST_F(HMEditorTest, ChooserListsTheNamedValuesAndSelectsTheCurrentOne)
{
    HMEdSelect s(h.state());
    EXPECT_EQ(s.windowTitle(), "Select");
    s.InitList("ham.dsc,Robot_Cloak_Types", 2, 0, 255);
    QAbstractItemModelTester tester(s.ListView1->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(s.ListView1->count(), 3);
    EXPECT_EQ(s.ListView1->model()->index(0, 0).data().toString(), "0 - Never cloaked");
    EXPECT_EQ(s.ListView1->selectedRow(), 2);
    EXPECT_EQ(s.Label2->text(), "ham.dsc,Robot_Cloak_Types");
    EXPECT_EQ(s.Label3->text(), "2 - Cloaked except when firing");
    EXPECT_EQ(s.Text1->text(), "2");
    EXPECT_TRUE(s.Command1->isEnabled());
    s.Command1_Click();
    EXPECT_EQ(s.ChosenValue, 2);
}

TEST_F(HMEditorTest, ChooserTakesOnlyNumbersWithinTheRange)
{
    HMEdSelect s(h.state());
    s.InitList("ham.dsc,Robot_Cloak_Types", 1, 0, 255);
    s.Text1->setText("300");
    EXPECT_FALSE(s.Command1->isEnabled());
    EXPECT_EQ(s.Label3->text(), "");
    s.Text1->setText("255");
    EXPECT_TRUE(s.Command1->isEnabled());
    EXPECT_EQ(s.Label3->text(), "255");
    EXPECT_EQ(s.ListView1->selectedRow(), -1);
    s.Text1->setText("0.5");
    EXPECT_EQ(s.Label3->text(), "0 - Never cloaked") << "halves go to the even neighbour";
    s.Text1->setText("abc");
    EXPECT_FALSE(s.Command1->isEnabled());
    s.Command2_Click();
    EXPECT_EQ(s.ChosenValue, 1) << "cancel gives back the field's value";
}

TEST_F(HMEditorTest, ChooserItemsPutTheirNumberInTheEntryAndADoubleClickTakesIt)
{
    HMEdSelect s(h.state());
    s.InitList("ham.dsc,Robot_Behaviors", 128, 0, 255);
    s.ListView1_ItemClick(3);
    EXPECT_EQ(s.Text1->text(), "131");
    s.ListView1_DblClick();
    EXPECT_EQ(s.ChosenValue, 131);
    EXPECT_EQ(s.result(), QDialog::Accepted);

    HMEdSelect narrow(h.state());
    narrow.InitList("ham.dsc,Robot_Behaviors", 5, 0, 127);
    narrow.ListView1_ItemClick(0);
    narrow.ListView1_DblClick();
    EXPECT_EQ(narrow.ChosenValue, 5) << "a number outside the range is not taken";
}

} // namespace
