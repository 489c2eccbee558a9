// glimra32 as installed, on a desktop of its own: the first-run pages passed by keys, a browser
// row chosen by the mouse and by the arrow keys, a menu command by the mouse, every icon of the
// three strips clicked where it stands, the range boxes' spinners worked by every button, a value
// typed into a range box saved by each way to Save and asked about on closing, the viewer's
// boxes and dialogs standing above its alignment window, and the view drawn anew after a shrink.
#include "Desktop.h"
#include "RangeSpinner.h"
#include "WindowSize.h"

#include "corvane/support/Procedures.h"
#include "corvane/testing/Sandbox.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

using namespace corvane::desktop;
using namespace std::chrono_literals;

namespace {

constexpr const char* Program = "C:\\CORVANE\\GLIMRA32\\glimra32.exe";
constexpr const char* Robot = "C:\\CORVANE\\ELEMENTS\\ROBOT.POL";
constexpr const char* Viewer = "Corvane GLIMRA32 - [C:\\CORVANE\\ELEMENTS\\ROBOT.POL]";
constexpr QRgb Selection = 0x308cc6;
// The strips' face and height, and the places of their icons in twips (the layout's tables).
constexpr QRgb StripFace = 0xffd4d0c8;
constexpr int Strip = 29;
constexpr int MainLefts[18] = {0,    170,  590,  1130, 1550, 1970, 2390, 2940, 3360,
                               3780, 4200, 4740, 5160, 5580, 6000, 6420, 6840, 7260};
// The texture strip's icons left to right.
constexpr std::array<int, 15> TextureTools = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 10, 15, 16, 17};
// The point strip's icons top to bottom, shown in the alignment mode only.
constexpr std::array<int, 4> PointTools = {0, 1, 2, 3};
constexpr const char* Alignment = "Alignment Display";

int pixels(int twips)
{
    return static_cast<int>(std::lround(twips / 15.0));
}

// A place that shows the strip's face alone: no icon there.
bool plainFace(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != StripFace)
                return false;
    return true;
}

struct Place
{
    int index;
    QRect rect;
};

class GlimraDesktop : public DesktopTest
{
protected:
    // The viewer started on the robot, the splash gone, the strips_ found and each icon's look at
    // its layout place kept.
    void startWithStrips(const std::vector<std::string>& args = {Robot})
    {
        configureGlimra();
        desktop.start(Program, args);
        const auto main = desktop.waitForWindow(
            "the viewer", [](const Shown& s) { return s.title.starts_with("Corvane GLIMRA32"); },
            120s);
        ASSERT_TRUE(main);
        viewer_ = main->geometry;
        // The splash stands over the window for a while after the start; a person waits.
        ASSERT_TRUE(desktop.waitFor("the splash to go", [&] {
            const auto popups = desktop.popups();
            return desktop.shown().size() == 1 &&
                   std::none_of(popups.begin(), popups.end(),
                                [&](const QRect& r) { return r.intersects(viewer_); });
        }));
        // The upper strip's top: the first row of the strips_' face below the menu bar, at the
        // left edge where no icon stands; the lower strip follows it.
        int top = -1;
        ASSERT_TRUE(desktop.waitFor("the upper strip drawn", [&] {
            const QImage column = desktop.grab(QRect(viewer_.x() + 3, viewer_.y(), 1, 80));
            for (int y = 0; y + Strip <= column.height(); ++y)
                if (column.pixel(0, y) == StripFace &&
                    column.pixel(0, y + Strip - 1) == StripFace) {
                    top = viewer_.y() + y;
                    return true;
                }
            return false;
        }));
        strips_ = QRect(viewer_.x(), top, viewer_.width(), 2 * Strip);
        // The point strip stands at the left below the other two, down to the status bar.
        pointStrip_ = QRect(viewer_.x(), strips_.bottom() + 1, Strip,
                            viewer_.bottom() - 24 - strips_.bottom());
        // Below the strips_ and above the status bar (hovering an icon writes its help there).
        watched_ = QRect(viewer_.x(), strips_.bottom() + 2, viewer_.width(),
                         viewer_.bottom() - 24 - strips_.bottom());
        for (const int i : {1, 2, 3, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})
            places_.push_back({i, QRect(viewer_.x() + pixels(MainLefts[i]), top + pixels(60),
                                        pixels(350), pixels(310))});
        for (std::size_t k = 0; k < TextureTools.size(); ++k)
            places_.push_back(
                {100 + TextureTools[k], QRect(viewer_.x() + pixels(150 + static_cast<int>(k) * 420),
                                              top + Strip + pixels(30), pixels(360), pixels(360))});
        desktop.settled(viewer_);
        desktop.settled(strips_);
        for (const auto& p : places_)
            looks_[p.index] = desktop.grab(p.rect);
    }

