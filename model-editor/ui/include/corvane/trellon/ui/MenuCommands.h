#pragma once
// The main window's menu tree as entries of its command table (captions, access keys, shortcuts,
// hidden and disabled items), the handlers that are more than one engine call, the marking
// helpers of the submodel icon bar and the point panel's rotate and scale buttons.
#include "corvane/platform/CommandTable.h"

#include <array>
#include <string>
#include <vector>

namespace corvane::model {
struct ModelTables;
}

namespace corvane::trellon::ui {

class ZoltMainForm;

// The commands and the menu bar built from them.
struct MenuTree
{
    std::vector<platform::Command> commands;
    std::vector<platform::MenuEntry> bar;
};
MenuTree buildMenuTree(ZoltMainForm& form);

// Captions of the Help menu's Internet items, in the order of ZoltMainForm::WebPages.
extern const std::array<const char*, 8> InternetCaptions;

// Help > Manual: kobal.ini [Moduls_Dirs] and [Moduls_EXEs] under TRELLMAN32.
void MenuHelpManual_Click(ZoltMainForm& form);
// Select Texture and Texture Mapping: the seam's dialog when the model has polygons, then the
// preview push.
void MenuPolygonTextureSelect_Click(ZoltMainForm& form);
void MenuPolygonTextureMapping_Click(ZoltMainForm& form);
// View > Options & Configuration: the options dialog, then the pop-up's check marks.
void MenuViewOptions_Click(ZoltMainForm& form);
// Model > Put Points in Submodel.
void MenuModelPutPointsCurrent_Click(ZoltMainForm& form);
void MenuModelPutPointsNew_Click(ZoltMainForm& form);
// The pop-up ISO_Color's check marks from kobal.ini [QUIB].
void ISOInitMenu(ZoltMainForm& form);

// Helpers of the submodel icon bar.
void ShowSortingPolygons(model::ModelTables& m);
void ShowSubmodelSortingPolygon(model::ModelTables& m, int submodel);
void UnmarkAllPoints(model::ModelTables& m);
void UnmarkAllPolygons(model::ModelTables& m);

// The point panel's buttons: centre from the three TextCenter boxes, the angle from TextRotate,
// the factors from the three TextScale boxes (leading numbers); the focus then goes back to the
// current view.
void RotateButtonClick(ZoltMainForm& form, int direction, int firstAxis, int secondAxis,
                       const std::array<std::string, 3>& centre, const std::string& angle);
void ScaleButtonClick(ZoltMainForm& form, int direction, const std::array<std::string, 3>& centre,
                      const std::array<std::string, 3>& factors);
// Connects the buttons RotateXYdec ... ScaleInc to the handlers above, reading the boxes
// TextCenter(0..2), TextRotate and TextScale(0..2), wherever in the window they are.
void wirePointToolButtons(ZoltMainForm& form);

} // namespace corvane::trellon::ui
