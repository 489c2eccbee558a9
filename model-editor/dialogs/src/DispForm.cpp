/*
 * Shows the current polygon over its tiled texture and lets the mouse pick and drag its corners.
 * Mouse events on the drawing surface arrive through the event filter, are converted to (u, v) and
 * go to AlignmentDrag, whose outcome decides which of the program's callbacks run and whether
 * RefreshDisplay follows. The polygon is fetched anew for each event and each paint, so the window
 * keeps no corners of its own, only the tile picture and the texture numbers it was loaded for.
 * Opening reads the stored position and closing writes it back.
 */
#include "corvane/modeldialogs/DispForm.h"

#include "corvane/platform/PictureBox.h"
#include "corvane/platform/Twips.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/WindowServices.h"

#include <QCloseEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace corvane::modeldialogs {

namespace {

constexpr const char* PositionKey = "AlignPosition";

// Callbacks are optional: calling an empty std::function would throw, so it is skipped here.
// Results are dropped, which is why polygon, colors and picture are tested where they are used,
// with a default instead.
template <typename F, typename... A> void call(const F& f, A&&... a)
{
    if (f)
        f(std::forward<A>(a)...);
}

} // namespace

// The program's callbacks already run in here (setOpen, then polygon and perhaps picture through
// RefreshDisplay), so what they refer to must be ready before the window is created. Because of
// WA_DeleteOnClose the window must be created with new, and a pointer to it dies after the close.
DispForm::DispForm(AlignmentProgram program, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      program_(std::move(program))
{
    setObjectName("DispForm");
    setWindowTitle("Alignment Display");
    setAttribute(Qt::WA_DeleteOnClose);
    const int side = platform::twipsToPixels(ClientTwips);
    setFixedSize(side, side);
    Surface = new platform::PictureBox(this);
    Surface->setObjectName("Surface");
    Surface->setGeometry(0, 0, side, side);
    Surface->setAutoRedraw(false);
    Surface->setBackColor({0, 0, 0});
    // Without tracking, moves would arrive only while a button is down, and mouseMoved has to run
    // for movement without one too.
    Surface->setMouseTracking(true);
    Surface->setFocusPolicy(Qt::StrongFocus);
    // The surface covers the whole client area and receives the mouse events itself, so the window
    // watches them from outside.
    Surface->installEventFilter(this);
    connect(Surface, &platform::PictureBox::paint, this, [this] { paint(); });

    // Load: open, the stored place (Width and Height give way to the fixed size), the tiles.
    call(program_.setOpen, true);
    stored_ = parseWindowPosition(
        support::ReadIni(program_.moduleDir, program_.iniFile, program_.iniSection, PositionKey),
        program_.fallback);
    move(platform::twipsToPixels(stored_.left), platform::twipsToPixels(stored_.top));
    AlignTextureShown = -1;
    RefreshDisplay();
}

DispForm::~DispForm() = default;

void DispForm::showAligned()
{
    if (isMinimized())
        showNormal();
    support::SetTopmost(this, true);
    raise();
    activateWindow();
    RefreshDisplay();
}

// The scale runs from -1 to 2 both ways, three units for three tiles, which puts the base square
// at 0 to 1. It must agree with tileToUv, or clicks and drawn corners would drift apart.
void DispForm::setScale()
{
    Surface->setScaleWidth(3);
    Surface->setScaleHeight(3);
    Surface->setScaleLeft(-3.0 / 2 + 0.5);
    Surface->setScaleTop(-3.0 / 2 + 0.5);
}

// Loads a picture only when the texture or the first texture differs from what the tiles show, so
// the redraw at each drag step stays cheap. A flat polygon (-1) loads nothing and leaves the tile
// as it is.
void DispForm::RefreshDisplay()
{
    setScale();
    const AlignedPolygon p = program_.polygon ? program_.polygon() : AlignedPolygon{};
    // A new first texture names another picture for the same texture number.
    if (p.texture > -1 && (p.texture != AlignTextureShown || p.firstTexture != firstShown_)) {
        const QPixmap picture =
            program_.picture ? program_.picture(p.firstTexture + p.texture) : QPixmap();
        if (picture.isNull()) {
            // The tiles keep what they showed; the next refresh tries again.
            AlignTextureShown = -1;
            return;
        }
        tile_ = picture;
        AlignTextureShown = p.texture;
        firstShown_ = p.firstTexture;
    }
    Surface->refresh();
}

// Draws from back to front: tiles, grid and axes, base square, outline, and last the marker of the
// current corner, so that later parts stay visible over earlier ones. Without a polygon only the
// tiles appear.
void DispForm::paint()
{
    if (isMinimized())
        return;
    Surface->clear();
    setScale();
    if (!tile_.isNull())
        for (int i = 0; i < 9; ++i)
            Surface->paintPicture(tile_, i % 3 - 1, i / 3 - 1, 1, 1);
    const AlignedPolygon p = program_.polygon ? program_.polygon() : AlignedPolygon{};
    if (p.polygonCount < 1)
        return;
    const AlignmentColors c = program_.colors ? program_.colors() : AlignmentColors{};
    const double left = Surface->scaleLeft(), top = Surface->scaleTop();
    const double right = left + Surface->scaleWidth(), bottom = top + Surface->scaleHeight();
    Surface->setDrawWidth(1);
    for (int u = -2; u <= 2; ++u)
        Surface->drawLine(u, top, u, bottom, c.grid);
    for (int v = -6; v <= 6; ++v)
        Surface->drawLine(left, v, right, v, c.grid);
    Surface->drawLine(left, 0, right, 0, c.grid);
    Surface->drawLine(0, top, 0, bottom, c.grid);
    Surface->setDrawWidth(2);
    Surface->drawLine(0, 0, 0, 1, c.grid);
    Surface->drawLine(0, 1, 1, 1, c.grid);
    Surface->drawLine(1, 1, 1, 0, c.grid);
    Surface->drawLine(1, 0, 0, 0, c.grid);
    Surface->setDrawWidth(1);
    const auto& k = p.corners;
    const std::size_t n = k.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Corner 0 has no predecessor, so its edge comes from the last corner and closes the
        // outline; the circles in the closing colour at corner 1 and the plain ones elsewhere show
        // the corners' direction.
        if (i == 0)
            Surface->drawLine(k[n - 1].U, k[n - 1].V, k[0].U, k[0].V, c.closingEdge);
        else
            Surface->drawLine(k[i - 1].U, k[i - 1].V, k[i].U, k[i].V, c.edges);
        Surface->drawCircle(k[i].U, k[i].V, 0.02, i == 1 ? c.closingEdge : c.edges);
    }
    const bool cornerList = p.browserMode == 3;
    // Browser rows count from 1, so row 3 marks corner 2, and row 0 is taken as corner 0. In the
    // other browser modes the marker follows the last click.
    const int current = cornerList ? std::max(p.browserRow - 1, 0) : drag_.pickedCorner();
    // Row and pick can both outlast a change to a polygon with fewer corners; then no marker is
    // drawn.
    if (current >= 0 && static_cast<std::size_t>(current) < n)
        Surface->drawCircle(k[static_cast<std::size_t>(current)].U,
                            k[static_cast<std::size_t>(current)].V, 0.025,
                            cornerList ? c.markerCornerList : c.marker);
}