    // The point strip's places, at 200 + index; their looks are kept once the mode shows them.
    std::vector<Place> pointPlaces() const
    {
        std::vector<Place> result;
        for (const int i : PointTools)
            result.push_back({200 + i, QRect(pointStrip_.x() + pixels(30),
                                             pointStrip_.y() + pixels(120 + i * 420), pixels(360),
                                             pixels(360))});
        return result;
    }

    QRect placeOf(int index) const
    {
        for (const auto& p : places_)
            if (p.index == index)
                return p.rect;
        ADD_FAILURE() << "no place for icon " << index;
        return {};
    }

    std::vector<BarIcon> icons() const
    {
        std::vector<BarIcon> result;
        for (const auto& p : places_)
            result.push_back({p.index, {}, {}, p.rect.size()});
        return result;
    }

    // No icon moved: a look found elsewhere in the strips_ is an icon that moved (a pressed look
    // may differ), and no place is left empty.
    void expectInPlace(const std::string& after)
    {
        const QImage now = desktop.screen();
        for (const auto& p : places_) {
            const auto at =
                findPicture(now, looks_[p.index], strips_.contains(p.rect) ? strips_ : pointStrip_);
            EXPECT_TRUE(!at || *at == p.rect.topLeft())
                << "after " << after << " icon " << p.index << " seen at " << at->x() << ','
                << at->y() << " instead of " << p.rect.x() << ',' << p.rect.y();
            EXPECT_FALSE(plainFace(now.copy(p.rect)))
                << "after " << after << " icon " << p.index << " is gone";
        }
    }

    QRect viewer_, strips_, pointStrip_, watched_;
    std::vector<Place> places_;
    std::map<int, QImage> looks_;
};

} // namespace

TEST_F(GlimraDesktop, FirstRunPagesArePassedByKeys)
{
    desktop.start(Program, {Robot});
    // Next, then Finish: the keypad's Enter with NumLock off, the main Enter after.
    desktop.setNumLock(false);
    ASSERT_TRUE(desktop.onPage("Welcome", "the introduction", [&] { desktop.key(XK_KP_Enter); }));
    ASSERT_TRUE(desktop.onPage("Welcome", "the last page", [&] { desktop.key(XK_Return); }));
    const auto main = desktop.waitForTitle(Viewer, 120s);
    ASSERT_TRUE(main);
    EXPECT_FALSE(desktop.find([](const Shown& s) { return s.title == "Welcome"; }));
    EXPECT_EQ(corvane::support::ReadIni("C:\\CORVANE\\GLIMRA32\\", "glimra32.ini", "General",
                                        "Configured"),
              "1");
}

