// trellon32 as installed, on a desktop of its own: the first-run pages passed by keys, the main
// toolbar's icons clicked where they stand, the embedded preview's place among the windows on
// ordinary starts and around a modal box opened from the menu by the mouse, and the Select
// Texture window's number of textures worked by every button on its spinner.
#include "Desktop.h"
#include "RangeSpinner.h"

#include "corvane/model/PolFile.h"
#include "corvane/support/Procedures.h"
#include "corvane/testing/Bytes.h"
#include "corvane/testing/Sandbox.h"

#include <QPixmap>
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

using namespace corvane::desktop;
using namespace std::chrono_literals;

namespace {

constexpr const char* Program = "C:\\CORVANE\\TRELLON32\\trellon32.exe";
constexpr const char* Robot = "C:\\CORVANE\\ELEMENTS\\ROBOT.POL";
constexpr const char* Editor = "Corvane TRELLON32 - [C:\\CORVANE\\ELEMENTS\\ROBOT.POL]";
// The style's selection colour: what a chosen row is filled with.
constexpr QRgb Selection = 0x308cc6;

// The main toolbar's icons: 390 twips (26 pixels) on a pitch of 420 (28), a gap of 150 twips
// (10 pixels) before the dialogs, the view mode and the views. Icons 0..6 keep their pictures;
// the view-mode and view icons change theirs with the view, so they are clicked at their places.
constexpr int IconPixels = 26;
constexpr int TwipsPerPixel = 15;

int mainIconLeft(int index)
{
    const int gaps = (index >= 3) + (index >= 7) + (index >= 9);
    return index * 28 + gaps * 10;
}

// A picture as trellon32's bars give it to an icon: as a pixmap scaled smoothly to the icon's size
// (an image scaled so differs by much on the edges), scaled again only for the pressed look.
QImage barPicture(const std::string& name)
{
    return QPixmap::fromImage(resourcePicture("trellon32/icons/" + name + ".png"))
        .scaled(IconPixels, IconPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .toImage();
}

std::vector<BarIcon> mainPictures()
{
    std::vector<BarIcon> icons;
    for (int i = 0; i <= 6; ++i)
        icons.push_back(
            {i, barPicture("main_0" + std::to_string(i)), {}, QSize(IconPixels, IconPixels)});
    return icons;
}

// A strip's icons first..last with their pictures <prefix>_NN.
std::vector<BarIcon> stripPictures(const std::string& prefix, int last, int first = 0)
{
    std::vector<BarIcon> icons;
    for (int i = first; i <= last; ++i)
        icons.push_back({i,
                         barPicture(prefix + (i < 10 ? "_0" : "_") + std::to_string(i)),
                         {},
                         QSize(IconPixels, IconPixels)});
    return icons;
}

class TrellonDesktop : public DesktopTest
{
protected:
    // Whether the window a stands above the window b in the window manager's stacking.
    bool above(unsigned long a, unsigned long b)
    {
        const auto order = desktop.stacking();
        const auto ia = std::find(order.begin(), order.end(), a);
        const auto ib = std::find(order.begin(), order.end(), b);
        return ia != order.end() && ib != order.end() && ia > ib;
    }

    // trellon32 started on the robot, configured, its preview up, and its current view framed.
    std::optional<Shown> startWithPreview()
    {
        configureTrellon();
        desktop.start(Program, {Robot});
        const auto main = desktop.waitForTitle(Editor, 120s);
        if (!main)
            return main;
        desktop.waitForWindow("the preview", [&](const Shown& s) {
            return s.owner == main->id && s.title == "QUIB";
        });
        // Any icon's click gives the current view the focus and its frame, whatever its command
        // does: the current mode's icon (the points) clicked first draws it, so that the frame
        // does not pass for the effect of the first icon walked.
        const QRect g = main->geometry;
        BarDriver modes(desktop, stripPictures("mode", 4),
                        QRect(g.x() + g.width() * 3 / 4, g.y(), g.width() / 4, 60), {});
        std::map<int, IconSeen> seen;
        if (!modes.findAll(seen))
            return main;
        const QRect views(g.x(), g.y() + 60, g.width() * 3 / 4, g.height() - 180);
        const QImage unframed = desktop.settled(views);
        desktop.click(centre(seen[0].rect(QSize(IconPixels, IconPixels))));
        desktop.moveTo(QPoint(0, 0));
        desktop.waitFor("the current view's frame",
                        [&] { return desktop.settled(views) != unframed; });
        return main;
    }

    // Each icon of a strip clicked once where it is seen, in that order: its command shows in the
    // window (the strip itself and the status line left out) and no icon of the strip moves.
    // A strip may watch another part of the window, given from where its icons stand.
    void walk(const Shown& main, const std::vector<BarIcon>& icons, const QRect& area,
              const std::vector<int>& order,
              const std::function<QRect(const QRect& strip)>& watchedFor = {})
    {
        const QRect g = main.geometry;
        BarDriver finder(desktop, icons, area, {});
        std::map<int, IconSeen> first;
        ASSERT_TRUE(finder.findAll(first));
        QRect bounds;
        for (const auto& [i, s] : first)
            bounds |= s.rect(QSize(IconPixels, IconPixels));
        // Right of a strip standing up, below one lying down.
        const QRect watched =
            watchedFor ? watchedFor(bounds)
            : bounds.height() > bounds.width()
                ? QRect(bounds.right() + 4, g.y() + 60, g.right() - bounds.right() - 4,
                        g.height() - 90)
                : QRect(g.x(), bounds.bottom() + 4, g.width(), g.bottom() - bounds.bottom() - 30);
        // Looked for again only around the strip: an icon that left it is not seen there, which
        // fails as a move does.
        const QRect around = bounds.adjusted(-IconPixels, -IconPixels, IconPixels, IconPixels);
        BarDriver bar(desktop, icons, around, watched);
        for (const int i : order) {
            SCOPED_TRACE("icon " + std::to_string(i));
            std::map<int, IconSeen> now;
            ASSERT_TRUE(bar.findAll(now));
            const auto popupsBefore = desktop.popups();
            EXPECT_TRUE(bar.clickAndAwait(i, now[i]).seen);
            bar.closeMenu(popupsBefore, "icon " + std::to_string(i));
            if (!bar.expectInPlace(first, "icon " + std::to_string(i)))
                break;
        }
    }
};

} // namespace

TEST_F(TrellonDesktop, FirstRunPagesArePassedByKeys)
{
    desktop.start(Program, {Robot});
    // The introduction: Enter on the keypad with NumLock on.
    desktop.setNumLock(true);
    ASSERT_TRUE(desktop.onPage("Welcome", "the introduction", [&] { desktop.key(XK_KP_Enter); }));
    // The textured view's two modes: the first choice has the focus, Space takes it, the keypad's
    // Enter with NumLock off goes on.
    desktop.setNumLock(false);
    ASSERT_TRUE(desktop.onPage("Welcome", "the textured view's page", [&] {
        desktop.key(XK_space);
        desktop.key(XK_KP_Enter);
    }));
    ASSERT_TRUE(desktop.onPage("Welcome", "the last page", [&] { desktop.key(XK_Return); }));
    const auto main = desktop.waitForTitle(Editor, 120s);
    ASSERT_TRUE(main);
    EXPECT_FALSE(desktop.find([](const Shown& s) { return s.title == "Welcome"; }));
    EXPECT_NE(corvane::support::ReadIni("C:\\CORVANE\\TRELLON32\\", "trellon32.ini", "General",
                                        "Configured"),
              "");
}

TEST_F(TrellonDesktop, PreviewStandsAboveTheEditorAndBelowAModalBox)
{
    configureTrellon();
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        const pid_t pid = desktop.start(Program, {Robot});
        const auto main = desktop.waitForTitle(Editor, 120s);
        ASSERT_TRUE(main);
        const auto preview =
            desktop.waitForWindow("the preview owned by the editor", [&](const Shown& s) {
                return s.owner == main->id && s.title == "QUIB";
            });
        ASSERT_TRUE(preview);
        // Once the window manager has both, the preview stays above the editor.
        EXPECT_TRUE(desktop.waitFor("the preview above the editor",
                                    [&] { return above(preview->id, main->id); }));
        if (start == 0) {
            // Help's last command by the mouse: the box stands above the preview while it is
            // open, and the preview comes back above the editor after.
            const auto words = desktop.menuTitles(*main, 7);
            ASSERT_FALSE(words.empty());
            ASSERT_TRUE(desktop.lastMenuCommand(words.back()));
            const auto box =
                desktop.waitForWindow("a box owned by the editor", [&](const Shown& s) {
                    return s.owner == main->id && s.id != preview->id;
                });
            ASSERT_TRUE(box);
            EXPECT_TRUE(desktop.waitFor("the box above the preview",
                                        [&] { return above(box->id, preview->id); }));
            desktop.waitFor("the box to have the focus",
                            [&] { return desktop.focus() == box->id; });
            desktop.key(XK_Escape);
            ASSERT_TRUE(desktop.waitUntilGone(box->id));
            EXPECT_TRUE(desktop.waitFor("the preview above the editor again",
                                        [&] { return above(preview->id, main->id); }));
        }
        ASSERT_TRUE(desktop.closeWindow(*main));
        ASSERT_TRUE(desktop.ended(pid)) << "the editor did not end after its window closed";
    }
}

