#pragma once
// The main window's one-line commands (submodel check, copies, flat/textured toggle) and the
// move-rate slider's three events; the menus and panels that raise them call these.
#include <string>

namespace corvane::model {
struct ModelTables;
}

namespace corvane::trellon::ui {

class ZoltMainForm;

void CheckSubMenu_Click(ZoltMainForm& form);
void CopyPointsMenu_Click(ZoltMainForm& form);
void CopyPolyMenu_Click(ZoltMainForm& form);
// Flat colour (-1) becomes texture 0, any texture becomes flat colour.
void ToggleTextureMode(model::ModelTables& m);
void CommandTextureMode_Click(ZoltMainForm& form);

// Move-rate slider, positions 0..9 (others are held in range). Scroll gives the label's text and
// takes nothing over; Click takes the rate over and gives the table's text; MouseUp takes it
// over, stores the position in trellon32.ini and gives the focus back to the view.
std::string MoveRateScroll(int position);
std::string MoveRateClick(ZoltMainForm& form, int position);
void MoveRateMouseUp(ZoltMainForm& form, int position);

} // namespace corvane::trellon::ui
