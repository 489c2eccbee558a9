/*
 * Lets the user pick a texture or a flat colour and apply it to the current polygon or to the
 * marked ones, in an editor layout or a narrower viewer layout. The hidden box PolyText2 holds the
 * working texture, counted from the first model texture, with -1 for a flat polygon. List, combo
 * and option buttons write to it or follow it through change handlers, which set a control only
 * when it differs, so the exchange comes to rest. The polygon model is reached through program_,
 * and surfaces change only when an apply button is pressed.
 */
#include "corvane/modeldialogs/PolyForm.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/platform/ImageList.h"
#include "corvane/platform/ItemModels.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/ScrollBar.h"
#include "corvane/platform/Slider.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/support/GameTextures.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/support/SupportContext.h"
#include "corvane/support/WindowServices.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace corvane::modeldialogs {

namespace {

using platform::makeControl;
using platform::TwipsRect;

// Client sizes in twips: the editor's window with and without its global section, the
// viewer's narrow one.
constexpr int EditorWidth = 7320;
constexpr int EditorHeight = 6000;
constexpr int EditorGlobalHeight = 6960;
constexpr int ViewerWidth = 2040;
constexpr int ViewerHeight = 6975;
// Where the controls the viewer keeps but never shows lie: right of its client area.
constexpr int Outside = 9000;

// Both windows create the same controls under the same names; only the rectangles come from here,
// so a new control needs an entry in both layouts.
struct Layout
{
    TwipsRect frame2, sample, frameFlat, frameFlatC[3], slider, text1, frameTextured, list;
    TwipsRect command5, command9, command6, command4, frame3;
};

constexpr Layout EditorLayout{
    .frame2 = {180, 240, 5475, 615},
    .sample = {6240, 60, 960, 960},
    .frameFlat = {180, 1140, 7095, 4335},
    .frameFlatC = {{0, 120, 6975, 855}, {0, 1080, 6975, 855}, {0, 2040, 6975, 855}},
    .slider = {120, 240, 6135, 495},
    .text1 = {6360, 360, 495, 285},
    .frameTextured = {120, 1140, 7095, 4335},
    .list = {0, 60, 7035, 4215},
    .command5 = {180, 5580, 1695, 375},
    .command9 = {3060, 5580, 1335, 375},
    .command6 = {4500, 5580, 1335, 375},
    .command4 = {5940, 5580, 1215, 375},
    .frame3 = {180, 6120, 6975, 735},
};

// Frame2, Command5 and Frame3 start at 9000, far beyond the client width of 2040, and
// createControls hides and disables them too.
constexpr Layout ViewerLayout{
    .frame2 = {Outside, 240, 2295, 615},
    .sample = {540, 60, 960, 960},
    .frameFlat = {120, 1080, 1875, 3615},
    .frameFlatC = {{0, 60, 1755, 1095}, {0, 1260, 1755, 1095}, {0, 2460, 1755, 1095}},
    .slider = {60, 600, 1635, 435},
    .text1 = {60, 240, 495, 285},
    .frameTextured = {60, 1080, 1875, 4815},
    .list = {60, 30, 1755, 4755},
    .command5 = {Outside, 5580, 1695, 375},
    .command9 = {420, 5940, 1215, 315},
    .command6 = {420, 6300, 1215, 315},
    .command4 = {420, 6660, 1215, 315},
    .frame3 = {Outside, 6120, 6975, 735},
};

std::string text(const QLineEdit* box)
{
    return box->text().toStdString();
}

// Writes a box only when its text differs, so that only a change raises its rule.
void setBox(QLineEdit* box, const QString& value)
{
    if (box->text() != value)
        box->setText(value);
}

void setBox(QLineEdit* box, long long value)
{
    setBox(box, QString::number(value));
}

// The clamp comes first because converting a double beyond the int range is undefined: 5e12
// becomes 1000000000. With the usual rounding mode 2.5 gives 2 and 3.5 gives 4.
int rounded(double v)
{
    return static_cast<int>(std::nearbyint(std::clamp(v, -1e9, 1e9))); // halves to even
}

// A texture past the built-in pictures, or one whose picture cannot be read, in the list.
QPixmap placeholderPicture()
{
    QPixmap p(support::TexturePictureSize, support::TexturePictureSize);
    p.fill(QColor(128, 128, 128));
    return p;
}

} // namespace

