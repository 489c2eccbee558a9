// rasqed32 as installed, on a desktop of its own: the first-run pages passed by keys, every icon
// of the explorer's toolbar and of the preview strip clicked where it stands, a list row chosen by
// the mouse and by the arrow keys, a menu command by the mouse, the preview's place among the
// windows, files replaced by another program while they are shown, and quick refreshes.
#include "Desktop.h"

#include "EngineHarness.h"

#include "corvane/demo/ResourceFileWriter.h"
#include "corvane/formats/ByteReader.h"
#include "corvane/support/Procedures.h"
#include "corvane/testing/HxmVersions.h"
#include "corvane/testing/Sandbox.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace corvane::desktop;
using namespace std::chrono_literals;

namespace {

constexpr const char* Explorer = "Corvane ZIVERIVE32 - Resource Explorer";
constexpr const char* Program = "C:\\CORVANE\\RASQED32\\rasqed32.exe";
constexpr const char* DemoHam = "C:\\GAMES\\DESCENT2\\DESCENT2.HAM";
// The style's selection colour: what a chosen row is filled with.
constexpr QRgb Selection = 0x308cc6;

QString twoDigits(int n)
{
    return QString::asprintf("%02d", n);
}

// The fifteen toolbar icons (350 twips: 23 pixels) with their enabled and disabled pictures.
std::vector<BarIcon> toolbar()
{
    std::vector<BarIcon> icons;
    for (int i = 0; i < 15; ++i)
        icons.push_back(
            {i, resourcePicture("rasqed32/tool" + twoDigits(i).toStdString() + "_32.png"),
             resourcePicture("rasqed32/tool" + twoDigits(i).toStdString() + "_off_32.png"),
             QSize(23, 23)});
    return icons;
}

std::vector<BarIcon> previewStrip()
{
    return {{0, resourcePicture("rasqed32/picon0_32.png"), {}, QSize(23, 23)},
            {1, resourcePicture("rasqed32/picon1_32.png"), {}, QSize(23, 23)}};
}

class RasqedDesktop : public DesktopTest
{
protected:
    // The explorer started on the demo's HAM, configured, as on any day after the first.
    std::optional<Shown> startOrdinary()
    {
        configureRasqed();
        pid = desktop.start(Program, {DemoHam});
        const auto main = desktop.waitForTitle(Explorer);
        // Keys go where the focus is: wait until the window manager gave it the explorer.
        if (main)
            desktop.waitFor("the explorer to have the focus",
                            [&] { return desktop.focus() == main->id; });
        return main;
    }

    // The second model of the block by the keys: Tab from the tree to the list, the right arrow
    // to its second row. Its preview comes up a moment later as a window of its own; a person
    // waits for it before the next click, and a click's effect is never the preview's coming.
    std::optional<Shown> chooseSecondModel(const Shown& main)
    {
        desktop.key(XK_Tab);
        desktop.key(XK_Right);
        return desktop.waitForWindow("the model's preview", [&](const Shown& s) {
            return s.owner == main.id && s.title == "QUIB" && s.geometry.width() > 16;
        });
    }

    // The polygon models' block chosen in the tree by the mouse: its row is the first with the
    // models' picture.
    bool choosePolygonModels(const Shown& main)
    {
        const BarIcon row{0, resourcePicture("rasqed32/group10_16.png"), {}, QSize(16, 16)};
        IconSeen seen;
        desktop.waitFor("the polygon models' row in the tree", [&] {
            seen = findIcon(desktop.screen(), row, main.geometry);
            return seen.found;
        });
        if (!seen.found)
            return false;
        // The list right of the tree fills with the block's elements; a person waits for them.
        const QRect g = main.geometry;
        const QRect list(seen.at.x() + g.width() / 3, g.y() + 60, g.width() / 3,
                         seen.at.y() - g.y() - 60);
        const QImage before = desktop.settled(list);
        desktop.click(seen.at + QPoint(40, 8));
        return desktop.waitFor("the list to show the block's elements",
                               [&] { return desktop.settled(list) != before; });
    }

