// The editor's alignment window: opened from the View menu, drawn in the editor's view colours
// over the polygon's texture, picks that choose the browser's corner, drags that change the
// model at once and push it to the preview when released, and its place in trellon32.ini.
#include "EditorFixture.h"

#include "corvane/platform/ListView.h"
#include "corvane/platform/PictureBox.h"
#include "corvane/trellon/ui/AlignmentWindow.h"
#include "corvane/trellon/ui/BrowserWindow.h"

#include <QPointer>
#include <QTest>

using namespace corvane;
using namespace corvane::trellon::ui;
using namespace corvane::trellon::ui::test;
using corvane::testing::alive;
using corvane::testing::boxes;
using corvane::testing::trigger;

namespace {

class AlignmentWindowTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        setIni("Display", "AlignPosition", "n/a,600,1,1");
        start();
        auto& q = unitSquare();
        q.Texture = 3;
        for (int c = 0; c < 4; ++c) {
            const auto& p = m().ModelPoints[static_cast<std::size_t>(c)];
            q.UV[static_cast<std::size_t>(c)] = {static_cast<float>(p.X) * 0.5f + 0.25f,
                                                 static_cast<float>(p.Y) * 0.5f + 0.25f, 0};
        }
        m().Modified = false;
        form().ModelChanged(0);
    }
    void TearDown() override
    {
        delete window.data();
        EditorTest::TearDown();
    }
    modeldialogs::DispForm& open()
    {
        EXPECT_TRUE(trigger(form(), "MenuViewTextureAlign"));
        QApplication::processEvents();
        window = alignmentWindow(form());
        if (!window)
            throw std::runtime_error("no alignment window");
        return alive(window);
    }
    QPoint at(double u, double v) const
    {
        const auto* s = alive(window).surface();
        return {static_cast<int>((u + 1) / 3 * s->width()),
                static_cast<int>((v + 1) / 3 * s->height())};
    }
    QColor pixel(double u, double v) const
    {
        return QColor(alive(window).surface()->picture().pixel(at(u, v)));
    }
    // Mouse events delivered to the window itself, whatever lies under it on the screen.
    QPoint inWindow(double u, double v) const
    {
        return alive(window).surface()->mapTo(window, at(u, v));
    }
    void move(double u, double v)
    {
        QTest::mouseMove(alive(window).windowHandle(), inWindow(u, v));
    }
    void press(Qt::MouseButton b, Qt::KeyboardModifiers k, double u, double v)
    {
        QTest::mousePress(alive(window).windowHandle(), b, k, inWindow(u, v));
    }
    void release(Qt::MouseButton b, Qt::KeyboardModifiers k, double u, double v)
    {
        QTest::mouseRelease(alive(window).windowHandle(), b, k, inWindow(u, v));
    }
    void clickAt(Qt::KeyboardModifiers k, double u, double v)
    {
        press(Qt::LeftButton, k, u, v);
        release(Qt::LeftButton, k, u, v);
    }
    model::TexCoord& corner(int c) { return m().ModelPolygons[0].UV[static_cast<std::size_t>(c)]; }

    QPointer<modeldialogs::DispForm> window;
};

} // namespace

TEST_F(AlignmentWindowTest, OpensOnTopAtItsStoredPlaceInTheEditorsColours)
{
    auto& w = open();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form().state().AlignWindowOpen);
    // "n/a" takes the default left (0); the top is the stored one.
    EXPECT_EQ(w.pos(), QPoint(0, 600 / 15));
    EXPECT_EQ(w.alignTextureShown(), 3);
    // Grid and axes in view colour 4, the edges in 2, the closing edge in 7.
    EXPECT_EQ(pixel(-1 + 0.01, 0), QColor(64, 64, 64));
    EXPECT_EQ(pixel(0.5, 0.25), QColor(160, 255, 160));
    EXPECT_EQ(pixel(0.25, 0.5), QColor(128, 255, 255));
    // Choosing the command again brings back the same window.
    ASSERT_TRUE(trigger(form(), "MenuViewTextureAlign"));
    EXPECT_EQ(alignmentWindow(form()), &w);
}

TEST_F(AlignmentWindowTest, APlainClickChoosesTheBrowsersCorner)
{
    auto* browser = form().findChild<BrowserWindow*>();
    ASSERT_NE(browser, nullptr);
    browser->setMode(3);
    open();
    clickAt(Qt::NoModifier, 0.74, 0.76);
    EXPECT_EQ(m().CurrentVertex, 2);
    EXPECT_EQ(form().state().BrowserRow, 3);
    EXPECT_EQ(form().OBList->selectedRow(), 2);
    EXPECT_FALSE(m().Modified);
    // Too far from every corner: nothing is chosen.
    clickAt(Qt::NoModifier, 1.8, -0.8);
    EXPECT_EQ(m().CurrentVertex, 2);
}

