// The Select Texture window on a small model of the test's own, with the editor's and the
// viewer's variants: opening, the chained rules of its controls, the Apply buttons, the global
// settings and the keyboard order.
#include "corvane/modeldialogs/PolyForm.h"
#include "corvane/platform/ImageList.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/ScrollBar.h"
#include "corvane/platform/Slider.h"
#include "corvane/support/KobalEMsg.h"
#include "corvane/support/SupportContext.h"
#include "corvane/testing/UiTest.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <vector>

namespace corvane::modeldialogs {
namespace {

using namespace corvane::testing;

// A texture of -1 means a flat polygon drawn in color. Other values count from the first texture
// of the range, so 2 with a first texture of 10 is picture 12.
struct TestPolygon
{
    int texture = -1;
    std::uint16_t color = 0;
    bool marked = false;
};

// A model in a few vectors. In the viewer's variant a polygon read as textured stays textured
// and takes only textures of the range, one read as flat stays flat.
class TestProgram : public PolyFormProgram
{
public:
    std::vector<TestPolygon> polygons;
    // Filled only by keepReadKinds and read by accepts in the viewer's variant. A viewer test has
    // to call keepReadKinds after it sets its polygons, or the checked access in accepts throws.
    std::vector<bool> readTextured;
    int current = 0;
    int first = 0;
    int count = 5;
    std::vector<std::string> names;
    bool isViewer = false;
    // Picture numbers, counted from the start of all pictures and not from first, for which
    // texturePicture gives a null image.
    std::vector<int> missingPictures;
    // Empty until a window stores its place, so a test can tell whether closing did so.
    std::optional<QPoint> position;
    std::vector<std::pair<std::string, int>> statuses;
    // The calls to setSurface, applied, closed and rangeChanged in the order they came. Tests
    // compare the whole list, which catches an extra or misplaced call as well as a lacking one.
    std::vector<std::string> events;

    // Entry 0 stays empty and picture n has its name at n + 1, so the 600 entries name TEX0 to
    // TEX598 and picture 599 is the first without a name.
    TestProgram() : names(600)
    {
        for (int n = 0; n < 599; ++n)
            names[static_cast<std::size_t>(n + 1)] = "TEX" + std::to_string(n);
    }
    void keepReadKinds()
    {
        readTextured.clear();
        for (const auto& p : polygons)
            readTextured.push_back(p.texture != -1);
    }

