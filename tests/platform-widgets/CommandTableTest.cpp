#include "corvane/platform/CommandTable.h"
#include "corvane/testing/Waits.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane::platform;

namespace {

bool contains(const std::vector<std::string>& problems, const std::string& part)
{
    for (const auto& p : problems)
        if (p.find(part) != std::string::npos)
            return true;
    return false;
}

std::string joined(const std::vector<std::string>& problems)
{
    std::string all;
    for (const auto& p : problems)
        all += p + "\n";
    return all;
}

QIcon solidPicture(Qt::GlobalColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// What the explorer-like window of these tests reads: a selection kind and a file kind.
struct Selection
{
    std::string kind;
    int fileKind = 1;
    bool grid = false;
    int edits = 0;
    int opens = 0;
};

std::vector<Command> explorerCommands(Selection& s)
{
    return {
        {.id = "MenuFileOpen",
         .caption = "&Open",
         .shortcut = "Ctrl+O",
         .picture = solidPicture(Qt::blue),
         .tooltip = "Open file",
         .quickHelp = "Opens a resource file",
         .action = [&s] { ++s.opens; }},
        {.id = "MenuElementDetails",
         .caption = "&View Details",
         .shortcut = "F3",
         .enabled = [&s] { return !s.kind.empty() && s.kind != "HOG"; }},
        {.id = "MenuElementEdit",
         .caption = "&Edit",
         .shortcut = "F11",
         .quickHelp = "Edits the element's fields",
         .enabled = [&s] { return s.kind == "Element"; },
         .action = [&s] { ++s.edits; }},
        {.id = "MenuElementAddRoot",
         .caption = "&Add...",
         .enabled = [&s] { return s.kind == "Block" || s.kind == "Element"; }},
        {.id = "MenuElementAddInsert",
         .caption = "...&insert before current element",
         .shortcut = "Shift+F2",
         .enabled = [&s] { return s.kind == "Element"; },
         .visible = [&s] { return s.fileKind != 201; }},
        {.id = "MenuElementMEdit",
         .caption = "&Multi-Editor",
         .shortcut = "F12",
         .startsVisible = false},
        {.id = "MenuViewGrid",
         .caption = "&Grid",
         .checked = [&s] { return s.grid; },
         .action = [&s] { s.grid = !s.grid; }},
    };
}

std::vector<MenuEntry> explorerMenus(Selection& s)
{
    return {
        menu("MenuFile", "&File", {item("MenuFileOpen")}),
        menu("MenuElement", "&Element",
             {item("MenuElementDetails"), item("MenuElementEdit"), item("MenuElementMEdit"),
              menu("MenuElementAddRoot", "", {item("MenuElementAddInsert")})}),
        menu("MenuView", "&View", {item("MenuViewGrid")}),
        hiddenMenu("MenuR", "RightClick",
                   {twin("MenuRDetails", "MenuElementDetails", "Details", Shown::WhileEnabled),
                    twin("MenuREdit", "MenuElementEdit", "Edit", Shown::WhileEnabled),
                    separator("MenuRBlank0", [&s] { return s.kind == "Element"; }),
                    twin("MenuRAddInsert", "MenuElementAddInsert", "Insert", Shown::WhileEnabled),
                    twin("MenuROpen", "MenuFileOpen", "Open")}),
    };
}

class ExplorerWindow : public QMainWindow
{
public:
    explicit ExplorerWindow(Selection& s)
    {
        setObjectName("ExplorerWindow");
        table = new CommandTable(this, explorerCommands(s));
        table->fillMenuBar(*menuBar(), explorerMenus(s));
        toolBar = addToolBar("Main");
        table->fillToolBar(*toolBar, {"MenuFileOpen", "-", "MenuElementEdit"});
        editButton = new QToolButton(this);
        editButton->setObjectName("HIcon4");
        editButton->setText("caption of its own");
        table->bind(*editButton, "MenuElementEdit");
        gridButton = new QToolButton(this);
        table->bind(*gridButton, "MenuViewGrid");
    }
    CommandTable* table;
    QToolBar* toolBar;
    QToolButton* editButton;
    QToolButton* gridButton;
};

} // namespace

TEST(CommandTable, AccessKeyIsTheLetterAfterTheFirstSingleAmpersand)
{
    const std::vector<std::pair<std::string, char>> rows = {
        {"&Open", 'o'},      {"E&xit", 'x'},          {"Save &As", 'a'},
        {"No key", '\0'},    {"Fish && Chips", '\0'}, {"&&A &B", 'b'},
        {"Trailing&", '\0'}, {"&Chg. E&XE", 'c'},     {"", '\0'},
        {"& blank", '\0'},
    };
    for (const auto& [caption, key] : rows)
        EXPECT_EQ(accessKey(caption), key) << caption;
}

TEST(CommandTable, ConflictCheckFindsSharedShortcutsAndBadIds)
{
    struct Row
    {
        const char* name;
        std::vector<Command> commands;
        std::vector<std::string> expected; // parts of the problems; none: sound
    };
    const std::vector<Row> rows = {
        {"sound table",
         {{.id = "A", .shortcut = "Ctrl+O"},
          {.id = "B", .shortcut = "Ctrl+Shift+O"},
          {.id = "C", .shortcut = "F2"},
          {.id = "D", .shortcut = "Shift+F2"},
          {.id = "E"}},
         {}},
        {"one key, two spellings",
         {{.id = "A", .shortcut = "Shift+Ctrl+F1"}, {.id = "B", .shortcut = "ctrl+shift+f1"}},
         {"\"A\" and \"B\" share the shortcut"}},
        {"shortcut of a hidden command still counts",
         {{.id = "A", .shortcut = "F12", .startsVisible = false}, {.id = "B", .shortcut = "F12"}},
         {"share the shortcut F12"}},
        {"unreadable shortcut", {{.id = "A", .shortcut = "Ctrl+Banana"}}, {"unreadable"}},
        {"two keys are not one shortcut",
         {{.id = "A", .shortcut = "Ctrl+K, Ctrl+L"}},
         {"unreadable"}},
        {"duplicate id", {{.id = "A"}, {.id = "A"}}, {"two commands named \"A\""}},
        {"missing id", {{.caption = "&Lost"}}, {"without an id"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto problems = commandConflicts(row.commands);
        EXPECT_EQ(problems.size(), row.expected.size()) << joined(problems);
        for (const auto& part : row.expected)
            EXPECT_TRUE(contains(problems, part)) << part << " in\n" << joined(problems);
    }
}

TEST(CommandTable, MenuCheckFindsSharedAccessKeysWithinOneMenuOnly)
{
    const std::vector<Command> commands = {
        {.id = "Open", .caption = "&Open"},  {.id = "Other", .caption = "&Other"},
        {.id = "Exit", .caption = "E&xit"},  {.id = "Extract", .caption = "E&xtract"},
        {.id = "Plain", .caption = "Plain"}, {.id = "Edit", .caption = "&Edit"},
    };
    struct Row
    {
        const char* name;
        std::vector<MenuEntry> menus;
        std::vector<std::string> expected;
    };
    MenuEntry shared = item("Other");
    shared.sharesAccessKey = true;
    const std::vector<Row> rows = {
        {"same key in two menus is fine",
         {menu("MenuFile", "&File", {item("Open"), item("Exit")}),
          menu("MenuElement", "&Element", {item("Other"), item("Extract")})},
         {}},
        {"same key in one menu",
         {menu("MenuFile", "&File", {item("Open"), item("Plain"), item("Other")})},
         {"MenuFile: \"&Open\" and \"&Other\" share the access key o"}},
        {"a duplicate marked as wanted", {menu("MenuFile", "&File", {item("Open"), shared})}, {}},
        {"two menus of the bar",
         {menu("MenuFile", "&File", {}), menu("MenuElement", "&Element", {}),
          menu("MenuExtras", "&Extras", {})},
         {"menu bar: \"&Element\" and \"&Extras\" share the access key e"}},
        {"a submenu's caption counts in its parent, its lines in itself",
         {menu("MenuElement", "&Element",
               {item("Edit"), menu("MenuElementAdd", "&Extra", {item("Exit"), item("Extract")})})},
         {"MenuElement: \"&Edit\" and \"&Extra\"", "MenuElementAdd: \"E&xit\" and \"E&xtract\""}},
        {"a twin's own caption counts, not its command's",
         {hiddenMenu("MenuR", "RightClick",
                     {item("Open"), twin("MenuROther", "Other", "Other"),
                      twin("MenuRExit", "Exit", "&Over")})},
         {"\"&Open\" and \"&Over\""}},
        {"separators have no key", {menu("M", "&M", {separator("a"), separator("b")})}, {}},
        {"unknown command",
         {menu("MenuFile", "&File", {item("Nothing")})},
         {"names no command \"Nothing\""}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto problems = menuConflicts(commands, row.menus);
        EXPECT_EQ(problems.size(), row.expected.size()) << joined(problems);
        for (const auto& part : row.expected)
            EXPECT_TRUE(contains(problems, part)) << part << " in\n" << joined(problems);
    }
}

TEST(CommandTableDeathTest, ATableWithASharedShortcutStopsTheProgramAtConstruction)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            QWidget window;
            CommandTable table(&window,
                               {{.id = "A", .shortcut = "F2"}, {.id = "B", .shortcut = "F2"}});
        },
        "share the shortcut F2");
    EXPECT_DEATH(
        {
            QMainWindow window;
            auto* table = new CommandTable(
                &window, {{.id = "A", .caption = "&Open"}, {.id = "B", .caption = "&Other"}});
            table->fillMenuBar(*window.menuBar(), {menu("M", "&M", {item("A"), item("B")})});
        },
        "share the access key o");
}

TEST(CommandTable, FillsMenusWithCaptionsShortcutsAndObjectNames)
{
    Selection s;
    ExplorerWindow w(s);
    QMenuBar* bar = w.menuBar();
    std::vector<std::string> shownTitles;
    for (QAction* a : bar->actions())
        if (a->isVisible())
            shownTitles.push_back(a->text().toStdString());
    // The right-click menu is in the bar but never shown there.
    EXPECT_EQ(shownTitles, (std::vector<std::string>{"&File", "&Element", "&View"}));
    ASSERT_NE(w.table->menu("MenuR"), nullptr);
    EXPECT_FALSE(w.table->entry("MenuR")->isVisible());

    QAction* edit = w.findChild<QAction*>("MenuElementEdit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit, w.table->action("MenuElementEdit"));
    EXPECT_EQ(edit->text().toStdString(), "&Edit");
    EXPECT_EQ(edit->shortcut(), QKeySequence(Qt::Key_F11));
    EXPECT_TRUE(w.table->menu("MenuElement")->actions().contains(edit));
    // A submenu named like a command takes its caption.
    EXPECT_EQ(w.table->menu("MenuElementAddRoot")->title().toStdString(), "&Add...");
    // Twins carry their own names and captions, and no shortcut.
    QAction* twinEdit = w.findChild<QAction*>("MenuREdit");
    ASSERT_NE(twinEdit, nullptr);
    EXPECT_EQ(twinEdit->text().toStdString(), "Edit");
    EXPECT_TRUE(twinEdit->shortcut().isEmpty());
    EXPECT_TRUE(w.table->menu("MenuR")->actions().contains(twinEdit));
    // The toolbar shows the commands' own actions.
    EXPECT_EQ(w.toolBar->actions().size(), 3);
    EXPECT_EQ(w.toolBar->actions().at(0), w.table->action("MenuFileOpen"));
    EXPECT_TRUE(w.toolBar->actions().at(1)->isSeparator());
}

TEST(CommandTable, OneRefreshUpdatesEveryPlaceACommandIsShown)
{
    Selection s;
    ExplorerWindow w(s);
    auto place = [&](const char* name) { return w.table->entry(name); };

    // Nothing selected: element commands off everywhere, pop-up twins hidden.
    EXPECT_FALSE(w.table->isEnabled("MenuElementEdit"));
    EXPECT_FALSE(place("MenuREdit")->isVisible());
    EXPECT_FALSE(place("MenuRDetails")->isVisible());
    EXPECT_FALSE(place("MenuRBlank0")->isVisible());
    EXPECT_TRUE(place("MenuROpen")->isVisible()); // shown as its command: always
    EXPECT_FALSE(w.editButton->isEnabled());
    EXPECT_FALSE(w.toolBar->widgetForAction(w.table->action("MenuElementEdit"))->isEnabled());
    EXPECT_FALSE(place("MenuElementAddRoot")->isEnabled());

    s.kind = "Element";
    s.fileKind = 1;
    s.grid = true;
    // Rules are read by refresh only.
    EXPECT_FALSE(w.table->isEnabled("MenuElementEdit"));
    w.table->refresh();
    EXPECT_TRUE(w.table->isEnabled("MenuElementEdit"));
    EXPECT_TRUE(place("MenuREdit")->isVisible());
    EXPECT_TRUE(place("MenuREdit")->isEnabled());
    EXPECT_TRUE(place("MenuRDetails")->isVisible());
    EXPECT_TRUE(place("MenuRBlank0")->isVisible());
    EXPECT_TRUE(place("MenuRAddInsert")->isVisible());
    EXPECT_TRUE(place("MenuElementAddRoot")->isEnabled());
    EXPECT_TRUE(w.editButton->isEnabled());
    EXPECT_TRUE(w.toolBar->widgetForAction(w.table->action("MenuElementEdit"))->isEnabled());
    EXPECT_TRUE(w.table->isChecked("MenuViewGrid"));
    EXPECT_TRUE(w.gridButton->isCheckable());
    EXPECT_TRUE(w.gridButton->isChecked());

    // An HXM file hides the insert command, and so its twin, which is shown only while enabled.
    s.fileKind = 201;
    s.kind = "Block";
    s.grid = false;
    w.table->refresh();
    EXPECT_FALSE(w.table->isVisible("MenuElementAddInsert"));
    EXPECT_FALSE(place("MenuRAddInsert")->isVisible());
    EXPECT_FALSE(place("MenuREdit")->isVisible());
    EXPECT_TRUE(place("MenuRDetails")->isVisible());
    EXPECT_TRUE(place("MenuElementAddRoot")->isEnabled());
    EXPECT_FALSE(w.editButton->isEnabled());
    EXPECT_FALSE(w.gridButton->isChecked());
    // The bound button keeps its own caption.
    EXPECT_EQ(w.editButton->text().toStdString(), "caption of its own");
}

TEST(CommandTable, RunsOnlyEnabledVisibleCommandsAndRefreshesAfterwards)
{
    Selection s;
    ExplorerWindow w(s);
    EXPECT_FALSE(w.table->run("MenuElementEdit"));
    w.table->action("MenuElementEdit")->trigger();
    w.editButton->click();
    EXPECT_EQ(s.edits, 0);
    EXPECT_FALSE(w.table->run("MenuElementMEdit")); // hidden
    EXPECT_FALSE(w.table->run("NoSuchCommand"));

    s.kind = "Element";
    w.table->refresh();
    EXPECT_TRUE(w.table->run("MenuElementEdit"));
    w.editButton->click();
    w.table->entry("MenuREdit")->trigger();
    EXPECT_EQ(s.edits, 3);

    // The grid command changes what its checked rule reads; the refresh after it shows that
    // in the menu line, the twin-less button and the action alike.
    w.gridButton->click();
    EXPECT_TRUE(s.grid);
    EXPECT_TRUE(w.table->isChecked("MenuViewGrid"));
    EXPECT_TRUE(w.gridButton->isChecked());
    w.table->action("MenuViewGrid")->trigger();
    EXPECT_FALSE(s.grid);
    EXPECT_FALSE(w.gridButton->isChecked());
}

TEST(CommandTable, CommandsWithoutRulesKeepTheStateTheyAreGiven)
{
    QWidget window;
    int runs = 0;
    CommandTable table(&window, {{.id = "A", .caption = "&A", .action = [&] { ++runs; }},
                                 {.id = "B", .caption = "&B", .startsEnabled = false},
                                 {.id = "C", .caption = "&C", .checkable = true}});
    QMenu* popup = table.buildPopup(
        menu("Pop", "", {twin("PopA", "A", "A too", Shown::WhileEnabled), item("B"), item("C")}),
        &window);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(table.isEnabled("A"));
    EXPECT_FALSE(table.isEnabled("B"));
    EXPECT_TRUE(table.entry("PopA")->isVisible());

    table.setEnabled("A", false);
    EXPECT_FALSE(table.entry("PopA")->isVisible()); // at once, without a refresh
    table.refresh();
    EXPECT_FALSE(table.isEnabled("A")); // no rule: refresh keeps what was given
    EXPECT_FALSE(table.run("A"));
    table.setEnabled("A", true);
    EXPECT_TRUE(table.run("A"));
    EXPECT_EQ(runs, 1);

    EXPECT_FALSE(table.isChecked("C"));
    EXPECT_TRUE(table.run("C"));
    EXPECT_TRUE(table.isChecked("C"));
    table.setChecked("C", false);
    EXPECT_FALSE(table.isChecked("C"));
    table.setVisible("C", false);
    EXPECT_FALSE(table.run("C"));
}

TEST(CommandTable, RunTimeCaptionsQuickHelpAndPictures)
{
    Selection s;
    ExplorerWindow w(s);
    QSignalSpy help(w.table, &CommandTable::quickHelp);

    w.table->action("MenuElementEdit")->hover();
    w.table->entry("MenuREdit")->hover(); // a twin tells its command's quick help
    ASSERT_EQ(help.size(), 2);
    EXPECT_EQ(help[0][0].toString().toStdString(), "Edits the element's fields");
    EXPECT_EQ(help[1][0].toString().toStdString(), "Edits the element's fields");

    // Hovering a bound button reports through the action too.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(w.editButton, &enter);
    ASSERT_EQ(help.size(), 3);

    w.table->setQuickHelp("MenuElementEdit", "On");
    w.table->action("MenuElementEdit")->hover();
    EXPECT_EQ(help.back()[0].toString().toStdString(), "On");

    w.table->setCaption("MenuElementEdit", "In current submodel (3)");
    EXPECT_EQ(w.table->action("MenuElementEdit")->text().toStdString(), "In current submodel (3)");
    EXPECT_EQ(w.table->entry("MenuREdit")->text().toStdString(), "Edit");

    const QIcon red = solidPicture(Qt::red);
    w.table->setPicture("MenuElementEdit", red);
    EXPECT_EQ(w.editButton->icon().cacheKey(), red.cacheKey());
    QToolButton open;
    w.table->bind(open, "MenuFileOpen");
    EXPECT_EQ(open.toolTip().toStdString(), "Open file");
    EXPECT_FALSE(open.icon().isNull());
}

TEST(CommandTable, ShortcutsWorkWhileTheCommandIsEnabledAndVisible)
{
    Selection s;
    ExplorerWindow w(s);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, corvane::testing::WindowWaitMs));

    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(s.opens, 1);
    QTest::keyClick(&w, Qt::Key_F11); // disabled
    EXPECT_EQ(s.edits, 0);
    s.kind = "Element";
    w.table->refresh();
    QTest::keyClick(&w, Qt::Key_F11);
    EXPECT_EQ(s.edits, 1);
    w.table->setVisible("MenuElementEdit", false);
    QTest::keyClick(&w, Qt::Key_F11);
    EXPECT_EQ(s.edits, 1);
}

TEST(CommandTable, HiddenTopLevelMenuPopsUpWithItsLinesRefreshed)
{
    Selection s;
    ExplorerWindow w(s);
    w.show();
    s.kind = "Element";
    // No refresh by the window: popping up refreshes.
    w.table->popup("MenuR", w.mapToGlobal(QPoint(10, 10)));
    QMenu* popup = w.table->menu("MenuR");
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(w.table->entry("MenuREdit")->isVisible());
    popup->close();
}

TEST(CommandTable, ACommandMayEndItsOwnWindow)
{
    auto* window = new QMainWindow;
    auto* table = new CommandTable(
        window,
        {{.id = "MenuFileQuit", .caption = "E&xit", .action = [window] { delete window; }}});
    QPointer<QMainWindow> watch(window);
    EXPECT_TRUE(table->run("MenuFileQuit"));
    EXPECT_TRUE(watch.isNull());
}