TEST_F(GlimraDesktop, BrowserRowByTheMouseAndTheArrowKeysAndAMenuCommandByTheMouse)
{
    configureGlimra();
    desktop.start(Program, {Robot});
    const auto main = desktop.waitForTitle(Viewer, 120s);
    ASSERT_TRUE(main);
    const QRect g = main->geometry;
    // The browser's chosen row (the first polygon at the start) is the one filled with the
    // selection colour in the right quarter, below the tool rows.
    const QRect browser(g.x() + g.width() * 3 / 4, g.y() + g.height() / 6, g.width() / 4,
                        g.height() * 7 / 12);
    QRect first;
    ASSERT_TRUE(desktop.waitFor("the browser's chosen row", [&] {
        first = colourBox(desktop.screen(), Selection, browser);
        return !first.isEmpty();
    }));
    // The mouse on the row three rows further down chooses it.
    const int row = first.height() + 1;
    const QPoint third(first.center().x(), first.center().y() + 3 * row);
    desktop.click(third);
    QRect chosen;
    EXPECT_TRUE(desktop.waitFor("the clicked row chosen",
                                [&] {
                                    chosen = colourBox(desktop.screen(), Selection, browser);
                                    return chosen.contains(third) &&
                                           !chosen.contains(first.center());
                                }))
        << "first " << first.x() << "," << first.y() << " " << first.width() << "x"
        << first.height() << " chosen " << chosen.x() << "," << chosen.y() << " " << chosen.width()
        << "x" << chosen.height() << " third " << third.x() << "," << third.y();
    // Up arrow: the row above, on the keypad with NumLock on and Shift (as the arrow).
    desktop.setNumLock(true);
    desktop.key(XK_KP_8, true);
    const QPoint second(third.x(), third.y() - row);
    EXPECT_TRUE(desktop.waitFor("the row above chosen",
                                [&] {
                                    chosen = colourBox(desktop.screen(), Selection, browser);
                                    return chosen.contains(second) && !chosen.contains(third);
                                }))
        << "chosen at " << chosen.y();
    desktop.setNumLock(false);

    // Help's last command by the mouse opens its box owned by the viewer; Escape closes it.
    const auto words = desktop.menuTitles(*main, 5);
    ASSERT_FALSE(words.empty());
    ASSERT_TRUE(desktop.lastMenuCommand(words.back()));
    const auto box = desktop.waitForWindow("a box owned by the viewer",
                                           [&](const Shown& s) { return s.owner == main->id; });
    ASSERT_TRUE(box);
    desktop.waitFor("the box to have the focus", [&] { return desktop.focus() == box->id; });
    desktop.key(XK_Escape);
    EXPECT_TRUE(desktop.waitUntilGone(box->id));
}

TEST_F(GlimraDesktop, EveryMainStripIconRunsItsCommandWhereItStands)
{
    ASSERT_NO_FATAL_FAILURE(startWithStrips());
    BarDriver bar(desktop, icons(), strips_, watched_);
    // Boxes and windows first, then the display and the views (the current one, the last, at the
    // end), the textured display last. Save tells only the status line, which hovering writes
    // too: the texture strip's case sees it in the file.
    for (const int i : {1, 3, 5, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 10}) {
        SCOPED_TRACE("icon " + std::to_string(i));
        EXPECT_TRUE(bar.clickAndAwait(i, IconSeen{true, placeOf(i).topLeft(), true}).seen);
        expectInPlace("icon " + std::to_string(i));
    }
}

TEST_F(GlimraDesktop, EveryTextureStripIconChangesTheTextureWhereItStands)
{
    ASSERT_NO_FATAL_FAILURE(startWithStrips());
    // The tools change the current polygon's texture coordinates, which Save writes: each tool
    // clicked, then Save, and the file differs from what the last Save wrote. X delivers the
    // clicks in order, so the file changes only once both ran. The head's top (polygon 8), seen
    // whole from above in this view, chosen in the browser by the mouse.
    const QRect browser(viewer_.x() + viewer_.width() * 3 / 4, watched_.top(), viewer_.width() / 4,
                        watched_.height() / 2);
    QRect chosen;
    ASSERT_TRUE(desktop.waitFor("the browser's chosen row", [&] {
        chosen = colourBox(desktop.screen(), Selection, browser);
        return !chosen.isEmpty();
    }));
    const QPoint head(chosen.center().x(), chosen.center().y() + 8 * chosen.height());
    desktop.click(head);
    ASSERT_TRUE(desktop.waitFor("the head's top chosen", [&] {
        return colourBox(desktop.screen(), Selection, browser).contains(head);
    }));
    const auto file = corvane::testing::driveC() / "CORVANE" / "ELEMENTS" / "ROBOT.POL";
    std::string saved = corvane::testing::readFile(file);
    for (const int i : TextureTools) {
        SCOPED_TRACE("icon " + std::to_string(100 + i));
        desktop.click(centre(placeOf(100 + i)));
        desktop.click(centre(placeOf(2)));
        desktop.moveTo(QPoint(0, 0));
        std::string now;
        EXPECT_TRUE(desktop.waitFor("the tool's change saved", [&] {
            now = corvane::testing::readFile(file);
            return now != saved;
        }));
        saved = now;
        EXPECT_EQ(desktop.shown().size(), 1u) << desktop.describe();
        expectInPlace("icon " + std::to_string(100 + i));
    }
}

