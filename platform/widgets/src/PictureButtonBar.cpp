/*
 * Provides picture buttons and the bar that manages a numbered set of them on a container widget.
 * A button paints itself and turns mouse, keyboard and focus events into signals. The bar's
 * handlers, connected in add(), answer by moving one shared hover frame, sinking the button's
 * border, running a bound action and passing the event on with the button's index. Placement is
 * kept in twips and turned into pixels when a widget is set. Call add() before binding an action
 * to an index, because binding ignores an unknown one; afterwards the action's changes drive the
 * button's state.
 */
#include "corvane/platform/PictureButtonBar.h"

#include "SunkenEdge.h"

#include "corvane/platform/CommandTable.h"
#include "corvane/platform/Twips.h"
#include "corvane/platform/VbEvents.h"

#include <QAction>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace corvane::platform {

PictureButton::PictureButton(int index, QWidget* parent) : QWidget(parent), index_(index)
{
    back_ = palette().color(QPalette::Button);
    // Without tracking, moves arrive only while a button is held, and the bar would never hear of
    // a mere hover.
    setMouseTracking(true);
    // Qt skips erasing the background, so paintEvent has to fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureButton::setPictures(const QPixmap& enabled, const QPixmap& disabled)
{
    enabled_ = enabled;
    disabled_ = disabled;
    update();
}

QPixmap PictureButton::shownPicture() const
{
    if (isEnabled())
        return enabled_;
    // The button's own disabled picture comes first; with no picture at all, the null one is
    // returned and nothing is drawn.
    if (!disabled_.isNull() || enabled_.isNull())
        return disabled_;
    // Greys the enabled picture through the style. A pixmap's size is in device pixels while the
    // icon is asked in logical ones: 64 pixels at ratio 2 ask for 32.
    return QIcon(enabled_).pixmap(enabled_.size() / enabled_.devicePixelRatio(), QIcon::Disabled);
}

void PictureButton::setBorder(bool on)
{
    if (border_ == on)
        return;
    border_ = on;
    placeForBorder();
    update();
}

void PictureButton::setBackColor(const QColor& c)
{
    back_ = c;
    update();
}

// The growth counts only while the border is on, but a button that is already sunk is resized at
// once. With an invalid colour the pressed button keeps its normal background.
void PictureButton::setPressedLook(int growWidthTwips, int growHeightTwips, const QColor& back)
{
    growWidth_ = growWidthTwips;
    growHeight_ = growHeightTwips;
    pressedBack_ = back;
    placeForBorder();
    update();
}

void PictureButton::setGeometryTwips(int left, int top, int width, int height)
{
    releasedTwips_ = QRect(left, top, width, height);
    // Forgetting the last placement stops placeForBorder from taking the old widget position for
    // an outside move and overwriting the new rectangle.
    placed_ = QRect();
    placeForBorder();
}

// Computes the widget's geometry from the released rectangle each time, never from the grown one,
// so repeated presses do not add up.
void PictureButton::placeForBorder()
{
    if (releasedTwips_.isNull())
        return;
    // Windows lay their icons out themselves (move, setGeometry) after adding them: where the
    // icon stands now is its place, and the pressed look only grows it to the right and down.
    if (placed_.isValid()) {
        // Position and size are read back only if they changed in pixels; an unconditional read
        // would round away twips that make no whole pixel.
        if (pos() != placed_.topLeft())
            releasedTwips_.moveTopLeft({pixelsToTwips(x()), pixelsToTwips(y())});
        if (size() != placed_.size())
            releasedTwips_.setSize({pixelsToTwips(width()), pixelsToTwips(height())});
    }
    const QRect& r = releasedTwips_;
    const int w = r.width() + (border_ ? growWidth_ : 0);
    const int h = r.height() + (border_ ? growHeight_ : 0);
    setGeometry(twipsToPixels(r.x()), twipsToPixels(r.y()), twipsToPixels(w), twipsToPixels(h));
    // Read back instead of computed, since Qt may hold the size to the widget's minimum or
    // maximum; a computed value would then look like an outside resize next time.
    placed_ = geometry();
    // Grown, it lies over its neighbours' gap; released, they show again.
    if (border_ && (growWidth_ > 0 || growHeight_ > 0))
        raise();
}

// Gives the place the widget has now, growth included, so the hover frame surrounds a sunk button
// at its full size.
QRect PictureButton::geometryTwips() const
{
    const QRect g = geometry();
    return {pixelsToTwips(g.x()), pixelsToTwips(g.y()), pixelsToTwips(g.width()),
            pixelsToTwips(g.height())};
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), border_ && pressedBack_.isValid() ? pressedBack_ : back_);
    // As in a VB picture box the border takes room: the picture moves in, which is what makes
    // a pressed icon look pressed.
    const int b = border_ ? SunkenEdgePixels : 0;
    const QRect inner = rect().adjusted(b, b, -b, -b);
    const QPixmap picture = shownPicture();
    if (!picture.isNull()) {
        QSize size = picture.size() / picture.devicePixelRatio();
        // Pictures are only shrunk, never enlarged, and then centred. A 32x16 picture in a 28x28
        // inner area becomes 28x14 and is drawn 7 pixels below its top.
        if (size.width() > inner.width() || size.height() > inner.height())
            size.scale(inner.size(), Qt::KeepAspectRatio);
        const QRect target(inner.left() + (inner.width() - size.width()) / 2,
                           inner.top() + (inner.height() - size.height()) / 2, size.width(),
                           size.height());
        p.drawPixmap(target, picture);
    }
    if (border_)
        drawSunkenEdge(p, rect(), QColor(64, 64, 64), QColor(212, 208, 200));
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        // An outline drawn by drawRect reaches one pixel beyond the rectangle's size, hence 2 off
        // the right and bottom: on a 32-pixel button it runs from 1 to 30, one pixel free on each
        // side.
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void PictureButton::mousePressEvent(QMouseEvent* event)
{
    emit mouseDown(vbButton(event->button()), vbShift(event->modifiers()));
}

