// The options dialog: what it shows from the three ini files, what OK stores and sends (every
// key, every preview command, in order), the refused offset that keeps it open with nothing
// stored, Cancel, and the reactions that take effect at once.
#include "EditorFixture.h"
#include "corvane/testing/CommaLocale.h"

#include "corvane/model/BrowserRows.h"
#include "corvane/platform/CommandTable.h"
#include "corvane/platform/Slider.h"
#include "corvane/platform/TabStrip.h"
#include "corvane/trellon/ui/PrefForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <tuple>

using namespace corvane;
using namespace corvane::trellon::ui;
using namespace corvane::trellon::ui::test;
using corvane::testing::boxes;
using corvane::testing::trigger;

namespace {

constexpr const char* Kobal = "C:\\CORVANE\\";

std::string ini(const char* dir, const char* file, const char* section, const char* key)
{
    return support::ReadIni(dir, file, section, key);
}

class PrefFormTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        start();
    }
    // Opens the dialog from the View menu; the action runs on the shown dialog.
    void withDialog(const std::function<void(PrefForm&)>& action)
    {
        bool ran = false;
        boxes().expectWindow("PrefForm", [&](QWidget* w) {
            auto* dialog = qobject_cast<PrefForm*>(w);
            EXPECT_TRUE(dialog);
            if (dialog) {
                ran = true;
                action(*dialog);
            }
            return dialog ? dialog->result() : 0;
        });
        ASSERT_TRUE(trigger(form(), "MenuViewOptions"));
        EXPECT_TRUE(ran);
    }
};

bool sameCommand(const RecordedCommand& a, const RecordedCommand& b)
{
    return std::tie(a.command, a.o1, a.o2, a.o3, a.o4) ==
           std::tie(b.command, b.o1, b.o2, b.o3, b.o4);
}

} // namespace

const std::pair<const char*, std::optional<double>> OffsetCases[] = {
    {"0.1", 0.1}, {" -2.5 ", -2.5}, {"3", 3.0},      {"1e2", 100.0}, {"", {}},      {"   ", {}},
    {"abc", {}},  {"1,5", {}},      {"0.1x", {}},    {"--1", {}},    {"1e999", {}}, {".", {}},
    {"+2", 2.0},  {"+-1", {}},      {"-1e-1", -0.1}, {"1.5.2", {}},
};

TEST(OffsetValue, TakesWholeNumbersOnly)
{
    for (const auto& [text, expected] : OffsetCases)
        EXPECT_EQ(offsetValue(text), expected) << '"' << text << '"';
}

TEST(OffsetValue, ThePointIsTheSeparatorWhateverTheLocale)
{
    corvane::testing::CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << "no decimal-comma locale installed";
    for (const auto& [text, expected] : OffsetCases)
        EXPECT_EQ(offsetValue(text), expected) << '"' << text << '"';
}

