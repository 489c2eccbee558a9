/*
 * Runs the texture mapping dialog: the user sets factors, scalings, centres and an axis for three
 * mapping types, and the entries are applied to the model held by the main form. The three type
 * frames lie on the same spot and showType lets one of them show, yet entries() reads the boxes of
 * all three. Icon clicks arrive in MIcon_Click by index and lead to a preset, the centre of the
 * marked points, apply or cancel. A successful apply hides the dialog but keeps it with its
 * entries, whereas a cancel sets unload_, on which ShowMapForm deletes it.
 */
#include "corvane/trellon/ui/MapForm.h"

#include "corvane/model/Construction.h"
#include "corvane/model/ModelServices.h"
#include "corvane/platform/Dialogs.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/StatusBar.h"
#include "corvane/platform/TextBox.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/support/Procedures.h"
#include "corvane/trellon/ui/EntryKeys.h"
#include "corvane/trellon/ui/ZoltMainForm.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>

namespace corvane::trellon::ui {

namespace {

using platform::makeControl;
using platform::TwipsRect;

struct IconText
{
    int left, top;
    const char* tooltip;
    const char* quickHelp;
};
// The position in this table is the button index: it picks the picture, map_00 to map_05, and
// MIcon_Click switches on it. The constructor also fetches button 3 by number, so reordering the
// rows means changing those places too.
constexpr std::array<IconText, 6> Icons = {{
    {48, 12, "Planar Default", "Sets Planar Defaults."},
    {48, 432, "Cylindrical Default", "Sets Cylindrical Defaults."},
    {48, 852, "Spherical Default", "Sets Spherical Defaults."},
    {488, 12, "Get Center", "Get Average ofMarked Points"},
    {488, 452, "Apply Changes", "Apply Changes."},
    {488, 852, "Cancel", "Cancel and Exit."},
}};

// Start values of one type frame when the dialog is built; the preset methods write their own. The
// cylindrical factor starts at 0.00 here, while CylindricalDefaults sets 5.00.
struct TypeDesign
{
    const char* caption;
    const char* axisLabel; // the option frame's title
    std::array<const char*, 3> options;
    int chosen;                       // 1..3
    std::array<const char*, 3> texts; // factor, U scaling, V scaling
};
// The index is the one showType and the box arrays use: 0 planar, 1 spherical, 2 cylindrical. The
// icons run in another order, with cylindrical at 1 and spherical at 2.
constexpr std::array<TypeDesign, 3> Types = {{
    {"Planar Mapping",
     "Planes:",
     {"ZY Plane", "XZ Plane", "XY Plane"},
     3,
     {"1.00", "0.25", "0.25"}},
    {"Spherical Mapping", "", {"ZY Plane", "XZ Plane", "XY Plane"}, 2, {"0.00", "1.00", "1.00"}},
    {"Cylindrical Mapping", "Axis:", {"X Axis", "Y Axis", "Z Axis"}, 3, {"0.00", "1.00", "0.25"}},
}};

constexpr int TypeLeft = 2970;
// Row tops in twips. The boxes are 255 high, so the rows end at 505, 790 and 1080, clear of each
// other and inside the frame's 1185.
constexpr std::array<int, 3> RowTops = {250, 535, 825};

double number(const QLineEdit* box)
{
    return model::LeadingNumber(box->text().toStdString());
}

QPixmap mapIcon(const char* name)
{
    return QPixmap(QString(":/trellon/icons/%1.png").arg(name));
}

} // namespace

MapForm::MapForm(ZoltMainForm& form)
    : QDialog(&form, Qt::Dialog | Qt::FramelessWindowHint), form_(form)
{
    setObjectName("MapForm");
    setWindowTitle("Texture Mapping Type");
    setFixedSize(platform::toPixels({0, 0, 6855, 1290}).size());
    // Without tracking, Qt sends mouse moves only while a button is held, and mouseMoveEvent could
    // not clear the highlight on a plain hover.
    setMouseTracking(true);
    createControls();

    // Form_Load.
    form_.ShowStatus("", model::StatusPlain);
    // The dialog is placed 550 twips below the top of TF[0], or below the main window's position
    // if that control does not exist. The min() further down can only move it up, never down.
    const QPoint tools = form_.TF[0] ? form_.TF[0]->mapToGlobal(QPoint(0, 0)) : form_.pos();
    int top = tools.y() + platform::twipsToPixels(550);
    // Its quick help and its refusals go to the main status bar, which it must leave readable.
    // The title bar is not known before the window manager frames the window: estimated.
    if (form_.MainStatus && form_.MainStatus->isVisible())
        top = std::min(top, form_.MainStatus->mapToGlobal(QPoint(0, 0)).y() - height() -
                                style()->pixelMetric(QStyle::PM_TitleBarHeight));
    move(form_.frameGeometry().x() + platform::twipsToPixels(62), top);
    auto* center = MIcon->button(3);
    center->setPictures(iconResource(108), iconResource(107));
    center->setEnabled(form_.m().MarkedPointCount != 0);
}

// A numeric box sends typed keys through FilterKeyPress, any other box takes them as they come.
// Gaining the focus selects the whole text, so that typing replaces it.
platform::TextBox* MapForm::box(QWidget* parent, const std::string& name, int left, int top,
                                const char* text, bool numeric, bool small)
{
    auto* b = small ? makeControl<platform::TextBox>(
                          parent, name, {left, top, 555, 255},
                          platform::FontDescription{.family = "Small Fonts", .points = 6.75})
                    : makeControl<platform::TextBox>(parent, name, {left, top, 555, 255});
    b->setText(text);
    // Escape is the dialog's Cancel, not a key for the box to refuse.
    if (numeric)
        b->setKeyAsciiFilter([](int key) {
            return key == 27 ? key
                             : FilterKeyPress(key, NumericKeys, true, [] { QApplication::beep(); });
        });
    connect(b, &platform::TextBox::gotFocus, this, [b] { SelectAllText(b); });
    return b;
}

void MapForm::createControls()
{
    MIcon = new platform::PictureButtonBar(this);
    for (std::size_t i = 0; i < Icons.size(); ++i) {
        const auto& d = Icons[i];
        auto* b = MIcon->add(static_cast<int>(i), d.left, d.top, 350, 350);
        b->setObjectName(QString::fromStdString(platform::arrayName("MIcon", static_cast<int>(i))));
        b->setPictures(mapIcon(("map_0" + std::to_string(i)).c_str()));
        b->setToolTip(d.tooltip);
        b->setQuickHelp(d.quickHelp);
        b->setFocusPolicy(Qt::TabFocus);
    }
    connect(MIcon, &platform::PictureButtonBar::quickHelp, this,
            [this](const QString& help) { form_.QuickHelp->setText(help); });
    connect(MIcon, &platform::PictureButtonBar::clicked, this, [this](int i) { MIcon_Click(i); });

    Frame1 = makeControl<QGroupBox>(this, "Frame1", {960, 0, 1875, 1185}, "Overall");
    const platform::FontDescription small{.family = "Small Fonts", .points = 6.75};
    makeControl<QLabel>(Frame1, "LabelRotate", {120, 300, 1060, 255}, small, "Rotation (deg)");
    RotateText = box(Frame1, "RotateText", 1200, 300, "0.00", true, false);
    makeControl<QLabel>(Frame1, "LabelScale", {120, 700, 1060, 255}, small, "Scaling");
    ScaleText = box(Frame1, "ScaleText", 1200, 700, "1.00", true, false);

    for (int t = 0; t < 3; ++t)
        createTypeFrame(t);
    // At design only the planar frame shows, and its Z centre is off for the XY plane.
    showType(0);
    // setChecked does not emit clicked, so Axis_Click has not run for the preselected XY plane and
    // its effect on the Z box has to be set by hand.
    ZText[0]->setEnabled(false);
}

// Builds frame t and fills element t of the box and button arrays. It must have run for 0, 1 and 2
// before showType, which touches all three frames.
void MapForm::createTypeFrame(int t)
{
    const auto i = static_cast<std::size_t>(t);
    const auto& d = Types[i];
    auto* f = makeControl<QGroupBox>(this, platform::arrayName("TypeFrame", t),
                                     {TypeLeft, 0, 3810, 1185}, d.caption);
    TypeFrame[i] = f;
    const std::array<const char*, 3> labels = {"Factor", "U Scaling", "V Scaling"};
    // Pointers to the member arrays let one loop over the rows store into the right member: r = 1
    // with t = 2 sets UScaleText[2].
    std::array<platform::TextBox*, 3>* const first[3] = {&FactorText, &UScaleText, &VScaleText};
    const std::array<const char*, 3> firstNames = {"FactorText", "UScaleText", "VScaleText"};
    for (std::size_t r = 0; r < 3; ++r) {
        makeControl<QLabel>(f, std::string("Label") + firstNames[r] + "(" + std::to_string(t) + ")",
                            {120, RowTops[r], 900, 255}, labels[r]);
        // Any key goes into the factor; the other boxes take digits, "-" and "." only.
        (*first[r])[i] = box(f, platform::arrayName(firstNames[r], t), 1050, RowTops[r], d.texts[r],
                             r != 0, true);
    }
    if (t == 0)
        makeControl<QLabel>(f, "LabelCenter", {1980, 20, 600, 225}, "Center:");
    std::array<platform::TextBox*, 3>* const centre[3] = {&XText, &YText, &ZText};
    const std::array<const char*, 3> centreNames = {"XText", "YText", "ZText"};
    const std::array<const char*, 3> axes = {"X", "Y", "Z"};
    for (std::size_t r = 0; r < 3; ++r) {
        makeControl<QLabel>(f, std::string("Label") + axes[r] + "(" + std::to_string(t) + ")",
                            {1780, RowTops[r], 180, 255}, axes[r]);
        (*centre[r])[i] =
            box(f, platform::arrayName(centreNames[r], t), 1980, RowTops[r], "0.00", true, true);
    }
    auto* options = makeControl<QGroupBox>(f, platform::arrayName("AxisFrame", t),
                                           {2640, 230, 1065, 795}, d.axisLabel);
    std::array<QRadioButton*, 3>* const buttons[3] = {&Axis1, &Axis2, &Axis3};
    for (std::size_t r = 0; r < 3; ++r) {
        auto* b = makeControl<QRadioButton>(
            options, platform::arrayName("Axis" + std::to_string(r + 1), t),
            {60, 180 + static_cast<int>(r) * 200, 980, 200},
            platform::FontDescription{.family = "Small Fonts", .points = 6.75}, d.options[r]);
        // chosen counts from 1 and r from 0: the planar type has chosen = 3, so r = 2, the XY
        // plane, starts checked.
        b->setChecked(static_cast<int>(r) + 1 == d.chosen);
        connect(b, &QRadioButton::clicked, this, [this] { Axis_Click(); });
        (*buttons[r])[i] = b;
    }
}

void MapForm::showType(int type)
{
    for (int t = 0; t < 3; ++t) {
        auto* f = TypeFrame[static_cast<std::size_t>(t)];
        if (t == type) {
            platform::placeTwips(*f, {TypeLeft, 0, 3810, 1185});
            f->show();
        } else {
            f->hide();
        }
    }
}

int MapForm::showModal()
{
    return platform::dialogs().execWindow(this, "MapForm");
}

// Factor 1.00 goes to the planar type and 0.00 to the other two, because entries() reads hidden
// frames as well. Unlike the other two presets, this one also resets rotation and overall scaling.
// The chosen plane stays as it was.
void MapForm::PlanarDefaults()
{
    showType(0);
    FactorText[0]->setText("1.00");
    FactorText[1]->setText("0.00");
    FactorText[2]->setText("0.00");
    UScaleText[0]->setText("0.25");
    VScaleText[0]->setText("0.25");
    XText[0]->setText("0.00");
    YText[0]->setText("0.00");
    ZText[0]->setText("0.00");
    RotateText->setText("0.00");
    ScaleText->setText("1.00");
}

void MapForm::SphericalDefaults()
{
    showType(1);
    FactorText[0]->setText("0.00");
    FactorText[1]->setText("1.00");
    FactorText[2]->setText("0.00");
    UScaleText[1]->setText("1.00");
    VScaleText[1]->setText("1.00");
    XText[1]->setText("0.00");
    YText[1]->setText("0.00");
    ZText[1]->setText("0.00");
}

void MapForm::CylindricalDefaults()
{
    showType(2);
    FactorText[0]->setText("0.00");
    FactorText[1]->setText("0.00");
    FactorText[2]->setText("5.00");
    UScaleText[2]->setText("1.00");
    VScaleText[2]->setText("0.25");
    XText[2]->setText("0.00");
    YText[2]->setText("0.00");
    ZText[2]->setText("0.00");
}

// The centre goes into the boxes of all three types, hidden or not. A preset puts 0.00 back into
// the centre of the type it shows, so the centre has to be fetched after choosing the preset.
void MapForm::GetCenter()
{
    double x = 0, y = 0, z = 0;
    // Without marked points the engine reports it, and the centre boxes show 0.000.
    (void)model::MarkedCentroid(form_.m(), x, y, z);
    for (std::size_t i = 0; i < 3; ++i) {
        XText[i]->setText(QString::fromStdString(support::FormatValue(x)));
        YText[i]->setText(QString::fromStdString(support::FormatValue(y)));
        ZText[i]->setText(QString::fromStdString(support::FormatValue(z)));
    }
}

modeldialogs::MappingEntries MapForm::entries() const
{
    modeldialogs::MappingEntries e;
    for (std::size_t i = 0; i < 3; ++i) {
        auto& t = e.types[i];
        t.factor = number(FactorText[i]);
        t.uScale = number(UScaleText[i]);
        t.vScale = number(VScaleText[i]);
        t.centre = {number(XText[i]), number(YText[i]), number(ZText[i])};
        // Same numbering as TypeDesign::chosen; 3 is also the result if neither of the first two
        // buttons is checked.
        t.axis = Axis1[i]->isChecked() ? 1 : Axis2[i]->isChecked() ? 2 : 3;
    }
    e.rotation = number(RotateText);
    e.scale = number(ScaleText);
    return e;
}

// On success the change is reported, the model is flagged as modified and accept() ends the modal
// loop. unload_ stays false on this path, so the dialog and its entries are still there the next
// time.
void MapForm::ApplyMapping()
{
    const auto applied = modeldialogs::ApplyMapping(form_.m(), entries());
    if (!applied.ok()) {
        // Nothing was written; the dialog stays so the entries can be changed.
        form_.ShowStatus(applied.error(), model::StatusError);
        // Records that the status text came from this dialog, so that Cancel clears it but leaves
        // other messages alone.
        refusalShown_ = true;
        return;
    }
    refusalShown_ = false;
    form_.ModelChanged(2);
    form_.m().Modified = true;
    accept();
}

void MapForm::Cancel()
{
    // The refusal was about entries that are now dropped.
    if (refusalShown_)
        form_.ShowStatus("", model::StatusPlain);
    refusalShown_ = false;
    unload_ = true;
    // The base class must be named: a plain reject() would call MapForm::reject, which calls
    // Cancel again, without end.
    QDialog::reject();
}

void MapForm::reject()
{
    // Escape and the window's close are Cancel.
    Cancel();
}

void MapForm::MIcon_Click(int index)
{
    switch (index) {
    case 0:
        PlanarDefaults();
        break;
    case 1:
        CylindricalDefaults();
        break;
    case 2:
        SphericalDefaults();
        break;
    case 3:
        GetCenter();
        break;
    case 4:
        ApplyMapping();
        break;
    case 5:
        Cancel();
        break;
    default:
        break;
    }
}

// Turns off the planar centre box for the axis across the chosen plane: ZY disables X, XZ disables
// Y, XY disables Z. The buttons of all three frames are connected here, so the visibility test
// keeps the spherical and cylindrical ones from changing the planar boxes.
void MapForm::Axis_Click()
{
    if (!TypeFrame[0]->isVisible())
        return;
    XText[0]->setEnabled(!Axis1[0]->isChecked());
    YText[0]->setEnabled(!Axis2[0]->isChecked());
    ZText[0]->setEnabled(!Axis3[0]->isChecked());
}

void MapForm::mouseMoveEvent(QMouseEvent* event)
{
    // ResetIconHighlight: the background hides the frame and empties the quick help.
    MIcon->hideFrame();
    form_.QuickHelp->setText(QString());
    QDialog::mouseMoveEvent(event);
}

void ShowMapForm(ZoltMainForm& form)
{
    // After an apply the dialog is still a hidden child of the form and is reused. The name must
    // match the object name set in the constructor, or a second dialog would be made.
    auto* dialog = form.findChild<MapForm*>("MapForm", Qt::FindDirectChildrenOnly);
    if (!dialog)
        dialog = new MapForm(form);
    dialog->showModal();
    // Deletion waits until the modal loop has returned, because Cancel runs inside one of the
    // dialog's own handlers.
    if (dialog->unloadRequested())
        delete dialog;
}

} // namespace corvane::trellon::ui
