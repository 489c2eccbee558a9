#include "corvane/trellon/ui/SurfacePanel.h"

#include "corvane/model/ModelTables.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/trellon/ui/ObjectBrowser.h"
#include "corvane/trellon/ui/SmallCommands.h"
#include "corvane/trellon/ui/ZoltMainForm.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace corvane::trellon::ui {

namespace {

using platform::makeControl;

int component(const std::string& text)
{
    const double v = std::nearbyint(model::LeadingNumber(text));
    return static_cast<int>(std::clamp(v, 0.0, 31.0));
}

model::ModelPolygon& currentPolygon(model::ModelTables& m)
{
    // With no polygon the slot is still a table slot, as everywhere in the editor.
    return m.ModelPolygons[static_cast<std::size_t>(
        std::clamp<int>(m.CurrentPolygon, 0, model::MaxPolygons - 1))];
}

QPixmap placeholderPicture()
{
    QPixmap p(support::TexturePictureSize, support::TexturePictureSize);
    p.fill(QColor(128, 128, 128));
    return p;
}

} // namespace

std::array<int, 3> colorComponents(std::uint16_t color)
{
    const int c = color & 0x7FFF;
    return {(c / 1024) & 31, (c / 32) & 31, c & 31};
}

std::uint16_t colorOfComponents(const std::array<std::string, 3>& boxes)
{
    return static_cast<std::uint16_t>(component(boxes[0]) * 1024 + component(boxes[1]) * 32 +
                                      component(boxes[2]));
}

QColor swatchColor(std::uint16_t color)
{
    const auto c = colorComponents(color);
    return QColor(c[0] * 8, c[1] * 8, c[2] * 8);
}

QPixmap texturePicture(const support::GameTextures& textures, long long absoluteTexture)
{
    if (absoluteTexture < 0 || absoluteTexture >= support::BuiltinTextureCount)
        return placeholderPicture();
    const auto file = support::builtinTexturePicture(textures, static_cast<int>(absoluteTexture));
    QPixmap p(QString::fromStdString(file.string()));
    return p.isNull() ? placeholderPicture() : p;
}

SurfacePanel::SurfacePanel(ZoltMainForm& form) : QObject(&form), form_(form)
{
    setObjectName("SurfacePanel");
    auto* flat = form.FrameFlat;
    auto* textured = form.FrameTextured;
    LabelTextureMode[1] = makeControl<QLabel>(flat, "LabelTextureMode(1)", {60, 15, 900, 210},
                                              platform::FontDescription{.bold = true}, "Flat");
    LabelTextureMode[0] = makeControl<QLabel>(textured, "LabelTextureMode(0)", {60, 15, 900, 210},
                                              platform::FontDescription{.bold = true}, "Textured");
    CommandTextureMode[1] =
        makeControl<QPushButton>(flat, "CommandTextureMode(1)", {1455, 0, 780, 255}, "Texture");
    CommandTextureMode[0] =
        makeControl<QPushButton>(textured, "CommandTextureMode(0)", {1455, 0, 780, 255}, "Flat");
    CommandTextureMode[1]->setToolTip("Give the polygon a texture");
    CommandTextureMode[0]->setToolTip("Give the polygon a flat colour");
    static constexpr std::array<const char*, 3> Backs = {"#c00000", "#008000", "#0000c0"};
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const int top = 300 + i * 315;
        auto* box = makeControl<QLineEdit>(flat, platform::arrayName("TextFlat", i),
                                           {60, top, 435, 285}, "0");
        box->setStyleSheet(QString("QLineEdit { background: %1; color: white; }").arg(Backs[k]));
        box->installEventFilter(this);
        TextFlat[k] = box;
        auto* bar = makeControl<QScrollBar>(flat, platform::arrayName("HScrollFlat", i),
                                            {540, top + 30, 1020, 225}, Qt::Horizontal);
        bar->setRange(0, 31);
        // Reachable with Tab as the boxes are; an arrow key moves it as a drag does, Left
        // down and Right up (Qt's scroll bars turn the keys round by default).
        bar->setFocusPolicy(Qt::StrongFocus);
        bar->setInvertedControls(false);
        HScrollFlat[k] = bar;
        connect(box, &QLineEdit::textChanged, this, [this, i] { TextFlat_Change(i); });
        connect(bar, &QScrollBar::valueChanged, this, [this, i] { HScrollFlat_Change(i); });
    }
    PictureFlat = makeControl<QLabel>(flat, "PictureFlat", {1620, 300, 615, 885});
    PictureFlat->setFrameShape(QFrame::Box);
    PictureFlat->setAutoFillBackground(true);
    ListTextures = makeControl<QListWidget>(textured, "ListTextures", {60, 285, 1140, 960});
    PictureTexture = makeControl<QLabel>(textured, "PictureTexture", {1260, 285, 960, 960});
    connect(ListTextures, &QListWidget::currentRowChanged, this, [this] { ListTextures_Click(); });
    for (auto* b : CommandTextureMode)
        connect(b, &QPushButton::clicked, this, [this] { CommandTextureMode_Click(form_); });

    form.seams.initPolygonToolbar = [this](ZoltMainForm&) { InitPolygonToolbar(); };
    // The browser fills the panel's texture list whenever it is rebuilt, and the colour boxes:
    // a delete or an insert can put another polygon under the current number, and a typed
    // component is written into the polygon the panel shows.
    auto browser = form.seams.initBrowser;
    form.seams.initBrowser = [this, browser](ZoltMainForm& f) {
        if (browser)
            browser(f);
        fillTextureList();
        if (currentPolygon(form_.m()).Texture == -1)
            fillFlatColour();
    };
}

