// The polygon surface panel: colour components and swatch, the box / scroll bar / polygon
// cascade with its corrections, the texture list and picture from the installation's texture
// cache, and the corner count the panel records.
#include "EditorFixture.h"

#include "corvane/support/GameTextures.h"
#include "corvane/testing/GeneratedGame.h"
#include "corvane/trellon/ui/BrowserWindow.h"
#include "corvane/trellon/ui/SurfacePanel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace corvane;
using namespace corvane::trellon::ui;
using namespace corvane::trellon::ui::test;

namespace {

TEST(SurfaceColors, ComponentsAndSwatch)
{
    struct Row
    {
        std::uint16_t color;
        std::array<int, 3> parts;
        QColor swatch;
    };
    const Row rows[] = {
        {0x7FFF, {31, 31, 31}, QColor(248, 248, 248)},
        {0x0400, {1, 0, 0}, QColor(8, 0, 0)},
        {0x0020, {0, 1, 0}, QColor(0, 8, 0)},
        {0x001F, {0, 0, 31}, QColor(0, 0, 248)},
        {0x0000, {0, 0, 0}, QColor(0, 0, 0)},
        {0x4210, {16, 16, 16}, QColor(128, 128, 128)},
        {0xFFFF, {31, 31, 31}, QColor(248, 248, 248)}, // bit 15 is no colour
    };
    for (const auto& r : rows) {
        EXPECT_EQ(colorComponents(r.color), r.parts) << r.color;
        EXPECT_EQ(swatchColor(r.color), r.swatch) << r.color;
    }
}

TEST(SurfaceColors, ComponentsTypedIntoTheBoxes)
{
    struct Row
    {
        std::array<std::string, 3> boxes;
        std::uint16_t color;
    };
    const Row rows[] = {
        {{"1", "2", "3"}, 1 * 1024 + 2 * 32 + 3},
        {{"2.5", "3.5", "0"}, 2 * 1024 + 4 * 32},
        {{"31", "31", "31"}, 0x7FFF},
        {{"abc", "", " 7"}, 7},
        {{"40", "-3", "12x"}, 31 * 1024 + 12},
    };
    for (const auto& r : rows)
        EXPECT_EQ(colorOfComponents(r.boxes), r.color)
            << r.boxes[0] << "," << r.boxes[1] << "," << r.boxes[2];
    // Every colour goes through its boxes unchanged.
    for (int c = 0; c <= 0x7FFF; ++c) {
        const auto p = colorComponents(static_cast<std::uint16_t>(c));
        ASSERT_EQ(
            colorOfComponents({std::to_string(p[0]), std::to_string(p[1]), std::to_string(p[2])}),
            c);
    }
}

class SurfacePanelTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        start();
        panel = form().findChild<SurfacePanel*>("SurfacePanel");
        ASSERT_TRUE(panel);
        // Two polygons: a flat one of four corners and a textured one of six.
        auto& t = m();
        model::NewModel(t);
        t.PointCount = 6;
        t.PolygonCount = 2;
        auto& a = t.ModelPolygons[0];
        a.VertexCount = 4;
        a.Texture = -1;
        a.Color = 0x7FFF;
        auto& b = t.ModelPolygons[1];
        b.VertexCount = 6;
        b.Texture = 3;
        t.FirstTexture = 10;
        t.TextureCount = 8;
        t.CurrentPolygon = 0;
        t.Modified = false;
        form().ModelChanged(0);
        panel->InitPolygonToolbar();
    }
    std::string box(int i) const
    {
        return panel->TextFlat[static_cast<std::size_t>(i)]->text().toStdString();
    }
    int bar(int i) const { return panel->HScrollFlat[static_cast<std::size_t>(i)]->value(); }
    std::uint16_t color() { return m().ModelPolygons[0].Color; }

    SurfacePanel* panel = nullptr;
};