TEST_F(TrellonDesktop, EveryMainToolbarIconRunsItsCommandWhereItStands)
{
    configureTrellon();
    desktop.start(Program, {Robot});
    const auto main = desktop.waitForTitle(Editor, 120s);
    ASSERT_TRUE(main);
    ASSERT_TRUE(desktop.waitForWindow(
        "the preview", [&](const Shown& s) { return s.owner == main->id && s.title == "QUIB"; }));
    const QRect g = main->geometry;
    const QRect strip(g.x(), g.y(), g.width(), 80);
    BarDriver finder(desktop, mainPictures(), strip, {});
    std::map<int, IconSeen> first;
    ASSERT_TRUE(finder.findAll(first));
    // In one row at the layout's places.
    for (const auto& [i, s] : first) {
        EXPECT_EQ(s.at.y(), first[0].at.y()) << "icon " << i;
        EXPECT_EQ(s.at.x() - first[0].at.x(), mainIconLeft(i)) << "icon " << i;
    }
    const int bottom = first[0].at.y() + IconPixels;
    // The views and the status line below the bar: what a command changes there is its effect.
    const QRect watched(g.x(), bottom + 4, g.width(), g.bottom() - bottom - 4);
    BarDriver bar(desktop, mainPictures(), strip, watched);
    // Icons 0..6 clicked where their pictures are; the view-mode and view icons where the layout
    // puts them from the first icon. Boxes and windows first, the views after; back to the four
    // views at the end.
    struct Case
    {
        int index;
        const char* command;
    };
    const Case cases[] = {
        {1, "open a file"},           {2, "save"},
        {3, "choose a texture"},      {4, "texture mapping"},
        {5, "texture alignment"},     {6, "options"},
        {9, "the first view alone"},  {10, "the second view alone"},
        {11, "the third view alone"}, {12, "the ISO view alone"},
        {8, "the four views"},        {7, "the view mode"},
        {0, "a new model"},
    };
    std::vector<BarIcon> stands;
    for (int i = 0; i <= 12; ++i)
        stands.push_back({i, {}, {}, QSize(IconPixels, IconPixels)});
    BarDriver places(desktop, stands, strip, watched);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("icon ") + std::to_string(c.index) + ": " + c.command);
        const IconSeen at =
            c.index <= 6 ? first[c.index]
                         : IconSeen{true, first[0].at + QPoint(mainIconLeft(c.index), 0), true};
        const Effect e = places.clickAndAwait(c.index, at);
        EXPECT_TRUE(e.seen);
        if (!bar.expectInPlace(first, std::string("icon ") + std::to_string(c.index)))
            break;
    }
}