    // The explorer started for the icon walks: its toolbar seen in one row, in the table's order,
    // none over another (a view icon over "Create file" is not), and the place below it where a
    // command's effect shows.
    struct IconWalk
    {
        Shown main;
        std::map<int, IconSeen> first;
        QRect watched;
    };
    std::optional<IconWalk> startIconWalk()
    {
        configureTrellon();
        const auto main = startOrdinary();
        EXPECT_TRUE(main);
        if (!main)
            return std::nullopt;
        const QRect g = main->geometry;
        BarDriver bar(desktop, toolbar(), QRect(g.x(), g.y(), g.width(), 70), {});
        IconWalk walk{*main, {}, {}};
        if (!bar.findAll(walk.first))
            return std::nullopt;
        int bottom = 0;
        for (int i = 1; i < 15; ++i) {
            EXPECT_EQ(walk.first[i].at.y(), walk.first[0].at.y()) << "icon " << i;
            EXPECT_GE(walk.first[i].at.x(), walk.first[i - 1].at.x() + 23) << "icon " << i;
        }
        for (const auto& [i, s] : walk.first)
            bottom = std::max(bottom, s.at.y() + 23);
        walk.watched = QRect(g.x(), bottom + 4, g.width(), g.bottom() - 30 - bottom);
        return walk;
    }
    BarDriver toolbarDriver(const IconWalk& walk)
    {
        const QRect g = walk.main.geometry;
        return {desktop, toolbar(), QRect(g.x(), g.y(), g.width(), 70), walk.watched};
    }
    // Clicks each icon in turn where it stands; an icon that did nothing is told and the walk goes
    // on, one that moved an icon ends it.
    void walkToolbar(const IconWalk& walk, std::initializer_list<int> order)
    {
        BarDriver bar = toolbarDriver(walk);
        ASSERT_TRUE(choosePolygonModels(walk.main));
        ASSERT_TRUE(chooseSecondModel(walk.main));
        std::map<int, IconSeen> first;
        ASSERT_TRUE(bar.findAll(first));
        for (const int i : order) {
            std::map<int, IconSeen> now;
            ASSERT_TRUE(bar.findAll(now));
            ASSERT_TRUE(now[i].enabled)
                << "icon " << i << " is disabled; screenshot: "
                << desktop.keepScreenshot("disabled-" + std::to_string(i)).string();
            const auto popupsBefore = desktop.popups();
            const Effect e = bar.clickAndAwait(i, now[i]);
            bar.closeMenu(popupsBefore, "icon " + std::to_string(i));
            if (e.seen && !bar.expectInPlace(first, "icon " + std::to_string(i)))
                break;
        }
        bar.expectInPlace(first, "the walk");
    }

    // The robots' block opened by a double click on its icon in the list, the first robot chosen
    // by a click where that icon stood (the first row of the robots' list); Delete enabled by it.
    // The place clicked, none when a step did not come.
    std::optional<QPoint> chooseFirstRobot(const QRect& g, BarDriver& bar,
                                           std::map<int, IconSeen>& icons)
    {
        const BarIcon block{0, resourcePicture("rasqed32/group06_32.png"), {}, QSize(32, 32)};
        IconSeen seen;
        if (!desktop.waitFor("the robots' block in the list", [&] {
                seen = findIcon(desktop.screen(), block, g);
                return seen.found;
            }))
            return std::nullopt;
        const QPoint first = seen.at + QPoint(16, 16);
        desktop.doubleClick(first);
        if (!desktop.waitFor("the list to show the robots",
                             [&] { return !findIcon(desktop.screen(), block, g).found; }))
            return std::nullopt;
        desktop.click(first);
        if (!desktop.waitFor("Delete to be enabled by the chosen robot",
                             [&] { return bar.findAll(icons) && icons[7].enabled; }))
            return std::nullopt;
        return first;
    }