    int polygonCount() const override { return static_cast<int>(polygons.size()); }
    int currentPolygon() const override { return current; }
    PolygonSurface surface(int q) const override
    {
        const auto& p = polygons.at(static_cast<std::size_t>(q));
        return {p.texture, p.color};
    }
    bool marked(int q) const override { return polygons.at(static_cast<std::size_t>(q)).marked; }
    int firstTexture() const override { return first; }
    int textureCount() const override { return count; }
    std::span<const std::string> textureNames() const override { return names; }
    // The red channel carries the picture number modulo 256, so a test can read from one pixel
    // which picture a control shows: picture 12 gives (12, 40, 90).
    QImage texturePicture(int n) const override
    {
        if (std::find(missingPictures.begin(), missingPictures.end(), n) != missingPictures.end())
            return {};
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(QColor(n % 256, 40, 90));
        return image;
    }
    // With count 5, a viewer polygon read as textured takes 0 to 4 and refuses -1 and 5; one read
    // as flat takes -1 alone. The answer follows count when the range changes.
    bool accepts(int q, int texture) const override
    {
        if (!isViewer)
            return true;
        if (!readTextured.at(static_cast<std::size_t>(q)))
            return texture == -1;
        return texture >= 0 && texture < count;
    }
    // Stores what it is given without asking accepts, so a surface the window should have held
    // back shows up in both the polygon and the events.
    void setSurface(int q, const PolygonSurface& s) override
    {
        auto& p = polygons.at(static_cast<std::size_t>(q));
        p.texture = s.texture;
        p.color = s.color;
        events.push_back("set " + std::to_string(q));
    }
    void setFirstTexture(int f) override { first = f; }
    void setTextureCount(int c) override { count = c; }
    void showStatus(const std::string& text, int kind) override
    {
        statuses.emplace_back(text, kind);
    }
    void applied(bool m) override { events.push_back(m ? "applied marked" : "applied current"); }
    void closed() override { events.push_back("closed"); }
    void rangeChanged() override { events.push_back("range"); }
    bool viewer() const override { return isViewer; }
    std::optional<QPoint> storedPosition() const override { return position; }
    void storePosition(QPoint at) override { position = at; }
};

// Packs three channels of 0 to 31 into five bits each, red highest, and leaves bit 15 clear:
// rgb(31, 15, 0) is 31 * 1024 + 15 * 32 = 32224. The arguments are not masked, so a larger one
// would spill into its neighbour.
constexpr std::uint16_t rgb(int r, int g, int b)
{
    return static_cast<std::uint16_t>((r << 10) | (g << 5) | b);
}

class PolyFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The title that the window's own message boxes are expected to carry.
        ctx.lib.ProgramTitle = "Corvane TRELLON32";
        // Polygon 0, the current one unless a test changes it, is flat; polygon 1 uses texture 2,
        // which makes 3 the lowest count the model allows.
        program.polygons = {{-1, rgb(31, 15, 0), false}, {2, 0, false}, {-1, 0, false}};
    }
    // Builds the window on the program as it stands, so a test sets polygons, range and variant
    // first. Tests that need keys or a real close show it themselves.
    std::unique_ptr<PolyForm> open() { return std::make_unique<PolyForm>(ctx, program); }
    // The next error box: its header and message.
    void expectError(std::string header, std::string message)
    {
        // Has to be registered before the action that opens the box. The lambda runs after this
        // function has returned, so it holds its own copies of the two strings.
        boxes().expectWindow("KobalEMsg", [this, header, message](QWidget*) {
            EXPECT_EQ(ctx.lib.ErrHeader, header);
            EXPECT_EQ(ctx.lib.ErrMessage, message);
            return 0;
        });
    }
    support::SupportContext ctx;
    TestProgram program;
};

std::string text(const QLineEdit* box)
{
    return box->text().toStdString();
}

TEST_F(PolyFormTest, AFlatPolygonOpensOnItsPercentagesAndColourSample)
{
    const auto form = open();
    EXPECT_EQ(form->windowTitle(), "Select Texture");
    EXPECT_TRUE(form->OptionFlat->isChecked());
    // isHidden reads the control's own state; isVisible would be false for any child of a window
    // that has not been shown.
    EXPECT_FALSE(form->FrameFlat->isHidden());
    EXPECT_TRUE(form->FrameTextured->isHidden());
    EXPECT_FALSE(form->SampleFlat->isHidden());
    EXPECT_TRUE(form->SampleTextured->isHidden());
    EXPECT_EQ(text(form->PolyText2), "-1");
    EXPECT_EQ(text(form->Text1[0]), "100");
    // 15 of 31 is 48.4 percent but shows as 50, which is why the round trip through Apply is
    // checked further down.
    EXPECT_EQ(text(form->Text1[1]), "50");
    EXPECT_EQ(text(form->Text1[2]), "0");
    EXPECT_EQ(form->Slider1[1]->value(), 50);
    EXPECT_EQ(form->SampleFlat->palette().color(QPalette::Window), QColor(253, 126, 0));
    // The highest texture in use, 2, plus one.
    EXPECT_EQ(form->MinTextureCount, 3);
    EXPECT_EQ(program.statuses.front(), (std::pair<std::string, int>{"", 0}));
    // An unchanged colour comes back exactly, channel 15 included.
    form->Command6_Click();
    EXPECT_EQ(program.polygons[0].texture, -1);
    EXPECT_EQ(program.polygons[0].color, rgb(31, 15, 0));
}