// The controls must exist before load, which fills them and calls their handlers directly.
PolyForm::PolyForm(support::SupportContext& ctx, PolyFormProgram& program, QWidget* parent)
    : QDialog(parent), ctx_(ctx), program_(program)
{
    setObjectName("PolyForm");
    setWindowTitle("Select Texture");
    setModal(true);
    createControls();
    load();
}

PolyForm::~PolyForm() = default;

int PolyForm::showModal()
{
    return platform::dialogs().execWindow(this, "PolyForm");
}

// Creates the controls in their starting state and connects most of them at the end, so that
// setting the first values does not run the handlers.
void PolyForm::createControls()
{
    const bool viewer = program_.viewer();
    const Layout& l = viewer ? ViewerLayout : EditorLayout;
    platform::fixWindow(*this, viewer ? ViewerWidth : EditorWidth,
                        viewer ? ViewerHeight : EditorHeight, platform::WindowKind::Dialog);
    // The position is kept in twips, as storePosition writes it. Without a stored one the window
    // is not moved here.
    if (const auto at = program_.storedPosition())
        move(platform::twipsToPixels(at->x()), platform::twipsToPixels(at->y()));

    Frame2 = makeControl<QFrame>(this, "Frame2", l.frame2);
    OptionFlat =
        makeControl<QRadioButton>(Frame2, "OptionFlat", {0, 0, 1455, 255}, "&Flat Polygon");
    OptionTex =
        makeControl<QRadioButton>(Frame2, "OptionTex", {0, 300, 2295, 255}, "&Textured Polygon");
    SampleFlat = makeControl<QLabel>(this, "SampleFlat", l.sample);
    SampleFlat->setAutoFillBackground(true);
    SampleFlat->setFrameShape(QFrame::Box);
    // Both samples lie on the same rectangle. They start hidden, and UpdateTextureSample shows the
    // one that fits the working texture.
    SampleFlat->hide();
    SampleTextured = makeControl<QLabel>(this, "SampleTextured", l.sample);
    SampleTextured->setFrameShape(QFrame::Box);
    SampleTextured->setScaledContents(true);
    SampleTextured->hide();

    FrameFlat = makeControl<QFrame>(this, "FrameFlat", l.frameFlat);
    static constexpr std::array<const char*, 3> Channels = {"Red Percentage", "Green Percentage",
                                                            "Blue Percentage"};
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        FrameFlatC[k] = makeControl<QGroupBox>(FrameFlat, platform::arrayName("FrameFlatC", i),
                                               l.frameFlatC[k], Channels[k]);
        Slider1[k] = makeControl<platform::Slider>(FrameFlatC[k], platform::arrayName("Slider1", i),
                                                   l.slider);
        Slider1[k]->setOrientation(Qt::Horizontal);
        Slider1[k]->setRange(0, 100);
        Slider1[k]->setSingleStep(1);
        Slider1[k]->setPageStep(5);
        // Set before the change signal is connected below, so it does not reach Slider1_Change.
        Slider1[k]->setValue(100); // as its box shows
        Text1[k] =
            makeControl<QLineEdit>(FrameFlatC[k], platform::arrayName("Text1", i), l.text1, "100");
        connect(Text1[k], &QLineEdit::textChanged, this, [this, i] { Text1_Change(i); });
        connect(Slider1[k], &platform::Slider::change, this, [this, i] { Slider1_Change(i); });
    }

    FrameTextured = makeControl<QFrame>(this, "FrameTextured", l.frameTextured);
    ImageList1 = new platform::ImageList(
        QSize(support::TexturePictureSize, support::TexturePictureSize), this);
    // Gets no pictures here. fillList lends it to the list view while ImageList1 is emptied and
    // filled again.
    ImageList2 = new platform::ImageList(QSize(32, 32), this);
    items_ = new platform::ListItemsModel({}, this);
    ListView1 = makeControl<platform::ListView>(FrameTextured, "ListView1", l.list);
    ListView1->setModel(items_);
    ListView1->setView(platform::ListView::LargeIcons);
    ListView1->setIcons(ImageList1);
    // A click and the arrow keys both choose the texture.
    connect(ListView1, &platform::ListView::itemClick, this,
            [this](int row) { ListView1_Click(row); });

    Command5 = makeControl<QPushButton>(this, "Command5", l.command5, "&Global Settings >>");
    Command9 = makeControl<QPushButton>(this, "Command9", l.command9, "&Marked Apply");
    Command6 = makeControl<QPushButton>(this, "Command6", l.command6, "&Current Apply");
    Command4 = makeControl<QPushButton>(this, "Command4", l.command4, "&Cl&ose");
    // Enter applies to the current polygon.
    Command6->setDefault(true);
    Command6->setAutoDefault(true);

    Frame3 = makeControl<QGroupBox>(this, "Frame3", l.frame3,
                                    "Global settings (affect the whole polygon model)");
    makeControl<QLabel>(Frame3, "Label2", {240, 360, 1815, 255}, "First Model Texture");
    Text2 = makeControl<QLineEdit>(Frame3, "Text2", {2040, 360, 495, 285}, "0");
    VScroll2 =
        makeControl<platform::ScrollBar>(Frame3, "VScroll2", {2520, 360, 255, 255}, Qt::Vertical);
    VScroll2->setRange(0, 579);
    makeControl<QLabel>(Frame3, "Label3", {3000, 360, 1815, 255}, "Number of Textures");
    Text3 = makeControl<QLineEdit>(Frame3, "Text3", {4800, 360, 495, 285}, "0");
    VScroll3 =
        makeControl<platform::ScrollBar>(Frame3, "VScroll3", {5280, 360, 255, 255}, Qt::Vertical);
    VScroll3->setRange(1, 19);
    VScroll3->setValue(1);
    // Strong focus lets the spinners be reached by Tab as well as by a click, which the tab order
    // below relies on.
    for (auto* bar : {VScroll2, VScroll3})
        bar->setFocusPolicy(Qt::StrongFocus);

    // The window's own state, never shown.
    PolyText2 = makeControl<QLineEdit>(this, "PolyText2", {Outside, 0, 495, 285}, "0");
    PolyText2->hide();
    TexCombo = makeControl<QComboBox>(this, "TexCombo", {Outside, 400, 1500, 315});
    TexCombo->hide();
    TexName = makeControl<QLabel>(this, "TexName", {Outside, 800, 1500, 255});
    TexName->hide();
    if (viewer) {
        // The viewer offers neither the flat/textured choice nor the global settings: its
        // range has boxes of its own on the main window.
        for (QWidget* w : std::initializer_list<QWidget*>{Frame2, Frame3, Command5}) {
            w->hide();
            w->setEnabled(false);
        }
    }

    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(OptionFlat, &QRadioButton::clicked, this, [this] { OptionFlat_Click(); });
    connect(OptionTex, &QRadioButton::clicked, this, [this] { OptionTex_Click(); });
    connect(TexCombo, &QComboBox::currentIndexChanged, this, [this] { TexCombo_Click(); });
    connect(PolyText2, &QLineEdit::textChanged, this, [this] { PolyText2_Change(); });
    connect(Text2, &QLineEdit::textChanged, this, [this] { Text2_Change(); });
    // A spinner held by the mouse applies its value once, on the release: the count's check may
    // open a box, and no auto-repeat may step behind it.
    connect(VScroll2, &platform::ScrollBar::change, this, [this] { VScroll2_Change(); });
    connect(Text3, &QLineEdit::textChanged, this, [this] { Text3_Change(); });
    connect(VScroll3, &platform::ScrollBar::change, this, [this] { VScroll3_Change(); });
    setTabOrder();
}

