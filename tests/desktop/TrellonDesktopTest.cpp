// trellon32 as installed, on a desktop of its own: the first-run pages passed by keys, the main
// toolbar's icons clicked where they stand, and the embedded preview's place among the windows on
// ordinary starts and around a modal box opened from the menu by the mouse.
#include "Desktop.h"

#include "corvane/support/Procedures.h"

#include <QPixmap>
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>

using namespace corvane::desktop;
using namespace std::chrono_literals;

namespace {

constexpr const char* Program = "C:\\CORVANE\\TRELLON32\\trellon32.exe";
constexpr const char* Robot = "C:\\CORVANE\\ELEMENTS\\ROBOT.POL";
constexpr const char* Editor = "Corvane TRELLON32 - [C:\\CORVANE\\ELEMENTS\\ROBOT.POL]";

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
};

// The main toolbar's icons: 390 twips (26 pixels) on a pitch of 420 (28), a gap of 150 twips
// (10 pixels) before the dialogs, the view mode and the views. Icons 0..6 keep their pictures;
// the view-mode and view icons change theirs with the view, so they are clicked at their places.
constexpr int IconPixels = 26;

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
        EXPECT_TRUE(desktop.waitFor(
            "the preview above the editor", [&] { return above(preview->id, main->id); }, 10s));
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
            EXPECT_TRUE(desktop.waitFor(
                "the preview above the editor again", [&] { return above(preview->id, main->id); },
                10s));
        }
        ASSERT_TRUE(desktop.closeWindow(*main));
        ASSERT_TRUE(desktop.ended(pid, 30s)) << "the editor did not end after its window closed";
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
        const Effect e = places.clickAndAwait(c.index, at, 30s);
        EXPECT_TRUE(e.seen);
        if (!bar.expectInPlace(first, std::string("icon ") + std::to_string(c.index)))
            break;
    }
}