    // Delete clicked where it stands on a file that another program put in place: the box that
    // says so, answered by Return; nothing written.
    void deleteRefused(std::map<int, IconSeen>& icons, const std::filesystem::path& host,
                       const std::string& now)
    {
        desktop.click(centre(icons[7].rect(QSize(23, 23))));
        const auto box = desktop.waitForWindow("the box that the file was changed",
                                               [](const Shown& s) { return s.title == "Error"; });
        ASSERT_TRUE(box);
        desktop.waitFor("the box to have the focus", [&] { return desktop.focus() == box->id; });
        desktop.key(XK_Return);
        ASSERT_TRUE(desktop.waitUntilGone(box->id));
        EXPECT_TRUE(corvane::testing::readFile(host) == now) << "the refused Delete wrote";
    }

    // Delete clicked again once the window has read the file anew: until the tree shows the new
    // file the window is still reading it, and a click then may find the icon greyed for a moment.
    // What the file holds afterwards; no box may come.
    std::string deleteAgain(BarDriver& bar, std::map<int, IconSeen>& icons, const QRect& tree,
                            const QImage& treeAsRead, const std::filesystem::path& host,
                            const std::string& now)
    {
        EXPECT_TRUE(desktop.waitFor("the tree to show the file as it is now",
                                    [&] { return desktop.settled(tree) != treeAsRead; }));
        EXPECT_TRUE(desktop.waitFor("Delete to be enabled by the robot the window shows",
                                    [&] { return bar.findAll(icons) && icons[7].enabled; }));
        desktop.click(centre(icons[7].rect(QSize(23, 23))));
        EXPECT_TRUE(desktop.waitFor("the second Delete to write the file",
                                    [&] { return corvane::testing::readFile(host) != now; }));
        EXPECT_FALSE(desktop.find([](const Shown& s) { return s.title == "Error"; }).has_value())
            << "a box after the second Delete: " << desktop.describe();
        return corvane::testing::readFile(host);
    }

    pid_t pid = -1;
};

} // namespace

TEST_F(RasqedDesktop, FirstRunPagesArePassedByKeys)
{
    desktop.start(Program);
    // The configuration assistant's two pages, each a window of its own: Enter on the keypad
    // (NumLock off) presses Next, the default, and the main Enter Finish. A key goes to the page
    // once the window manager has given it the focus, as a person sees it come up first.
    const auto pageWithFocus = [&](const std::string& what, std::set<unsigned long> seen) {
        return desktop.waitForWindow(
            what,
            [&](const Shown& s) {
                return s.title == "Welcome" && !seen.contains(s.id) && desktop.focus() == s.id;
            },
            120s);
    };
    desktop.setNumLock(false);
    const auto page1 = pageWithFocus("the configuration page with the focus", {});
    ASSERT_TRUE(page1);
    desktop.key(XK_KP_Enter);
    ASSERT_TRUE(desktop.waitUntilGone(page1->id));
    const auto page2 = pageWithFocus("the assistant's second page with the focus", {page1->id});
    ASSERT_TRUE(page2);
    desktop.key(XK_Return);
    ASSERT_TRUE(desktop.waitUntilGone(page2->id));
    // The start page: its three choices are moved through with the keypad's arrows, with
    // NumLock on (Shift gives the arrow back) and off.
    const auto start = pageWithFocus("the start page with the focus", {page1->id, page2->id});
    ASSERT_TRUE(start);
    desktop.setNumLock(true);
    desktop.key(XK_KP_2, true); // Shift + keypad 2: Down
    desktop.setNumLock(false);
    desktop.key(XK_KP_Down);
    desktop.key(XK_Return);
    // The third choice opens the game's own HAM.
    const auto main = desktop.waitForTitle(Explorer, 120s);
    ASSERT_TRUE(main);
    EXPECT_TRUE(desktop.waitUntilGone(start->id));
    // The tree shows the HAM's blocks: the polygon models among them.
    EXPECT_TRUE(choosePolygonModels(*main));
    EXPECT_EQ(corvane::support::ReadIni("C:\\CORVANE\\", "descent.ini", "Configured", "RASQED32"),
              "1");
}