TEST_F(PolyFormTest, ATexturedPolygonOpensOnTheListWithItsPicture)
{
    program.current = 1;
    // Moves the range so that texture 2 of the polygon and picture 12 of the program differ, which
    // exposes any mix-up of the two numbers.
    program.first = 10;
    const auto form = open();
    EXPECT_TRUE(form->OptionTex->isChecked());
    EXPECT_TRUE(form->FrameFlat->isHidden());
    EXPECT_FALSE(form->FrameTextured->isHidden());
    // The two panels share one place, and only one of them shows at a time.
    EXPECT_EQ(form->FrameTextured->geometry().top(), form->FrameFlat->geometry().top());
    EXPECT_EQ(form->ListView1->count(), 5);
    EXPECT_EQ(form->ImageList1->count(), 5);
    EXPECT_EQ(form->TexCombo->count(), 5);
    EXPECT_EQ(form->TexCombo->itemText(0), "TEX10");
    EXPECT_EQ(form->TexCombo->currentIndex(), 2);
    EXPECT_EQ(form->TexName->text(), "TEX12");
    EXPECT_EQ(form->ListView1->selectedRow(), 2);
    EXPECT_EQ(form->SampleTextured->pixmap().toImage().pixelColor(0, 0), QColor(12, 40, 90));
    for (auto* box : form->Text1)
        EXPECT_EQ(text(box), "0");
    EXPECT_EQ(text(form->Text3), "5");
    EXPECT_EQ(text(form->Text2), "10");
    // Current Apply of a texture stores the colour of the boxes beside it.
    form->Command6_Click();
    // The number is stored relative to the range, 2 and not 12.
    EXPECT_EQ(program.polygons[1].texture, 2);
    EXPECT_EQ(program.polygons[1].color, 0);
    EXPECT_EQ(program.events.back(), "applied current");
}

