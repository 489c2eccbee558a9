/*
 * Builds a modeless options dialog and moves its values between the controls and INI files in the
 * module and Kobal directories. The constructor creates the pages, wires the buttons and fills the
 * controls from LoadOptions. OK gathers the controls through values() and hands them to
 * StoreOptions, which writes them and sends the preview settings on; Cancel closes without
 * storing. All six pages occupy one rectangle, and the tab handler shows the one whose caption
 * matches. The security page and the tool versions are for display and are not part of what gets
 * saved.
 */
#include "corvane/rasq/ui/Options.h"

#include "corvane/platform/TabStrip.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/PreviewLink.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/WindowServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace corvane::rasq::ui {

namespace {

using platform::makeControl;
using platform::TwipsRect;

constexpr const char* Rasq = "rasqed32.ini";
constexpr const char* Kobal = "kobal.ini";
constexpr const char* Descent = "descent.ini";
// Page rectangle in twips, chosen inside the tab strip: the strip spans 120 to 7095 across and 120
// to 3150 down, while a page ends at 240 + 6615 = 6855 and 600 + 2400 = 3000.
constexpr int FrameLeft = 240;
constexpr int FrameTop = 600;
constexpr int FrameWidth = 6615;
constexpr int FrameHeight = 2400;

// The position in this list is the stored value for the first four entries. "All levels" at index
// 4 is the fallback, so inserting an entry means changing the limits in LoadOptions and
// StoreOptions too.
const char* const BranchItems[] = {"Only top level", "First two levels", "First three levels",
                                   "First four levels", "All levels"};
// Positions here and in TextureItems are what the preview settings hold as numbers. Reordering
// changes the meaning of saved values, and a different length needs the matching count in
// LoadOptions.
const char* const ColorItems[] = {"Black", "Blue",    "Green",  "Cyan",
                                  "Red",   "Magenta", "Yellow", "White"};
const char* const TextureItems[] = {"GroupA", "Water", "Fire", "Ice", "Alien1", "Alien2"};

bool number(const std::string& value)
{
    return support::iniNumber(value) != 0;
}
std::string bit(bool on)
{
    return on ? "1" : "0";
}
// A list index stored in a file: out of range reads as the default.
int listIndex(const std::string& value, int count, int fallback)
{
    const int n = support::iniNumber(value);
    return n >= 0 && n < count ? n : fallback;
}
// Works on a number that is already parsed and falls back to the first entry: with a count of 8,
// both -1 and 8 become 0, while 7 is kept.
std::int16_t listItem(std::int16_t index, int count)
{
    return index >= 0 && index < count ? index : std::int16_t{0};
}

} // namespace

// Reads all options from disk, and also writes: startup keys without a value are created first.
// Numbers used as list positions are brought into range here, so fill() can select them directly.
OptionsValues LoadOptions(const support::SupportContext& ctx)
{
    OptionsValues v;
    const auto md = ctx.lib.ModuleDir;
    const auto kd = ctx.lib.KobalDir;
    const std::pair<const char*, const char*> startKeys[] = {
        {"Startup", "StartWelcome"}, {"Startup", "StartPathling"}, {"General", "ConfirmateDelete"}};
    // A blank key gets "1" on disk before the reads below, so these three options default to on. A
    // key that already has a value is left as it is.
    for (const auto& [section, key] : startKeys)
        if (!support::IsFilled(support::ReadIni(md, Rasq, section, key)))
            support::WriteIni(md, Rasq, section, key, "1");
    v.StartWelcome = number(support::ReadIni(md, Rasq, "Startup", "StartWelcome"));
    v.StartPathling = number(support::ReadIni(md, Rasq, "Startup", "StartPathling"));
    v.ConfirmateDelete = number(support::ReadIni(md, Rasq, "General", "ConfirmateDelete"));
    // Any value but 0 to 3 means all levels.
    v.Branches = listIndex(support::ReadIni(md, Rasq, "HMEditor", "Branches2Display"), 4, 4);
    // This and the next option compare text instead of using number(): anything except exactly "0"
    // turns them on, an empty value included. That gives them a default of on without writing to
    // the file.
    v.VisualizeBranch = support::ReadIni(md, Rasq, "HMEditor", "VisualizeBranch") != "0";
    v.DisableAutoSave = support::ReadIni(md, Rasq, "HMEditor", "DisableAutoSave") != "0";
    v.preview = support::ReadPreviewSettings(kd);
    // The limits 8 and 6 are the lengths of ColorItems and TextureItems.
    v.preview.background = listItem(v.preview.background, 8);
    v.preview.textureSet = listItem(v.preview.textureSet, 6);
    v.HMELTemplate = support::ReadIni(kd, Descent, "Directories", "HMELTemplate");
    v.HMEL = support::ReadIni(kd, Descent, "Directories", "HMEL");
    v.Quib = support::ReadIni(kd, Descent, "RAzuza", "Quib");
    v.Vornel = support::ReadIni(kd, Descent, "RAzuza", "Vornel");
    v.Tarvik = support::ReadIni(kd, Descent, "RAzuza", "Tarvik");
    return v;
}