// With the file chosen at the start the element's commands are disabled and do nothing: a view
// icon clicked after each shows its effect first (back to large icons at the end).
TEST_F(RasqedDesktop, GreyedIconsDoNothingAndLeaveTheOthersAnswering)
{
    const auto walk = startIconWalk();
    ASSERT_TRUE(walk);
    BarDriver bar = toolbarDriver(*walk);
    std::map<int, IconSeen> now = walk->first;
    for (const auto& [i, witness] : {std::pair{4, 9}, std::pair{5, 8}, std::pair{7, 9}}) {
        EXPECT_FALSE(now[i].enabled) << "icon " << i;
        if (!now[i].enabled)
            bar.clickDisabled(i, now[i], witness, now[witness]);
        ASSERT_TRUE(bar.findAll(now));
    }
    EXPECT_TRUE(bar.clickAndAwait(8, now[8]).seen);
    bar.expectInPlace(walk->first, "the disabled icons");
    // The tree still answers the pointer.
    EXPECT_TRUE(choosePolygonModels(walk->main));
}

// An element chosen: the strip's menu icon opens the preview menu, the spin icon turns the model
// and stops it.
TEST_F(RasqedDesktop, PreviewStripIconsRunWhereTheyStand)
{
    const auto walk = startIconWalk();
    ASSERT_TRUE(walk);
    ASSERT_TRUE(choosePolygonModels(walk->main));
    const auto preview = chooseSecondModel(walk->main);
    ASSERT_TRUE(preview);
    BarDriver bar = toolbarDriver(*walk);
    BarDriver strip(desktop, previewStrip(), walk->watched, walk->watched);
    std::map<int, IconSeen> stripFirst, first;
    ASSERT_TRUE(strip.findAll(stripFirst));
    ASSERT_TRUE(bar.findAll(first));
    // The menu opens on the press; Escape closes it should the release not have chosen.
    const auto popupsBefore = desktop.popups();
    EXPECT_TRUE(strip.clickAndAwait(0, stripFirst[0]).seen) << "the preview menu";
    if (desktop.popups() != popupsBefore)
        desktop.key(XK_Escape);
    EXPECT_TRUE(desktop.waitFor("the preview menu to close",
                                [&] { return desktop.popups() == popupsBefore; }));
    strip.expectInPlace(stripFirst, "the preview menu icon");
    // The spin icon. Only the preview is watched: the strip's hover frame follows the pointer. The
    // model turns a step at each tick of its timer (100 ms), so a stop shows no change of its
    // own: the model standing still for a second, ten ticks, tells it.
    const auto quib = desktop.find([&](const Shown& s) { return s.id == preview->id; });
    ASSERT_TRUE(quib) << desktop.describe();
    const QRect model = quib->geometry;
    const auto spin = [&] {
        desktop.click(centre(stripFirst[1].rect(QSize(23, 23))));
        desktop.moveTo(QPoint(0, 0));
    };
    ASSERT_TRUE(desktop.waitFor("the model to stand still before the spin icon",
                                desktop.staysStill(model, 1s)));
    const QImage standing = desktop.grab(model);
    spin();
    QImage turned;
    EXPECT_TRUE(desktop.waitFor("the model to turn", [&] {
        turned = desktop.grab(model);
        return turned != standing;
    }));
    EXPECT_TRUE(desktop.waitFor("the model to go on turning",
                                [&] { return desktop.grab(model) != turned; }));
    strip.expectInPlace(stripFirst, "the spin icon's start");
    spin();
    EXPECT_TRUE(desktop.waitFor("the model to stop turning", desktop.staysStill(model, 1s)));
    strip.expectInPlace(stripFirst, "the spin icon's stop");
    bar.expectInPlace(first, "the strip's icons");
}

// An element chosen, every command applies: the icons that open boxes and windows. Delete comes
// last: refused or not, it lists the block anew and leaves no element chosen.
TEST_F(RasqedDesktop, ToolbarIconsOpenTheirBoxesWhereTheyStand)
{
    const auto walk = startIconWalk();
    ASSERT_TRUE(walk);
    walkToolbar(*walk, {3, 4, 5, 6, 12, 13, 14, 7});
}