// The chains between the controls, each from a freshly opened window on the flat polygon 0:
// an action, then the controls' states.
TEST_F(PolyFormTest, ChainedRulesAsControlStates)
{
    // Box and slider, and working number and list, are recorded separately because they can part:
    // an emptied red box leaves its slider at 100, and going back to flat leaves the list on 0
    // beside a working number of -1.
    struct State
    {
        std::string red;
        int redSlider;
        std::string green;
        int greenSlider;
        std::string working;
        int combo;
        bool flatPanel;
    };
    struct Row
    {
        const char* what;
        std::function<void(PolyForm&)> act;
        State expected;
    };
    // Typed percentages are held to 0 to 100 and lose their fraction, so 150 becomes 100, -5
    // becomes 0 and 2.5 becomes 2. The working number is cut in the same way, 3.7 to 3.
    const Row rows[] = {
        {"nothing", [](PolyForm&) {}, {"100", 100, "50", 50, "-1", -1, true}},
        {"red typed 150",
         [](PolyForm& f) { f.Text1[0]->setText("150"); },
         {"100", 100, "50", 50, "-1", -1, true}},
        {"red typed -5",
         [](PolyForm& f) { f.Text1[0]->setText("-5"); },
         {"0", 0, "50", 50, "-1", -1, true}},
        {"red typed 2.5",
         [](PolyForm& f) { f.Text1[0]->setText("2.5"); },
         {"2", 2, "50", 50, "-1", -1, true}},
        {"red emptied",
         [](PolyForm& f) { f.Text1[0]->setText(""); },
         {"", 100, "50", 50, "-1", -1, true}},
        {"green slider to 37",
         [](PolyForm& f) { f.Slider1[1]->setValue(37); },
         {"100", 100, "37", 37, "-1", -1, true}},
        {"first texture emptied, red 150",
         [](PolyForm& f) {
             // The order matters: while the first texture box is empty, the red box is not
             // corrected, so 150 stays and the slider keeps 100. The Marked Apply test uses the
             // same state to reach its message.
             f.Text2->setText("");
             f.Text1[0]->setText("150");
         },
         {"150", 100, "50", 50, "-1", -1, true}},
        {"textured chosen",
         [](PolyForm& f) { f.OptionTex->click(); },
         {"100", 100, "50", 50, "0", 0, false}},
        {"textured, third item clicked",
         [](PolyForm& f) {
             // The window opens on a flat polygon, so the texture side is chosen first; that alone
             // sets the working number to 0.
             f.OptionTex->click();
             f.ListView1->selectRow(2);
             // The handler is called directly with the row just selected, in place of a mouse
             // click.
             f.ListView1_Click(2);
         },
         {"100", 100, "50", 50, "2", 2, false}},
        {"textured, then flat again",
         [](PolyForm& f) {
             f.OptionTex->click();
             f.OptionFlat->click();
         },
         {"100", 100, "50", 50, "-1", 0, true}},
        {"working number 3.7",
         [](PolyForm& f) { f.PolyText2->setText("3.7"); },
         {"100", 100, "50", 50, "3", 3, true}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A new window for each row, so no row inherits another's state. No row applies anything,
        // so polygon 0 keeps its colour throughout.
        const auto form = open();
        row.act(*form);
        EXPECT_EQ(text(form->Text1[0]), row.expected.red);
        EXPECT_EQ(form->Slider1[0]->value(), row.expected.redSlider);
        EXPECT_EQ(text(form->Text1[1]), row.expected.green);
        EXPECT_EQ(form->Slider1[1]->value(), row.expected.greenSlider);
        EXPECT_EQ(text(form->PolyText2), row.expected.working);
        EXPECT_EQ(form->TexCombo->currentIndex(), row.expected.combo);
        EXPECT_EQ(!form->FrameFlat->isHidden(), row.expected.flatPanel);
        EXPECT_EQ(form->FrameTextured->isHidden(), row.expected.flatPanel);
    }
}

TEST_F(PolyFormTest, AWorkingNumberOutsideTheRangeIsRefusedWithTheLastNumber)
{
    // With 5 textures, 5 is one too high and -2 one too low, as -1 stands for flat. Since -1.5 is
    // refused too, it is not cut towards zero to -1.
    for (const char* typed : {"5", "-2", "-1.5"}) {
        SCOPED_TRACE(typed);
        const auto form = open();
        // Registered first, because the message opens inside the setText call below.
        boxes().expectMessage("Corvane TRELLON32", "Texture number must be between 0 and 4",
                              platform::vbOK);
        form->PolyText2->setText(typed);
        // The refused number gives way to 0, not to the -1 the window opened with.
        EXPECT_EQ(text(form->PolyText2), "0");
        EXPECT_EQ(form->TexCombo->currentIndex(), 0);
    }
}

TEST_F(PolyFormTest, APictureThatCannotBeLoadedKeepsTheSampleAndSaysSo)
{
    program.current = 1;
    program.missingPictures = {3};
    const auto form = open();
    // Taken before the click, to compare with the sample after the failed load.
    const QImage before = form->SampleTextured->pixmap().toImage();
    form->ListView1->selectRow(3);
    form->ListView1_Click(3);
    // The choice itself stands; only the sample stays behind.
    EXPECT_EQ(text(form->PolyText2), "3");
    EXPECT_EQ(program.statuses.back(), (std::pair<std::string, int>{"Texture not found", -1}));
    EXPECT_EQ(form->SampleTextured->pixmap().toImage(), before);
}

TEST_F(PolyFormTest, TexturesPastTheBuiltInPicturesShowAPlaceholderAndNoName)
{
    program.current = 1;
    // Texture 1 is picture 598, the last with a name; textures 2 to 4 are pictures 599 to 601.
    program.first = 597;
    const auto form = open();
    EXPECT_EQ(form->TexCombo->itemText(1), "TEX598");
    EXPECT_EQ(form->TexCombo->itemText(2), "");
    EXPECT_EQ(form->TexCombo->itemText(4), "");
    EXPECT_EQ(form->ImageList1->picture(3).toImage().pixelColor(5, 5), QColor(128, 128, 128));
    // The polygon's texture 2 is picture 599. The test program would supply a coloured image for
    // it, so the grey comes from the window.
    EXPECT_EQ(form->SampleTextured->pixmap().toImage().pixelColor(5, 5), QColor(128, 128, 128));
}

TEST_F(PolyFormTest, CurrentAndMarkedApplyInTheEditor)
{
    program.polygons = {{-1, rgb(1, 2, 3), true}, {2, 0, false}, {4, 0, true}, {-1, 0, true}};
    program.current = 1;
    {
        // The inner block ends this window before the second one opens on the changed polygons.
        const auto form = open();
        form->ListView1->selectRow(3);
        form->ListView1_Click(3);
        form->Command9_Click();
    }
    // Every marked polygon, flat ones too, takes the texture and the boxes' colour 0.
    EXPECT_EQ(program.polygons[0].texture, 3);
    EXPECT_EQ(program.polygons[0].color, 0);
    EXPECT_EQ(program.polygons[1].texture, 2);
    EXPECT_EQ(program.polygons[2].texture, 3);
    EXPECT_EQ(program.polygons[3].texture, 3);
    // The marked polygons are set in index order, followed by a single refresh. Polygon 1 is
    // current but unmarked and is left out.
    EXPECT_EQ(program.events,
              (std::vector<std::string>{"set 0", "set 2", "set 3", "applied marked"}));

    // A flat choice with a percentage over 100: the message once for each marked polygon.
    program.events.clear();
    // Makes the current polygon flat, so that the next window opens on the flat side. Its colour
    // is 0 from the first Apply, so green and blue stay 0.
    program.polygons[3].texture = -1;
    program.current = 3;
    const auto form = open();
    // Emptied first, so that the 150 is not corrected as it is typed and reaches Apply.
    form->Text2->setText("");
    form->Text1[0]->setText("150");
    // Polygons 0, 2 and 3 are marked, so three boxes are expected, registered before the click
    // that opens them.
    for (int i = 0; i < 3; ++i)
        boxes().expectMessage("Error", "Value greater than 100-Using that instead", platform::vbOK);
    form->Command9_Click();
    for (int q : {0, 2, 3}) {
        EXPECT_EQ(program.polygons[static_cast<std::size_t>(q)].texture, -1) << q;
        // 150 is taken as 100 percent, which is channel value 31.
        EXPECT_EQ(program.polygons[static_cast<std::size_t>(q)].color, rgb(31, 0, 0)) << q;
    }

    // No marked polygon: nothing set, the refresh still comes.
    for (auto& p : program.polygons)
        p.marked = false;
    program.events.clear();
    form->Command9_Click();
    EXPECT_EQ(program.events, (std::vector<std::string>{"applied marked"}));
}

TEST_F(PolyFormTest, TheViewerShowsAFlatColourButNeitherEditsNorAppliesIt)
{
    program.isViewer = true;
    program.polygons = {{-1, rgb(31, 0, 0), true}, {2, 0, true}, {1, 0, false}};
    // Records polygon 0 as flat and the other two as textured, which accepts goes by from here on.
    program.keepReadKinds();
    const auto form = open();
    EXPECT_EQ(text(form->Text1[0]), "100");
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(form->Text1[i]->isEnabled());
        EXPECT_FALSE(form->Slider1[i]->isEnabled());
    }
    EXPECT_FALSE(form->Command6->isEnabled());
    EXPECT_FALSE(form->TexCombo->isEnabled());
    EXPECT_TRUE(form->Frame2->isHidden());
    EXPECT_TRUE(form->Frame3->isHidden());
    EXPECT_TRUE(form->Command5->isHidden());
    // The button is disabled, but the handler called directly must refuse as well.
    form->Command6_Click();
    EXPECT_TRUE(program.events.empty());

    // The flat choice never reaches a textured polygon: Marked Apply refuses it and says so.
    form->Command9_Click();
    EXPECT_EQ(program.polygons[1].texture, 2);
    EXPECT_EQ(program.polygons[0].color, rgb(31, 0, 0));
    // accepts would take -1 for the flat polygon 0, yet no "set 0" appears: a flat choice is not
    // written to any marked polygon here.
    EXPECT_EQ(program.events, (std::vector<std::string>{"applied marked"}));
    EXPECT_EQ(program.statuses.back(),
              (std::pair<std::string, int>{"Texture number must be between 0 and 4", -1}));
}