TEST_F(SurfacePanelTest, FlatPolygonFillsTheBoxesAndStoresNothing)
{
    EXPECT_FALSE(form().FrameFlat->isHidden());
    EXPECT_TRUE(form().FrameTextured->isHidden());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(box(i), "31");
        EXPECT_EQ(bar(i), 31);
    }
    EXPECT_EQ(panel->PictureFlat->palette().color(QPalette::Window), QColor(248, 248, 248));
    EXPECT_FALSE(m().Modified);
    // Another flat polygon of another colour is shown, not stored.
    m().ModelPolygons[1].Texture = -1;
    m().ModelPolygons[1].Color = 0x0400;
    m().CurrentPolygon = 1;
    panel->InitPolygonToolbar();
    EXPECT_EQ(box(0), "1");
    EXPECT_EQ(box(1), "0");
    EXPECT_EQ(bar(0), 1);
    EXPECT_EQ(m().ModelPolygons[1].Color, 0x0400);
    EXPECT_EQ(m().ModelPolygons[0].Color, 0x7FFF);
    EXPECT_FALSE(m().Modified);
}

TEST_F(SurfacePanelTest, TypedComponentsAreCorrectedAndStored)
{
    struct Row
    {
        int index;
        const char* typed;
        const char* shown;
        std::uint16_t color;
    };
    const Row rows[] = {
        {1, "-3", "0", 31 * 1024 + 0 * 32 + 31},   {1, "45", "31", 0x7FFF},
        {1, "12", "12", 31 * 1024 + 12 * 32 + 31}, {0, "2.5", "2", 2 * 1024 + 12 * 32 + 31},
        {0, "3.5", "4", 4 * 1024 + 12 * 32 + 31},  {2, "abc", "0", 4 * 1024 + 12 * 32},
    };
    for (const auto& r : rows) {
        panel->TextFlat[static_cast<std::size_t>(r.index)]->setText(r.typed);
        EXPECT_EQ(box(r.index), r.shown) << r.typed;
        EXPECT_EQ(bar(r.index), std::stoi(r.shown)) << r.typed;
        EXPECT_EQ(color(), r.color) << r.typed;
    }
    EXPECT_TRUE(m().Modified);
}

TEST_F(SurfacePanelTest, ScrollBarWritesItsBoxAndTheColour)
{
    const auto reloads = preview.count(PreviewReload);
    panel->HScrollFlat[2]->setValue(7);
    EXPECT_EQ(box(2), "7");
    EXPECT_EQ(color(), 31 * 1024 + 31 * 32 + 7);
    EXPECT_TRUE(m().Modified);
    EXPECT_GT(preview.count(PreviewReload), reloads);

    // From the keyboard: the bar takes the focus from Tab, and an arrow key moves it as a drag.
    auto* green = panel->HScrollFlat[1];
    EXPECT_TRUE(green->focusPolicy() & Qt::TabFocus);
    // The panel lies in the polygon tools, hidden while the browser lists points.
    QTest::keyClick(green, Qt::Key_Left);
    EXPECT_EQ(box(1), "30");
    EXPECT_EQ(color(), 31 * 1024 + 30 * 32 + 7);
    QTest::keyClick(panel->HScrollFlat[2], Qt::Key_Right);
    EXPECT_EQ(box(2), "8");
    EXPECT_EQ(color(), 31 * 1024 + 30 * 32 + 8);
}

TEST_F(SurfacePanelTest, AColourBoxKeepsTheFocusWhileTwoDigitsAreTyped)
{
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form(), corvane::testing::WindowWaitMs));
    form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form(), corvane::testing::WindowWaitMs));
    auto* browser = form().findChild<BrowserWindow*>();
    ASSERT_NE(browser, nullptr);
    browser->setMode(1);
    ASSERT_TRUE(panel->TextFlat[1]->isVisible());
    const struct
    {
        int index;
        const char* typed;
        std::uint16_t color;
    } rows[] = {{1, "17", 31 * 1024 + 17 * 32 + 31}, {0, "9", 9 * 1024 + 17 * 32 + 31}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        auto* box = panel->TextFlat[static_cast<std::size_t>(r.index)];
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        // Each key goes where the focus is, as a user's keys do.
        for (const char* c = r.typed; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
        EXPECT_EQ(box->text().toStdString(), r.typed);
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(bar(r.index), std::stoi(r.typed));
        EXPECT_EQ(color(), r.color);
    }
    // Moved by the user, the scroll bar still hands the focus to the view.
    QTest::keyClick(panel->HScrollFlat[2], Qt::Key_Left);
    EXPECT_EQ(box(2), "30");
    EXPECT_FALSE(panel->HScrollFlat[2]->hasFocus());
}