// The views next, one level up after them (it leaves the element), and Create file last: with no
// templates installed its assistant ends in a box that comes after the first has closed.
TEST_F(RasqedDesktop, ToolbarIconsChangeTheViewWhereTheyStand)
{
    const auto walk = startIconWalk();
    ASSERT_TRUE(walk);
    walkToolbar(*walk, {1, 9, 10, 11, 8, 2, 0});
}

TEST_F(RasqedDesktop, ListRowIsChosenByTheMouseAndByTheArrowKeys)
{
    const auto main = startOrdinary();
    ASSERT_TRUE(main);
    const QRect g = main->geometry;
    ASSERT_TRUE(choosePolygonModels(*main));
    // The tree's chosen row reaches its right edge: the list lies right of it.
    QRect treeRow;
    ASSERT_TRUE(desktop.waitFor("the tree's chosen row", [&] {
        treeRow =
            colourBox(desktop.screen(), Selection, QRect(g.x(), g.y(), g.width() / 2, g.height()));
        return !treeRow.isEmpty();
    }));
    // The list takes the focus from the tree by Tab; the right arrow chooses its second row.
    ASSERT_TRUE(chooseSecondModel(*main));
    BarDriver strip(desktop, previewStrip(), g, g);
    std::map<int, IconSeen> icons;
    ASSERT_TRUE(strip.findAll(icons));
    // The strip's text, left of its icons, tells the element.
    const int left = treeRow.right() + 4;
    const QRect text(left, icons[0].at.y() - 4, icons[0].at.x() - left - 8, 70);
    const QRect list(left, g.y(), g.right() - left, icons[0].at.y() - 10 - g.y());
    QRect chosen;
    ASSERT_TRUE(desktop.waitFor("the second row chosen", [&] {
        chosen = colourBox(desktop.screen(), Selection, list);
        return !chosen.isEmpty();
    }));
    const QImage second = desktop.settled(text);
    // Left arrow: the first element, its own text.
    desktop.key(XK_Left);
    ASSERT_TRUE(desktop.waitFor("the strip to show the first element",
                                [&] { return desktop.settled(text) != second; }));
    // The mouse on the second row's place: the second element again.
    desktop.click(centre(chosen));
    EXPECT_TRUE(desktop.waitFor("the strip to show the second element again",
                                [&] { return desktop.settled(text) == second; }));
}

TEST_F(RasqedDesktop, PreviewStandsAboveTheExplorerAndBelowAModalBox)
{
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        const auto main = startOrdinary();
        ASSERT_TRUE(main);
        ASSERT_TRUE(choosePolygonModels(*main));
        const auto preview = chooseSecondModel(*main);
        ASSERT_TRUE(preview);
        const auto above = [&] {
            const auto order = desktop.stacking();
            const auto m = std::find(order.begin(), order.end(), main->id);
            const auto p = std::find(order.begin(), order.end(), preview->id);
            return m != order.end() && p != order.end() && p > m;
        };
        EXPECT_TRUE(desktop.waitFor("the preview above the explorer", above)) << desktop.describe();
        if (start == 0) {
            // Help > About by the mouse: the box stands above the preview while it is open.
            const auto words = desktop.menuTitles(*main, 4);
            ASSERT_FALSE(words.empty());
            ASSERT_TRUE(desktop.lastMenuCommand(words.back()));
            const auto box = desktop.waitForWindow("the About box", [&](const Shown& s) {
                return s.owner == main->id && s.title != "QUIB";
            });
            ASSERT_TRUE(box);
            EXPECT_TRUE(desktop.waitFor("the box above the preview", [&] {
                const auto order = desktop.stacking();
                const auto p = std::find(order.begin(), order.end(), preview->id);
                const auto b = std::find(order.begin(), order.end(), box->id);
                return p != order.end() && b != order.end() && b > p;
            }));
            // Escape goes where the focus is: wait until the window manager gave it the box.
            desktop.waitFor("the About box to have the focus",
                            [&] { return desktop.focus() == box->id; });
            desktop.key(XK_Escape);
            ASSERT_TRUE(desktop.waitUntilGone(box->id));
            EXPECT_TRUE(desktop.waitFor("the preview above the explorer again", above));
        }
        ASSERT_TRUE(desktop.closeWindow(*main));
        ASSERT_TRUE(desktop.ended(pid)) << "the explorer did not end after its window closed";
    }
}

