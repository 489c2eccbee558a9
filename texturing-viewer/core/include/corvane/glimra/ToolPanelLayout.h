#pragma once
// The tool panel's controls in twips. The panel is only 290 pixels wide in the window's first
// size: the range boxes stand under their labels and each step column is as wide as its longest
// label, so that the alignment mode's boxes fit as well.
#include "corvane/platform/Twips.h"

#include <array>

namespace corvane::glimra {

// The widest text of each group of the panel's labels, in twips, in the panel's font.
struct ToolPanelTexts
{
    int rangeLabels = 0;  // "First Texture", "Num Textures"
    int frameTitle = 0;   // "Global Settings"
    int stepLabels = 0;   // "Move", "Rotate", "Scale"
    int cornerLabels = 0; // "U", "V", "Translate"
};

struct ToolPanelRects
{
    platform::TwipsRect frame; // Frame3, in the panel; the six below are inside it
    platform::TwipsRect firstLabel;
    platform::TwipsRect firstBox; // Text2
    platform::TwipsRect firstSpinner;
    platform::TwipsRect countLabel;
    platform::TwipsRect countBox; // Text3
    platform::TwipsRect countSpinner;
    std::array<platform::TwipsRect, 3> stepLabels; // Move, Rotate, Scale
    std::array<platform::TwipsRect, 3> stepBoxes;
    std::array<platform::TwipsRect, 3> cornerLabels; // U, V, Translate
    std::array<platform::TwipsRect, 3> cornerBoxes;
};

ToolPanelRects ViewerToolPanelLayout(const ToolPanelTexts& widest);

} // namespace corvane::glimra
