#pragma once
// The texture mapping dialog: new texture coordinates for every corner of the marked polygons
// from a planar, a spherical and a cylindrical projection (MappingRules.h), with the six command
// icons, the "Overall" rotation and scaling and one visible frame per projection type. Apply
// writes the corners (all or none) and hides the dialog, which keeps its entries for the next
// opening; Cancel unloads it, so the next opening starts from the default entries.
//
//   ShowMapForm(form);   // the seam of "&Texture Mapping...": loads it when needed, modal
#include "corvane/modeldialogs/MappingRules.h"

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QRadioButton;

namespace corvane::platform {
class PictureButtonBar;
class TextBox;
} // namespace corvane::platform

namespace corvane::trellon::ui {

class ZoltMainForm;

class MapForm : public QDialog
{
    Q_OBJECT
public:
    // Form_Load: clears the status, lies over the main window's lower tool area, and offers Get
    // Center only while points are marked.
    explicit MapForm(ZoltMainForm& form);

    // Modal through the dialog service (window name "MapForm").
    int showModal();
    // Cancel was chosen: the dialog is to be unloaded.
    bool unloadRequested() const { return unload_; }

    void PlanarDefaults();
    void SphericalDefaults();
    void CylindricalDefaults();
    void GetCenter();
    void ApplyMapping();
    void Cancel();
    // The entries as the boxes and options hold them (leading numbers).
    modeldialogs::MappingEntries entries() const;
    // MIcon(i) clicked.
    void MIcon_Click(int index);

    platform::PictureButtonBar* MIcon = nullptr;
    QGroupBox* Frame1 = nullptr;
    platform::TextBox* RotateText = nullptr;
    platform::TextBox* ScaleText = nullptr;
    std::array<QGroupBox*, 3> TypeFrame{};
    std::array<platform::TextBox*, 3> FactorText{};
    std::array<platform::TextBox*, 3> UScaleText{};
    std::array<platform::TextBox*, 3> VScaleText{};
    std::array<platform::TextBox*, 3> XText{};
    std::array<platform::TextBox*, 3> YText{};
    std::array<platform::TextBox*, 3> ZText{};
    std::array<QRadioButton*, 3> Axis1{};
    std::array<QRadioButton*, 3> Axis2{};
    std::array<QRadioButton*, 3> Axis3{};

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void reject() override;

private:
    void createControls();
    void createTypeFrame(int type);
    void showType(int type);
    void Axis_Click();
    platform::TextBox* box(QWidget* parent, const std::string& name, int left, int top,
                           const char* text, bool numeric, bool small);

    ZoltMainForm& form_;
    bool unload_ = false;
    bool refusalShown_ = false; // an Apply refusal is in the main status bar
};

// The seam of the main window's "&Texture Mapping..." command.
void ShowMapForm(ZoltMainForm& form);

} // namespace corvane::trellon::ui
