#pragma once
// A range box with its spinner (a small vertical scroll bar beside it), worked at both ends of its
// range by every mouse button and the wheel on both arrows. What is seen after each: at most the
// one box the program answers a step past its lowest value with, the value the step gives in the
// box, and then the program answering the next thing asked of it.
#include "Desktop.h"

#include <QRect>

#include <functional>
#include <set>

namespace corvane::desktop {

struct RangeSpinner
{
    QRect
        bar; // the scroll bar on the screen: its top arrow lowers the value, its bottom one raises
    QRect box;                          // the text box that shows the value
    int barMinimum = 0, barMaximum = 0; // the scroll bar's range
    int lowest = 0, highest = 0;        // the values the program takes
    // A step below the lowest value opens a box, which puts the lowest value back.
    bool boxBelowLowest = false;
    // Puts a value into the box as a person types it and leaves the box.
    std::function<void(int)> type;
    // Asks something of the program and waits until it is seen done; false when it never is.
    std::function<bool()> answers;
    // The program's own windows: any other one shown is a box.
    std::set<unsigned long> windows;
};

// Each input on each arrow at the lowest, then at the highest value.
void stepAtBothEnds(Desktop& desktop, const RangeSpinner& spinner);

} // namespace corvane::desktop