namespace {

namespace d = corvane::demo;
using corvane::rasq::test::Engine;

// The archive opened by the suite's own parser with the named entry parsed; the robots' block's
// number, 0 when the entry or the block is not there.
int openRobots(Engine& e, const std::string& name, const std::string& archive,
               const std::string& entry)
{
    if (!e.init() || !e.open(name, archive))
        return 0;
    auto& st = *e.state;
    for (std::int16_t f = 1; f <= st.FileCount; ++f)
        if (st.Files[static_cast<std::size_t>(f - 1)].Name == entry)
            st.CurrentFile = f;
    if (e.file().Name != entry)
        return 0;
    e.reparse();
    return e.blockOf("ROBOT_TYPES+");
}

// The bytes a Delete of element row of the entry's robots must leave: the record cut out, the
// block's count and the entry's size one record less.
std::string afterDelete(const std::string& archive, const std::string& entry, int row)
{
    Engine e;
    const int robots = openRobots(e, "BEFORE.HOG", archive, entry);
    EXPECT_GT(robots, 0);
    if (robots == 0)
        return {};
    const auto& b = e.block(robots);
    std::string expected = archive;
    const auto at = corvane::rasq::ElementOffset(*e.state, b, row);
    expected.erase(static_cast<std::size_t>(at), static_cast<std::size_t>(b.ElementSize));
    corvane::formats::pokeU32(expected, static_cast<std::size_t>(b.CountOffset),
                              static_cast<std::uint32_t>(b.Count - 1));
    const auto sizeAt = static_cast<std::size_t>(e.file().HogOffset - 4);
    corvane::formats::pokeU32(
        expected, sizeAt,
        static_cast<std::uint32_t>(
            corvane::formats::ByteReader(archive).i32At(static_cast<std::int64_t>(sizeAt)) -
            b.ElementSize));
    return expected;
}

// The robots the archive's entry holds as the suite's parser opens it, without a box; -1 when it
// does not open so.
int robotsIn(const std::string& archive, const std::string& entry)
{
    Engine e;
    const int robots = openRobots(e, "AFTER.HOG", archive, entry);
    return robots > 0 && e.reporter.boxes.empty() ? e.block(robots).Count : -1;
}

} // namespace