TEST_F(TrellonDesktop, BrowserRowIsChosenByTheMouseAndByTheArrowKeys)
{
    configureTrellon();
    desktop.start(Program, {Robot});
    const auto main = desktop.waitForTitle(Editor, 120s);
    ASSERT_TRUE(main);
    const QRect g = main->geometry;
    // The object browser, top right, lists the points; the second (point 1) is chosen at the
    // start and filled with the selection colour.
    const QRect browser(g.x() + g.width() * 3 / 4, g.y(), g.width() / 4, 150);
    QRect first;
    ASSERT_TRUE(desktop.waitFor("the browser's chosen row", [&] {
        first = colourBox(desktop.screen(), Selection, browser);
        return !first.isEmpty();
    }));
    // The chosen point's number and its three coordinates, bottom left, tell the row chosen.
    const QRect current(g.x(), g.bottom() - 110, 300, 88);
    const QImage atFirst = desktop.settled(current);
    const int row = first.height();
    const auto chosenAt = [&](QPoint at) {
        const QRect chosen = colourBox(desktop.screen(), Selection, browser);
        return chosen.contains(at) && chosen.height() == row;
    };
    // The mouse on the row two further down.
    const QPoint third(first.center().x(), first.center().y() + 2 * row);
    desktop.click(third);
    ASSERT_TRUE(desktop.waitFor("the clicked row chosen", [&] { return chosenAt(third); }));
    ASSERT_TRUE(desktop.waitFor("the current point to follow the mouse",
                                [&] { return desktop.settled(current) != atFirst; }));
    const QImage atThird = desktop.settled(current);
    // A row clicked gives the focus back to the view; Shift+Tab takes it to the list, where the
    // arrow keys move the choice from the clicked row: up one, then down again.
    desktop.key(XK_Tab, true);
    desktop.key(XK_Up);
    const QPoint second(third.x(), third.y() - row);
    EXPECT_TRUE(desktop.waitFor("the row above chosen", [&] { return chosenAt(second); }));
    EXPECT_TRUE(desktop.waitFor("the current point to follow the up arrow", [&] {
        const QImage now = desktop.settled(current);
        return now != atThird && now != atFirst;
    }));
    desktop.key(XK_Down);
    EXPECT_TRUE(desktop.waitFor("the clicked row chosen again", [&] { return chosenAt(third); }));
    EXPECT_TRUE(desktop.waitFor("the current point to follow the down arrow",
                                [&] { return desktop.settled(current) == atThird; }));
}