TEST_F(PolyFormTest, TheViewersMarkedApplyPassesOverFlatPolygons)
{
    program.isViewer = true;
    program.polygons = {{-1, rgb(31, 0, 0), true}, {2, 0, true}, {1, 0, true}, {0, 0, false}};
    program.keepReadKinds();
    // Opens on a textured polygon that is not marked, so that Marked and Current Apply have
    // separate targets.
    program.current = 3;
    const auto form = open();
    EXPECT_TRUE(form->Command6->isEnabled());
    form->ListView1->selectRow(4);
    form->ListView1_Click(4);
    form->Command9_Click();
    EXPECT_EQ(program.polygons[0].texture, -1);
    EXPECT_EQ(program.polygons[0].color, rgb(31, 0, 0));
    EXPECT_EQ(program.polygons[1].texture, 4);
    EXPECT_EQ(program.polygons[2].texture, 4);
    EXPECT_EQ(program.polygons[3].texture, 0);
    form->Command6_Click();
    EXPECT_EQ(program.polygons[3].texture, 4);
    // Polygon 0 is marked but flat, so no "set 0" is listed; polygon 3 is changed by the Current
    // Apply alone.
    EXPECT_EQ(program.events, (std::vector<std::string>{"set 1", "set 2", "applied marked", "set 3",
                                                        "applied current"}));
    // Passing over a flat polygon is not reported as an error, whose kind would be -1.
    EXPECT_EQ(program.statuses.back().second, 0);
}

