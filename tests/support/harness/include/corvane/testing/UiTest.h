#pragma once
// What a window test needs beyond GoogleTest: the boxes of the running test, and finding,
// clicking, typing into and grabbing controls by their object names.
//
// Usage:
//
//   TEST(VerlotMainForm, DeleteAsksFirst)
//   {
//       VerlotMainForm form(state);
//       boxes().expectMessage("Confirmation", "Are you sure you want to delete this entry?",
//                             platform::vbYes);
//       click(form, "CommandDelete");
//       typeInto(form, "Text1", "C:\\GAMES");
//       pressKey(*form.List1, Qt::Key_Down);
//       trigger(form, "mnuDetails");                 // a menu line or command, by name
//       const QImage picture = grab(*findControl(form, "XYViewBox"));
//       EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::black));
//   }
//
// The shared test main gives every test a box guard: a box or modal window nobody scripted
// fails the test at once (it gets its default answer, no one waits), a box that does not match
// the title and text its answer expects fails it, and answers left at the test's end fail it.
// A modal window opened past the box service (QMessageBox::exec, say) fails the test too and is
// closed at once instead of waiting.
// Answers given with containing("...") need only that part of the box's text.
#include "corvane/platform/Checks.h"
#include "corvane/platform/Dialogs.h"
#include "corvane/testing/Waits.h"

#include <QApplication>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

class QAction;
class QScrollBar;

namespace corvane::testing {

using platform::containing;

// The running test's responder (the box guard's, or a test's own responder while it lives).
platform::ScriptedResponder& boxes();

// A responder whose failures fail the running test; answers left when it ends fail it too. The
// test main keeps one for each test; a test may hold its own for a stretch.
class BoxGuard
{
public:
    BoxGuard();
    ~BoxGuard();
    BoxGuard(const BoxGuard&) = delete;
    BoxGuard& operator=(const BoxGuard&) = delete;
    platform::ScriptedResponder& responder() { return *responder_; }

private:
    std::unique_ptr<platform::ScriptedResponder> responder_;
    std::unique_ptr<QObject> watch_; // modal windows opened past the box service
};

// The real Qt boxes for as long as it lives, for the tests of the box service itself; the guard
// comes back afterwards.
class RealDialogs
{
public:
    RealDialogs() : previous_(platform::installedDialogService())
    {
        platform::setDialogService(nullptr);
    }
    ~RealDialogs() { platform::setDialogService(previous_); }
    RealDialogs(const RealDialogs&) = delete;
    RealDialogs& operator=(const RealDialogs&) = delete;

private:
    platform::DialogService* previous_;
};

// Runs act on the next modal window of type T once it is shown: a real dialog or box that a test
// drives with keys and the mouse from within the event loop its exec runs.
template <typename T, typename Act> void whenShown(Act act)
{
    QTimer::singleShot(0, [act] {
        auto* shown = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!shown || !shown->isVisible()) {
            whenShown<T>(act);
            return;
        }
        act(shown);
    });
}

// What a guarded pointer holds where the test knows it lives (a window it opened and has not
// closed): a lost one stops the test at the caller's line instead of reading through null.
template <typename T>
T& alive(const QPointer<T>& guarded, const char* file = __builtin_FILE(),
         int line = __builtin_LINE())
{
    T* object = guarded.data();
    if (!object)
        platform::checkFailed("the object is gone", file, line);
    return *object;
}

// The control of that object name under root (root itself included), or nullptr after a test
// failure.
QWidget* findControl(const QObject& root, std::string_view name);
template <typename T> T* findControl(const QObject& root, std::string_view name)
{
    QWidget* w = findControl(root, name);
    if (!w)
        return nullptr;
    T* typed = qobject_cast<T*>(w);
    if (!typed)
        ADD_FAILURE() << "control " << name << " is a " << w->metaObject()->className();
    return typed;
}
// A menu line or command action by object name, or nullptr after a test failure.
QAction* findAction(const QObject& root, std::string_view name);

// A left click in the middle of the control, as a user's: a hidden or disabled control fails
// the test instead. False when it could not click.
bool click(QWidget& control);
bool click(const QObject& root, std::string_view name);
// A left press and release sent to the control's shown window at one window point, where the
// control's middle lies at the press, as a pointer gives them: the release does not follow a
// control that the press moved. False when it could not click.
bool clickInPlace(QWidget& control);
bool doubleClick(QWidget& control);
// Triggers a menu line or command as choosing it would; a hidden or disabled one fails the test.
bool trigger(const QObject& root, std::string_view name);
// Gives the control the focus and types the text key by key.
bool typeInto(QWidget& control, const QString& text);
bool typeInto(const QObject& root, std::string_view name, const QString& text);

// The middle of a scroll bar's arrow as its style draws it: the one that raises the value (the
// bottom or right arrow) or the one that lowers it.
QPoint scrollArrow(const QScrollBar& bar, bool raising);

// Clicks the line of that text (its & marks left out) in the next popup menu once it shows, as a
// user picks it: what opens the menu is called after this. A menu without that line is closed
// and fails the test, as does no menu within WindowWait.
void chooseInNextMenu(const QString& line);
// A right press in the middle of the control as the platform delivers it, the press and then the
// control's own menu, which takes the release; the menu's line of that text is chosen.
bool rightPressMenu(QWidget& control, const QString& line);
// Turns the mouse wheel over the middle of the control by whole notches (positive: away from
// the user).
bool turnWheel(QWidget& control, int notches);

// A key press and release on the control, with modifiers (Qt::ControlModifier, ...).
bool pressKey(QWidget& control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The control as drawn now, for pixel checks (works on windows that are not shown as well).
QImage grab(QWidget& control);
// The screen as shown now, cut to an area in screen pixels (the whole screen when empty). Under
// Xvfb it holds the windows of other processes too, such as the model preview placed over an
// editor's window.
QImage grabScreen(const QRect& area = {});

} // namespace corvane::testing