TEST_F(SurfacePanelTest, TheSameColourAgainChangesNothing)
{
    panel->TextFlat[0]->setText("31.0");
    EXPECT_EQ(color(), 0x7FFF);
    EXPECT_FALSE(m().Modified);
}

TEST_F(SurfacePanelTest, TexturedPolygonShowsItsPictureAndTakesAnotherTexture)
{
    m().CurrentPolygon = 1;
    form().ModelChanged(0);
    panel->InitPolygonToolbar();
    EXPECT_TRUE(form().FrameFlat->isHidden());
    EXPECT_FALSE(form().FrameTextured->isHidden());
    const auto& textures = form().state().textures;
    ASSERT_TRUE(textures.ready);
    const QImage shown = panel->PictureTexture->pixmap().toImage();
    EXPECT_EQ(shown.size(), QSize(64, 64));
    EXPECT_EQ(shown, texturePicture(textures, 13).toImage());
    EXPECT_NE(shown, texturePicture(textures, 14).toImage());
    ASSERT_EQ(panel->ListTextures->count(), 8);
    EXPECT_EQ(panel->ListTextures->currentRow(), 3);
    EXPECT_EQ(panel->ListTextures->item(0)->text().toStdString(), m().TextureNames[11]);
    EXPECT_FALSE(m().Modified);

    panel->ListTextures->setCurrentRow(5);
    EXPECT_EQ(m().ModelPolygons[1].Texture, 5);
    EXPECT_TRUE(m().Modified);
    EXPECT_EQ(panel->PictureTexture->pixmap().toImage(), texturePicture(textures, 15).toImage());
}

TEST_F(SurfacePanelTest, TexturesPastTheBuiltInPicturesShowAPlaceholder)
{
    const auto& textures = form().state().textures;
    const QImage placeholder = texturePicture(textures, 599).toImage();
    EXPECT_EQ(placeholder.size(), QSize(64, 64));
    EXPECT_EQ(texturePicture(textures, -1).toImage(), placeholder);
    EXPECT_NE(texturePicture(textures, 598).toImage(), placeholder);
    m().FirstTexture = 598;
    m().CurrentPolygon = 1;
    panel->InitPolygonToolbar();
    EXPECT_EQ(panel->PictureTexture->pixmap().toImage(), placeholder);
    // The names past the list's 600 entries are empty, up to the largest first texture a file
    // can hold.
    m().TextureNames[599] = "last    ";
    for (const int first : {598, 65535}) {
        m().FirstTexture = static_cast<std::uint16_t>(first);
        form().ModelChanged(0);
        panel->InitPolygonToolbar();
        EXPECT_EQ(panel->PictureTexture->pixmap().toImage(), placeholder) << first;
        ASSERT_EQ(panel->ListTextures->count(), 8) << first;
        for (int i = 0; i < 8; ++i) {
            const int entry = first + i + 1;
            EXPECT_EQ(panel->ListTextures->item(i)->text().toStdString(),
                      entry < model::MaxTextureNames
                          ? m().TextureNames[static_cast<std::size_t>(entry)]
                          : std::string())
                << first << " item " << i;
        }
    }
}

TEST_F(SurfacePanelTest, RecordsTheCornerCountOfANewPolygon)
{
    m().CurrentVertexCount = 4;
    m().CurrentPolygon = 1;
    panel->InitPolygonToolbar();
    EXPECT_EQ(m().CurrentVertexCount, 6);
    EXPECT_EQ(panel->PanelPolygon, 1);
    // Back at polygon 0 the count follows again; the same polygon again records nothing.
    m().CurrentPolygon = 0;
    panel->InitPolygonToolbar();
    EXPECT_EQ(m().CurrentVertexCount, 4);
    m().CurrentVertexCount = 9;
    panel->InitPolygonToolbar();
    EXPECT_EQ(m().CurrentVertexCount, 9);
}