TEST_F(TrellonDesktop, EveryBrowserModeIconRunsItsCommandWhereItStands)
{
    const auto main = startWithPreview();
    ASSERT_TRUE(main);
    const QRect g = main->geometry;
    // The current mode, the points, last.
    walk(*main, stripPictures("mode", 4),
         QRect(g.x() + g.width() * 3 / 4, g.y(), g.width() / 4, 60), {1, 2, 3, 4, 0});
}

TEST_F(TrellonDesktop, EveryNavigationIconRunsItsCommandWhereItStands)
{
    const auto main = startWithPreview();
    ASSERT_TRUE(main);
    const QRect g = main->geometry;
    // The centring once the view has moved away (the opposite moves after it would undo them).
    walk(*main, stripPictures("nav", 6), QRect(g.x(), g.y() + 40, 50, 300), {0, 1, 2, 4, 6, 3, 5});
}

TEST_F(TrellonDesktop, EveryRemoteControlIconRunsItsCommandWhereItStands)
{
    // The preview is updated by hand only.
    corvane::support::WriteIni("C:\\CORVANE\\TRELLON32\\", "trellon32.ini", "Display", "IsoMode",
                               "1");
    const auto main = startWithPreview();
    ASSERT_TRUE(main);
    const QRect g = main->geometry;
    const auto preview =
        desktop.find([&](const Shown& s) { return s.owner == main->id && s.title == "QUIB"; });
    ASSERT_TRUE(preview);
    // The model doubled in size from the Model menu by keys: the views show it, the preview keeps
    // the model it had until the manual update.
    const QRect views(g.x() + 40, g.y() + 60, g.width() * 3 / 4 - 40, g.height() / 2);
    const QImage viewsBefore = desktop.settled(views);
    const auto popupsBefore = desktop.popups();
    desktop.keyWith(XK_Alt_L, XK_l);
    ASSERT_TRUE(
        desktop.waitFor("the Model menu", [&] { return desktop.popups() != popupsBefore; }));
    desktop.key(XK_d);
    ASSERT_TRUE(desktop.waitFor("the doubled model in the views", [&] {
        return desktop.popups() == popupsBefore && desktop.settled(views) != viewsBefore;
    }));
    // Only the preview is watched: a click gives the views their focus frame, which tells nothing
    // (the stand-alone preview's window comes later than that). The manual update first, the
    // preview's own changes, its menu, the stand-alone preview, and the spin last: a spinning
    // preview never stands still for the next icon's effect to be told apart.
    walk(*main, stripPictures("remote", 9),
         QRect(g.x() + g.width() * 3 / 4, g.y(), g.width() / 4, g.height()),
         {3, 4, 5, 6, 7, 8, 9, 2, 0, 1}, [&](const QRect&) { return preview->geometry; });
}