// Another program replaces the open archive while the explorer shows a robot of it: the Delete
// clicked next is refused with the box that says so, answered by the keyboard; the Delete clicked
// after it takes out the robot the window shows, from the entry where it lies now, and the
// archive opens afterwards.
TEST_F(RasqedDesktop, AfterTheFileChangedBehindItTheNextDeleteActsOnWhatTheWindowShows)
{
    configureRasqed();
    corvane::support::WriteIni("C:\\CORVANE\\RASQED32\\", "rasqed32.ini", "General",
                               "ConfirmateDelete", "0");
    const auto [hxm, grown, oneRobot] = corvane::testing::hxmVersions();
    const struct
    {
        const char* how;
        std::vector<d::HogMember> now;
        int robots; // in L.HXM afterwards
    } cases[] = {
        {"the entry moved on and grew", {{"A.TXT", std::string(900, 'n')}, {"L.HXM", grown}}, 3},
        {"another HXM before it", {{"K.HXM", oneRobot}, {"L.HXM", grown}}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string relative = "X/M.HOG";
        const auto path = corvane::testing::writeOnDriveC(
            relative, d::makeHog({{"A.TXT", "notes"}, {"L.HXM", hxm}}));
        const auto host = corvane::testing::driveC() / relative;
        pid = desktop.start(Program, {"@", path});
        const auto main = desktop.waitForTitle(Explorer);
        ASSERT_TRUE(main);
        const QRect g = main->geometry;

        // The second robot chosen: a click on the first, then the right arrow.
        BarDriver bar(desktop, toolbar(), QRect(g.x(), g.y(), g.width(), 70), {});
        std::map<int, IconSeen> icons;
        ASSERT_TRUE(chooseFirstRobot(g, bar, icons));
        // The strip under the list tells the chosen robot (a robot has no preview icons).
        const QRect text(g.x() + g.width() / 3, g.y() + g.height() / 2, g.width() * 2 / 3,
                         g.height() / 2 - 30);
        const QImage firstRobot = desktop.settled(text);
        desktop.key(XK_Right);
        ASSERT_TRUE(desktop.waitFor("the strip to show the second robot",
                                    [&] { return desktop.settled(text) != firstRobot; }));

        // The tree, left, shows the file as read; it shows the new file once the window has read
        // it again (another HXM before it, or more robots in it).
        const QRect tree(g.x(), g.y() + 70, g.width() / 3, g.height() / 2);
        const QImage treeAsRead = desktop.settled(tree);

        // Another program writes the archive anew, as such programs do: a new file renamed over
        // the old.
        const auto now = d::makeHog(c.now);
        corvane::testing::writeFile(host.string() + ".new", now);
        std::filesystem::rename(host.string() + ".new", host);

        deleteRefused(icons, host, now);

        // The window shows the new file with the second robot still chosen: the second Delete
        // takes it out of the entry where it lies now.
        const auto expected = afterDelete(now, "L.HXM", 1);
        const auto after = deleteAgain(bar, icons, tree, treeAsRead, host, now);
        EXPECT_TRUE(after == expected)
            << "the Delete wrote " << after.size() << " bytes, " << expected.size() << " expected";
        EXPECT_EQ(robotsIn(after, "L.HXM"), c.robots - 1);
        ASSERT_TRUE(desktop.closeWindow(*main));
        ASSERT_TRUE(desktop.ended(pid));
    }
}

namespace {

// An HXM file's robots block as the suite's parser finds it: where record i lies.
struct RobotRecords
{
    std::string file;
    std::int32_t countOffset = 0;
    std::int32_t count = 0;
    std::vector<std::pair<std::size_t, std::size_t>> spans; // offset, size
};

RobotRecords robotRecords(const std::string& hxm)
{
    Engine e;
    RobotRecords r{hxm, 0, 0, {}};
    EXPECT_TRUE(e.init() && e.open("ROBOTS.HXM", hxm));
    const int robots = e.blockOf("ROBOT_TYPES+");
    EXPECT_GT(robots, 0);
    if (robots == 0)
        return r;
    const auto& b = e.block(robots);
    r.countOffset = b.CountOffset;
    r.count = b.Count;
    for (int i = 0; i < b.Count; ++i)
        r.spans.emplace_back(static_cast<std::size_t>(corvane::rasq::ElementOffset(*e.state, b, i)),
                             static_cast<std::size_t>(b.ElementSize));
    return r;
}

// The file with robot record i cut out, or with a record put in before it; the count follows.
std::string withoutRobot(const RobotRecords& r, int i)
{
    auto out = r.file;
    out.erase(r.spans[static_cast<std::size_t>(i)].first,
              r.spans[static_cast<std::size_t>(i)].second);
    corvane::formats::pokeU32(out, static_cast<std::size_t>(r.countOffset),
                              static_cast<std::uint32_t>(r.count - 1));
    return out;
}
std::string withRobotBefore(const RobotRecords& r, int i, const std::string& record)
{
    auto out = r.file;
    out.insert(r.spans[static_cast<std::size_t>(i)].first, record);
    corvane::formats::pokeU32(out, static_cast<std::size_t>(r.countOffset),
                              static_cast<std::uint32_t>(r.count + 1));
    return out;
}

// The model previews (quib) that the process started and that still live.
int livingQuibs(pid_t parent)
{
    int living = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // "pid (comm) state ppid ...": the name may hold blanks, so it is read up to the last ')'.
        const auto open = line.find('(');
        const auto close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        long ppid = 0;
        rest >> state >> ppid;
        if (line.substr(open + 1, close - open - 1) == "quib" && ppid == parent && state != 'Z')
            ++living;
    }
    return living;
}

} // namespace

