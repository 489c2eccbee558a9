// The numeric boxes' key filter and select-all.
#include "corvane/trellon/ui/EntryKeys.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace corvane::trellon::ui;

// Feeds single key codes through FilterKeyPress with a callback that counts the beeps, and hands
// widgets that are never shown to SelectAllText.
TEST(EntryKeys, FilterKeepsAllowedKeysAndBeepsAtOthers)
{
    struct Case
    {
        int key;
        bool controlKeys;
        int result;
    };
    for (const Case c :
         {Case{'7', true, '7'}, Case{'-', true, '-'}, Case{'.', true, '.'}, Case{',', true, 0},
          Case{'e', true, 0}, Case{'E', true, 0}, Case{8, true, 8}, Case{13, true, 13},
          Case{8, false, 0}, Case{13, false, 0}, Case{' ', true, 0}}) {
        int beeps = 0;
        EXPECT_EQ(FilterKeyPress(c.key, NumericKeys, c.controlKeys, [&beeps] { ++beeps; }),
                  c.result)
            << c.key;
        // A refused key returns 0 and beeps exactly once: 8 passes silently while controlKeys is
        // true, but gives 0 and one beep when it is false.
        EXPECT_EQ(beeps, c.result == 0 ? 1 : 0) << c.key;
    }
    // Letters compare in upper case.
    EXPECT_EQ(FilterKeyPress('a', "A", false, {}), 'a');
}

TEST(EntryKeys, SelectAllTakesOnlyTextBoxes)
{
    QLineEdit line("12.5");
    SelectAllText(&line);
    EXPECT_EQ(line.selectedText(), "12.5");
    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText("3");
    SelectAllText(&combo);
    EXPECT_FALSE(combo.lineEdit()->hasSelectedText());
    // A null widget must be tolerated; the test only has to survive the call.
    SelectAllText(nullptr);
}
