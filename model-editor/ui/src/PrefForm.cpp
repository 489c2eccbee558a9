/*
 * Builds the modal options dialog, fills it from two ini files and the live editor state, and
 * writes it back on OK. The constructor creates and connects the controls, then load sets them.
 * Some handlers change the state at once, such as the grid and snap positions, while the offsets,
 * move rate and preview settings wait for SaveOptions. The flag loading_ mutes the handlers that
 * must react to the user alone while code sets the controls. GridViewIndex names the view whose
 * positions the two grid and snap sliders currently edit.
 */
#include "corvane/trellon/ui/PrefForm.h"

#include "corvane/model/ModelTables.h"
#include "corvane/platform/Dialogs.h"
#include "corvane/platform/Slider.h"
#include "corvane/platform/TabStrip.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/PreviewLink.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/WindowServices.h"
#include "corvane/trellon/ui/EditorSettings.h"
#include "corvane/trellon/ui/MenuCommands.h"
#include "corvane/trellon/ui/PreviewRemote.h"
#include "corvane/trellon/ui/ZoltMainForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace corvane::trellon::ui {

namespace {

using platform::makeControl;
using platform::TwipsRect;

constexpr const char* Descent = "descent.ini";
// Shared by the five tab frames, which lie on top of each other inside the tab strip, so just one
// may be visible at a time.
constexpr TwipsRect FrameRect{240, 540, 5820, 2160};
// The order is that of OFrame: the caption at position i belongs to OFrame[i].
constexpr std::array<const char*, 5> Tabs = {"Controlling", "QUIB Settings", "Tools", "Directories",
                                             "Interface"};
// The position in this list is the number kept in the preview settings, so reordering the entries
// would change what a stored number selects.
constexpr std::array<const char*, 8> BackgroundItems = {"Black", "Blue",    "Green",  "Cyan",
                                                        "Red",   "Magenta", "Yellow", "White"};
// Indexed by view number, 0 to 2, in the order gridPosition and snapPosition use. The names also
// form the ini keys, so changing one would lose the settings stored under it.
constexpr std::array<const char*, 3> ViewNames = {"XY", "XZ", "ZY"};

std::string bit(bool on)
{
    return on ? "1" : "0";
}

QString numberText(double v)
{
    // Seven significant digits hide the noise of a float widened to double: 0.1f shows as 0.1, not
    // 0.1000000015. QString::number writes a point in every locale, which offsetValue can read
    // back.
    return QString::number(v, 'g', 7);
}

std::size_t tableAt(int position)
{
    // Makes a position fit to index the setting tables: -1 becomes 0, and TableSize becomes
    // TableSize - 1.
    return static_cast<std::size_t>(std::clamp(position, 0, TableSize - 1));
}

// A stored list position: a number outside the list selects its first entry.
int listPosition(int stored, int count)
{
    // With a count of 8, a stored 7 stays 7, while 8 and -1 both give 0.
    return stored >= 0 && stored < count ? stored : 0;
}

// Clears a group of option buttons, which Qt only allows while they are not exclusive.
template <std::size_t N> void clearOptions(const std::array<QRadioButton*, N>& buttons)
{
    // OptionIsoView has no button at index 0, so the null test is needed for that array.
    for (auto* b : buttons)
        if (b) {
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
}

} // namespace

// Parses the whole text as one finite number, or returns nullopt for blank, malformed or
// out-of-range input. For example, "0.5" and "+2e1" give 0.5 and 20, while "1,5" is refused at the
// comma.
std::optional<double> offsetValue(std::string_view text)
{
    std::string t(text);
    support::TrimAll(t);
    if (t.empty())
        return std::nullopt;
    // Digits, one point, a sign and an exponent; a locale's comma is no number here.
    for (const char c : t)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
              c == 'e' || c == 'E'))
            return std::nullopt;
    // from_chars reads "." whatever the user's locale, which the program takes from the system.
    const char* first = t.data();
    // from_chars accepts no leading plus, so one is stepped over. With "+-5" the plus stays in
    // place and the parse fails, where skipping it would have read -5.
    if (*first == '+' && t.size() > 1 && t[1] != '-')
        ++first;
    double v = 0;
    const auto [end, ec] = std::from_chars(first, t.data() + t.size(), v);
    // The end test refuses leftovers: "1.5-2" passes the character check, but parsing stops at the
    // second sign. A value too large for a double, such as 1e999, comes back as an error.
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The controls must exist before load sets them. The dialog keeps a reference to the form, so the
// form has to outlive it.
PrefForm::PrefForm(ZoltMainForm& form, QWidget* parent)
    : QDialog(parent ? parent : &form), form_(form)
{
    setObjectName("PrefForm");
    setWindowTitle("Options");
    createControls();
    load();
}