void PictureButton::mouseMoveEvent(QMouseEvent* event)
{
    // A move event names no single button, so the set of buttons held is passed instead.
    emit mouseMove(vbButton(event->buttons()), vbShift(event->modifiers()));
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event)
{
    // As in VB, the release that ends a double click raises no second Click: DblClick stands
    // for it.
    const bool click = rect().contains(event->position().toPoint()) && !afterDoubleClick_;
    afterDoubleClick_ = false;
    emit mouseUp(vbButton(event->button()), vbShift(event->modifiers()), click);
}

// Qt sends this in place of the second press, so no mouseDown goes out for it. The flag stays set
// until the next release, which then reports no click.
void PictureButton::mouseDoubleClickEvent(QMouseEvent*)
{
    afterDoubleClick_ = true;
    emit dblClick();
}

// Plain Space acts as the left mouse button: its press and release send the same signals, so the
// bar needs no keyboard code of its own. Other keys, and Space with a modifier, go to the base
// class.
void PictureButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A held key repeats; only the first press counts, and the repeats are swallowed by accept().
    if (!event->isAutoRepeat()) {
        keyDown_ = true;
        emit mouseDown(vbLeftButton, 0);
    }
    event->accept();
}

void PictureButton::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    // Only the release of a press this icon saw: a window that takes the press itself keeps it.
    if (!event->isAutoRepeat() && keyDown_) {
        keyDown_ = false;
        afterDoubleClick_ = false;
        emit mouseUp(vbLeftButton, 0, true);
    }
    event->accept();
}

void PictureButton::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Reached with the keyboard, the icon shows its frame and quick help as under the pointer;
    // not when the window or a closing menu merely hands the focus back.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit mouseMove(0, 0);
}

void PictureButton::focusOutEvent(QFocusEvent* event)
{
    // If the focus leaves while Space is down, the press is forgotten and a later release raises
    // no click.
    keyDown_ = false;
    QWidget::focusOutEvent(event);
}

void PictureButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

PictureButtonBar::PictureButtonBar(QWidget* container) : QObject(container), container_(container)
{
    for (auto& line : lines_) {
        // The container is the lines' parent: it deletes them, and their coordinates share the
        // buttons' origin.
        line = new Line(container);
        line->hide();
    }
    // The raised look of the original: light on the left and top, dark on the right and bottom.
    setFrameColors(Qt::white, QColor(128, 128, 128));
}

void PictureButtonBar::setFrameColors(const QColor& leftTop, const QColor& rightBottom)
{
    lines_[LeftLine]->setBorderColor(leftTop);
    lines_[TopLine]->setBorderColor(leftTop);
    lines_[RightLine]->setBorderColor(rightBottom);
    lines_[BottomLine]->setBorderColor(rightBottom);
}

// Creates and shows a button under the index, replacing one that already has it. The container is
// the returned button's parent, so the caller must not delete it.
PictureButton* PictureButtonBar::add(int index, int leftTwips, int topTwips, int widthTwips,
                                     int heightTwips)
{
    if (auto* old = button(index))
        delete old;
    auto* b = new PictureButton(index, container_);
    b->setGeometryTwips(leftTwips, topTwips, widthTwips, heightTwips);
    if (pressedBack_.isValid())
        b->setPressedLook(growWidth_, growHeight_, pressedBack_);
    b->show();
    buttons_[index] = b;
    // A new child widget is stacked on top of its siblings, so the frame lines have to be lifted
    // above it again.
    for (Line* line : lines_)
        line->raise();

    // The handlers capture the index and look the button up again after signals have gone out, so
    // what they act on is the button registered at that moment.
    connect(b, &PictureButton::mouseMove, this, [this, index](int, int) {
        placeFrame(index);
        emit hovered(index);
        PictureButton* self = button(index);
        // The button's own help goes first, the action's status tip fills in when that is empty.
        // The signal is sent even with an empty text, which lets a listener clear the previous
        // one.
        QString help = self ? self->quickHelp() : QString();
        if (QAction* a = boundAction(index)) {
            if (help.isEmpty())
                help = a->statusTip();
            a->hover();
        }
        emit quickHelp(help);
    });
    // The border is sunk before the signal goes out, so listeners already find the pressed look;
    // an action that runs on press comes last.
    connect(b, &PictureButton::mouseDown, this, [this, index](int mouse, int shift) {
        if (autoPressLook_) {
            hideFrame();
            if (PictureButton* self = button(index))
                self->setBorder(true);
        }
        emit mouseDown(index, mouse, shift);
        PictureButton* self = button(index);
        QAction* a = boundAction(index);
        if (triggerOnPress_ && a && self && self->isEnabled()) {
            self->setBorder(true);
            a->trigger();
            // The command may have opened a box that took the release.
            release(index);
        }
    });
    // Order matters to listeners: mouseUp, then clicked, then the action. The border falls back to
    // the latched state, so the button of a checked action stays sunk after the release.
    connect(b, &PictureButton::mouseUp, this, [this, index](int mouse, int shift, bool inside) {
        if (autoPressLook_) {
            showFrame();
            if (PictureButton* self = button(index))
                self->setBorder(latched(index));
        }
        emit mouseUp(index, mouse, shift);
        // Looked up after mouseUp was sent: if a listener disabled the button there, neither the
        // click nor the action follows.
        PictureButton* self = button(index);
        // VB raises Click for the left button only.
        if (inside && mouse == vbLeftButton && self && self->isEnabled()) {
            emit clicked(index);
            // With triggerOnPress_ the action already ran in the mouseDown handler; running it
            // here as well would execute it twice.
            if (QAction* a = boundAction(index); a && !triggerOnPress_)
                a->trigger();
        }
    });
    connect(b, &PictureButton::dblClick, this, [this, index] { emit doubleClicked(index); });
    return b;
}