// With a surface 408 pixels wide, pixel 306 is 4590 twips: column 2, 510 twips inside it, so u =
// 0.25 + 2 - 1 = 1.25.
UvPoint DispForm::eventPosition(const QPointF& pixel) const
{
    // The position in twips of the client area gives the tile under the mouse and the place
    // inside it, which TileToUV turns into (u, v).
    const double w = std::max(1, Surface->width());
    const double h = std::max(1, Surface->height());
    const double x = pixel.x() / w * ClientTwips;
    const double y = pixel.y() / h * ClientTwips;
    // Only the tile number is clamped, not the offset inside it. While a drag holds the mouse
    // beyond the edge, u and v therefore run on past -1 and 2: 510 twips left of the window gives
    // -0.25 + 0 - 1 = -1.25.
    const int column = std::clamp(static_cast<int>(std::floor(x / AlignTileTwips)), 0, 2);
    const int row = std::clamp(static_cast<int>(std::floor(y / AlignTileTwips)), 0, 2);
    return tileToUv(row * 3 + column, x - column * AlignTileTwips, y - row * AlignTileTwips);
}

bool DispForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Surface)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        const AlignButton b = e->button() == Qt::LeftButton    ? AlignButton::Left
                              : e->button() == Qt::RightButton ? AlignButton::Right
                                                               : AlignButton::Other;
        mouseDown(b, e->modifiers(), eventPosition(e->position()));
        break;
    }
    case QEvent::MouseMove:
        mouseMove(eventPosition(static_cast<QMouseEvent*>(event)->position()));
        break;
    case QEvent::MouseButtonRelease:
        mouseUp();
        break;
    default:
        break;
    }
    // The events are only observed: the base class returns false, so the surface still handles
    // them itself.
    return QWidget::eventFilter(watched, event);
}