TEST_F(PrefFormTest, OpensWithTheStoredSettings)
{
    support::WriteIni(ModuleDir, "trellon32.ini", "Options", "MoveRate", "3");
    support::WriteIni(ModuleDir, "trellon32.ini", "Display", "IsoMode", "1");
    support::WriteIni(ModuleDir, "trellon32.ini", "Interface", "InterfaceMode", "1");
    support::WriteIni(Kobal, "kobal.ini", "QUIB", "BKColor", "6");
    support::WriteIni(Kobal, "kobal.ini", "QUIB", "TextureSet", "4");
    support::WriteIni(Kobal, "kobal.ini", "QUIB", "CullFace", "0");
    support::WriteIni(Kobal, "kobal.ini", "QUIB", "Color", "1");
    support::WriteIni(Kobal, "descent.ini", "RAzuza", "Quib", "C:\\QUIB\\quib.exe");
    support::WriteIni(Kobal, "descent.ini", "Directories", "HMEL", "C:\\MY\\HMEL");
    m().PasteOffsetZ = 0.1;
    m().CurrentView = 2;
    m().ZYGrid = 4;
    m().ZYSnap = 7;
    withDialog([](PrefForm& d) {
        EXPECT_EQ(d.windowTitle(), "Options");
        EXPECT_EQ(d.TabStrip1->tabCount(), 5);
        EXPECT_TRUE(d.OFrame[0]->isVisible());
        for (int i = 1; i < 5; ++i)
            EXPECT_FALSE(d.OFrame[static_cast<std::size_t>(i)]->isVisible()) << i;
        EXPECT_EQ(d.MoverateSlider1->value(), 3);
        EXPECT_EQ(d.MoverateLabel1->text(), "0.01");
        EXPECT_EQ(d.ZText->text(), "0.1");
        EXPECT_EQ(d.XText->text(), "0");
        EXPECT_EQ(d.ISOBKColor->currentText(), "Yellow");
        EXPECT_EQ(d.ISOTextureSet->currentText(), "Alien1");
        EXPECT_FALSE(d.CheckISOCullFace->isChecked());
        EXPECT_TRUE(d.CheckISOColor->isChecked());
        EXPECT_TRUE(d.OptionIsoView[1]->isChecked());
        EXPECT_EQ(d.ChosenIsoMode, 1);
        EXPECT_TRUE(d.OptionInterface[1]->isChecked());
        EXPECT_EQ(d.ChosenInterface, 1);
        EXPECT_EQ(d.DirQuib->text(), "C:\\QUIB\\quib.exe");
        EXPECT_EQ(d.DirHMEL->text(), "C:\\MY\\HMEL");
        EXPECT_TRUE(d.OpView[2]->isChecked());
        EXPECT_EQ(d.GridViewIndex, 2);
        EXPECT_EQ(d.SliderGrid->value(), 4);
        EXPECT_EQ(d.GridSetting->text(), "0.40");
        EXPECT_EQ(d.SnapSettings->text(), "1.00");
        d.TabStrip1->setSelectedIndex(5);
        EXPECT_TRUE(d.OFrame[4]->isVisible());
        EXPECT_FALSE(d.OFrame[0]->isVisible());
        d.reject();
    });
}

TEST_F(PrefFormTest, StoredValuesOutsideTheListsTakeTheFirstEntriesAndDefaults)
{
    support::WriteIni(ModuleDir, "trellon32.ini", "Options", "MoveRate", "twelve");
    support::WriteIni(ModuleDir, "trellon32.ini", "Display", "IsoMode", "7");
    support::WriteIni(Kobal, "kobal.ini", "QUIB", "BKColor", "9");
    support::WriteIni(Kobal, "kobal.ini", "QUIB", "TextureSet", "-1");
    withDialog([](PrefForm& d) {
        EXPECT_EQ(d.MoverateSlider1->value(), 6);
        EXPECT_EQ(d.ISOBKColor->currentText(), "Black");
        EXPECT_EQ(d.ISOTextureSet->currentText(), "GroupA");
        EXPECT_TRUE(d.OptionIsoView[2]->isChecked());
        d.reject();
    });
}