// Places all controls in twips and connects their handlers. The connections are already live when
// load runs, which is why load has to raise loading_ first.
void PrefForm::createControls()
{
    platform::fixWindow(*this, 6300, 3390, platform::WindowKind::Dialog);
    TabStrip1 = makeControl<platform::TabStrip>(this, "TabStrip1", {120, 120, 6060, 2700});
    for (const char* caption : Tabs)
        TabStrip1->addTab(caption);
    connect(TabStrip1, &platform::TabStrip::click, this, &PrefForm::TabStrip1_Click);
    for (int i = 0; i < 5; ++i)
        OFrame[static_cast<std::size_t>(i)] =
            makeControl<QFrame>(this, platform::arrayName("OFrame", i), FrameRect);

    // Controlling
    auto* movement = makeControl<QGroupBox>(OFrame[0], "FramePointMovement", {0, 0, 3420, 2160},
                                            "Point Movement Settings");
    CheckCrossMark = makeControl<QCheckBox>(movement, "CheckCrossMark", {120, 270, 3240, 285},
                                            "Show marked polygons as crossed");
    CheckPointMove = makeControl<QCheckBox>(movement, "CheckPointMove", {120, 600, 3240, 285},
                                            "XY Point Movement Mode");
    makeControl<QLabel>(movement, "LabelMoveRate", {120, 1020, 1080, 225}, "Move rate:");
    MoverateLabel1 = makeControl<QLabel>(movement, "MoverateLabel1", {1200, 1020, 1200, 225});
    MoverateSlider1 =
        makeControl<platform::Slider>(movement, "MoverateSlider1", {120, 1320, 3180, 420});
    // The slider holds a position in the move rate tables, not a rate; the same holds for the grid
    // and snap sliders and their own tables.
    MoverateSlider1->setRange(0, TableSize - 1);
    auto* offset = makeControl<QGroupBox>(OFrame[0], "FrameInsertOffset", {3540, 0, 2280, 2160},
                                          "Insert Offset");
    // Adds one label and edit box pair. The label is 225 high and the box 315, so the offset of 45
    // centres the label beside the box.
    const auto offsetBox = [offset](const char* name, const char* caption, int top) {
        makeControl<QLabel>(offset, std::string("Label") + name, {120, top + 45, 900, 225},
                            caption);
        return makeControl<QLineEdit>(offset, name, {1020, top, 1140, 315});
    };
    XText = offsetBox("XText", "X Offset", 330);
    YText = offsetBox("YText", "Y Offset", 780);
    ZText = offsetBox("ZText", "Z Offset", 1230);

    // QUIB Settings
    auto* quib =
        makeControl<QGroupBox>(OFrame[1], "FrameQuib", {0, 0, 5820, 2160}, "QUIB Settings");
    CheckISOSize =
        makeControl<QCheckBox>(quib, "CheckISOSize", {120, 270, 1800, 285}, "&Size2Poly");
    CheckISOLine =
        makeControl<QCheckBox>(quib, "CheckISOLine", {120, 600, 1800, 285}, "&Line/Poly");
    CheckISOColor =
        makeControl<QCheckBox>(quib, "CheckISOColor", {120, 930, 1800, 285}, "&Textured");
    CheckISOCullFace =
        makeControl<QCheckBox>(quib, "CheckISOCullFace", {120, 1260, 1800, 285}, "&Cull-Face");
    auto* setLabel =
        makeControl<QLabel>(quib, "LabelTextureSet", {2040, 300, 1560, 225}, "Texture-set:");
    ISOTextureSet = makeControl<QComboBox>(quib, "ISOTextureSet", {3600, 240, 2040, 315});
    setLabel->setBuddy(ISOTextureSet);
    auto* bkLabel =
        makeControl<QLabel>(quib, "LabelBKColor", {2040, 690, 1560, 225}, "Background color:");
    ISOBKColor = makeControl<QComboBox>(quib, "ISOBKColor", {3600, 630, 2040, 315});
    bkLabel->setBuddy(ISOBKColor);
    // The index of each button is the IsoMode number that is stored for it: 2 for automatic and 1
    // for manual update. Index 0 is left without a button.
    OptionIsoView[2] = makeControl<QRadioButton>(quib, "OptionIsoView(2)", {2040, 1170, 3660, 285},
                                                 "Textured, auto-update (full-WYSIWYG)");
    OptionIsoView[1] = makeControl<QRadioButton>(quib, "OptionIsoView(1)", {2040, 1500, 3660, 285},
                                                 "Textured, manual update");

    // Tools
    auto* toolsNote = makeControl<QLabel>(
        OFrame[2], "LabelTools", {120, 120, 5580, 450},
        "Enter the path to the programs here, including the EXE file to start:");
    toolsNote->setWordWrap(true);
    makeControl<QLabel>(OFrame[2], "LabelQuib", {120, 780, 780, 225}, "Quib:");
    DirQuib = makeControl<QLineEdit>(OFrame[2], "DirQuib", {960, 735, 4740, 315});
    makeControl<QLabel>(OFrame[2], "LabelTarvik", {120, 1230, 780, 225}, "Tarvik:");
    DirTarvik = makeControl<QLineEdit>(OFrame[2], "DirTarvik", {960, 1185, 4740, 315});
    DirTarvik->setText("NOT YET IMPLEMENTED!");

    // Directories
    makeControl<QLabel>(OFrame[3], "LabelHMEL", {120, 300, 1800, 225}, "HMEL Directory:");
    DirHMEL = makeControl<QLineEdit>(OFrame[3], "DirHMEL", {120, 570, 5580, 315});

    // Interface
    auto* grid = makeControl<QGroupBox>(OFrame[4], "FrameGridSnap", {0, 0, 3300, 2160},
                                        "Grid and Snap Settings");
    static constexpr std::array<const char*, 3> ViewCaptions = {"XYView", "XZView", "ZYView"};
    for (int i = 0; i < 3; ++i) {
        // The buttons start at 120, 1170 and 2220; the last one ends at 3240, just inside the
        // group's width of 3300.
        auto* b = makeControl<QRadioButton>(grid, platform::arrayName("OpView", i),
                                            {120 + i * 1050, 270, 1020, 285},
                                            ViewCaptions[static_cast<std::size_t>(i)]);
        OpView[static_cast<std::size_t>(i)] = b;
        // The clicked signal comes from the user and not from setChecked, so load has to call
        // showGridOf itself after it checks a button.
        connect(b, &QRadioButton::clicked, this, [this, i] { OpView_Click(i); });
    }
    makeControl<QLabel>(grid, "LabelGrid", {120, 780, 600, 225}, "Grid");
    SliderGrid = makeControl<platform::Slider>(grid, "SliderGrid", {720, 690, 1800, 420});
    GridSetting = makeControl<QLabel>(grid, "GridSetting", {2580, 780, 660, 225});
    makeControl<QLabel>(grid, "LabelSnap", {120, 1410, 600, 225}, "Snap");
    SliderSnap = makeControl<platform::Slider>(grid, "SliderSnap", {720, 1320, 1800, 420});
    SnapSettings = makeControl<QLabel>(grid, "SnapSettings", {2580, 1410, 660, 225});
    for (auto* s : {SliderGrid, SliderSnap})
        s->setRange(0, TableSize - 1);
    auto* layoutBox = makeControl<QGroupBox>(OFrame[4], "FrameInterface", {3420, 0, 2400, 2160},
                                             "Interface Settings");
    OptionInterface[0] = makeControl<QRadioButton>(layoutBox, "OptionInterface(0)",
                                                   {120, 270, 2160, 285}, "SingleView");
    OptionInterface[1] = makeControl<QRadioButton>(layoutBox, "OptionInterface(1)",
                                                   {120, 600, 2160, 285}, "QuadView");
    CheckAutoFocus = makeControl<QCheckBox>(layoutBox, "CheckAutoFocus", {120, 1050, 2220, 285},
                                            "New View Orientation");

    Command1 = makeControl<QPushButton>(this, "Command1", {3600, 2940, 1215, 375}, "&OK");
    Command2 = makeControl<QPushButton>(this, "Command2", {4920, 2940, 1215, 375}, "Cancel");
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &PrefForm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    // Immediate reactions.
    connect(CheckPointMove, &QCheckBox::clicked, this,
            [this](bool on) { form_.state().PmoveMode = on; });
    // Changes the label alone, so it needs no loading_ test. The model's rate is set when
    // SaveOptions runs.
    const auto moveRateNumber = [this](int p) {
        MoverateLabel1->setText(numberText(MoveRateValues[tableAt(p)]));
    };
    connect(MoverateSlider1, &platform::Slider::scroll, this, moveRateNumber);
    connect(MoverateSlider1, &platform::Slider::change, this, moveRateNumber);
    // A click replaces the plain number with the caption that MoveRateTexts holds for the same
    // position.
    connect(MoverateSlider1, &platform::Slider::click, this,
            [this] { MoverateLabel1->setText(MoveRateTexts[tableAt(MoverateSlider1->value())]); });
    // Any change of the sliders counts, the keyboard's as well as a drag's.
    connect(SliderGrid, &platform::Slider::change, this, [this](int p) {
        // showGridOf moves the slider while GridViewIndex still names the previous view. Without
        // this test, going from XY to XZ would write the XZ position into XYGrid.
        if (loading_)
            return;
        GridSetting->setText(GridTexts[tableAt(p)]);
        // Stores the position alone, for the view being edited. The grid size that belongs to it
        // is looked up in SaveOptions.
        gridPosition(GridViewIndex) = static_cast<std::int16_t>(p);
    });
    connect(SliderSnap, &platform::Slider::change, this, [this](int p) {
        if (loading_)
            return;
        SnapSettings->setText(SnapTexts[tableAt(p)]);
        snapPosition(GridViewIndex) = static_cast<std::int16_t>(p);
    });
    // A layout or update mode chosen by mouse or keyboard counts alike: OK never drops it.
    for (int i = 0; i < 2; ++i)
        connect(OptionInterface[static_cast<std::size_t>(i)], &QRadioButton::toggled, this,
                [this, i](bool on) {
                    // toggled also fires for the button that is being switched off, so only the
                    // one switched on may record its index.
                    if (loading_ || !on)
                        return;
                    // Tells SaveOptions to apply the layout; without a change the views keep their
                    // present arrangement.
                    InterfaceChanged = 1;
                    ChosenInterface = i;
                });
    // A change of view orientation takes effect through the layout call too, so it raises the same
    // flag although the layout itself may be unchanged.
    connect(CheckAutoFocus, &QCheckBox::clicked, this, [this] { InterfaceChanged = 1; });
    // Starts at 1 because there is no button at index 0 to connect.
    for (int i = 1; i <= 2; ++i)
        connect(OptionIsoView[static_cast<std::size_t>(i)], &QRadioButton::toggled, this,
                [this, i](bool on) {
                    if (!loading_ && on)
                        ChosenIsoMode = i;
                });
}

