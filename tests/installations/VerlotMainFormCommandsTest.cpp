// The main list's buttons and pop-up lines come from one command table: a pop-up line does what
// its button does, and both follow the list's state through one refresh.
#include "VerlotSandbox.h"

#include "corvane/platform/CommandTable.h"
#include "corvane/testing/UiTest.h"
#include "corvane/verlot/Register.h"
#include "corvane/verlot/VerlotMain.h"
#include "corvane/verlot/VerlotMainForm.h"

#include <QAction>
#include <QListWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace corvane::verlot;
using namespace corvane::verlot::testing;
using corvane::testing::boxes;
using corvane::testing::containing;

namespace {

VerlotState stateWithEntries(int n)
{
    installSuite();
    VerlotState state = suiteState();
    setIdentity(state.support.lib);
    LoadDetectionTable(state);
    for (int i = 1; i <= n; ++i)
        RegisterVersion(state, makeGameDir("G" + std::to_string(i), "D2.EXE", 1000), 1);
    state.AssMode = AssMainList;
    return state;
}

} // namespace

TEST(VerlotMainFormCommands, PopUpLinesRunTheCommandsOfTheirButtons)
{
    VerlotState state = stateWithEntries(2);
    VerlotMainForm form(state);
    form.List1->setCurrentRow(0);

    boxes().expectMessage("Verlot", containing("Descent 2 in C:\\G1"), corvane::platform::vbOK);
    corvane::testing::trigger(form, "mnuDetails");
    boxes().expectMessage("Verlot", containing("Descent 2 in C:\\G1"), corvane::platform::vbOK);
    corvane::testing::click(form, "CommandDetails");

    // Delete, declined, from the pop-up and from the button.
    for (const char* name : {"mnuDelete", "CommandDelete"}) {
        boxes().expectMessage("Confirmation", "Are you sure you want to delete this entry?",
                              corvane::platform::vbNo);
        if (std::string(name).starts_with("mnu"))
            corvane::testing::trigger(form, name);
        else
            corvane::testing::click(form, name);
    }
    EXPECT_EQ(form.List1->count(), 2);

    // "&Save and Exit" makes the chosen entry current and ends the list, as "&OK" does.
    form.List1->setCurrentRow(1);
    corvane::testing::trigger(form, "mnuOK");
    EXPECT_EQ(state.AssMode, AssEnd);
    EXPECT_EQ(readRegister(suite(), "Current", "DescVers"), "Desc2");
}

TEST(VerlotMainFormCommands, ButtonsAndPopUpFollowTheListInOneRefresh)
{
    VerlotState state = stateWithEntries(1);
    VerlotMainForm form(state);
    QAction* popupDelete = corvane::testing::findAction(form, "mnuDelete");
    auto* buttonDelete = corvane::testing::findControl<QToolButton>(form, "CommandDelete");
    ASSERT_TRUE(popupDelete && buttonDelete);
    EXPECT_TRUE(popupDelete->isEnabled());
    EXPECT_TRUE(buttonDelete->isEnabled());

    deleteEntry(suite(), 1); // the register changes under the window
    form.RefreshList();
    EXPECT_FALSE(popupDelete->isEnabled());
    EXPECT_FALSE(buttonDelete->isEnabled());
    EXPECT_FALSE(form.commands().run("CommandOK")); // the default button cannot end an empty list
    EXPECT_EQ(state.AssMode, AssMainList);
    // The pop-up's AutoSearch stays disabled though its button works.
    EXPECT_FALSE(corvane::testing::findAction(form, "mnuAutoSearch")->isEnabled());
    EXPECT_TRUE(corvane::testing::findControl<QToolButton>(form, "CommandAutoSearch")->isEnabled());
}
