#pragma once
// A text box with VB's events: keyDown (Windows key code and shift state) before the box acts
// on the key, keyPress with the typed character's code (a filter may change it, and 0 swallows
// the key, as setting KeyAscii = 0 did), keyUp, change on every change of the text (typed or
// set), gotFocus and lostFocus. Used for the edit box laid over a grid cell and for the
// windows' entry boxes.
//
//   TextBox editor(window);
//   editor.setKeyAsciiFilter([](int k) { return k == 13 ? 0 : k; });  // Enter: no beep
//   connect(&editor, &TextBox::keyDown, [&](int code, int shift) { ... });
#include <QLineEdit>

#include <functional>

namespace corvane::platform {

class TextBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    void setKeyAsciiFilter(std::function<int(int keyAscii)> filter) { filter_ = std::move(filter); }
    void setGeometryTwips(int left, int top, int width, int height);
    // Selects the whole text (the suite's TextSelected).
    void selectAllText() { selectAll(); }

signals:
    void keyDown(int keyCode, int shift);
    void keyPress(int keyAscii);
    void keyUp(int keyCode, int shift);
    void change();
    void gotFocus();
    void lostFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<int(int)> filter_;
};

} // namespace corvane::platform
