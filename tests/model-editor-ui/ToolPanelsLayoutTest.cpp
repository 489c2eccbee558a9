// The tool panels under the views at every window size and stored splitter position the layout
// allows: no control lies over another, so a click meant for one never reaches its neighbour,
// and every control is whole.
#include "EditorFixture.h"

#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/Slider.h"
#include "corvane/platform/SplitterBar.h"
#include "corvane/testing/TextRoom.h"
#include "corvane/trellon/ui/FormSurface.h"
#include "corvane/trellon/ui/IconBars.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::trellon::ui;
using namespace corvane::trellon::ui::test;

namespace {

class ToolPanelsLayoutTest : public EditorTest
{
protected:
    // Where a click on the visible part of a control lands, and what lies over it.
    static std::vector<std::string> overlaps(QWidget& panel)
    {
        std::vector<QWidget*> shown;
        for (auto* w : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(&panel) && !w->isWindow() &&
                !w->geometry().intersected(panel.rect()).isEmpty())
                shown.push_back(w);
        std::vector<std::string> found;
        for (std::size_t a = 0; a < shown.size(); ++a)
            for (std::size_t b = a + 1; b < shown.size(); ++b)
                if (shown[a]->geometry().intersects(shown[b]->geometry()))
                    found.push_back(shown[a]->objectName().toStdString() + " / " +
                                    shown[b]->objectName().toStdString());
        for (auto* w : shown) {
            const QRect visible = w->geometry().intersected(panel.rect());
            auto* hit = panel.childAt(visible.center());
            if (hit != w && !w->isAncestorOf(hit))
                found.push_back(w->objectName().toStdString() + " is under " +
                                (hit ? hit->objectName().toStdString() : std::string("nothing")));
        }
        return found;
    }

    // With each stored splitter and at each window size, each tool panel is shown by its
    // browser-mode icon and handed to onPanel; afterSize runs once a size has been looked at.
    void eachPanel(std::initializer_list<const char*> splitters, std::initializer_list<QSize> sizes,
                   const std::function<void(QWidget& panel)>& onPanel,
                   const std::function<void()>& afterSize = {})
    {
        bool first = true;
        for (const char* splitter : splitters) {
            setIni("Display", "splitterh", splitter);
            if (first) {
                start(DemoRobot);
                first = false;
            } else {
                form().state().SplitterH = std::stoi(splitter);
            }
            form().show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form(), corvane::testing::WindowWaitMs));
            for (const QSize size : sizes) {
                SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                             ", splitter " + splitter);
                form().resize(size);
                QApplication::processEvents();
                for (std::size_t i = 0; i < form().TF.size(); ++i) {
                    SCOPED_TRACE("panel " + std::to_string(i));
                    QTest::mouseClick(form().bars->icon(IconBar::BrowserMode, static_cast<int>(i)),
                                      Qt::LeftButton, {}, QPoint(5, 5));
                    ASSERT_TRUE(form().TF[i]->isVisible());
                    onPanel(*form().TF[i]);
                }
                if (afterSize)
                    afterSize();
            }
        }
    }

    static std::string rectText(const QRect& r)
    {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
               std::to_string(r.width()) + "x" + std::to_string(r.height());
    }

    // What of a shown panel a user cannot see whole: a control reaching past the panel's edge
    // (the panel cuts it off), one smaller than its least size, a cut text; and the panel itself
    // reaching past the window.
    std::vector<std::string> cutControls(QWidget& panel)
    {
        std::vector<std::string> found;
        const QRect inWindow(panel.mapTo(form().client, QPoint(0, 0)), panel.size());
        if (!form().client->rect().contains(inWindow))
            found.push_back(panel.objectName().toStdString() + " reaches past the window");
        for (auto* w : panel.findChildren<QWidget*>()) {
            if (!w->isVisibleTo(&panel) || w->isWindow() || w->objectName().startsWith("qt_"))
                continue;
            const std::string name = w->objectName().toStdString();
            const QRect r(w->mapTo(&panel, QPoint(0, 0)), w->size());
            if (!panel.rect().contains(r))
                found.push_back(name + " reaches past the panel " + rectText(r) + " in " +
                                rectText(panel.rect()));
            // A push button's least size is the style's (80 pixels for any caption): the text
            // check below measures its caption. A list's is its scroll area's, no need.
            const QSize least = w->minimumSizeHint();
            if (least.isValid() && !qobject_cast<QPushButton*>(w) &&
                !qobject_cast<QAbstractItemView*>(w) &&
                (w->width() < least.width() || w->height() < least.height()))
                found.push_back(name + " is smaller than its least size " +
                                std::to_string(least.width()) + "x" +
                                std::to_string(least.height()) + ": " + rectText(r));
        }
        for (const std::string& cut : corvane::testing::cutTexts(panel))
            found.push_back(cut);
        return found;
    }
};

} // namespace