// Another program puts a robot in front of the one chosen by the mouse in an HXM file: the Delete
// clicked next is refused with the box, and the file read again chooses the same robot on its new
// row, so the Delete after that takes out that robot, not the one now on its old row.
TEST_F(RasqedDesktop, AfterARereadTheNextDeleteTakesTheVeryRobotChosen)
{
    configureRasqed();
    corvane::support::WriteIni("C:\\CORVANE\\RASQED32\\", "rasqed32.ini", "General",
                               "ConfirmateDelete", "0");
    d::HxmDescription layout;
    layout.robots = {{5, 7}, {9, 8}, {12, 9}};
    const auto opened = d::makeHxm(layout);
    const std::string relative = "X/L.HXM";
    const auto path = corvane::testing::writeOnDriveC(relative, opened);
    const auto host = corvane::testing::driveC() / relative;
    pid = desktop.start(Program, {path});
    const auto main = desktop.waitForTitle(Explorer);
    ASSERT_TRUE(main);
    const QRect g = main->geometry;

    // The first robot chosen by the mouse.
    BarDriver bar(desktop, toolbar(), QRect(g.x(), g.y(), g.width(), 70), {});
    std::map<int, IconSeen> icons;
    ASSERT_TRUE(chooseFirstRobot(g, bar, icons));
    const QRect tree(g.x(), g.y() + 70, g.width() / 3, g.height() / 2);
    const QImage treeAsRead = desktop.settled(tree);

    // Another robot in front of it, written as such programs write: a new file renamed over.
    const auto records = robotRecords(opened);
    ASSERT_EQ(records.count, 3);
    auto other = opened.substr(records.spans[2].first, records.spans[2].second);
    corvane::formats::pokeU32(other, 0, 30); // it replaces robot 30
    const auto now = withRobotBefore(records, 0, other);
    corvane::testing::writeFile(host.string() + ".new", now);
    std::filesystem::rename(host.string() + ".new", host);

    deleteRefused(icons, host, now);

    // Read again (the tree counts four robots), the same robot chosen on its new row.
    EXPECT_TRUE(deleteAgain(bar, icons, tree, treeAsRead, host, now) ==
                withoutRobot(robotRecords(now), 1))
        << "the Delete took out another robot";
    ASSERT_TRUE(desktop.closeWindow(*main));
    ASSERT_TRUE(desktop.ended(pid));
}

// F5 pressed again and again, faster than the preview starts: every preview the explorer started
// and replaced ends; once the keys are done with (a menu opened after them comes up), one lives.
TEST_F(RasqedDesktop, QuickRefreshesLeaveOnePreview)
{
    const auto main = startOrdinary();
    ASSERT_TRUE(main);
    ASSERT_TRUE(
        desktop.waitFor("the explorer's preview to run", [&] { return livingQuibs(pid) == 1; }));
    for (int i = 0; i < 10; ++i)
        desktop.key(XK_F5);
    // Keys are taken in order: the File menu comes up after the last refresh has begun.
    const auto popupsBefore = desktop.popups();
    desktop.keyWith(XK_Alt_L, XK_f);
    ASSERT_TRUE(desktop.waitFor("the File menu after the refreshes",
                                [&] { return desktop.popups() != popupsBefore; }));
    // The open menu holds the keyboard until the explorer takes the Escape: a close pressed
    // before would go to the menu, not to the window manager.
    desktop.key(XK_Escape);
    ASSERT_TRUE(desktop.waitFor("the File menu to close",
                                [&] { return desktop.popups() == popupsBefore; }));
    EXPECT_TRUE(desktop.waitFor("one preview to live", [&] { return livingQuibs(pid) == 1; }))
        << livingQuibs(pid) << " previews live";
    ASSERT_TRUE(desktop.closeWindow(*main));
    ASSERT_TRUE(desktop.ended(pid));
}
