#include "corvane/platform/TextBox.h"

#include "corvane/platform/Twips.h"
#include "corvane/platform/VbEvents.h"

#include <QKeyEvent>
#include <QPointer>

namespace corvane::platform {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &TextBox::change);
}

void TextBox::setGeometryTwips(int left, int top, int width, int height)
{
    setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                twipsToPixels(height));
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    QPointer<TextBox> alive(this);
    const bool hadFocus = hasFocus(), wasVisible = isVisible();
    emit keyDown(vbKeyCode(event), vbShift(event->modifiers()));
    // A handler that hid or deleted the box, or moved the focus away, has taken the key.
    if (!alive || (hadFocus && !hasFocus()) || (wasVisible && !isVisible()))
        return;
    int ascii = vbKeyAscii(event);
    if (ascii) {
        if (filter_)
            ascii = filter_(ascii);
        if (!ascii)
            return; // swallowed
        emit keyPress(ascii);
        if (!alive)
            return;
        if (ascii != vbKeyAscii(event)) {
            // The filter typed another character.
            if (ascii >= 32)
                insert(QString(QChar(ascii)));
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TextBox::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat())
        emit keyUp(vbKeyCode(event), vbShift(event->modifiers()));
    QLineEdit::keyReleaseEvent(event);
}

void TextBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    emit gotFocus();
}

void TextBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    emit lostFocus();
}

} // namespace corvane::platform