TEST_F(PolyFormTest, GlobalSettingsChangeTheRangeAtOnce)
{
    program.current = 1;
    const auto form = open();
    EXPECT_TRUE(form->Command5->isEnabled());
    const int before = form->height();
    form->Command5_Click();
    EXPECT_GT(form->height(), before);
    // The button opens the global settings once and then stays disabled.
    EXPECT_FALSE(form->Command5->isEnabled());

    form->Text3->setText("7");
    EXPECT_EQ(program.count, 7);
    EXPECT_EQ(form->VScroll3->value(), 7);
    EXPECT_EQ(form->ListView1->count(), 7);
    // Box and spinner both move to 7, yet the change is reported once.
    EXPECT_EQ(program.events, (std::vector<std::string>{"range"}));

    // Typing 9 and then 0: the 9 is taken, the 90 refused.
    form->Text3->setText("9");
    form->Text3->setText("90");
    EXPECT_EQ(program.count, 9);
    EXPECT_EQ(text(form->Text3), "9");
    expectError("Too low number",
                "There are already textures higher than this setting used in this model.");
    // Below the 3 that the texture in use needs, the count goes to that minimum and not back to
    // the 9 before it.
    form->Text3->setText("1");
    EXPECT_EQ(program.count, 3);
    EXPECT_EQ(text(form->Text3), "3");
    // One more than the 19 at which the spinner ends; the count in force comes back.
    form->Text3->setText("20");
    EXPECT_EQ(program.count, 3);
    EXPECT_EQ(text(form->Text3), "3");

    form->VScroll2->setValue(12);
    EXPECT_EQ(program.first, 12);
    EXPECT_EQ(text(form->Text2), "12");
    EXPECT_EQ(form->TexCombo->itemText(0), "TEX12");
    // Too high a number brings back the 12 in force, while text that is no number counts as 0 and
    // is taken.
    form->Text2->setText("580");
    EXPECT_EQ(program.first, 12);
    EXPECT_EQ(text(form->Text2), "12");
    form->Text2->setText("abc");
    EXPECT_EQ(program.first, 0);
    EXPECT_EQ(text(form->Text2), "0");
}