void DispForm::mouseDown(AlignButton button, Qt::KeyboardModifiers modifiers, UvPoint at)
{
    AlignedPolygon p = program_.polygon ? program_.polygon() : AlignedPolygon{};
    const AlignOutcome o =
        drag_.mouseDown(p.corners, button, modifiers & Qt::ShiftModifier,
                        modifiers & Qt::ControlModifier, modifiers & Qt::AltModifier, at);
    // The pick goes first, so that afterClick refreshes its display from the corner just chosen.
    if (o.selectCorner)
        call(program_.selectCorner, *o.selectCorner);
    if (o.captionsChanged)
        call(program_.afterClick);
}

void DispForm::mouseMove(UvPoint at)
{
    call(program_.mouseMoved);
    // The corners span refers to the program's own data, so a drag step writes straight into the
    // model; cornersChanged then tells the program, and the redraw reads the new values back.
    AlignedPolygon p = program_.polygon ? program_.polygon() : AlignedPolygon{};
    const AlignOutcome o = drag_.mouseMove(p.corners, at);
    if (o.modified)
        call(program_.cornersChanged);
    if (o.cornersChanged)
        RefreshDisplay();
}

void DispForm::mouseUp()
{
    const AlignOutcome o = drag_.mouseUp();
    if (o.dragEnded)
        call(program_.dragEnded);
    if (program_.redrawOnRelease)
        RefreshDisplay();
}

void DispForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // paint draws nothing while minimized, so a restored window is refreshed here, which also
    // picks up a texture changed in the meantime.
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        RefreshDisplay();
}

void DispForm::closeEvent(QCloseEvent* event)
{
    // Whole twips with "." whatever the user's number format, so the next load reads them back.
    const QRect frame = frameGeometry();
    const WindowPosition now{platform::pixelsToTwips(frame.x()), platform::pixelsToTwips(frame.y()),
                             platform::pixelsToTwips(frame.width()),
                             platform::pixelsToTwips(frame.height())};
    support::WriteIni(program_.moduleDir, program_.iniFile, program_.iniSection, PositionKey,
                      formatWindowPosition(now));
    // The position is written and the window marked as not open before closed runs, so that
    // callback finds both up to date. The object still exists then; accepting the event lets Qt
    // delete it later.
    call(program_.setOpen, false);
    // Unloaded: it is deleted later, and no one finds it by name in the meantime.
    setObjectName(QString());
    call(program_.closed);
    event->accept();
}

} // namespace corvane::modeldialogs