// Applies to the buttons present and is remembered for later ones; add() passes it on only if the
// colour is valid.
void PictureButtonBar::setPressedLook(int growWidthTwips, int growHeightTwips, const QColor& back)
{
    growWidth_ = growWidthTwips;
    growHeight_ = growHeightTwips;
    pressedBack_ = back;
    for (const auto& [index, b] : buttons_)
        b->setPressedLook(growWidthTwips, growHeightTwips, back);
}

// Builds four grip lines and two edge lines on the first call; later calls only turn and place
// them. The colours are taken at creation, so call setFrameColors first if they should match.
void PictureButtonBar::setStripLines(Qt::Orientation orientation)
{
    stripOrientation_ = orientation;
    if (grip_.empty()) {
        // The hover frame's colours: caption text and application workspace.
        const QColor light = lines_[LeftLine]->borderColor();
        const QColor dark = lines_[RightLine]->borderColor();
        for (int i = 0; i < 4; ++i) {
            auto* line = new Line(container_);
            line->setBorderColor(i % 2 == 0 ? light : dark);
            // Kept at the bottom of the stack so that the buttons cover the strip lines.
            line->lower();
            line->show();
            grip_.push_back(line);
        }
        for (int i = 0; i < 2; ++i) {
            auto* line = new Line(container_);
            line->setBorderColor(i == 0 ? light : dark);
            line->lower();
            line->show();
            edges_.push_back(line);
        }
        // The lines have absolute coordinates and must be placed anew whenever the container
        // changes size.
        container_->installEventFilter(this);
    }
    placeStripLines();
}

void PictureButtonBar::placeStripLines()
{
    constexpr int Pixel = 15, GripStart = 45, GripInset = 60;
    const int along = pixelsToTwips(stripOrientation_ == Qt::Horizontal ? container_->width()
                                                                        : container_->height());
    const int across = pixelsToTwips(stripOrientation_ == Qt::Horizontal ? container_->height()
                                                                         : container_->width());
    // Takes coordinates along and across the strip and swaps them for a vertical one, so the
    // layout below is written once.
    const auto place = [this](Line* line, int a1, int c1, int a2, int c2) {
        if (stripOrientation_ == Qt::Horizontal)
            line->setLine(a1, c1, a2, c2);
        else
            line->setLine(c1, a1, c2, a2);
    };
    for (std::size_t i = 0; i < grip_.size(); ++i) {
        // The four grip lines stand at 45, 60, 75 and 90 twips. Across a strip of 450 twips they
        // run from 60 to 390, and the far edge line lies at 435.
        const int at = GripStart + static_cast<int>(i) * Pixel;
        place(grip_[i], at, GripInset, at, across - GripInset);
    }
    if (edges_.size() == 2) {
        place(edges_[0], 0, 0, along, 0);
        place(edges_[1], 0, across - Pixel, along, across - Pixel);
    }
}

// Only watches the resize: the base class's result lets the container handle the event itself.
bool PictureButtonBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == container_ && event->type() == QEvent::Resize)
        placeStripLines();
    return QObject::eventFilter(watched, event);
}

PictureButton* PictureButtonBar::button(int index) const
{
    const auto it = buttons_.find(index);
    return it == buttons_.end() ? nullptr : it->second;
}

std::vector<int> PictureButtonBar::indexes() const
{
    std::vector<int> result;
    for (const auto& [index, b] : buttons_)
        result.push_back(index);
    return result;
}