TEST_F(ToolPanelsLayoutTest, NoControlCoversAnotherAtAnySizeAndSplitterPosition)
{
    // The design size, a small and a large window, each with the narrowest, the designed and
    // wide right-hand panels (a wide one is stored after the window was enlarged once).
    setIni("Display", "splitterv", "5000");
    eachPanel({"2275", "3375", "5000", "6120", "8000"},
              {{959, 679}, {800, 600}, {1024, 768}, {1270, 990}},
              [](QWidget& panel) { EXPECT_EQ(overlaps(panel), std::vector<std::string>{}); });
}

TEST_F(ToolPanelsLayoutTest, EveryControlIsWholeAtTheDesignSizeOnASmallWindowAndWithAnySplitter)
{
    // The design size, a small window and one smaller than the tools (the window keeps its
    // least size), each with the narrowest, the designed and wide right-hand panels stored.
    eachPanel(
        {"2275", "3375", "6120", "8000"}, {{959, 679}, {800, 600}, {500, 400}},
        [this](QWidget& panel) { EXPECT_EQ(cutControls(panel), std::vector<std::string>{}); },
        [this] {
            // Above the panels, the view status stays whole under the left column's icons.
            const QRect stats = form().Tstats->geometry();
            EXPECT_GE(stats.top(), 0);
            for (int i = 0; i < NavigationTopIcons; ++i) {
                auto* icon = form().bars->icon(IconBar::Navigation, i);
                if (icon->isVisible()) {
                    EXPECT_FALSE(icon->geometry().intersects(stats)) << "navigation icon " << i;
                }
            }
        });
}

TEST_F(ToolPanelsLayoutTest, ASplitterDraggedFarLeftStopsWhereEveryToolIsWhole)
{
    setIni("Display", "splitterh", "3375");
    start(DemoRobot);
    form().screenWidthTwips = [] { return 19200; };
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form(), corvane::testing::WindowWaitMs));
    form().resize(1270, 990);
    QApplication::processEvents();
    const int before = form().layout.Tright.left;
    // Pressed on the bar left of the right-hand panel and dragged past the window's left edge.
    QWidget* bar = form().imgSplitter->grabArea();
    const QPoint from(bar->width() / 2, bar->height() / 2);
    const QPoint to = from - QPoint(bar->x() + 100, 0);
    const auto send = [bar](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, bar->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    // The bar the drag shows stops where the tools keep their least width.
    EXPECT_EQ(form().imgSplitter->dragPosition(),
              form().toolPanelsLeastWidth() + design::ToolPanelsGap);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_LT(form().layout.Tright.left, before);
    for (std::size_t i = 0; i < form().TF.size(); ++i) {
        SCOPED_TRACE("panel " + std::to_string(i));
        QTest::mouseClick(form().bars->icon(IconBar::BrowserMode, static_cast<int>(i)),
                          Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(cutControls(*form().TF[i]), std::vector<std::string>{});
    }
}

TEST_F(ToolPanelsLayoutTest, AClickOnARotateButtonNeverMovesTheMoveRate)
{
    // Stored after the window was enlarged on a wide screen; started again at the design size.
    setIni("Display", "splitterh", "6120");
    start(DemoRobot);
    form().resize(959, 679);
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form(), corvane::testing::WindowWaitMs));
    QApplication::processEvents();
    const std::string rate = support::ReadIni(ModuleDir, "trellon32.ini", "Options", "MoveRate");
    const double moveRate = m().MoveRate;
    const int position = form().MoverateSlider1->value();
    auto* plus = form().TF[0]->findChild<QPushButton*>("RotateXYinc");
    ASSERT_NE(plus, nullptr);
    bool rotated = false;
    QObject::connect(plus, &QPushButton::clicked, [&rotated] { rotated = true; });
    // Sent to the window at the button's place, as the window system delivers a click there.
    QTest::mouseClick(form().windowHandle(), Qt::LeftButton, {},
                      plus->mapTo(&form(), plus->rect().center()));
    EXPECT_TRUE(rotated);
    EXPECT_EQ(form().MoverateSlider1->value(), position);
    EXPECT_EQ(m().MoveRate, moveRate);
    EXPECT_EQ(support::ReadIni(ModuleDir, "trellon32.ini", "Options", "MoveRate"), rate);
}