TEST_F(TrellonDesktop, EveryPointToolIconRunsItsCommandWhereItStands)
{
    const auto main = startWithPreview();
    ASSERT_TRUE(main);
    const QRect g = main->geometry;
    const QRect area(g.x(), g.y() + g.height() / 2, g.width() * 3 / 4, g.height() / 2);
    const auto points = stripPictures("point", 10, 1);
    // The current point marked first, so that the moves and the centre have points to act on;
    // the insertion last. The views above the strip show each command's effect.
    walk(*main, points, area, {10, 3, 4, 5, 6, 9, 1}, [&](const QRect& strip) {
        return QRect(g.x(), g.y() + 60, g.width(), strip.top() - 4 - (g.y() + 60));
    });
    // The single view looks along Z: the current point's coordinates left of the strip show
    // the Z moves.
    walk(*main, points, area, {7, 8}, [&](const QRect& strip) {
        return QRect(g.x(), strip.top() - 40, strip.left() - 4 - g.x(), strip.height() + 60);
    });
    // The marked point holds polygons: the deletion is refused in the status line's message
    // part (the quick help left of it follows the pointer).
    walk(*main, points, area, {2},
         [&](const QRect&) { return QRect(g.x() + 305, g.bottom() - 20, 500, 18); });
}

TEST_F(TrellonDesktop, EverySubmodelToolIconRunsItsCommandWhereItStands)
{
    const auto main = startWithPreview();
    ASSERT_TRUE(main);
    const QRect g = main->geometry;
    // The submodels' panel is the browser's submodel mode.
    const auto modes = stripPictures("mode", 4);
    const QRect modeArea(g.x() + g.width() * 3 / 4, g.y(), g.width() / 4, 60);
    walk(*main, modes, modeArea, {4});
    const auto icons = stripPictures("sub", 10);
    const QRect area(g.x(), g.y() + g.height() / 2, g.width() * 3 / 4, g.height() / 2);
    BarDriver bar(desktop, icons, area, {});
    std::map<int, IconSeen> first;
    ASSERT_TRUE(bar.findAll(first));
    // The current tree's search (2) on the head, the row below the body's in the browser: the
    // demo's sorting polygons read as 0, and the head's best one is another. Its result shows at
    // the browser's next rebuild, which the submodel mode's icon clicked again makes: the
    // submodel's fields left of the strip show the new sorting polygon.
    const QRect browser(g.x() + g.width() * 3 / 4, g.y(), g.width() / 4, 150);
    QRect body;
    ASSERT_TRUE(desktop.waitFor("the browser's chosen row", [&] {
        body = colourBox(desktop.screen(), Selection, browser);
        return !body.isEmpty();
    }));
    const QRect fields(g.x(), first[0].at.y() - 4, first[0].at.x() - 4 - g.x(), 70);
    const QImage bodyFields = desktop.settled(fields);
    const QPoint head(body.center().x(), body.center().y() + body.height());
    desktop.click(head);
    ASSERT_TRUE(desktop.waitFor("the head chosen", [&] {
        const QRect chosen = colourBox(desktop.screen(), Selection, browser);
        return chosen.contains(head) && desktop.settled(fields) != bodyFields;
    }));
    desktop.click(centre(first[2].rect(QSize(IconPixels, IconPixels))));
    bar.expectInPlace(first, "icon 2");
    {
        SCOPED_TRACE("the browser rebuilt after icon 2");
        walk(*main, modes, modeArea, {4}, [&](const QRect&) { return fields; });
    }
    // Each marking before its unmarking; the views above the strip show them; the placing in a
    // submodel (0) opens its menu at the pointer.
    walk(*main, icons, area, {4, 5, 8, 9, 4, 6, 5, 7, 3, 10, 0}, [&](const QRect& strip) {
        return QRect(g.x(), g.y() + 60, g.width(), strip.top() - 4 - (g.y() + 60));
    });
    // The check finds the demo's submodels sound: the status line's message part says it is done.
    walk(*main, icons, area, {1},
         [&](const QRect&) { return QRect(g.x() + 305, g.bottom() - 20, 500, 18); });
}