TEST_F(GlimraDesktop, EveryPointStripIconMovesTheCornerWhereItStandsInTheAlignmentMode)
{
    ASSERT_NO_FATAL_FAILURE(startWithStrips());
    const auto points = pointPlaces();
    const auto bare = [&] {
        const QImage now = desktop.screen();
        return std::all_of(points.begin(), points.end(),
                           [&](const Place& p) { return plainFace(now.copy(p.rect)); });
    };
    const auto shown = [&] {
        const QImage now = desktop.screen();
        return std::none_of(points.begin(), points.end(),
                            [&](const Place& p) { return plainFace(now.copy(p.rect)); });
    };
    EXPECT_TRUE(bare()) << "the point strip shows before the alignment mode";
    // The mode by the main strip's Alignment icon: the alignment window comes up and the point
    // strip shows its icons.
    desktop.click(centre(placeOf(5)));
    desktop.moveTo(QPoint(0, 0));
    const auto align = desktop.waitForTitle(Alignment);
    ASSERT_TRUE(align);
    ASSERT_TRUE(desktop.waitFor("the point strip's icons", shown));
    desktop.settled(pointStrip_);
    for (const auto& p : points) {
        places_.push_back(p);
        looks_[p.index] = desktop.grab(p.rect);
    }
    expectInPlace("the alignment mode");
    // Each icon moves the current corner (the first of the polygon): the window draws the
    // polygon's outline anew.
    BarDriver bar(desktop, icons(), pointStrip_, align->geometry);
    for (const auto& p : points) {
        SCOPED_TRACE("icon " + std::to_string(p.index));
        EXPECT_TRUE(bar.clickAndAwait(p.index, IconSeen{true, p.rect.topLeft(), true}).changed);
        expectInPlace("icon " + std::to_string(p.index));
    }
    // Closing the window leaves the mode: the point strip is bare again, the others stay.
    ASSERT_TRUE(desktop.closeWindow(*align));
    places_.resize(places_.size() - points.size());
    EXPECT_TRUE(desktop.waitFor("the point strip bare again", bare));
    expectInPlace("the alignment window closed");
}

TEST_F(GlimraDesktop, GreyedSaveDoesNothingAndLeavesTheOthersAnswering)
{
    // Without a file Save is greyed: a click on it opens no box and writes nothing. The indicator
    // clicked after it shows its change first; X delivers in order, so whatever Save's click did
    // came before it.
    ASSERT_NO_FATAL_FAILURE(startWithStrips({}));
    BarDriver bar(desktop, icons(), strips_, watched_);
    const auto at = [&](int i) { return IconSeen{true, placeOf(i).topLeft(), true}; };
    bar.clickDisabled(2, at(2), 7, at(7));
    expectInPlace("the greyed Save");
    // The indicator again: the icons still answer.
    EXPECT_TRUE(bar.clickAndAwait(7, at(7)).changed);
    expectInPlace("the indicator");
}

namespace {

// The range boxes of the tool panel: the panel stands 240 pixels from the left and 129 above the
// window's bottom; its frame 60 twips inside it holds each box with its spinner beside it.
RangeSpinner rangeSpinner(Desktop& desktop, const Shown& main, bool count)
{
    const QRect g = main.geometry;
    const QPoint frame(g.x() + 240 + pixels(60), g.y() + g.height() - 129);
    const int top = pixels(count ? 1080 : 480);
    RangeSpinner s;
    s.box = QRect(frame + QPoint(pixels(90), top), QSize(pixels(600), pixels(300)));
    s.bar = QRect(frame + QPoint(pixels(705), top), QSize(pixels(240), pixels(300)));
    s.windows = {main.id};
    // The view, which the display toggles change.
    const QRect view(g.x() + 30, g.y() + 60, g.width() * 65 / 100 - 2, g.height() - 200);
    s.answers = [&desktop, view] {
        const QImage before = desktop.settled(view);
        desktop.key(XK_F5);
        return desktop.poll([&] { return desktop.grab(view) != before; });
    };
    s.type = [&desktop, box = s.box, view, answers = s.answers](int value) {
        desktop.click(centre(box));
        desktop.keyWith(XK_Control_L, XK_a);
        for (const char digit : std::to_string(value))
            desktop.key(XK_0 + static_cast<unsigned long>(digit - '0'));
        desktop.key(XK_Return);
        // The view takes the focus: the box shows its value without a caret.
        desktop.click(centre(view));
        EXPECT_TRUE(answers());
    };
    return s;
}

} // namespace