// Writes every option, changed or not. Keys and sections must stay the same as in LoadOptions, or
// a saved value will not be found at the next opening.
void StoreOptions(support::SupportContext& ctx, const OptionsValues& v)
{
    const auto md = ctx.lib.ModuleDir;
    const auto kd = ctx.lib.KobalDir;
    support::WriteIni(md, Rasq, "Startup", "StartWelcome", bit(v.StartWelcome));
    support::WriteIni(md, Rasq, "Startup", "StartPathling", bit(v.StartPathling));
    support::WriteIni(md, Rasq, "General", "ConfirmateDelete", bit(v.ConfirmateDelete));
    support::WriteIni(md, Rasq, "HMEditor", "VisualizeBranch", bit(v.VisualizeBranch));
    support::WriteIni(md, Rasq, "HMEditor", "DisableAutoSave", bit(v.DisableAutoSave));
    // Index 4, and -1 for no selection, are written as "999". On loading, listIndex rejects 999
    // because it is not below 4 and returns 4, so "All levels" survives the round trip.
    support::WriteIni(md, Rasq, "HMEditor", "Branches2Display",
                      v.Branches >= 0 && v.Branches <= 3 ? std::to_string(v.Branches) : "999");
    support::WriteIni(kd, Descent, "Directories", "HMEL", v.HMEL);
    support::WriteIni(kd, Descent, "Directories", "HMELTemplate", v.HMELTemplate);
    support::WriteIni(kd, Descent, "RAzuza", "Quib", v.Quib);
    support::WriteIni(kd, Descent, "RAzuza", "Tarvik", v.Tarvik);
    support::WriteIni(kd, Descent, "RAzuza", "Vornel", v.Vornel);
    support::StorePreviewSettings(kd, v.preview);
    // Sends the values just stored, on each OK, even if no preview option was altered.
    support::SendPreviewSettings(support::previewSender(ctx), v.preview);
}

// Looks at field 1 of the split version entry and ignores the rest. A field of "2.0" yields "Found
// V2.0"; a blank one is reported as not installed.
std::string toolVersionText(const support::SupportContext& ctx, const std::string& key)
{
    support::FieldList f;
    support::SplitList(support::ReadIni(ctx.lib.KobalDir, Kobal, "Moduls_Versions", key), f);
    return support::IsFilled(f[1]) ? "Found V" + f[1] : "Not installed!";
}