TEST_F(SurfacePanelTest, TheModeButtonsSwitchThePolygonAndMarkTheModel)
{
    panel->CommandTextureMode[1]->click();
    EXPECT_EQ(m().ModelPolygons[0].Texture, 0);
    EXPECT_TRUE(m().Modified);
    EXPECT_TRUE(form().FrameFlat->isHidden());
}

} // namespace

namespace {

TEST_F(SurfacePanelTest, TheDemoInstallationGivesNumberedStandInsAndTheShippedNames)
{
    const auto& textures = form().state().textures;
    EXPECT_TRUE(textures.ready);
    EXPECT_FALSE(textures.fromGame);
    EXPECT_TRUE(std::filesystem::exists(support::builtinTexturePicture(textures, 0)));
    EXPECT_TRUE(std::filesystem::exists(support::builtinTexturePicture(textures, 598)));
    // The names come from the editor's own DATA\textures.lst, eight characters each.
    EXPECT_EQ(m().TextureNames[1].size(), 8u);
    EXPECT_NE(m().TextureNames[1], std::string(8, ' '));
}

} // namespace

namespace {

// The editor started on a generated game registered as the current installation.
class GameInstallationTest : public EditorTest
{
};

TEST_F(GameInstallationTest, TheCurrentGameGivesThePanelItsPicturesAndNames)
{
    const auto game = corvane::testing::writeGeneratedGame(corvane::testing::driveC() / "MYGAME");
    support::WriteIni("C:\\CORVANE\\", "descent.ini", "Current", "DescDir", "C:\\MYGAME");
    start();
    const auto& textures = form().state().textures;
    ASSERT_TRUE(textures.ready);
    EXPECT_TRUE(textures.fromGame);
    // The texturing viewer asks the same cache for the same installation and gets this folder.
    EXPECT_EQ(support::ensureGameTextures(support::gameTextureCacheRoot(), "C:\\MYGAME\\").folder,
              textures.folder);
    // Name entry n + 1 is texture n's, from the PIG directory, eight characters.
    for (int n : {0, 1, 13, 598})
        EXPECT_EQ(m().TextureNames[static_cast<std::size_t>(n + 1)],
                  "wall" + std::to_string(corvane::testing::generatedGamePigEntry(n)) + "ab ")
            << n;

    auto& t = m();
    model::NewModel(t);
    t.PointCount = 3;
    t.PolygonCount = 1;
    t.ModelPolygons[0].VertexCount = 3;
    t.ModelPolygons[0].Texture = 3;
    t.FirstTexture = 10;
    t.TextureCount = 4;
    t.CurrentPolygon = 0;
    form().ModelChanged(0);
    auto* panel = form().findChild<SurfacePanel*>("SurfacePanel");
    ASSERT_TRUE(panel);
    panel->InitPolygonToolbar();
    // Texture 13 is PIG entry (39 mod 600) mod 5 = 4, in the game's palette (6-bit times 4).
    const QImage shown = panel->PictureTexture->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(64, 64));
    const auto& pixels = game.textures[4].pixels;
    for (const auto& [x, y] : {std::pair{0, 0}, {17, 40}, {63, 63}}) {
        const std::size_t k = pixels[static_cast<std::size_t>(y * 64 + x)];
        EXPECT_EQ(shown.pixel(x, y) & 0xFFFFFF,
                  qRgb(4 * game.palette.rgb[3 * k], 4 * game.palette.rgb[3 * k + 1],
                       4 * game.palette.rgb[3 * k + 2]) &
                      0xFFFFFF)
            << x << "," << y;
    }
    ASSERT_EQ(panel->ListTextures->count(), 4);
    EXPECT_EQ(panel->ListTextures->item(3)->text().toStdString(), t.TextureNames[14]);
}

} // namespace