TEST_F(TrellonDesktop, EveryPolygonToolIconRunsItsCommandWhereItStands)
{
    const auto main = startWithPreview();
    ASSERT_TRUE(main);
    const QRect g = main->geometry;
    walk(*main, stripPictures("mode", 4),
         QRect(g.x() + g.width() * 3 / 4, g.y(), g.width() / 4, 60), {1});
    const QRect area(g.x(), g.y() + g.height() / 2, g.width() * 3 / 4, g.height() / 2);
    // The texture's moves, scalings, turns, mirrorings and reset change only the current
    // polygon's texture coordinates, which the wire-frame views do not draw: the alignment
    // display, opened from the main toolbar, draws them on the texture. Each changes what the one
    // before left: the mirrorings act on a turned texture, and the reset comes last.
    BarDriver toolbar(desktop, mainPictures(), QRect(g.x(), g.y(), g.width(), 80), {});
    std::map<int, IconSeen> mainIcons;
    ASSERT_TRUE(toolbar.findAll(mainIcons));
    desktop.click(centre(mainIcons[5].rect(QSize(IconPixels, IconPixels))));
    const auto alignment = desktop.waitForWindow(
        "the alignment display", [&](const Shown& s) { return s.title == "Alignment Display"; });
    ASSERT_TRUE(alignment);
    walk(*main, stripPictures("poly", 17), area, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 16, 11, 17},
         [&](const QRect&) { return alignment->geometry; });
    ASSERT_TRUE(desktop.closeWindow(*alignment));
    // The current polygon marked first, so that the deletion has a polygon to act on; the views
    // above the strip show it.
    walk(*main, stripPictures("poly", 17), area, {12, 14}, [&](const QRect& strip) {
        return QRect(g.x(), g.y() + 60, g.width(), strip.top() - 4 - (g.y() + 60));
    });
    // No points are marked: the insertion is refused in the status line's message part.
    walk(*main, stripPictures("poly", 17), area, {13},
         [&](const QRect&) { return QRect(g.x() + 305, g.bottom() - 20, 500, 18); });
}

TEST_F(TrellonDesktop, EveryTextureCoordinateIconRunsItsCommandWhereItStands)
{
    const auto main = startWithPreview();
    ASSERT_TRUE(main);
    const QRect g = main->geometry;
    walk(*main, stripPictures("mode", 4),
         QRect(g.x() + g.width() * 3 / 4, g.y(), g.width() / 4, 60), {3});
    // The browser lists the current polygon's corners with their texture coordinates: every
    // command shows there. The demo's mapping is aligned already: the alignment and the reset
    // each follow a move, so that they have something to change.
    walk(*main, stripPictures("uv", 6),
         QRect(g.x(), g.y() + g.height() / 2, g.width() * 3 / 4, g.height() / 2),
         {2, 0, 3, 6, 4, 5, 1}, [&](const QRect&) {
             return QRect(g.x() + g.width() * 3 / 4, g.y() + 60, g.width() / 4, 110);
         });
}

TEST_F(TrellonDesktop, EveryPointOrderIconRunsItsCommandWhereItStandsAndAGreyedOneDoesNothing)
{
    const auto main = startWithPreview();
    ASSERT_TRUE(main);
    const QRect g = main->geometry;
    walk(*main, stripPictures("mode", 4),
         QRect(g.x() + g.width() * 3 / 4, g.y(), g.width() / 4, 60), {2});
    // The strip's pictures are resource icons, their greyed forms drawn in pictures of their own.
    std::vector<BarIcon> icons;
    for (int i = 0; i <= 2; ++i)
        icons.push_back({i, barPicture(std::to_string(101 + i)),
                         barPicture(std::to_string(104 + i)), QSize(IconPixels, IconPixels)});
    const QRect area(g.x(), g.y() + g.height() / 2, g.width() * 3 / 4, g.height() / 2);
    // The browser lists the current polygon's corners in their order.
    const QRect list(g.x() + g.width() * 3 / 4, g.y() + 60, g.width() / 4, 110);
    BarDriver bar(desktop, icons, area, list);
    std::map<int, IconSeen> first;
    ASSERT_TRUE(bar.findAll(first));
    // The first corner is current: it cannot move up. Its move down is the witness.
    ASSERT_FALSE(first[0].enabled);
    bar.clickDisabled(0, first[0], 1, first[1]);
    bar.expectInPlace(first, "the greyed icon 0 and icon 1");
    walk(*main, icons, area, {0, 2}, [&](const QRect&) { return list; });
}

