/*
 * Checks the tables behind the explorer's menus and toolbar without opening a window.
 * commandStates turns the facts of the current selection into an enabled flag for each command
 * plus the visibility of Insert, and the rows here give the whole expected set, so a command
 * enabled by mistake fails as much as one left out. The other tests check which commands the
 * selection governs at all, and that ids and non-empty shortcuts are unique.
 */
#include "corvane/rasq/ui/Commands.h"

#include <gtest/gtest.h>

#include <set>

using namespace corvane::rasq::ui;

namespace {

// The enabled array is indexed by the numeric value of Cmd, so Cmd must count from 0 to
// CommandCount - 1 without gaps.
std::set<Cmd> enabledSet(const CommandStates& s)
{
    std::set<Cmd> on;
    for (int i = 0; i < CommandCount; ++i)
        if (s.enabled[static_cast<std::size_t>(i)])
            on.insert(static_cast<Cmd>(i));
    return on;
}

} // namespace

TEST(CommandState, EnableTableFollowsTheSelection)
{
    using C = Cmd;
    const std::set<Cmd> elementCommon = {
        C::ElementDetails,   C::ElementEdit,       C::ElementExtract,
        C::ElementDelete,    C::ElementAddRoot,    C::ElementAdd,
        C::ElementAddInsert, C::ElementAddReplace, C::LevelUp};
    // The set comes in by value, so elementCommon stays as it is for the other rows.
    auto with = [](std::set<Cmd> s, std::initializer_list<Cmd> more) {
        s.insert(more);
        return s;
    };
    struct Row
    {
        const char* what;
        SelectionFacts facts;
        std::set<Cmd> on;
        // 1 shows Insert, 0 hides it, and -1 is expected for selections that are not an element.
        int insertVisible;
    };
    // In the element rows that name their file, the second fact is 1 for HAM, 101 for V-HAM and
    // 201 for HXM, and this decides the offer: import needs 101 or 201, assign needs 201.
    const Row rows[] = {
        {"nothing after load", {"", 0, "", true, 0, 0}, {}, -1},
        {"archive list", {"HOG", 201, "", true, -1, 3}, {}, -1},
        {"plain file's blocks", {"File", 1, "", true, 0, 1}, {C::ElementDetails}, -1},
        {"blocks of one of several archive files",
         {"File", 201, "", true, 0, 3},
         {C::ElementDetails, C::LevelUp},
         -1},
        {"single-file archive", {"File", 201, "", true, 0, 1}, {C::ElementDetails}, -1},
        {"HAM block",
         {"Block", 1, "ROB", true, 3, 1},
         {C::ElementDetails, C::ElementAddRoot, C::ElementAdd, C::LevelUp},
         -1},
        {"V-HAM block",
         {"Block", 101, "WEA", true, 1, 1},
         {C::ElementDetails, C::ElementAddRoot, C::ElementAdd, C::ElementImport, C::LevelUp},
         -1},
        {"block item clicked in the block list",
         {"Block", 201, "ROB", true, 0, 1},
         {C::ElementDetails, C::ElementAddRoot, C::ElementAdd, C::ElementImport},
         -1},
        {"single-element block",
         {"Block", 1, "SPS", false, 20, 1},
         {C::ElementDetails, C::LevelUp},
         -1},
        {"HAM robot element", {"Element", 1, "ROB", true, 8, 1}, elementCommon, 1},
        {"HAM model element",
         {"Element", 1, "POL", true, 12, 1},
         with(elementCommon, {C::ExtrasQuib, C::ExtrasTrellon, C::ExtrasGlimra}),
         1},
        {"V-HAM element",
         {"Element", 101, "WEA", true, 1, 1},
         with(elementCommon, {C::ElementImport}),
         1},
        {"HXM model element",
         {"Element", 201, "POL", true, 3, 1},
         with(elementCommon, {C::ElementImport, C::ElementAssign, C::ExtrasQuib, C::ExtrasTrellon,
                              C::ExtrasGlimra}),
         0},
        {"player ship element",
         {"Element", 1, "SPS", false, 20, 1},
         {C::ElementDetails, C::ElementEdit, C::ElementExtract, C::LevelUp},
         1},
        {"robots list item", {"Robots", 201, "", true, -2, 1}, {C::LevelUp}, -1},
        {"errors list item", {"Errors", 201, "", true, -9, 1}, {C::LevelUp}, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const auto s = commandStates(r.facts);
        EXPECT_EQ(enabledSet(s), r.on);
        EXPECT_EQ(s.insertVisible, r.insertVisible);
    }
}

TEST(CommandState, OnlyTheTableCommandsAreGoverned)
{
    for (Cmd c : {Cmd::FileNew, Cmd::FileOpen, Cmd::ViewDetails, Cmd::HelpPathling,
                  Cmd::ExtrasRefresh, Cmd::HelpAbout})
        EXPECT_FALSE(governedBySelection(c));
    for (Cmd c : {Cmd::ElementDetails, Cmd::ElementImport, Cmd::ExtrasGlimra, Cmd::LevelUp})
        EXPECT_TRUE(governedBySelection(c));
}

TEST(CommandTable, EveryCommandHasItsRowAndEveryToolbarButtonOneCommand)
{
    const auto table = commandRows();
    ASSERT_EQ(static_cast<int>(table.size()), CommandCount);
    std::set<std::string> ids;
    for (int i = 0; i < CommandCount; ++i) {
        const auto& id = commandId(static_cast<Cmd>(i));
        EXPECT_FALSE(id.empty()) << i;
        EXPECT_TRUE(ids.insert(id).second) << id;
    }
    std::set<int> buttons;
    for (const auto& t : toolbarTable()) {
        buttons.insert(t.index);
        // Every button's command carries the button's tooltip and quick help.
        const auto& row = table[static_cast<std::size_t>(t.command)];
        EXPECT_FALSE(row.tooltip.empty()) << t.index;
        EXPECT_FALSE(row.quickHelp.empty()) << t.index;
    }
    // Fifteen different numbers with 14 as the highest leave no gap as long as none is negative: 0
    // to 14 are each used.
    EXPECT_EQ(buttons.size(), 15u);
    EXPECT_EQ(*buttons.rbegin(), 14);
    std::set<std::string> shortcuts;
    for (const auto& c : table) {
        // Commands without a shortcut are left out, or their empty strings would count as
        // duplicates.
        if (!c.shortcut.empty()) {
            EXPECT_TRUE(shortcuts.insert(c.shortcut).second) << c.shortcut;
        }
    }
    EXPECT_TRUE(corvane::platform::commandConflicts({table.begin(), table.end()}).empty());
}