TEST_F(PrefFormTest, OkStoresEveryKeyAndSendsEveryCommand)
{
    m().CurrentView = 0;
    withDialog([this](PrefForm& d) {
        d.XText->setText("1.5");
        d.YText->setText(" -2 ");
        d.ZText->setText("0");
        d.MoverateSlider1->setValue(8);
        d.CheckPointMove->setChecked(true);
        d.CheckCrossMark->setChecked(true);
        d.CheckAutoFocus->setChecked(true);
        d.CheckISOCullFace->setChecked(false);
        d.CheckISOColor->setChecked(true);
        d.CheckISOSize->setChecked(true);
        d.CheckISOLine->setChecked(false);
        d.ISOBKColor->setCurrentIndex(5);    // Magenta
        d.ISOTextureSet->setCurrentIndex(3); // Ice
        d.OptionIsoView[1]->setChecked(true);
        d.DirQuib->setText("C:\\TOOLS\\quib.exe");
        d.DirHMEL->setText("C:\\ELEMENTS");
        d.SliderGrid->setValue(0);
        d.SliderSnap->setValue(9);
        d.OpView_Click(1);
        d.SliderGrid->setValue(2);
        preview.commands.clear();
        d.Command1->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    struct Key
    {
        const char* dir;
        const char* file;
        const char* section;
        const char* key;
        const char* value;
    };
    const Key keys[] = {
        {Kobal, "descent.ini", "RAzuza", "Quib", "C:\\TOOLS\\quib.exe"},
        {Kobal, "descent.ini", "Directories", "HMEL", "C:\\ELEMENTS"},
        {ModuleDir, "trellon32.ini", "Options", "MoveRate", "8"},
        {ModuleDir, "trellon32.ini", "Options", "Pmovemode", "1"},
        {Kobal, "kobal.ini", "QUIB", "CullFace", "0"},
        {Kobal, "kobal.ini", "QUIB", "Color", "1"},
        {Kobal, "kobal.ini", "QUIB", "Size2Poly", "1"},
        {Kobal, "kobal.ini", "QUIB", "Line/Poly", "0"},
        {ModuleDir, "trellon32.ini", "Display", "IsoMode", "1"},
        {Kobal, "kobal.ini", "QUIB", "BKColor", "5"},
        {Kobal, "kobal.ini", "QUIB", "TextureSet", "3"},
        {ModuleDir, "trellon32.ini", "Options", "ViewOrient", "1"},
        {ModuleDir, "trellon32.ini", "Options", "CrossMarked", "1"},
        {ModuleDir, "trellon32.ini", "Grid and Snap", "XYGrid", "0"},
        {ModuleDir, "trellon32.ini", "Grid and Snap", "XYSnap", "9"},
        {ModuleDir, "trellon32.ini", "Grid and Snap", "XZGrid", "2"},
        {ModuleDir, "trellon32.ini", "Grid and Snap", "ZYGrid", "0"},
    };
    for (const auto& k : keys)
        EXPECT_EQ(ini(k.dir, k.file, k.section, k.key), k.value) << k.section << " " << k.key;

    const RecordedCommand sent[] = {
        {129, 1, 4, 0, 0}, {130, 1, 0, 0, 0}, {131, 1, 1, 0, 0}, {120, 0, 0, 0, 0},
        {117, 1, 1, 0, 0}, {111, 1, 0, 0, 0}, {118, 1, 0, 0, 0}, {119, 1, 1, 0, 0},
    };
    ASSERT_EQ(preview.commands.size(), std::size(sent));
    for (std::size_t i = 0; i < std::size(sent); ++i)
        EXPECT_TRUE(sameCommand(preview.commands[i], sent[i])) << "command " << i;

    EXPECT_DOUBLE_EQ(m().PasteOffsetX, 1.5);
    EXPECT_DOUBLE_EQ(m().PasteOffsetY, -2.0);
    EXPECT_DOUBLE_EQ(m().PasteOffsetZ, 0.0);
    EXPECT_FLOAT_EQ(static_cast<float>(m().MoveRate), MoveRateValues[8]);
    EXPECT_TRUE(form().state().PmoveMode);
    EXPECT_TRUE(m().ViewOrient);
    EXPECT_TRUE(m().CrossMarked);
    EXPECT_EQ(m().PreviewLinkMode, 1);
    EXPECT_FLOAT_EQ(m().XYGridValue, 0.0f);
    EXPECT_FLOAT_EQ(m().XYSnapValue, 2.0f);
    EXPECT_FLOAT_EQ(m().XZGridValue, 0.2f);
    // The status bar shows the ZY view's steps last.
    EXPECT_EQ(form().CoordinateGrid->text().toStdString(),
              m().ZYGridValue <= 0 ? "Off" : model::FormatValue2(m().ZYGridValue));
    // The pop-up's marks follow what was stored.
    EXPECT_TRUE(form().commands().isChecked("MenuISOBKColor(5)"));
    EXPECT_FALSE(form().commands().isChecked("MenuISOCullFace"));
}

TEST_F(PrefFormTest, AnOffsetThatIsNoNumberKeepsTheDialogOpenAndStoresNothing)
{
    support::WriteIni(Kobal, "descent.ini", "RAzuza", "Quib", "before");
    const double rate = m().MoveRate;
    for (const char* bad : {"abc", ""}) {
        withDialog([&](PrefForm& d) {
            d.DirQuib->setText("after");
            d.MoverateSlider1->setValue(0);
            d.TabStrip1->setSelectedIndex(2);
            d.YText->setText(bad);
            preview.commands.clear();
            boxes().expectMessage("Options", "The Y Offset must be a number, such as 0.1.",
                                  platform::vbOK);
            d.Command1->click();
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.result(), 0);
            EXPECT_TRUE(d.OFrame[0]->isVisible()) << "the offsets' page is shown again";
            EXPECT_EQ(ini(Kobal, "descent.ini", "RAzuza", "Quib"), "before");
            EXPECT_TRUE(preview.commands.empty());
            EXPECT_EQ(m().MoveRate, rate);
            d.reject();
        });
    }
    withDialog([](PrefForm& d) {
        d.YText->setText("2");
        d.Command1->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    EXPECT_DOUBLE_EQ(m().PasteOffsetY, 2.0);
}

TEST_F(PrefFormTest, CancelKeepsOnlyTheImmediateChanges)
{
    m().CurrentView = 2;
    m().ZYGrid = 5;
    form().state().PmoveMode = false;
    const double rate = m().MoveRate;
    withDialog([&](PrefForm& d) {
        QTest::mouseClick(d.CheckPointMove, Qt::LeftButton);
        d.TabStrip1->setSelectedIndex(5);
        d.SliderGrid->setValue(0);
        EXPECT_EQ(d.GridSetting->text(), "OFF");
        EXPECT_EQ(m().ZYGrid, 0);
        d.MoverateSlider1->setValue(1);
        d.Command2->click();
    });
    EXPECT_TRUE(form().state().PmoveMode);
    EXPECT_EQ(m().ZYGrid, 0);
    EXPECT_EQ(m().MoveRate, rate);
    EXPECT_EQ(ini(ModuleDir, "trellon32.ini", "Grid and Snap", "ZYGrid"), "");
}

TEST_F(PrefFormTest, WithTheIsometricViewCurrentTheSlidersActOnXY)
{
    m().CurrentView = 3;
    m().XYGrid = 6;
    withDialog([this](PrefForm& d) {
        for (auto* b : d.OpView)
            EXPECT_FALSE(b->isChecked());
        EXPECT_EQ(d.GridViewIndex, 0);
        d.SliderGrid->setValue(3);
        EXPECT_EQ(m().XYGrid, 3);
        d.reject();
    });
}

TEST_F(PrefFormTest, LayoutIsAppliedOnOkWhenChosenByMouseOrKeyboard)
{
    ASSERT_EQ(form().state().InterfaceMode, 0);
    // The keyboard: arrow from SingleView to QuadView.
    withDialog([](PrefForm& d) {
        d.TabStrip1->setSelectedIndex(5);
        d.OptionInterface[0]->setFocus();
        QTest::keyClick(d.OptionInterface[0], Qt::Key_Down);
        EXPECT_TRUE(d.OptionInterface[1]->isChecked());
        d.Command1->click();
    });
    EXPECT_EQ(form().state().InterfaceMode, 1);
    // "New View Orientation" alone lays the current layout out again.
    // A stored layout naming no button shows the layout in use.
    support::WriteIni(ModuleDir, "trellon32.ini", "Interface", "InterfaceMode", "x");
    withDialog([](PrefForm& d) {
        d.TabStrip1->setSelectedIndex(5);
        QTest::mouseClick(d.CheckAutoFocus, Qt::LeftButton);
        d.Command1->click();
    });
    EXPECT_EQ(ini(ModuleDir, "trellon32.ini", "Interface", "InterfaceMode"), "1");
    EXPECT_TRUE(m().ViewOrient);
}