// The viewer's chain leaves out the controls that createControls disabled for it. The static
// QWidget function must be named in full, because this method hides it.
void PolyForm::setTabOrder()
{
    std::vector<QWidget*> order = {Command4, Command6, Command9};
    for (std::size_t i = 0; i < 3; ++i) {
        order.push_back(Text1[i]);
        order.push_back(Slider1[i]);
    }
    order.push_back(ListView1);
    if (!program_.viewer())
        order.insert(order.end(),
                     {OptionTex, OptionFlat, Command5, Text3, Text2, VScroll2, VScroll3});
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Changes the height alone; the fixed width stays as it is.
void PolyForm::setHeight(int twips)
{
    setFixedSize(width(), platform::twipsToPixels(twips));
}

bool PolyForm::flatLocked() const
{
    // The viewer's save writes texture bytes only: a flat polygon's colour would be lost.
    return program_.viewer() && program_.surface(program_.currentPolygon()).texture == -1;
}

// Brings the window in line with the current polygon. The order matters: the lowest allowed count
// must be known before InitTextures, which fills Text3 and so may run its rule, and PolyText2 must
// be filled before the working texture is read from it.
void PolyForm::load()
{
    program_.showStatus("", 0);
    TwipsRect textured = platform::twipsGeometry(*FrameTextured);
    // The textured frame takes the top of the flat one, so that the two can replace each other in
    // the same place.
    textured.top = platform::twipsGeometry(*FrameFlat).top;
    platform::placeTwips(*FrameTextured, textured);
    if (!program_.viewer())
        setHeight(EditorHeight);
    std::vector<std::int16_t> textures;
    for (int q = 0; q < program_.polygonCount(); ++q)
        textures.push_back(static_cast<std::int16_t>(program_.surface(q).texture));
    MinTextureCount = minTextureCount(textures);
    InitTextures();
    const auto working = workingTexture(text(PolyText2), program_.textureCount());
    const bool flat = working && working->texture == -1;
    if (flat) {
        // setChecked does not raise clicked, so the handler is called by hand here and in the
        // other branch.
        OptionFlat->setChecked(true);
        OptionFlat_Click();
        // Comes after the option handler, so the colour boxes are filled while the flat frame is
        // already the one on show.
        load_color(program_.surface(program_.currentPolygon()).color);
        if (program_.viewer())
            TexCombo->setEnabled(false);
    } else {
        OptionTex->setChecked(true);
        OptionTex_Click();
        for (auto* box : Text1)
            setBox(box, "0");
        if (working && working->texture < TexCombo->count())
            TexCombo->setCurrentIndex(working->texture);
    }
    // Only the current polygon is locked. Command9 stays usable, since it passes over flat
    // polygons in the viewer.
    if (flatLocked()) {
        for (std::size_t i = 0; i < 3; ++i) {
            Text1[i]->setEnabled(false);
            Slider1[i]->setEnabled(false);
        }
        Command6->setEnabled(false);
        Command6->setDefault(false);
    }
    support::ApplyFont(this);
}

// Splits a stored colour into three percentages and shows them. The decoded colour is kept in
// loaded_, which save_color later passes on together with the texts of the boxes.
void PolyForm::load_color(std::uint16_t color)
{
    const LoadedColor l = loadColor(color);
    if (l.bad)
        support::ShowError(ctx_, {"xxx", "Error", "Bad color, resetting to 0."});
    loaded_ = l;
    for (std::size_t i = 0; i < 3; ++i)
        setBox(Text1[i], l.percent[i]);
}

// Builds the colour from the three boxes. Messages about the entries are shown first, but a colour
// is returned in any case, so callers cannot tell from the result that there was one.
std::uint16_t PolyForm::save_color()
{
    const SavedColor s = saveColor({text(Text1[0]), text(Text1[1]), text(Text1[2])}, loaded_);
    for (const auto& message : s.messages)
        platform::MsgBox(message, platform::vbOKOnly, "Error", this);
    return s.color;
}

// The number is absolute, not counted from the first model texture. Numbers outside the built-in
// range give the grey picture; a built-in one that cannot be read gives a null pixmap, which
// callers must test for.
QPixmap PolyForm::picture(long long absolute) const
{
    if (absolute < 0 || absolute >= support::BuiltinTextureCount)
        return placeholderPicture();
    const QImage image = program_.texturePicture(static_cast<int>(absolute));
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

// Works in two passes that InitTextures runs in order: with true it rebuilds the pictures, with
// false the names that refer to them. Stopping after the first would leave the list empty and on
// the wrong image list.
void PolyForm::fillList(bool pictures)
{
    const long long first = program_.firstTexture();
    const int count = program_.textureCount();
    if (pictures) {
        // The view is turned to the other image list before ImageList1 is cleared, so it does not
        // draw from a list that is being rebuilt.
        ListView1->setIcons(ImageList2);
        items_->clear();
        ImageList1->clear();
        for (int k = 1; k <= count; ++k) {
            // k counts from 1 while the first texture is already the one for k = 1: with first at
            // 200, k = 3 gives 202.
            const QPixmap p = picture(first + k - 1);
            ImageList1->add(p.isNull() ? placeholderPicture() : p);
        }
        return;
    }
    {
        // Clearing the combo changes its index, which would otherwise run TexCombo_Click in the
        // middle of the refill.
        const QSignalBlocker quiet(TexCombo);
        TexCombo->clear();
    }
    items_->clear();
    ListView1->setIcons(ImageList1);
    const auto names = program_.textureNames();
    const QSignalBlocker quiet(TexCombo);
    for (int k = 1; k <= count; ++k) {
        const QString name = QString::fromStdString(textureName(names, first + k - 1));
        items_->add(name, k);
        TexCombo->addItem(name);
    }
    // Qt selects the first entry when one is added to an empty combo. Going back to -1 makes a
    // later choice of entry 0 count as a change, so that TexCombo_Click runs.
    TexCombo->setCurrentIndex(-1);
}

// Copies the program's range and the current polygon's texture into the boxes and rebuilds the
// list. A choice not yet applied is lost, because PolyText2 is set from the polygon again.
void PolyForm::InitTextures()
{
    // While this is set, Text2_Change and Text3_Change do not call InitTextures, which would
    // otherwise call itself through them.
    FillingTextures = true;
    setBox(Text3, program_.textureCount());
    setBox(Text2, program_.firstTexture());
    setBox(PolyText2, program_.surface(program_.currentPolygon()).texture);
    FillingTextures = false;
    fillList(true);
    fillList(false);
}

// Rebuilds the names for the present range and then selects the working texture again. A flat or
// empty working value leaves the combo without a selection.
void PolyForm::refillCombo()
{
    {
        const QSignalBlocker quiet(TexCombo);
        TexCombo->clear();
        const auto names = program_.textureNames();
        const long long first = program_.firstTexture();
        for (int k = 1; k <= program_.textureCount(); ++k)
            TexCombo->addItem(QString::fromStdString(textureName(names, first + k - 1)));
        TexCombo->setCurrentIndex(-1);
    }
    const auto working = workingTexture(text(PolyText2), program_.textureCount());
    // The signal blocker ended with the block above, so this change does reach TexCombo_Click,
    // which brings the sample, the name and the list selection up to date.
    if (working && working->texture >= 0 && working->texture < TexCombo->count())
        TexCombo->setCurrentIndex(working->texture);
}

// Hides both pairs of frame and sample, then shows one. An empty working box counts as textured
// here, because only -1 leads to the flat pair.
void PolyForm::UpdateTextureSample()
{
    FrameFlat->hide();
    FrameTextured->hide();
    SampleFlat->hide();
    SampleTextured->hide();
    const auto working = workingTexture(text(PolyText2), program_.textureCount());
    if (working && working->texture == -1) {
        FrameFlat->show();
        SampleFlat->show();
        return;
    }
    FrameTextured->show();
    SampleTextured->show();
    refillCombo();
}

// A box without a number counts as 0. The colour goes into the Window role, which the label paints
// because createControls turned on its background fill.
void PolyForm::recolourSample()
{
    std::array<double, 3> percent{};
    for (std::size_t i = 0; i < 3; ++i)
        percent[i] = boxNumber(text(Text1[i])).value_or(0);
    const auto b = sampleBytes(percent);
    QPalette p = SampleFlat->palette();
    p.setColor(QPalette::Window, QColor(b[0], b[1], b[2]));
    SampleFlat->setPalette(p);
}

// Keeps a percentage between 0 and 100 and passes it to its slider and the sample. For "150" the
// box is set to "100", which runs this method again; that inner run does the work, so the outer
// one returns.
void PolyForm::Text1_Change(int index)
{
    if (index < 0 || index > 2)
        return;
    const auto k = static_cast<std::size_t>(index);
    if (!support::IsFilled(text(Text2)))
        return;
    // While the box holds no number (emptied for retyping, letters) nothing follows it.
    const auto n = boxNumber(text(Text1[k]));
    if (!n)
        return;
    if (*n < 0) {
        setBox(Text1[k], "0");
        return;
    }
    if (*n > 100) {
        setBox(Text1[k], "100");
        return;
    }
    // When the two agree nothing is set, which ends the exchange with Slider1_Change.
    if (*n != Slider1[k]->value())
        Slider1[k]->setValue(rounded(*n));
    recolourSample();
}

// The way back from slider to box. The box is left alone if its number already equals the
// slider's, so a text such as "07" is not rewritten while it is being typed.
void PolyForm::Slider1_Change(int index)
{
    if (index < 0 || index > 2)
        return;
    const auto k = static_cast<std::size_t>(index);
    const int value = Slider1[k]->value();
    const auto n = boxNumber(text(Text1[k]));
    if (!n || *n != value)
        setBox(Text1[k], value);
}

// The option writes its choice into PolyText2 and then has the window shown for it; the polygon
// itself is not changed yet.
void PolyForm::OptionFlat_Click()
{
    setBox(PolyText2, "-1");
    UpdateTextureSample();
}

// Coming from flat, the working texture becomes 0, the first of the model's range. Any other value
// is kept, so a second click does not lose the chosen texture.
void PolyForm::OptionTex_Click()
{
    if (text(PolyText2) == "-1")
        setBox(PolyText2, "0");
    UpdateTextureSample();
    recolourSample();
}

// Checks a new working number and passes it on to the combo. With a count of 10 the message names
// 0 to 9, and the reset to "0" runs this method once more, now with a number to follow.
void PolyForm::PolyText2_Change()
{
    const int count = program_.textureCount();
    const auto working = workingTexture(text(PolyText2), count);
    if (!working)
        return;
    if (working->refused) {
        platform::MsgBox("Texture number must be between 0 and " + std::to_string(count - 1),
                         platform::vbOKOnly, ctx_.lib.ProgramTitle, this);
        setBox(PolyText2, "0");
        return;
    }
    // A flat working value of -1 has no entry, so the combo keeps what it shows.
    if (working->texture >= 0 && working->texture < TexCombo->count())
        TexCombo->setCurrentIndex(working->texture);
}

// Spreads a combo selection to the name, the working box, the list and the sample. Both ways of
// choosing a texture, by the list or by the working box, end here.
void PolyForm::TexCombo_Click()
{
    const int i = TexCombo->currentIndex();
    if (i < 0)
        return;
    // The combo counts from the first model texture, while names and pictures go by the absolute
    // number: first at 200 and entry 3 give 203. PolyText2 gets the 3.
    const long long absolute = static_cast<long long>(program_.firstTexture()) + i;
    TexName->setText(QString::fromStdString(textureName(program_.textureNames(), absolute)));
    setBox(PolyText2, i);
    ListView1->selectRow(i);
    const QPixmap p = picture(absolute);
    if (p.isNull()) {
        // The sample keeps its previous picture in this case, and the status line tells the user
        // why.
        program_.showStatus("Texture not found", -1);
        return;
    }
    SampleTextured->setPixmap(p);
}

// Uses the list's own selection and ignores the row that comes with the signal. The rest follows
// from PolyText2_Change.
void PolyForm::ListView1_Click(int)
{
    const int row = ListView1->selectedRow();
    if (row < 0)
        return;
    setBox(PolyText2, row);
}

// An accepted number goes to the program first, because refillCombo reads the range back from
// there. The program hears of the change through rangeChanged after combo and spinner have
// followed.
void PolyForm::Text2_Change()
{
    const std::string t = text(Text2);
    if (!support::IsFilled(t))
        return;
    if (const auto first = acceptFirstTexture(t)) {
        const bool changed = *first != program_.firstTexture();
        if (changed)
            program_.setFirstTexture(*first);
        refillCombo();
        const double v = leadingValue(t);
        if (v != VScroll2->value())
            VScroll2->setValue(rounded(v));
        if (changed)
            program_.rangeChanged();
    }
    // Also reached when the number was not accepted. InitTextures then puts the program's value
    // back into the box.
    if (!FillingTextures)
        InitTextures();
}

// Writes to the box and leaves the checks to Text2_Change, so typing and spinning obey the same
// rule.
void PolyForm::VScroll2_Change()
{
    if (leadingValue(text(Text2)) != VScroll2->value())
        setBox(Text2, VScroll2->value());
}

// Works like Text2_Change, with one more rule: the count may not fall below MinTextureCount, which
// load worked out from the textures of the polygons.
void PolyForm::Text3_Change()
{
    const std::string t = text(Text3);
    if (!support::IsFilled(t))
        return;
    const CountOutcome o = acceptTextureCount(t, MinTextureCount);
    if (o.tooLow) {
        support::ShowError(ctx_, {"", "Too low number",
                                  "There are already textures higher than this setting used in "
                                  "this model."});
        // The box's rule runs again on the lowest count and finishes there.
        setBox(Text3, MinTextureCount);
        return;
    }
    if (o.count) {
        const bool changed = *o.count != program_.textureCount();
        if (changed)
            program_.setTextureCount(*o.count);
        refillCombo();
        const double v = leadingValue(t);
        if (v != VScroll3->value())
            VScroll3->setValue(rounded(v));
        if (changed)
            program_.rangeChanged();
    }
    if (!FillingTextures)
        InitTextures();
}

void PolyForm::VScroll3_Change()
{
    if (leadingValue(text(Text3)) != VScroll3->value())
        setBox(Text3, VScroll3->value());
}

// Stores texture and colour together for one polygon. A refusal leaves the polygon as it was and
// is only counted, so callers must reset refusedApplies_ beforehand and report it afterwards.
void PolyForm::applyTo(int polygon, int texture)
{
    const std::uint16_t color = save_color();
    if (!program_.accepts(polygon, texture)) {
        ++refusedApplies_;
        return;
    }
    program_.setSurface(polygon, {texture, color});
}

// Applies to the current polygon. The first test stops a call while the button is disabled, as it
// is for a locked flat polygon. An empty working box applies texture 0.
void PolyForm::Command6_Click()
{
    if (!Command6->isEnabled())
        return;
    const auto working = workingTexture(text(PolyText2), program_.textureCount());
    const int texture = working ? working->texture : 0;
    refusedApplies_ = 0;
    applyTo(program_.currentPolygon(), texture);
    // A refusal ends here, so applied is not called when nothing was stored.
    if (refusedApplies_ > 0) {
        program_.showStatus("Texture number must be between 0 and " +
                                std::to_string(program_.textureCount() - 1),
                            -1);
        return;
    }
    program_.applied(false);
}

// Applies to the marked polygons and goes on past refusals, so some may change while others stay.
// For that reason applied is called in any case, and the status message follows it.
void PolyForm::Command9_Click()
{
    const auto working = workingTexture(text(PolyText2), program_.textureCount());
    const int texture = working ? working->texture : 0;
    refusedApplies_ = 0;
    for (int q = 0; q < program_.polygonCount(); ++q) {
        if (!program_.marked(q))
            continue;
        // The viewer keeps marked flat polygons as they are.
        if (program_.viewer() && program_.surface(q).texture <= -1)
            continue;
        applyTo(q, texture);
    }
    program_.applied(true);
    if (refusedApplies_ > 0)
        program_.showStatus("Texture number must be between 0 and " +
                                std::to_string(program_.textureCount() - 1),
                            -1);
}

// The taller window uncovers Frame3, which lies from 6120 to 6855 and so below the short height of
// 6000. The button then has nothing more to do and is disabled.
void PolyForm::Command5_Click()
{
    setHeight(EditorGlobalHeight);
    Command5->setEnabled(false);
}

void PolyForm::storePosition()
{
    program_.storePosition(QPoint(platform::pixelsToTwips(x()), platform::pixelsToTwips(y())));
}

// The position is stored before the dialog closes, and closed is called last, when the dialog has
// already been ended.
void PolyForm::Command4_Click()
{
    storePosition();
    QDialog::done(QDialog::Accepted);
    program_.closed();
}

// Escape is treated like the Close button, while the window's close box takes the shorter way
// without calling closed. The flag from closeEvent tells the two apart.
void PolyForm::reject()
{
    if (closeBox_) {
        storePosition();
        QDialog::reject();
        return;
    }
    Command4_Click();
}

void PolyForm::closeEvent(QCloseEvent* event)
{
    // The close box closes without the refresh that Close brings.
    closeBox_ = true;
    // QDialog calls reject from inside this call when the window is visible, so the flag must be
    // set around it and cleared afterwards, or a later Escape would be taken for the close box.
    QDialog::closeEvent(event);
    closeBox_ = false;
}

} // namespace corvane::modeldialogs
