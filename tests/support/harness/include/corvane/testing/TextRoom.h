#pragma once
// Finds the texts a shown window cuts: labels, buttons, check boxes, option buttons, frame
// captions, status-bar panels, and the cells and headers of lists, grids and trees, each
// measured in its own font against the room its control leaves it. The window is painted first,
// as a user's screen would show it.
//
//   for (const std::string& cut : cutTexts(window))
//       ADD_FAILURE() << "RasqMainForm: " << cut;   // "HAM_Elements cell 12,0 "Element #12" ..."
#include <QWidget>

#include <string>
#include <vector>

namespace corvane::testing {

// One line per cut text: the control's name (its named parents first), what is cut, the width
// the text needs and the room it has, in pixels.
std::vector<std::string> cutTexts(QWidget& window);

} // namespace corvane::testing