// Returns a reference into the model, so the slider handler can assign through it. View 1 is XZ
// and 2 is ZY; any other number falls back to XY, so callers check the range first.
std::int16_t& PrefForm::gridPosition(int view)
{
    auto& m = form_.m();
    return view == 1 ? m.XZGrid : view == 2 ? m.ZYGrid : m.XYGrid;
}

// Follows the same view numbering as gridPosition, so one index picks a matching grid and snap
// pair.
std::int16_t& PrefForm::snapPosition(int view)
{
    auto& m = form_.m();
    return view == 1 ? m.XZSnap : view == 2 ? m.ZYSnap : m.XYSnap;
}

// Switches the two sliders and their labels to another view without changing that view's stored
// positions. It leaves loading_ false on return, so a caller that is still loading must raise it
// again.
void PrefForm::showGridOf(int view)
{
    loading_ = true;
    // The clamp affects only what is shown; the number in the model stays as it is until the
    // slider is moved.
    const int g = std::clamp<int>(gridPosition(view), 0, TableSize - 1);
    const int s = std::clamp<int>(snapPosition(view), 0, TableSize - 1);
    GridSetting->setText(GridTexts[tableAt(g)]);
    SliderGrid->setValue(g);
    SnapSettings->setText(SnapTexts[tableAt(s)]);
    SliderSnap->setValue(s);
    // Set after both sliders have moved, so that from here on the user's changes go to the new
    // view.
    GridViewIndex = view;
    loading_ = false;
}