bool SurfacePanel::refreshing() const
{
    const auto& s = form_.state();
    return filling_ || s.BrowserFilling || s.UpdatingControls;
}

void SurfacePanel::fillTextureList()
{
    const auto content = buildBrowser(form_.m(), BrowserPolygons);
    const bool was = filling_;
    filling_ = true;
    ListTextures->clear();
    for (const auto& name : content.textureList)
        ListTextures->addItem(QString::fromStdString(name));
    if (content.textureSelected >= 0 && content.textureSelected < ListTextures->count())
        ListTextures->setCurrentRow(content.textureSelected);
    // The list shows the polygon's texture, so its picture goes with it.
    if (!content.flat)
        PictureTexture->setPixmap(
            texturePicture(form_.state().textures, static_cast<long long>(form_.m().FirstTexture) +
                                                       currentPolygon(form_.m()).Texture));
    filling_ = was;
}

void SurfacePanel::InitPolygonToolbar()
{
    auto& m = form_.m();
    const auto& q = currentPolygon(m);
    if (q.Texture == -1) {
        form_.FrameFlat->show();
        form_.FrameTextured->hide();
        fillFlatColour();
    } else {
        form_.FrameTextured->show();
        form_.FrameFlat->hide();
        PictureTexture->setPixmap(texturePicture(
            form_.state().textures, static_cast<long long>(m.FirstTexture) + q.Texture));
    }
    if (m.CurrentPolygon != PanelPolygon) {
        m.CurrentVertexCount = q.VertexCount;
        PanelPolygon = m.CurrentPolygon;
    }
}

void SurfacePanel::fillFlatColour()
{
    const auto& q = currentPolygon(form_.m());
    const auto c = colorComponents(q.Color);
    // Filling the boxes brings the scroll bars along but stores nothing.
    const bool was = filling_;
    filling_ = true;
    for (std::size_t i = 0; i < 3; ++i)
        if (TextFlat[i]->text() != QString::number(c[i]))
            TextFlat[i]->setText(QString::number(c[i]));
    filling_ = was;
    QPalette p = PictureFlat->palette();
    p.setColor(QPalette::Window, swatchColor(q.Color));
    PictureFlat->setPalette(p);
}

void SurfacePanel::TextFlat_Change(int index)
{
    if (index < 0 || index > 2)
        return;
    const auto k = static_cast<std::size_t>(index);
    auto* box = TextFlat[k];
    const double v = model::LeadingNumber(box->text().toStdString());
    // A corrected text raises this handler again, which finishes the edit.
    if (v < 0) {
        box->setText("0");
        return;
    }
    if (v > 31) {
        box->setText("31");
        return;
    }
    if (v != HScrollFlat[k]->value()) {
        const bool was = followingBox_;
        followingBox_ = true;
        HScrollFlat[k]->setValue(static_cast<int>(std::nearbyint(v)));
        followingBox_ = was;
    }
    if (refreshing())
        return;
    auto& m = form_.m();
    auto& q = currentPolygon(m);
    const auto c =
        colorOfComponents({TextFlat[0]->text().toStdString(), TextFlat[1]->text().toStdString(),
                           TextFlat[2]->text().toStdString()});
    if (c == q.Color)
        return;
    q.Color = c;
    InitPolygonToolbar();
    form_.ModelChanged(0);
    form_.UpdatePreview();
    m.Modified = true;
}

void SurfacePanel::HScrollFlat_Change(int index)
{
    if (index < 0 || index > 2)
        return;
    const auto k = static_cast<std::size_t>(index);
    const int value = HScrollFlat[k]->value();
    if (value != model::LeadingNumber(TextFlat[k]->text().toStdString()))
        TextFlat[k]->setText(QString::number(value));
    // Filling the panel from the polygon, or a component being typed, leaves the focus where
    // it is: a value of two digits takes two keys.
    if (!filling_ && !followingBox_)
        form_.ReFocusView();
}

void SurfacePanel::ListTextures_Click()
{
    const int index = ListTextures->currentRow();
    // A list emptied or filled by the program is no choice of the user's.
    if (index < 0 || refreshing())
        return;
    auto& m = form_.m();
    auto& q = currentPolygon(m);
    if (index == q.Texture)
        return;
    q.Texture = static_cast<std::int16_t>(index);
    form_.ModelChanged(2);
    m.Modified = true;
}

bool SurfacePanel::eventFilter(QObject* watched, QEvent* event)
{
    for (auto* box : TextFlat) {
        if (watched != box)
            continue;
        if (event->type() == QEvent::FocusIn) {
            form_.ShowStatus("", model::StatusPlain);
            form_.state().NumericEntryActive = true;
        } else if (event->type() == QEvent::FocusOut) {
            form_.state().NumericEntryActive = false;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace corvane::trellon::ui