TEST_F(GlimraDesktop, NoButtonNorTheWheelLocksTheNumberOfTexturesInBoxes)
{
    // The robot's polygons use its three textures: three is the lowest count.
    ASSERT_NO_FATAL_FAILURE(startWithStrips());
    const auto main = desktop.find([](const Shown& s) { return s.title == Viewer; });
    ASSERT_TRUE(main);
    RangeSpinner s = rangeSpinner(desktop, *main, true);
    s.barMinimum = 1;
    s.barMaximum = 19;
    s.lowest = 3;
    s.highest = 19;
    s.boxBelowLowest = true;
    stepAtBothEnds(desktop, s);
}

TEST_F(GlimraDesktop, NoButtonNorTheWheelGoesOnSteppingTheFirstTexture)
{
    ASSERT_NO_FATAL_FAILURE(startWithStrips());
    const auto main = desktop.find([](const Shown& s) { return s.title == Viewer; });
    ASSERT_TRUE(main);
    RangeSpinner s = rangeSpinner(desktop, *main, false);
    s.barMinimum = s.lowest = 0;
    s.barMaximum = s.highest = 579;
    stepAtBothEnds(desktop, s);
}

namespace {

// The model's first texture as the file holds it: the header's two bytes at 743.
int firstTextureInFile()
{
    const std::string bytes = corvane::testing::readFile(corvane::testing::driveC() / "CORVANE" /
                                                         "ELEMENTS" / "ROBOT.POL");
    if (bytes.size() < 745)
        return -1;
    return static_cast<unsigned char>(bytes[743]) | static_cast<unsigned char>(bytes[744]) << 8;
}

// The rows of dark text in a menu, top to bottom, in screen coordinates.
std::vector<QRect> textRows(const QImage& menu, QPoint origin)
{
    std::vector<QRect> rows;
    int start = -1;
    for (int y = 0; y <= menu.height(); ++y) {
        bool dark = false;
        for (int x = 0; y < menu.height() && x < menu.width() && !dark; ++x)
            dark = qGray(menu.pixel(x, y)) < 100;
        if (dark && start < 0)
            start = y;
        if (!dark && start >= 0) {
            rows.emplace_back(origin.x(), origin.y() + start, menu.width(), y - start);
            start = -1;
        }
    }
    return rows;
}

} // namespace

TEST_F(GlimraDesktop, SaveAndClosingTakeTheValueTypedIntoARangeBox)
{
    ASSERT_NO_FATAL_FAILURE(startWithStrips());
    const auto main = desktop.find([](const Shown& s) { return s.title == Viewer; });
    ASSERT_TRUE(main);
    const RangeSpinner first = rangeSpinner(desktop, *main, false);
    const auto typeOnly = [&](int value) {
        desktop.click(centre(first.box));
        desktop.keyWith(XK_Control_L, XK_a);
        desktop.key(XK_0 + static_cast<unsigned long>(value));
    };
    const auto saved = [&](int value) {
        return desktop.waitFor("the file to hold the first texture " + std::to_string(value),
                               [&] { return firstTextureInFile() == value; });
    };
    ASSERT_EQ(firstTextureInFile(), 0);

    // Typed, and the Save icon clicked where it stands: the box is still being typed in.
    typeOnly(7);
    desktop.click(centre(placeOf(2)));
    EXPECT_TRUE(saved(7));

    // Typed, and File > Save chosen by the mouse: the menu's second line.
    typeOnly(5);
    const auto titles = desktop.menuTitles(*main, 5);
    ASSERT_FALSE(titles.empty());
    const auto popupsBefore = desktop.popups();
    desktop.click(centre(titles.front()));
    QRect menu;
    ASSERT_TRUE(desktop.waitFor("the File menu", [&] {
        for (const QRect& p : desktop.popups())
            if (std::find(popupsBefore.begin(), popupsBefore.end(), p) == popupsBefore.end())
                menu = p;
        return !menu.isEmpty();
    }));
    const auto rows = textRows(desktop.settled(menu), menu.topLeft());
    ASSERT_GE(rows.size(), 3u);
    desktop.click(centre(rows[1]));
    EXPECT_TRUE(saved(5));

    // Typed, and File > Save by its keys.
    typeOnly(3);
    desktop.keyWith(XK_Alt_L, XK_f);
    desktop.key(XK_s);
    EXPECT_TRUE(saved(3));
    EXPECT_EQ(desktop.shown().size(), 1u) << desktop.describe();

    // Typed, and the window closed right after: the question comes; dropping the change keeps
    // the file as it was saved last.
    typeOnly(9);
    desktop.keyWith(XK_Alt_L, XK_F4);
    const auto question = desktop.waitForTitle("Warning");
    ASSERT_TRUE(question);
    desktop.waitFor("the question to have the focus",
                    [&] { return desktop.focus() == question->id; });
    desktop.key(XK_y);
    EXPECT_TRUE(desktop.waitUntilGone(main->id));
    EXPECT_EQ(firstTextureInFile(), 3);
}