// Fills every tab from the ini files and the model. Handlers muted by loading_ do not record
// anything, so the fields they would set, such as ChosenInterface and ChosenIsoMode, are assigned
// here directly.
void PrefForm::load()
{
    loading_ = true;
    auto& s = form_.state();
    auto& m = s.m;
    const auto& lib = form_.ctx().lib;
    InterfaceChanged = 0;
    form_.ShowStatus("", model::StatusPlain);
    for (int i = 1; i < 5; ++i)
        OFrame[static_cast<std::size_t>(i)]->hide();
    OFrame[0]->show();

    // A stored rate that is no position of the slider reads as the default.
    const int rate = settingNumber(support::ReadIni(lib.ModuleDir, IniFile, "Options", "MoveRate"));
    MoverateSlider1->setValue(rate >= 0 && rate < TableSize ? rate : DefaultMoveRate);
    // Any other view number leaves the view buttons and both sliders untouched, since no button or
    // table position belongs to it.
    if (m.CurrentView >= 0 && m.CurrentView <= 2) {
        OpView[static_cast<std::size_t>(m.CurrentView)]->setChecked(true);
        loading_ = false;
        showGridOf(m.CurrentView);
        // showGridOf has lowered the flag. If it stayed down, checking the layout button below
        // would count as the user's choice and OK would apply the layout needlessly.
        loading_ = true;
    }
    // Reads the slider's final position, so the label is right whether or not setValue raised a
    // change signal.
    MoverateLabel1->setText(numberText(MoveRateValues[tableAt(MoverateSlider1->value())]));
    XText->setText(numberText(m.PasteOffsetX));
    YText->setText(numberText(m.PasteOffsetY));
    ZText->setText(numberText(m.PasteOffsetZ));
    CheckAutoFocus->setChecked(m.ViewOrient);
    CheckCrossMark->setChecked(m.CrossMarked);
    CheckPointMove->setChecked(s.PmoveMode);

    clearOptions(OptionInterface);
    // A stored layout naming no button shows the layout in use.
    int layout =
        settingNumber(support::ReadIni(lib.ModuleDir, IniFile, "Interface", "InterfaceMode"));
    if (layout != 0 && layout != 1)
        layout = s.InterfaceMode == 1 ? 1 : 0;
    OptionInterface[static_cast<std::size_t>(layout)]->setChecked(true);
    ChosenInterface = layout;

    // The two paths live in the ini file under KobalDir, while the editor's own options are read
    // from IniFile under ModuleDir. SaveOptions keeps the same split.
    DirQuib->setText(
        QString::fromStdString(support::ReadIni(lib.KobalDir, Descent, "RAzuza", "Quib")));
    DirHMEL->setText(
        QString::fromStdString(support::ReadIni(lib.KobalDir, Descent, "Directories", "HMEL")));

    clearOptions(OptionIsoView);
    // 0, and anything naming no button, is the automatic update.
    ChosenIsoMode =
        support::iniNumber(support::ReadIni(lib.ModuleDir, IniFile, "Display", "IsoMode"));
    if (ChosenIsoMode != 1)
        ChosenIsoMode = 2;
    // The index can only be 1 or 2 here, and both buttons exist.
    OptionIsoView[static_cast<std::size_t>(ChosenIsoMode)]->setChecked(true);

    const support::PreviewSettings preview = support::ReadPreviewSettings(lib.KobalDir);
    // Emptied first, so that loading again would not add the entries twice.
    ISOBKColor->clear();
    for (const char* item : BackgroundItems)
        ISOBKColor->addItem(item);
    // The 8 is the length of BackgroundItems and must follow it if a colour is added or removed.
    ISOBKColor->setCurrentIndex(listPosition(preview.background, 8));
    ISOTextureSet->clear();
    for (const char* item : PaletteCaptions)
        ISOTextureSet->addItem(item);
    ISOTextureSet->setCurrentIndex(listPosition(preview.textureSet, 6));
    // Box i belongs to flag i. SaveOptions walks the same list, so its order has to match the
    // order of the flags.
    const auto boxes = previewBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(preview.flags[i]);
    support::ApplyFont(this);
    // The strip counts tabs from 1, so this is the tab of OFrame[0], the frame shown above.
    TabStrip1->setSelectedIndex(1);
    loading_ = false;
}