TEST_F(TrellonDesktop, AValueTypedAfterADeleteOfNothingLandsOnThePointTheWindowShows)
{
    configureTrellon();
    const auto file = corvane::testing::driveC() / "CORVANE" / "ELEMENTS" / "ROBOT.POL";
    const auto readModel = [&] {
        auto t = std::make_unique<corvane::model::ModelTables>();
        const std::string bytes = corvane::testing::readFile(file);
        EXPECT_EQ(
            corvane::model::ReadPolBytes(*t, corvane::testing::bytesOf(bytes), "ROBOT.POL").error(),
            "");
        return t;
    };
    const auto original = readModel();
    desktop.start(Program, {Robot});
    const auto main = desktop.waitForTitle(Editor, 120s);
    ASSERT_TRUE(main);
    const QRect g = main->geometry;
    // The point tools below the views; the point's X box stands left of them where the layout
    // puts it: at (120, 60) twips in the panel whose insert icon is at (1320, 360), 1100 by 315.
    BarDriver tools(desktop, stripPictures("point", 10, 1),
                    QRect(g.x(), g.y() + g.height() / 2, g.width() * 3 / 4, g.height() / 2), {});
    std::map<int, IconSeen> icons;
    ASSERT_TRUE(tools.findAll(icons));
    const QPoint xBox = icons[1].at + QPoint((120 + 1100 / 2 - 1320) / TwipsPerPixel,
                                             (60 + 315 / 2 - 360) / TwipsPerPixel);
    // The browser lists the points and has the current one (the first corner of polygon 0)
    // chosen; the point two rows below is chosen by the mouse.
    const QRect browser(g.x() + g.width() * 3 / 4, g.y(), g.width() / 4, 150);
    QRect chosen;
    ASSERT_TRUE(desktop.waitFor("the browser's chosen row", [&] {
        chosen = colourBox(desktop.screen(), Selection, browser);
        return !chosen.isEmpty();
    }));
    const int k = original->ModelPolygons[0].Vertex[0] + 2;
    const QPoint row(chosen.center().x(), chosen.center().y() + 2 * chosen.height());
    desktop.click(row);
    ASSERT_TRUE(desktop.waitFor("the clicked row chosen", [&] {
        return colourBox(desktop.screen(), Selection, browser).contains(row);
    }));
    // Nothing is marked: each Delete deletes nothing. The value typed after it is saved (Ctrl+Q)
    // into the point the window shows, and point 0 keeps its place.
    struct Way
    {
        const char* name;
        std::function<void()> deleteNothing;
        unsigned long digit; // the value typed is <digit>.5
        double value;
    };
    const Way ways[] = {
        {"Del", [&] { desktop.key(XK_Delete); }, XK_1, 1.5},
        {"the Delete Points icon",
         [&] { desktop.click(centre(icons[2].rect(QSize(IconPixels, IconPixels)))); }, XK_2, 2.5},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        way.deleteNothing();
        desktop.click(xBox);
        desktop.key(XK_End);
        for (int i = 0; i < 12; ++i)
            desktop.key(XK_BackSpace);
        for (const unsigned long key : {way.digit, 0UL + XK_period, 0UL + XK_5})
            desktop.key(key);
        const std::string before = corvane::testing::readFile(file);
        desktop.keyWith(XK_Control_L, XK_q);
        ASSERT_TRUE(desktop.waitFor("the save",
                                    [&] { return corvane::testing::readFile(file) != before; }));
        const auto saved = readModel();
        const auto& p = saved->ModelPoints[static_cast<std::size_t>(k)];
        EXPECT_NEAR(p.X, way.value, 1.0 / 65536) << "point " << k;
        EXPECT_NEAR(p.Y, original->ModelPoints[static_cast<std::size_t>(k)].Y, 1.0 / 65536);
        EXPECT_NEAR(saved->ModelPoints[0].X, original->ModelPoints[0].X, 1.0 / 65536);
        EXPECT_NEAR(saved->ModelPoints[0].Y, original->ModelPoints[0].Y, 1.0 / 65536);
        EXPECT_NEAR(saved->ModelPoints[0].Z, original->ModelPoints[0].Z, 1.0 / 65536);
    }
}