TEST_F(GlimraDesktop, TheViewersBoxesAndDialogsStandAboveItsAlignmentWindow)
{
    ASSERT_NO_FATAL_FAILURE(startWithStrips());
    const auto main = desktop.find([](const Shown& s) { return s.title == Viewer; });
    ASSERT_TRUE(main);
    const auto above = [&](unsigned long a, unsigned long b) {
        const auto order = desktop.stacking();
        const auto ia = std::find(order.begin(), order.end(), a);
        const auto ib = std::find(order.begin(), order.end(), b);
        return ia != order.end() && ib != order.end() && ia > ib;
    };
    desktop.click(centre(placeOf(5)));
    const auto alignment = desktop.waitForTitle(Alignment);
    ASSERT_TRUE(alignment);
    EXPECT_TRUE(desktop.waitFor("the alignment window above the viewer",
                                [&] { return above(alignment->id, main->id); }));
    // It comes up with the focus; the clicks below take it back to the viewer.
    desktop.waitFor("the alignment window to have the focus",
                    [&] { return desktop.focus() == alignment->id; });
    // A window that came up: above the alignment window, which stays above the main window; the
    // key closes it, and the keys go to the main window again (unless a next window follows).
    const auto standsAbove = [&](const std::string& what, unsigned long key,
                                 bool followed = false) {
        SCOPED_TRACE(what);
        const auto came = desktop.waitForWindow(
            what, [&](const Shown& s) { return s.id != main->id && s.id != alignment->id; });
        if (!came)
            return false;
        EXPECT_TRUE(desktop.waitFor("\"" + came->title + "\" above the alignment window", [&] {
            return above(came->id, alignment->id) && above(alignment->id, main->id);
        }));
        desktop.waitFor("it to have the focus", [&] { return desktop.focus() == came->id; });
        desktop.key(key);
        return desktop.waitUntilGone(came->id) &&
               (followed || desktop.waitFor("the viewer to have the focus again",
                                            [&] { return desktop.focus() == main->id; }));
    };
    const RangeSpinner count = rangeSpinner(desktop, *main, true);
    const auto menuRow = [&](std::size_t title, std::size_t row) {
        const auto titles = desktop.menuTitles(*main, 5);
        ASSERT_GT(titles.size(), title);
        const auto popupsBefore = desktop.popups();
        desktop.click(centre(titles[title]));
        QRect menu;
        ASSERT_TRUE(desktop.waitFor("the menu", [&] {
            for (const QRect& p : desktop.popups())
                if (std::find(popupsBefore.begin(), popupsBefore.end(), p) == popupsBefore.end())
                    menu = p;
            return !menu.isEmpty();
        }));
        const auto rows = textRows(desktop.settled(menu), menu.topLeft());
        ASSERT_GT(rows.size(), row);
        desktop.click(centre(rows[row]));
    };

    // "Too low number": a count typed and Return, and the spinner's top arrow.
    desktop.click(centre(count.box));
    ASSERT_TRUE(desktop.waitFor("the viewer to have the focus",
                                [&] { return desktop.focus() == main->id; }));
    desktop.keyWith(XK_Control_L, XK_a);
    desktop.key(XK_1);
    desktop.key(XK_Return);
    EXPECT_TRUE(standsAbove("the box refusing a typed count", XK_Return));
    desktop.click(QPoint(count.bar.center().x(), count.bar.top() + 4));
    EXPECT_TRUE(standsAbove("the box refusing the spinner's step", XK_Return));

    // File Open by its icon, by its key and by the mouse in the menu: the question about the
    // unsaved count first, then the file dialog.
    desktop.click(centre(placeOf(1)));
    EXPECT_TRUE(standsAbove("the question before the icon's File Open", XK_y, true));
    EXPECT_TRUE(standsAbove("the file dialog of the icon", XK_Escape));
    desktop.keyWith(XK_Control_L, XK_o);
    EXPECT_TRUE(standsAbove("the question before Ctrl+O", XK_y, true));
    EXPECT_TRUE(standsAbove("the file dialog of Ctrl+O", XK_Escape));
    menuRow(0, 0);
    EXPECT_TRUE(standsAbove("the question before File > Open", XK_y, true));
    EXPECT_TRUE(standsAbove("the file dialog of File > Open", XK_Escape));

    // The Select Texture window, and the About box from the Help menu.
    desktop.click(centre(placeOf(3)));
    EXPECT_TRUE(standsAbove("the Select Texture window", XK_Escape));
    menuRow(4, 1);
    EXPECT_TRUE(standsAbove("the About box", XK_Escape));

    // The file gone: the save is refused in a box, by the icon and by File > Save.
    std::filesystem::remove(corvane::testing::driveC() / "CORVANE" / "ELEMENTS" / "ROBOT.POL");
    desktop.click(centre(placeOf(2)));
    EXPECT_TRUE(standsAbove("the refused save of the icon", XK_Return));
    menuRow(0, 1);
    EXPECT_TRUE(standsAbove("the refused save of File > Save", XK_Return));

    // Closing asks about the unsaved changes: kept.
    desktop.keyWith(XK_Alt_L, XK_F4);
    EXPECT_TRUE(standsAbove("the question on closing", XK_n));
    EXPECT_TRUE(desktop.find([&](const Shown& s) { return s.id == main->id; }));
}