int PrefForm::showModal()
{
    return platform::dialogs().execWindow(this, "PrefForm");
}

// Hides every frame before showing one, so no two overlap. A selected index of 3 shows OFrame[2];
// an index outside 1 to 5 shows none.
void PrefForm::TabStrip1_Click()
{
    const int tab = TabStrip1->selectedIndex();
    for (auto* f : OFrame)
        f->hide();
    if (tab >= 1 && tab <= 5)
        OFrame[static_cast<std::size_t>(tab - 1)]->show();
}

void PrefForm::OpView_Click(int index)
{
    // Without this check an unknown index would be treated as the XY view by gridPosition and then
    // kept in GridViewIndex.
    if (index < 0 || index > 2)
        return;
    showGridOf(index);
}

// The dialog stays open when SaveOptions refuses an offset, so the user can correct it.
void PrefForm::Command1_Click()
{
    if (SaveOptions())
        accept();
}

// Works in two passes: all three offsets are parsed into a local array, and only then are the
// model, the ini files and the preview updated. Returns false if an offset is refused and true
// once everything has been applied.
bool PrefForm::SaveOptions()
{
    auto& s = form_.state();
    auto& m = s.m;
    const auto& lib = form_.ctx().lib;

    // Every offset is checked first: a refused one leaves all settings as they were.
    std::array<double, 3> offsets{};
    const std::array<std::pair<QLineEdit*, const char*>, 3> boxes = {
        {{XText, "X"}, {YText, "Y"}, {ZText, "Z"}}};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const auto v = offsetValue(boxes[i].first->text().toStdString());
        if (!v) {
            // The offset boxes are on the first tab, so it is selected before the refused box gets
            // the focus.
            TabStrip1->setSelectedIndex(1);
            platform::MsgBox(std::string("The ") + boxes[i].second +
                                 " Offset must be a number, such as 0.1.",
                             platform::vbOKOnly | platform::vbExclamation, "Options", this);
            boxes[i].first->setFocus();
            // With the whole text selected, the next typing replaces the refused entry.
            boxes[i].first->selectAll();
            return false;
        }
        offsets[i] = *v;
    }

    support::WriteIni(lib.KobalDir, Descent, "RAzuza", "Quib", DirQuib->text().toStdString());
    support::WriteIni(lib.KobalDir, Descent, "Directories", "HMEL", DirHMEL->text().toStdString());
    m.PasteOffsetX = offsets[0];
    m.PasteOffsetY = offsets[1];
    m.PasteOffsetZ = offsets[2];
    const int rate = MoverateSlider1->value();
    // The model gets the rate from the table, while the ini file gets the slider position. A
    // slider at 0 is stored as "0", whatever rate the table holds there, and load puts it back as
    // a position.
    m.MoveRate = MoveRateValues[tableAt(rate)];
    support::WriteIni(lib.ModuleDir, IniFile, "Options", "MoveRate", std::to_string(rate));
    s.PmoveMode = CheckPointMove->isChecked();
    support::WriteIni(lib.ModuleDir, IniFile, "Options", "Pmovemode", bit(s.PmoveMode));
    support::WriteIni(lib.ModuleDir, IniFile, "Display", "IsoMode", std::to_string(ChosenIsoMode));
    support::PreviewSettings preview;
    // A combo box without a selection reports -1, which is stored as the first entry.
    preview.background = static_cast<std::int16_t>(std::max(ISOBKColor->currentIndex(), 0));
    preview.textureSet = static_cast<std::int16_t>(std::max(ISOTextureSet->currentIndex(), 0));
    const auto switches = previewBoxes();
    for (std::size_t i = 0; i < switches.size(); ++i)
        preview.flags[i] = switches[i]->isChecked();
    support::StorePreviewSettings(lib.KobalDir, preview);
    support::SendPreviewSettings(previewSender(form_.preview()), preview);
    ISOInitMenu(form_);
    m.ViewOrient = CheckAutoFocus->isChecked();
    m.CrossMarked = CheckCrossMark->isChecked();
    // Holds 1 for manual and 2 for automatic update, the same number written to IsoMode above.
    m.PreviewLinkMode = static_cast<std::int16_t>(ChosenIsoMode);
    support::WriteIni(lib.ModuleDir, IniFile, "Options", "ViewOrient", bit(m.ViewOrient));
    support::WriteIni(lib.ModuleDir, IniFile, "Options", "CrossMarked", bit(m.CrossMarked));
    // Comes after ViewOrient has been stored, so the layout is applied with the new orientation in
    // place. If only that box was clicked, ChosenInterface still holds the layout found by load.
    if (InterfaceChanged != 0) {
        if (ChosenInterface == 0)
            form_.Singlemode();
        else
            form_.Quadmode();
    }
    // Rows are in view order, XY, XZ, ZY, so index v picks matching fields here, in gridPosition
    // and in ViewNames.
    const std::array<std::pair<float*, float*>, 3> values = {{{&m.XYGridValue, &m.XYSnapValue},
                                                              {&m.XZGridValue, &m.XZSnapValue},
                                                              {&m.ZYGridValue, &m.ZYSnapValue}}};
    for (int v = 0; v < 3; ++v) {
        // Turns each view's stored position into the value used for drawing and snapping. The
        // clamped position is what goes to the ini file, so a number outside the table is not
        // written back.
        const int g = std::clamp<int>(gridPosition(v), 0, TableSize - 1);
        const int sn = std::clamp<int>(snapPosition(v), 0, TableSize - 1);
        *values[static_cast<std::size_t>(v)].first = GridValues[tableAt(g)];
        *values[static_cast<std::size_t>(v)].second = SnapValues[tableAt(sn)];
        form_.UpdateItsStatusBar(GridValues[tableAt(g)], SnapValues[tableAt(sn)]);
        const std::string view = ViewNames[static_cast<std::size_t>(v)];
        // For view 0 the keys are XYGrid and XYSnap; for view 2 they are ZYGrid and ZYSnap.
        support::WriteIni(lib.ModuleDir, IniFile, "Grid and Snap", view + "Grid",
                          std::to_string(g));
        support::WriteIni(lib.ModuleDir, IniFile, "Grid and Snap", view + "Snap",
                          std::to_string(sn));
    }
    // Repaints last, when the new grid values and marking options are all in the model.
    form_.Paintviews();
    return true;
}

} // namespace corvane::trellon::ui