TEST_F(PolyFormTest, ACountSpinnerHeldByTheMouseOpensOneBoxOnlyAfterTheRelease)
{
    program.current = 1;
    const auto form = open();
    form->Command5_Click();
    // Puts the count exactly on its minimum, so that one step of the spinner goes below it.
    form->Text3->setText("3");
    ASSERT_EQ(program.count, 3);
    // The top arrow lowers the count below the texture in use (2): nothing is checked while the
    // button holds the arrow, so no auto-repeat steps behind the box.
    platform::ScrollBar& count = *form->VScroll3;
    // Counted beforehand, to show that the press opens no box and the release opens exactly one.
    const std::size_t before = boxes().boxes().size();
    QTest::mousePress(&count, Qt::LeftButton, {}, scrollArrow(count, false));
    EXPECT_EQ(count.value(), 2);
    EXPECT_EQ(boxes().boxes().size(), before);
    EXPECT_EQ(program.count, 3);
    // Registered only now, as the box has to open inside the release below. repeating must be
    // false by then, or the spinner would go on stepping behind the box.
    boxes().expectWindow("KobalEMsg", [this, &count](QWidget*) {
        EXPECT_EQ(ctx.lib.ErrHeader, "Too low number");
        EXPECT_FALSE(count.repeating());
        return 0;
    });
    QTest::mouseRelease(&count, Qt::LeftButton, {}, scrollArrow(count, false));
    EXPECT_EQ(boxes().boxes().size(), before + 1);
    EXPECT_EQ(program.count, 3);
    EXPECT_EQ(text(form->Text3), "3");
    // The refused step is taken back in the spinner too, so it agrees with the box and the
    // program.
    EXPECT_EQ(count.value(), 3);
}

TEST_F(PolyFormTest, TheRangeSpinnersMenuAndWheelApplyAtOnceAfterARightClick)
{
    program.current = 1;
    const auto form = open();
    form->Command5_Click();
    platform::ScrollBar& count = *form->VScroll3;
    ASSERT_TRUE(rightPressMenu(count, "Bottom"));
    // A right click must not count as holding the spinner, or the new value would wait for a
    // release.
    EXPECT_FALSE(count.held());
    EXPECT_EQ(program.count, 19);
    EXPECT_EQ(text(form->Text3), "19");
    // Below the texture in use (2): refused, and the box shows the count in force.
    expectError("Too low number",
                "There are already textures higher than this setting used in this model.");
    ASSERT_TRUE(rightPressMenu(count, "Top"));
    EXPECT_EQ(program.count, 3);
    EXPECT_EQ(text(form->Text3), "3");

    platform::ScrollBar& first = *form->VScroll2;
    ASSERT_TRUE(rightPressMenu(first, "Scroll down"));
    EXPECT_EQ(program.first, 1);
    ASSERT_TRUE(turnWheel(first, -1));
    // How far one wheel turn goes is left open; what counts is that box, spinner and program agree
    // afterwards.
    EXPECT_GT(program.first, 1);
    EXPECT_EQ(text(form->Text2), std::to_string(program.first));
    EXPECT_EQ(first.value(), program.first);
}

TEST_F(PolyFormTest, OpeningOnTexturesPastTheCountRaisesIt)
{
    // Texture 7 needs a count of 8, but the program says 5.
    program.polygons = {{7, 0, false}, {-1, 0, false}};
    // Registered before the window is built, since the check runs while it opens.
    expectError("Too low number",
                "There are already textures higher than this setting used in this model.");
    const auto form = open();
    EXPECT_EQ(form->MinTextureCount, 8);
    EXPECT_EQ(program.count, 8);
    EXPECT_EQ(form->TexCombo->currentIndex(), 7);
    EXPECT_EQ(program.events, (std::vector<std::string>{"range"}));
}

TEST_F(PolyFormTest, ABadColourIsShownAsBlack)
{
    // Bit 15 lies outside the three five-bit channels, so the value is bad although each channel
    // is in range.
    program.polygons = {{-1, 0x8000 | rgb(31, 31, 31), false}};
    expectError("Error", "Bad color, resetting to 0.");
    const auto form = open();
    for (auto* box : form->Text1)
        EXPECT_EQ(text(box), "0");
}

TEST_F(PolyFormTest, CloseRefreshesTheCloseBoxDoesNotAndBothKeepThePlace)
{
    {
        const auto form = open();
        form->Command4_Click();
        EXPECT_EQ(program.events, (std::vector<std::string>{"closed"}));
        EXPECT_TRUE(program.position.has_value());
    }
    program.events.clear();
    // Cleared so that the place stored by the first window cannot satisfy the second check.
    program.position.reset();
    const auto form = open();
    // Set before show, as Qt does not change the modality of a window already visible.
    form->setModal(false);
    form->show();
    form->close();
    EXPECT_TRUE(program.events.empty());
    EXPECT_TRUE(program.position.has_value());
}