void PictureButtonBar::placeFrame(int index)
{
    PictureButton* b = button(index);
    if (!b)
        return;
    // From here on setFrameVisible(true) has something to show; until the first placement it does
    // nothing.
    frameIndex_ = index;
    const QRect g = b->geometryTwips();
    // The margins widen the button's rectangle: at x 100 and width 400, with 30 on both sides, the
    // frame runs from 70 to 530. The bottom line can additionally be shifted sideways.
    const int l = g.x() - rule_.left, r = g.x() + g.width() + rule_.right;
    const int t = g.y() - rule_.top, bottom = g.y() + g.height() + rule_.bottom;
    lines_[TopLine]->setLine(l, t, r, t);
    lines_[LeftLine]->setLine(l, t, l, bottom);
    lines_[RightLine]->setLine(r, t, r, bottom);
    lines_[BottomLine]->setLine(l + rule_.bottomShift, bottom, r + rule_.bottomShift, bottom);
    showFrame();
}

void PictureButtonBar::setFrameVisible(bool visible)
{
    // Nothing to show before the frame was ever placed.
    if (visible && frameIndex_ < 0)
        return;
    for (Line* line : lines_) {
        line->setVisible(visible);
        if (visible)
            line->raise();
    }
}

// Asks isHidden, not isVisible: a line that was shown in a container not yet on screen still
// counts. The top line speaks for all four, which setFrameVisible switches together.
bool PictureButtonBar::frameVisible() const
{
    return !lines_[TopLine]->isHidden();
}

// Restores the look that follows a press without sending mouseUp or clicked.
void PictureButtonBar::release(int index)
{
    showFrame();
    if (PictureButton* b = button(index))
        b->setBorder(latched(index));
}

// Tells whether the button stays sunk between presses: only for a bound action that is checkable
// and checked.
bool PictureButtonBar::latched(int index) const
{
    QAction* a = boundAction(index);
    return a && a->isCheckable() && a->isChecked();
}

QAction* PictureButtonBar::boundAction(int index) const
{
    const auto it = actions_.find(index);
    return it == actions_.end() ? nullptr : it->second.data();
}

// Copies the action's state at once and again after each of its changes. An unknown index or a
// null action is ignored.
void PictureButtonBar::bindAction(int index, QAction* action)
{
    PictureButton* b = button(index);
    if (!b || !action)
        return;
    actions_[index] = action;
    followAction(b, action);
    // The button is the connection's context: when add() deletes it to reuse the index, the
    // connection ends, and the captured pointer is not used afterwards.
    connect(action, &QAction::changed, b, [this, b, action] { followAction(b, action); });
}

// Returns false, with nothing bound, if the table has no such command or the bar no such button.
bool PictureButtonBar::bindCommand(int index, const CommandTable& commands, std::string_view id)
{
    QAction* action = commands.action(id);
    if (!action || !button(index))
        return false;
    bindAction(index, action);
    return true;
}

void PictureButtonBar::followAction(PictureButton* b, QAction* action)
{
    const int index = b->index();
    b->setEnabled(action->isEnabled());
    b->setVisible(action->isVisible());
    const bool checked = action->isCheckable() && action->isChecked();
    // An action that is not checkable leaves the border alone, so a change arriving in the middle
    // of a press does not undo the pressed look.
    if (action->isCheckable())
        b->setBorder(checked);
    // The icon's own tooltip and pictures win; the command's fill what it lacks.
    if (b->toolTip().isEmpty() || fromAction_.count({index, 't'}))
        if (!action->toolTip().isEmpty()) {
            b->setToolTip(action->toolTip());
            // Marks the tooltip as borrowed. Without the mark the copied text would pass for the
            // button's own at the next change and never be refreshed; 'p' does the same for the
            // pictures.
            fromAction_.insert({index, 't'});
        }
    const QIcon icon = action->icon();
    if (!icon.isNull() && (b->enabledPicture().isNull() || fromAction_.count({index, 'p'}))) {
        // Icons are rendered at the button's current size; one without an area yet gets 32x32.
        const QSize size = b->size().isEmpty() ? QSize(32, 32) : b->size();
        const QIcon::State state = checked ? QIcon::On : QIcon::Off;
        b->setPictures(icon.pixmap(size, QIcon::Normal, state),
                       icon.pixmap(size, QIcon::Disabled, state));
        fromAction_.insert({index, 'p'});
    }
}

} // namespace corvane::platform