TEST_F(GlimraDesktop, TheViewIsDrawnForItsSizeAfterTheWindowShrinks)
{
    // The model drawn with its faces and outlines; the window at the first start's size first.
    configureGlimra();
    for (const char* key : {"Lines", "Textured"})
        corvane::support::WriteIni("C:\\CORVANE\\GLIMRA32\\", "glimra32.ini", "View", key, "1");
    // The view's inner part: right of the point strip, below the tool strips.
    const auto view = [](const QRect& g) { return QRect(g.x() + 40, g.y() + 90, 320, 250); };
    const auto started = [&] {
        const auto main = desktop.waitForTitle(Viewer, 120s);
        if (main)
            desktop.waitFor("the splash to go", [&] { return desktop.shown().size() == 1; });
        return main;
    };
    desktop.moveTo(QPoint(0, 0));
    const pid_t first = desktop.start(Program, {Robot});
    const auto small = started();
    ASSERT_TRUE(small);
    ASSERT_EQ(small->geometry.size(), QSize(530, 487));
    // A loaded machine may show a frame before the last: the picture to compare with is the one
    // that then stands still.
    ASSERT_TRUE(
        desktop.waitFor("the view drawn whole", desktop.staysStill(view(small->geometry), 2s)));
    const QImage drawn = desktop.grab(view(small->geometry));
    ASSERT_TRUE(desktop.closeWindow(*small));
    ASSERT_TRUE(desktop.ended(first));

    // Started large, then made the first start's size in one step: the view shows what a view
    // of that size shows, not a part of the large one's picture.
    corvane::support::WriteIni("C:\\CORVANE\\GLIMRA32\\", "glimra32.ini", "Positions",
                               "MainPosition", "1000,1000,18000,14250");
    desktop.start(Program, {Robot});
    const auto large = started();
    ASSERT_TRUE(large);
    ASSERT_EQ(large->geometry.size(), QSize(1200, 950));
    desktop.settled(large->geometry);
    resizeWindow(large->id, QSize(530, 487));
    QRect g;
    ASSERT_TRUE(desktop.waitFor("the window at its new size", [&] {
        const auto now = desktop.find([&](const Shown& s) { return s.id == large->id; });
        g = now ? now->geometry : QRect();
        return g.size() == QSize(530, 487);
    }));
    EXPECT_TRUE(desktop.waitFor("the view drawn for its new size",
                                [&] { return desktop.grab(view(g)) == drawn; }));
}