TEST_F(PolyFormTest, EnterAppliesAndEscapeClosesAlsoFromTheTextureList)
{
    program.current = 1; // textured: the list shows
    {
        const auto form = open();
        form->setModal(false);
        form->show();
        // Simulated keys reach the focused control reliably only once the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), WindowWaitMs));
        // The list passes its focus to an inner widget, so the keys have to be sent there.
        QWidget* list = form->ListView1->focusProxy();
        ASSERT_NE(list, nullptr);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Right); // the next texture
        // Read back rather than fixed, since where the arrow key leads depends on the selection
        // and layout.
        const int chosen = form->ListView1->selectedRow();
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_TRUE(form->isVisible());
        // Stops the test here if nothing was applied, because back on an empty vector is
        // undefined.
        ASSERT_FALSE(program.events.empty());
        EXPECT_EQ(program.events.back(), "applied current");
        EXPECT_EQ(program.polygons[1].texture, chosen);
        form->Command4_Click();
    }
    for (const char* where : {"list", "global box"}) {
        program.events.clear();
        const auto form = open();
        form->setModal(false);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), WindowWaitMs));
        // Opens the global settings so that Text3 is showing and can take the focus.
        form->Command5_Click();
        QWidget* target = std::string(where) == "list"
                              ? static_cast<QWidget*>(form->ListView1->focusProxy())
                              : static_cast<QWidget*>(form->Text3);
        ASSERT_NE(target, nullptr) << where;
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible()) << where;
        // "closed" alone means that Escape closed the window the way the Close button does and
        // applied nothing.
        EXPECT_EQ(program.events, (std::vector<std::string>{"closed"})) << where;
    }
}

TEST_F(PolyFormTest, TabGoesThroughTheControlsInTheirOrder)
{
    // The controls Tab reaches, in the focus chain's order from Close.
    const auto names = [](PolyForm& f) {
        std::vector<std::string> order;
        QWidget* w = f.Command4;
        // The chain is a ring, so the walk normally ends back at Close; the guard bounds it if it
        // never returns there.
        for (int guard = 0; guard < 500; ++guard) {
            // The focus sits on the list's inner widget, so the list's name is filled in by hand.
            const bool list = w == f.ListView1->focusProxy();
            const auto name = list ? std::string("ListView1") : w->objectName().toStdString();
            // isVisibleTo asks whether the control would show if the window did, so it works on a
            // window that was never shown. Unnamed inner widgets are skipped and a repeated name
            // is kept once.
            if (!name.empty() && w->isVisibleTo(&f) && w->isEnabled() &&
                (w->focusPolicy() & Qt::TabFocus) &&
                std::find(order.begin(), order.end(), name) == order.end())
                order.push_back(name);
            w = w->nextInFocusChain();
            if (w == f.Command4)
                break;
        }
        return order;
    };
    const auto editor = open();
    // Brings the range boxes and spinners into the order. Command5 disables itself by this and so
    // is not in the list, and the texture list is hidden on the flat polygon 0.
    editor->Command5_Click();
    EXPECT_EQ(names(*editor), (std::vector<std::string>{
                                  "Command4", "Command6", "Command9", "Text1(0)", "Slider1(0)",
                                  "Text1(1)", "Slider1(1)", "Text1(2)", "Slider1(2)", "OptionTex",
                                  "OptionFlat", "Text3", "Text2", "VScroll2", "VScroll3"}));
    // The variant, the read kinds and the textured polygon 1 have to be in place before the
    // viewer's window opens; on that polygon the texture list shows and joins the order.
    program.isViewer = true;
    program.keepReadKinds();
    program.current = 1;
    const auto viewer = open();
    EXPECT_EQ(names(*viewer),
              (std::vector<std::string>{"Command4", "Command6", "Command9", "ListView1"}));
}

} // namespace
} // namespace corvane::modeldialogs