TEST_F(AlignmentWindowTest, ADragChangesTheModelAtOnceAndPushesItWhenReleased)
{
    open();
    clickAt(Qt::NoModifier, 0.75, 0.25);
    const auto reloads = preview.count(PreviewReload);
    press(Qt::LeftButton, Qt::ShiftModifier, 0.75, 0.25);
    move(1.5, 0.5);
    EXPECT_NEAR(corner(1).U, 1.5, 0.01);
    EXPECT_NEAR(corner(1).V, 0.5, 0.01);
    EXPECT_TRUE(m().Modified);
    EXPECT_EQ(preview.count(PreviewReload), reloads);
    release(Qt::LeftButton, Qt::ShiftModifier, 1.5, 0.5);
    EXPECT_EQ(preview.count(PreviewReload), reloads + 1);

    // A Shift-click released where it was pressed: the corner follows the free mouse, and the
    // model counts as changed at the first movement.
    move(1.45, 0.55);
    m().Modified = false;
    clickAt(Qt::ShiftModifier, 1.5, 0.5);
    EXPECT_FALSE(m().Modified);
    move(-0.5, 1.5);
    EXPECT_NEAR(corner(1).U, -0.5, 0.01);
    EXPECT_TRUE(m().Modified);
    clickAt(Qt::NoModifier, -0.5, 1.5);
    EXPECT_EQ(preview.count(PreviewReload), reloads + 2);
}

TEST_F(AlignmentWindowTest, ToolsRedrawItAndClosingStoresItsPlace)
{
    open();
    EXPECT_EQ(pixel(0.5, 0.25), QColor(160, 255, 160));
    // A tool moves the polygon's mapping; the window is told and shows the edge moved.
    for (int c = 0; c < 4; ++c)
        corner(c).V += 0.5f;
    form().seams.refreshAlignment(form());
    EXPECT_NE(pixel(0.5, 0.25), QColor(160, 255, 160));
    EXPECT_EQ(pixel(0.5, 0.75), QColor(160, 255, 160));

    alive(window).move(30, 45);
    alive(window).close();
    EXPECT_FALSE(form().state().AlignWindowOpen);
    EXPECT_EQ(alignmentWindow(form()), nullptr);
    const auto stored = support::ReadIni(ModuleDir, "trellon32.ini", "Display", "AlignPosition");
    EXPECT_EQ(stored.substr(0, stored.find(',', stored.find(',') + 1)), "450,675");
    // Reopened at the stored place.
    QApplication::processEvents();
    auto& again = open();
    EXPECT_EQ(again.pos(), QPoint(30, 45));
}

TEST_F(AlignmentWindowTest, APressInAViewRedrawsIt)
{
    open();
    for (int c = 0; c < 4; ++c)
        corner(c).V += 0.5f;
    EXPECT_EQ(pixel(0.5, 0.25), QColor(160, 255, 160)); // not told yet
    auto* view = form().ViewBox[0];
    ASSERT_TRUE(view->isVisible());
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->rect().center());
    EXPECT_EQ(pixel(0.5, 0.75), QColor(160, 255, 160));
    EXPECT_NE(pixel(0.5, 0.25), QColor(160, 255, 160));
}

TEST_F(AlignmentWindowTest, FileOpenShowsTheOpenedModelsPolygon)
{
    open();
    ASSERT_EQ(pixel(0.5, 0.25), QColor(160, 255, 160));
    ASSERT_EQ(pixel(0.25, 0.5), QColor(128, 255, 255));
    // A file that cannot be read leaves an empty model: the square's outline is gone.
    corvane::testing::writeFile(corvane::testing::driveC() / "BROKEN.POL",
                                "HMEL\x01\x00\x00\x00garbage that is no model");
    boxes().expectOpen("Open", std::string("C:\\BROKEN.POL"));
    form().FileOpen();
    ASSERT_EQ(m().PolygonCount, 0);
    EXPECT_NE(pixel(0.5, 0.25), QColor(160, 255, 160)) << "the previous model's outline stayed";
    EXPECT_NE(pixel(0.25, 0.5), QColor(128, 255, 255)) << "the previous model's outline stayed";

    // The demo robot: its current polygon's texture.
    boxes().expectOpen("Open", std::string(DemoRobot));
    form().FileOpen();
    ASSERT_GT(m().PolygonCount, 0);
    const int texture = m().ModelPolygons[static_cast<std::size_t>(m().CurrentPolygon)].Texture;
    ASSERT_NE(texture, 3) << "the robot's polygon must show another texture than the square's";
    EXPECT_EQ(alive(window).alignTextureShown(), texture);
}
