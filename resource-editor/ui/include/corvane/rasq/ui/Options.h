#pragma once
// The resource editor's settings in one window: start-up, the element editor's defaults, the
// model preview's drawing settings, the element-file and template directories and the outside
// tools' paths, each in the ini file other windows read it from. Not modal; every opening reads
// the files afresh and OK writes them all and sends the preview its settings.
#include <QDialog>

#include "corvane/support/PreviewLink.h"
#include "corvane/support/SupportContext.h"

#include <array>
#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvane::platform {
class TabStrip;
}

namespace corvane::rasq::ui {

// The settings as the dialog shows them. Values out of range in the files read as the defaults.
struct OptionsValues
{
    bool StartWelcome = true;
    bool StartPathling = true;
    bool ConfirmateDelete = true;
    bool DisableAutoSave = true;
    bool VisualizeBranch = true;
    int Branches = 4; // list index: 0 to 3 that many levels + 1, 4 all levels
    // The preview's: a background or texture set that names no list item reads as 0.
    support::PreviewSettings preview{0, 0, {true, true, true, true}};
    std::string HMELTemplate;
    std::string HMEL;
    std::string Quib;
    std::string Vornel;
    std::string Tarvik;
};

// Reads every setting; writes "1" for the three start-up keys that are not filled.
OptionsValues LoadOptions(const support::SupportContext& ctx);
// Writes every setting in the dialog's order and sends the preview its settings.
void StoreOptions(support::SupportContext& ctx, const OptionsValues& values);
// "Found V<version>" or "Not installed!" for a kobal.ini [Moduls_Versions] key.
std::string toolVersionText(const support::SupportContext& ctx, const std::string& key);

class Options : public QDialog
{
    Q_OBJECT
public:
    // multiplayerProtection: the state the Security tab shows.
    Options(support::SupportContext& ctx, bool multiplayerProtection, QWidget* parent = nullptr);

    void TabStrip1_Click();
    void Command1_Click(); // OK
    void Command2_Click(); // Cancel
    OptionsValues values() const;

    platform::TabStrip* TabStrip1 = nullptr;
    QFrame* FrameGeneral = nullptr;
    QFrame* FrameEditor = nullptr;
    QGroupBox* FramePreview = nullptr;
    QFrame* FrameSecurity = nullptr;
    QFrame* FrameDirectories = nullptr;
    QFrame* FrameTools = nullptr;
    QCheckBox* CheckStartupWelcome = nullptr;
    QCheckBox* CheckStartupPathling = nullptr;
    QCheckBox* CheckConfirmationDelete = nullptr;
    QCheckBox* CheckEditorDisableAutoSave = nullptr;
    QCheckBox* CheckEditorVisualize = nullptr;
    QComboBox* ComboBranch = nullptr;
    QCheckBox* CheckISOCullFace = nullptr;
    QCheckBox* CheckISOColor = nullptr;
    QCheckBox* CheckISOLine = nullptr;
    QCheckBox* CheckISOSize = nullptr;
    QComboBox* ISOBKColor = nullptr;
    QComboBox* ISOTextureSet = nullptr;
    QCheckBox* CheckProtect = nullptr;
    std::array<QRadioButton*, 3> SecurityMode{};
    QLineEdit* DirTemplate = nullptr;
    QLineEdit* DirHMEL = nullptr;
    QPushButton* CommandBrowseDirTemplate = nullptr;
    QPushButton* CommandBrowseDirHMEL = nullptr;
    QLineEdit* DirQuib = nullptr;
    QLineEdit* DirVornel = nullptr;
    QLineEdit* DirTarvik = nullptr;
    QLineEdit* VerTrellon32 = nullptr;
    QLineEdit* VerGlimra32 = nullptr;
    QLineEdit* VerZezaZudaDOS = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

private:
    void HideAllTabFrames();
    void fill(const OptionsValues& v);
    // The switch boxes in PreviewFlags order.
    std::array<QCheckBox*, 4> previewBoxes() const
    {
        return {CheckISOLine, CheckISOSize, CheckISOCullFace, CheckISOColor};
    }
    support::SupportContext& ctx_;
};

// Opens the dialog modeless, owned by parent; a new opening replaces one still open.
void showOptions(support::SupportContext& ctx, QWidget* parent, bool multiplayerProtection);

} // namespace corvane::rasq::ui