TEST_F(TrellonDesktop, AStandAlonePreviewEndsWithTheEditor)
{
    configureTrellon();
    const pid_t pid = desktop.start(Program, {Robot});
    const auto main = desktop.waitForTitle(Editor, 120s);
    ASSERT_TRUE(main);
    ASSERT_TRUE(desktop.waitForWindow(
        "the preview", [&](const Shown& s) { return s.owner == main->id && s.title == "QUIB"; }));
    ASSERT_TRUE(desktop.waitFor("the editor to have the focus",
                                [&] { return desktop.focus() == main->id; }));
    // File > Preview in Quib by its key: the preview of its own, owned by nobody.
    desktop.key(XK_F11);
    const auto alone = desktop.waitForWindow("the stand-alone preview", [&](const Shown& s) {
        return s.title == "QUIB" && s.owner != main->id && s.pid > 0;
    });
    ASSERT_TRUE(alone);
    ASSERT_TRUE(desktop.closeWindow(*main));
    ASSERT_TRUE(desktop.ended(pid)) << "the editor did not end after its window closed";
    EXPECT_TRUE(desktop.waitUntilGone(alone->id)) << "the stand-alone preview stayed";
    EXPECT_TRUE(desktop.poll([&] { return ::kill(static_cast<pid_t>(alone->pid), 0) != 0; }))
        << "the stand-alone preview's process runs on";
}

TEST_F(TrellonDesktop, NoButtonNorTheWheelLocksTheSelectTextureWindowsNumberOfTextures)
{
    configureTrellon();
    desktop.start(Program, {Robot});
    const auto main = desktop.waitForTitle(Editor, 120s);
    ASSERT_TRUE(main);
    const auto preview = desktop.waitForWindow(
        "the preview", [&](const Shown& s) { return s.owner == main->id && s.title == "QUIB"; });
    ASSERT_TRUE(preview);
    desktop.keyWith(XK_Control_L, XK_a);
    const auto dialog = desktop.waitForTitle("Select Texture");
    ASSERT_TRUE(dialog);
    const QPoint client = dialog->geometry.topLeft();
    const auto at = [&](int leftTwips, int topTwips, int widthTwips, int heightTwips) {
        const auto px = [](int twips) { return static_cast<int>(std::lround(twips / 15.0)); };
        return QRect(client + QPoint(px(leftTwips), px(topTwips)),
                     QSize(px(widthTwips), px(heightTwips)));
    };
    // "Global Settings >>" brings the global frame into view below the buttons.
    desktop.settled(dialog->geometry);
    desktop.click(centre(at(180, 5580, 1695, 375)));
    ASSERT_TRUE(desktop.waitFor("the global settings", [&] {
        const auto d = desktop.find([&](const Shown& s) { return s.id == dialog->id; });
        return d && d->geometry.height() > dialog->geometry.height();
    }));
    // The frame's number of textures: its box and its spinner; the robot uses three textures.
    RangeSpinner s;
    s.box = at(180 + 4800, 6120 + 360, 495, 285).adjusted(2, 2, -2, -2);
    s.bar = at(180 + 5280, 6120 + 360, 255, 255);
    s.barMinimum = 1;
    s.barMaximum = 19;
    s.lowest = 3;
    s.highest = 19;
    s.boxBelowLowest = true;
    s.windows = {main->id, preview->id, dialog->id};
    // The window answers its keys: a flat polygon's colours take the texture list's place, and
    // the list comes back. A radio button's key clicks it a moment later, so each key waits for
    // its own result, not for any change: the list's white ground shows or goes.
    const QRect list = at(120, 1140, 7095, 4335);
    const auto listShown = [&] {
        const QImage shown = desktop.grab(list);
        return shown.pixel(shown.width() / 2, shown.height() - 8) == qRgb(255, 255, 255);
    };
    s.answers = [&] {
        for (const auto& [option, flat] : {std::pair{XK_f, true}, std::pair{XK_t, false}}) {
            desktop.keyWith(XK_Alt_L, option);
            if (!desktop.poll([&] { return listShown() != flat; }))
                return false;
        }
        return true;
    };
    // Every key typed is a change of the count: the units first, so that no count on the way
    // lies below the lowest.
    const QRect box = at(180 + 4800, 6120 + 360, 495, 285);
    s.type = [&](int value) {
        desktop.click(centre(box));
        desktop.keyWith(XK_Control_L, XK_a);
        desktop.key(XK_0 + static_cast<unsigned long>(value % 10));
        if (value >= 10) {
            desktop.key(XK_Home);
            desktop.key(XK_0 + static_cast<unsigned long>(value / 10));
        }
        desktop.key(XK_Tab);
        EXPECT_TRUE(s.answers());
    };
    stepAtBothEnds(desktop, s);
}