// Creates every control before any is filled, since fill() and HideAllTabFrames dereference them
// without a check. The multiplayerProtection argument affects the security page alone.
Options::Options(support::SupportContext& ctx, bool multiplayerProtection, QWidget* parent)
    : QDialog(parent), ctx_(ctx)
{
    setObjectName("Options");
    setWindowTitle("Options");
    platform::fixWindow(*this, 7215, 3990, platform::WindowKind::Dialog);

    TabStrip1 = makeControl<platform::TabStrip>(this, "TabStrip1", {120, 120, 6975, 3030});
    // TabStrip1_Click finds the page by comparing these captions, so each must match its table
    // exactly; a caption changed here alone would lead to an empty page.
    for (const char* caption :
         {"General", "Editor", "QUIB Settings", "Security", "Directories", "Tools"})
        TabStrip1->addTab(caption);
    const TwipsRect frameRect{FrameLeft, FrameTop, FrameWidth, FrameHeight};
    FrameGeneral = makeControl<QFrame>(this, "FrameGeneral", frameRect);
    FrameEditor = makeControl<QFrame>(this, "FrameEditor", frameRect);
    FramePreview = makeControl<QGroupBox>(this, "FramePreview", frameRect, "QUIB Settings");
    FrameSecurity = makeControl<QFrame>(this, "FrameSecurity", frameRect);
    FrameDirectories = makeControl<QFrame>(this, "FrameDirectories", frameRect);
    FrameTools = makeControl<QFrame>(this, "FrameTools", frameRect);

    // General
    auto* startup =
        makeControl<QGroupBox>(FrameGeneral, "FrameStartup", {0, 0, 6615, 1380}, "Startup");
    CheckStartupWelcome =
        makeControl<QCheckBox>(startup, "CheckStartupWelcome", {240, 300, 6135, 285},
                               "Start ZEZAZUDA with welcome dialog box");
    CheckStartupPathling = makeControl<QCheckBox>(
        startup, "CheckStartupPathling", {240, 630, 6135, 285}, "Show the Pathling at start-up");
    CheckConfirmationDelete =
        makeControl<QCheckBox>(startup, "CheckConfirmationDelete", {240, 960, 6135, 285},
                               "Ask for confirmation before deleting an element");

    // Editor
    CheckEditorDisableAutoSave =
        makeControl<QCheckBox>(FrameEditor, "CheckEditorDisableAutoSave", {120, 120, 6375, 285},
                               "Ask for confirmation before writing changes back to the file");
    CheckEditorVisualize =
        makeControl<QCheckBox>(FrameEditor, "CheckEditorVisualize", {120, 480, 6375, 285},
                               "Visualize expanding/collapsing tree");
    auto* branchLabel = makeControl<QLabel>(FrameEditor, "LabelBranch", {120, 930, 3000, 255},
                                            "Branches to display by default:");
    ComboBranch = makeControl<QComboBox>(FrameEditor, "ComboBranch", {3240, 870, 2535, 315});
    for (const char* item : BranchItems)
        ComboBranch->addItem(item);
    branchLabel->setBuddy(ComboBranch);

    // QUIB Settings
    CheckISOCullFace = makeControl<QCheckBox>(FramePreview, "CheckISOCullFace",
                                              {240, 300, 1935, 285}, "&Cull-Face");
    CheckISOColor =
        makeControl<QCheckBox>(FramePreview, "CheckISOColor", {240, 630, 1935, 285}, "&Textured");
    CheckISOLine =
        makeControl<QCheckBox>(FramePreview, "CheckISOLine", {240, 960, 1935, 285}, "&Line/Poly");
    CheckISOSize =
        makeControl<QCheckBox>(FramePreview, "CheckISOSize", {240, 1290, 1935, 285}, "&Size2Poly");
    auto* bkLabel = makeControl<QLabel>(FramePreview, "LabelBKColor", {2400, 330, 1800, 255},
                                        "&Background color:");
    // This list and ISOTextureSet stay empty until fill() adds their entries, unlike ComboBranch,
    // whose entries are added once here.
    ISOBKColor = makeControl<QComboBox>(FramePreview, "ISOBKColor", {4200, 270, 2175, 315});
    bkLabel->setBuddy(ISOBKColor);
    auto* tsLabel = makeControl<QLabel>(FramePreview, "LabelTextureSet", {2400, 750, 1800, 255},
                                        "Te&xture-set:");
    ISOTextureSet = makeControl<QComboBox>(FramePreview, "ISOTextureSet", {4200, 690, 2175, 315});
    tsLabel->setBuddy(ISOTextureSet);

    // Security: the protection is set by the command line; here it is only shown.
    auto* security = makeControl<QGroupBox>(FrameSecurity, "FrameSecurityBox", {0, 0, 6615, 2400},
                                            "DESCENT2.HAM security settings");
    CheckProtect = makeControl<QCheckBox>(security, "CheckProtect", {120, 240, 6375, 255},
                                          "Protect DESCENT2.HAM against number-of-item-changes");
    makeControl<QLabel>(security, "NoteProtect", {420, 480, 6075, 225},
                        "If you changed the number of items in the DESCENT2.HAM, D2 might crash.");
    const std::pair<const char*, const char*> modes[] = {
        {"High security mode: No changes possible in DESCENT2.HAM",
         "Opens DESCENT2.HAM in Read-Only mode."},
        {"Normal security mode: Handicap mode to prevent multiplayer cheating",
         "Handicapping you, if you have edited weapon or your ship data."},
        {"Low security mode: No restrictions", ""},
    };
    for (int i = 0; i < 3; ++i) {
        // Modes are 510 twips apart, at 840, 1350 and 1860, with the note 240 below its button.
        // The third mode has an empty note, so no label is made for it.
        const int top = 840 + i * 510;
        SecurityMode[static_cast<std::size_t>(i)] =
            makeControl<QRadioButton>(security, platform::arrayName("OptionSecurity", i),
                                      {120, top, 6375, 255}, modes[i].first);
        if (*modes[i].second)
            makeControl<QLabel>(security, platform::arrayName("NoteSecurity", i),
                                {420, top + 240, 6075, 225}, modes[i].second);
    }
    CheckProtect->setChecked(multiplayerProtection);
    // Protection on selects index 1, normal security, and off selects index 2, low security. Index
    // 0 is shown but not selected from this flag.
    SecurityMode[multiplayerProtection ? 1 : 2]->setChecked(true);
    CheckProtect->setEnabled(false);
    for (auto* m : SecurityMode)
        m->setEnabled(false);

    // Directories
    const auto pathRow = [](QWidget* frame, const char* label, const char* name, int top, int left,
                            int width) {
        // The label runs from 120 up to the edit box: with left at 1800 it is 1680 wide. It sits
        // 45 lower than the box, and the buddy link lets the ampersand shortcut in its text move
        // focus to the box.
        auto* l = makeControl<QLabel>(frame, std::string("Label") + name,
                                      {120, top + 45, left - 120, 255}, label);
        auto* e = makeControl<QLineEdit>(frame, name, {left, top, width, 315});
        l->setBuddy(e);
        return e;
    };
    DirTemplate = pathRow(FrameDirectories, "&Template Directory:", "DirTemplate", 240, 1800, 4215);
    CommandBrowseDirTemplate = makeControl<QPushButton>(
        FrameDirectories, "CommandBrowseDirTemplate", {6075, 240, 420, 315}, "...");
    DirHMEL = pathRow(FrameDirectories, "&HMEL Directory:", "DirHMEL", 720, 1800, 4215);
    CommandBrowseDirHMEL = makeControl<QPushButton>(FrameDirectories, "CommandBrowseDirHMEL",
                                                    {6075, 720, 420, 315}, "...");

    // Tools
    makeControl<QLabel>(FrameTools, "LabelToolsPaths", {120, 0, 6375, 255},
                        "Enter the path to the programs here, including the EXE file to start:");
    DirQuib = pathRow(FrameTools, "&Quib:", "DirQuib", 240, 1200, 5295);
    DirVornel = pathRow(FrameTools, "&VORNEL:", "DirVornel", 570, 1200, 5295);
    DirTarvik = pathRow(FrameTools, "T&arvik:", "DirTarvik", 900, 1200, 5295);
    makeControl<QLabel>(FrameTools, "LabelToolsFound", {120, 1290, 6375, 255},
                        "Corvane Tools are automatically found and configured:");
    VerTrellon32 = pathRow(FrameTools, "Corvane TRELLON32:", "VerTrellon32", 1530, 2520, 3975);
    VerGlimra32 = pathRow(FrameTools, "Corvane GLIMRA32:", "VerGlimra32", 1800, 2520, 3975);
    VerZezaZudaDOS =
        pathRow(FrameTools, "Corvane VEVEDOZI/VAZ:", "VerZezaZudaDOS", 2070, 2520, 3975);
    // These rows reuse the path layout but act as plain text: no frame, no editing and no keyboard
    // focus. They are filled once at the end of the constructor and values() does not read them.
    for (auto* box : {VerTrellon32, VerGlimra32, VerZezaZudaDOS}) {
        box->setReadOnly(true);
        box->setFrame(false);
        box->setStyleSheet("background: transparent;");
        box->setFocusPolicy(Qt::NoFocus);
    }

    Command1 = makeControl<QPushButton>(this, "Command1", {4560, 3270, 1215, 375}, "&OK");
    Command2 = makeControl<QPushButton>(this, "Command2", {5880, 3270, 1215, 375}, "&Cancel");
    // Makes Enter trigger OK when no other button takes it.
    Command1->setDefault(true);

    connect(TabStrip1, &platform::TabStrip::click, this, [this] { TabStrip1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // The current text goes in as the starting path and whatever ChooseDir leaves in it goes back
    // to the box. Nothing reaches the INI file until OK. The connections below capture this lambda
    // by copy because the local one ends with the constructor.
    const auto browse = [this](QLineEdit* box) {
        std::string path = box->text().toStdString();
        support::ChooseDir(ctx_, path);
        box->setText(QString::fromStdString(path));
    };
    connect(CommandBrowseDirTemplate, &QPushButton::clicked, this,
            [this, browse] { browse(DirTemplate); });
    connect(CommandBrowseDirHMEL, &QPushButton::clicked, this, [this, browse] { browse(DirHMEL); });

    // Leaves the first tab's page as the one visible at opening, without waiting for a click on
    // the strip.
    HideAllTabFrames();
    FrameGeneral->setVisible(true);
    fill(LoadOptions(ctx_));
    VerTrellon32->setText(QString::fromStdString(toolVersionText(ctx_, "TRELLON32")));
    VerGlimra32->setText(QString::fromStdString(toolVersionText(ctx_, "GLIMRA32")));
    VerZezaZudaDOS->setText(QString::fromStdString(toolVersionText(ctx_, "ZEZAZUDA")));
    support::ApplyFont(this);
}

// Besides hiding the pages, puts each back at the shared position, converted from twips to pixels,
// so whichever page is shown next appears in the same place.
void Options::HideAllTabFrames()
{
    for (QWidget* f :
         std::initializer_list<QWidget*>{FrameGeneral, FrameEditor, FramePreview, FrameSecurity,
                                         FrameDirectories, FrameTools}) {
        f->hide();
        f->move(platform::twipsToPixels(FrameLeft), platform::twipsToPixels(FrameTop));
    }
}

void Options::TabStrip1_Click()
{
    // Hiding everything first means the handler needs no record of the previous page. If the
    // caption matches no entry, all pages remain hidden.
    HideAllTabFrames();
    const QString caption = TabStrip1->selectedCaption();
    const std::pair<const char*, QWidget*> frames[] = {
        {"General", FrameGeneral},         {"Editor", FrameEditor},
        {"QUIB Settings", FramePreview},   {"Security", FrameSecurity},
        {"Directories", FrameDirectories}, {"Tools", FrameTools}};
    for (const auto& [name, frame] : frames)
        if (caption == QLatin1String(name))
            frame->setVisible(true);
}

// Copies values into the controls without checking ranges; it relies on LoadOptions for valid list
// positions. An option added here also needs its counterpart in values().
void Options::fill(const OptionsValues& v)
{
    CheckStartupWelcome->setChecked(v.StartWelcome);
    CheckStartupPathling->setChecked(v.StartPathling);
    CheckConfirmationDelete->setChecked(v.ConfirmateDelete);
    CheckEditorDisableAutoSave->setChecked(v.DisableAutoSave);
    CheckEditorVisualize->setChecked(v.VisualizeBranch);
    ComboBranch->setCurrentIndex(v.Branches);
    // Clearing first keeps a repeated call from doubling the entries. The selection has to follow
    // the additions, because an index cannot be selected in an empty list.
    ISOBKColor->clear();
    for (const char* item : ColorItems)
        ISOBKColor->addItem(item);
    ISOBKColor->setCurrentIndex(v.preview.background);
    ISOTextureSet->clear();
    for (const char* item : TextureItems)
        ISOTextureSet->addItem(item);
    ISOTextureSet->setCurrentIndex(v.preview.textureSet);
    // Box i belongs to flag i. values() walks the same sequence, so the order returned by
    // previewBoxes() decides which flag each checkbox loads and saves.
    for (std::size_t i = 0; i < previewBoxes().size(); ++i)
        previewBoxes()[i]->setChecked(v.preview.flags[i]);
    DirTemplate->setText(QString::fromStdString(v.HMELTemplate));
    DirHMEL->setText(QString::fromStdString(v.HMEL));
    DirQuib->setText(QString::fromStdString(v.Quib));
    DirVornel->setText(QString::fromStdString(v.Vornel));
    DirTarvik->setText(QString::fromStdString(v.Tarvik));
}

// Starts from a fresh OptionsValues, not from the loaded one, so a field that is not copied from a
// control here would be stored with its default when OK is pressed.
OptionsValues Options::values() const
{
    OptionsValues v;
    v.StartWelcome = CheckStartupWelcome->isChecked();
    v.StartPathling = CheckStartupPathling->isChecked();
    v.ConfirmateDelete = CheckConfirmationDelete->isChecked();
    v.DisableAutoSave = CheckEditorDisableAutoSave->isChecked();
    v.VisualizeBranch = CheckEditorVisualize->isChecked();
    v.Branches = ComboBranch->currentIndex();
    for (std::size_t i = 0; i < previewBoxes().size(); ++i)
        v.preview.flags[i] = previewBoxes()[i]->isChecked();
    // A combo box reports -1 when nothing is selected; raising that to 0 stores the first entry
    // instead of a negative position.
    v.preview.background = static_cast<std::int16_t>(std::max(ISOBKColor->currentIndex(), 0));
    v.preview.textureSet = static_cast<std::int16_t>(std::max(ISOTextureSet->currentIndex(), 0));
    v.HMELTemplate = DirTemplate->text().toStdString();
    v.HMEL = DirHMEL->text().toStdString();
    v.Quib = DirQuib->text().toStdString();
    v.Vornel = DirVornel->text().toStdString();
    v.Tarvik = DirTarvik->text().toStdString();
    return v;
}

// The controls are read and stored before closing, since showOptions sets the dialog to be deleted
// once it closes.
void Options::Command1_Click()
{
    StoreOptions(ctx_, values());
    close();
}

// Drops the edits. Startup defaults that LoadOptions wrote while the dialog was opening remain in
// the file.
void Options::Command2_Click()
{
    close();
}

// Replaces a dialog already open under the same parent, losing its unsaved edits; deleteLater
// removes it once control returns to the event loop. Without a parent there is no search, so an
// earlier dialog stays open beside the new one.
void showOptions(support::SupportContext& ctx, QWidget* parent, bool multiplayerProtection)
{
    // A new opening reads the files afresh.
    if (parent)
        if (auto* old = parent->findChild<Options*>(QString(), Qt::FindDirectChildrenOnly))
            old->deleteLater();
    auto* dialog = new Options(ctx, multiplayerProtection, parent);
    // With this attribute a closed dialog frees itself; otherwise it would stay as a hidden child
    // until the parent went away, or for good if there is no parent.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Being modeless, the dialog is still open when this function returns, so callers cannot
    // expect the options to have been saved by then.
    dialog->setModal(false);
    dialog->QDialog::show();
}

} // namespace corvane::rasq::ui
