/*
 * Computes the rectangles of the tool panel from the widest texts its labels can show. The range
 * frame comes first and its width pushes the step columns to the right, whose labels in turn push
 * the corner columns.
 */
#include "corvane/glimra/ToolPanelLayout.h"

#include <algorithm>

namespace corvane::glimra {

ToolPanelRects ViewerToolPanelLayout(const ToolPanelTexts& widest)
{
    constexpr int Room = 60; // beside a label's text
    constexpr int BoxWidth = 600;
    constexpr int BoxHeight = 300;
    constexpr int SpinnerWidth = 240;
    constexpr int RowStep = 390;
    constexpr int Gap = 60;
    constexpr int Inside = 90; // the frame's controls from its left edge
    ToolPanelRects r;
    const int rangeLabels = widest.rangeLabels + Room;
    // A box and its spinner fit under the labels, and the title fits above them.
    const int frameWidth = std::max({rangeLabels, 855, widest.frameTitle + Room}) + 150;
    // The 855 is box, space and spinner side by side, 600 + 15 + 240, and the added 150 leaves 90
    // on the left and 60 on the right.
    r.frame = {Gap, 0, frameWidth, 1560};
    r.firstLabel = {Inside, 240, rangeLabels, 240};
    r.firstBox = {Inside, 480, BoxWidth, BoxHeight};
    r.firstSpinner = {Inside + BoxWidth + 15, 480, SpinnerWidth, BoxHeight};
    r.countLabel = {Inside, 840, rangeLabels, 240};
    r.countBox = {Inside, 1080, BoxWidth, BoxHeight};
    r.countSpinner = {Inside + BoxWidth + 15, 1080, SpinnerWidth, BoxHeight};

    // With range labels of 1000 and a shorter title, the labels get 1060, the frame 1210, and the
    // steps start at 1330.
    const int stepLeft = Gap + frameWidth + Gap;
    const int stepLabels = widest.stepLabels + Room;
    const int cornerLeft = stepLeft + stepLabels + BoxWidth + Gap;
    const int cornerLabels = widest.cornerLabels + Room;
    for (std::size_t i = 0; i < 3; ++i) {
        const int top = 90 + static_cast<int>(i) * RowStep;
        r.stepLabels[i] = {stepLeft, top, stepLabels, 270};
        r.stepBoxes[i] = {stepLeft + stepLabels, top, BoxWidth, BoxHeight};
        r.cornerLabels[i] = {cornerLeft, top, cornerLabels, 270};
        r.cornerBoxes[i] = {cornerLeft + cornerLabels, top, BoxWidth, BoxHeight};
    }
    return r;
}

} // namespace corvane::glimra
