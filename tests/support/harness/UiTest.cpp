/*
 * Drives Qt widgets, actions and menus with synthetic input and reports what goes wrong as a
 * GoogleTest failure on the running test. A control is found by object name, checked for being
 * shown and enabled, and only then sent events; a refused step adds a failure and returns false or
 * null, so the test body carries on. Boxes are answered by the responder found through the
 * installed dialog service, while an event filter on the application catches modal windows that
 * bypass it. Choosing a menu line is queued on a timer before the menu opens, because an open menu
 * may hold the caller in its own event loop.
 */
#include "corvane/testing/UiTest.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace corvane::testing {

platform::ScriptedResponder& boxes()
{
    // Looked up on every call, so a responder that replaces another is found at once. The cast
    // gives null for no service as well as for a service of another type.
    auto* current = dynamic_cast<platform::ScriptedResponder*>(platform::installedDialogService());
    if (!current) {
        // Only outside a test of a program built with the shared test main.
        std::fputs("boxes(): no scripted responder is installed\n", stderr);
        std::abort();
    }
    return *current;
}

namespace {

// A modal window that code opens itself (QMessageBox::exec, QDialog::exec) instead of through
// the box service would wait for a user who is not there: it fails the test and is closed as
// soon as its loop runs.
class ModalWatch : public QObject
{
public:
    // A filter on the application object sees the events of all widgets, so the application must
    // exist before this is constructed. Qt drops the filter when this object is destroyed.
    ModalWatch() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A QWindow gets show events too; the widget check is what makes the cast below valid.
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || !w->isModal())
            return false;
        auto* responder =
            dynamic_cast<platform::ScriptedResponder*>(platform::installedDialogService());
        if (!responder || responder->isScriptedWindow(w))
            return false; // the real boxes on purpose, or a window a test scripted
        ADD_FAILURE() << "a modal " << w->metaObject()->className() << " \""
                      << w->windowTitle().toStdString()
                      << "\" was opened past the box service; nobody can answer it";
        QPointer<QWidget> target(w);
        // Show arrives before exec() has entered its loop, so closing waits for a later pass of
        // the event loop. The window may be gone by then; the QPointer is null in that case and
        // neither branch runs.
        QTimer::singleShot(0, [target] {
            if (auto* dialog = qobject_cast<QDialog*>(target.data()))
                dialog->reject();
            else if (target)
                target->close();
        });
        return false;
    }
};

} // namespace

// The callback turns each message from the responder into a failure of the running test. By member
// order the watch is destroyed before the responder.
BoxGuard::BoxGuard()
    : responder_(std::make_unique<platform::ScriptedResponder>(
          [](const std::string& message) { ADD_FAILURE() << message; })),
      watch_(std::make_unique<ModalWatch>())
{
}

BoxGuard::~BoxGuard() = default;

QWidget* findControl(const QObject& root, std::string_view name)
{
    // A string_view need not end in a null character, so its length is passed along.
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    // findChild() searches descendants only, so the root is tested separately.
    if (root.objectName() == wanted && root.isWidgetType())
        return static_cast<QWidget*>(const_cast<QObject*>(&root));
    if (auto* w = root.findChild<QWidget*>(wanted))
        return w;
    ADD_FAILURE() << "no control named " << name << " in " << root.objectName().toStdString();
    return nullptr;
}

QAction* findAction(const QObject& root, std::string_view name)
{
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (auto* a = root.findChild<QAction*>(wanted))
        return a;
    // Actions added to a window but owned elsewhere (a command table's) count as well.
    if (root.isWidgetType())
        for (QAction* a : static_cast<const QWidget&>(root).actions())
            if (a->objectName() == wanted)
                return a;
    ADD_FAILURE() << "no menu line or command named " << name << " in "
                  << root.objectName().toStdString();
    return nullptr;
}

namespace {

// Shared check before any input is sent; the verb in what goes into the failure message. A control
// that is both hidden and disabled is reported as hidden.
bool usable(QWidget& control, const char* what)
{
    const std::string name = control.objectName().toStdString();
    // Judged within its window, so a window the test has not shown still counts as shown.
    if (&control != control.window() && !control.isVisibleTo(control.window())) {
        ADD_FAILURE() << "cannot " << what << " " << name << ": it is hidden";
        return false;
    }
    // Also false when a parent of the control is disabled.
    if (!control.isEnabled()) {
        ADD_FAILURE() << "cannot " << what << " " << name << ": it is disabled";
        return false;
    }
    return true;
}

} // namespace

bool click(QWidget& control)
{
    if (!usable(control, "click"))
        return false;
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, control.rect().center());
    return true;
}

bool click(const QObject& root, std::string_view name)
{
    QWidget* w = findControl(root, name);
    // A null result has already been reported by findControl(), so no second failure is added.
    return w && click(*w);
}

bool clickInPlace(QWidget& control)
{
    if (!usable(control, "click"))
        return false;
    QWidget* window = control.window();
    // The handle is null until Qt has created the native window.
    QWindow* handle = window->windowHandle();
    if (!handle || !window->isVisible()) {
        ADD_FAILURE() << "cannot click " << control.objectName().toStdString()
                      << " in place: its window is not shown";
        return false;
    }
    // Computed once, before the press. An 80x20 control at (10, 30) has its centre at (39, 9),
    // which is (49, 39) in the window; if the press moves the control, the release still lands on
    // (49, 39).
    const QPoint at = control.mapTo(window, control.rect().center());
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

bool doubleClick(QWidget& control)
{
    if (!usable(control, "double-click"))
        return false;
    QTest::mouseDClick(&control, Qt::LeftButton, Qt::NoModifier, control.rect().center());
    return true;
}

bool trigger(const QObject& root, std::string_view name)
{
    QAction* a = findAction(root, name);
    if (!a)
        return false;
    // QAction::trigger() does nothing for a disabled action and says nothing about it, so the
    // state is checked here.
    if (!a->isVisible() || !a->isEnabled()) {
        ADD_FAILURE() << "cannot choose " << name << ": it is "
                      << (a->isVisible() ? "disabled" : "hidden");
        return false;
    }
    a->trigger();
    return true;
}

bool typeInto(QWidget& control, const QString& text)
{
    if (!usable(control, "type into"))
        return false;
    // With this reason a QLineEdit does not select its text as it does on Tab, so typing adds to
    // what it holds instead of replacing it.
    control.setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(&control, text);
    return true;
}

bool typeInto(const QObject& root, std::string_view name, const QString& text)
{
    QWidget* w = findControl(root, name);
    return w && typeInto(*w, text);
}

QPoint scrollArrow(const QScrollBar& bar, bool raising)
{
    // Filled by hand because QScrollBar::initStyleOption() is protected. The style works out the
    // arrow's place from these values, and the result is in the bar's own coordinates.
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = bar.invertedAppearance();
    if (bar.orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    const QRect arrow = bar.style()->subControlRect(
        QStyle::CC_ScrollBar, &option,
        raising ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine, &bar);
    return arrow.center();
}

namespace {

// Looks once after 10 ms and queues itself again while no menu is up. The deadline is a fixed
// point in time, so passing it on does not lengthen the wait.
void chooseWhenShown(const QString& line, QDeadlineTimer deadline)
{
    QTimer::singleShot(10, [line, deadline] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) {
            if (deadline.hasExpired()) {
                ADD_FAILURE() << "no menu opened to choose " << line.toStdString() << " from";
                return;
            }
            chooseWhenShown(line, deadline);
            return;
        }
        for (QAction* action : menu->actions()) {
            // Every & is removed: "&Delete" matches "Delete", but "Save && Exit" becomes "Save
            // Exit" with two spaces. The first matching line is clicked.
            if (QString(action->text()).remove('&') == line) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        ADD_FAILURE() << "the menu has no line " << line.toStdString();
        // Left open, the menu would keep an exec() loop waiting.
        menu->close();
    });
}

} // namespace

void chooseInNextMenu(const QString& line)
{
    // The time runs from this call, not from the moment the menu is opened.
    chooseWhenShown(line, QDeadlineTimer(WindowWaitMs));
}

bool rightPressMenu(QWidget& control, const QString& line)
{
    if (!usable(control, "right-click"))
        return false;
    const QPoint at(control.width() / 2, control.height() / 2);
    // Must come before the events below: a handler that runs the menu with exec() does not return
    // until the menu closes, and the timer fires inside that loop. A missing line shows up as a
    // test failure, not in the return value.
    chooseInNextMenu(line);
    // Not through QTest: it would count the right button as held from now on, as the release
    // goes to the menu.
    QMouseEvent press(QEvent::MouseButtonPress, at, control.mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&control, &press);
    // Sent separately, since a press delivered with sendEvent() does not bring up a context menu
    // by itself.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, control.mapToGlobal(at));
    QApplication::sendEvent(&control, &menu);
    return true;
}

bool turnWheel(QWidget& control, int notches)
{
    if (!usable(control, "turn the wheel over"))
        return false;
    const QPointF at(control.width() / 2.0, control.height() / 2.0);
    // Qt counts the angle in eighths of a degree, 120 to a usual 15-degree notch, so -2 notches
    // give -240.
    QWheelEvent wheel(at, control.mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&control, &wheel);
    return true;
}

bool pressKey(QWidget& control, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!usable(control, "press a key on"))
        return false;
    // The key goes straight to the control; unlike typeInto(), the focus is not moved first.
    QTest::keyClick(&control, key, modifiers);
    return true;
}

QImage grab(QWidget& control)
{
    // One fixed format without alpha keeps pixel comparisons independent of what the pixmap used.
    return control.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage grabScreen(const QRect& area)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        ADD_FAILURE() << "no screen to grab";
        // The caller gets a null image here.
        return {};
    }
    // Lets pending paint events run first, so the grab does not show stale content.
    QApplication::processEvents();
    const QRect r = area.isEmpty() ? screen->geometry() : area;
    return screen->grabWindow(0, r.x(), r.y(), r.width(), r.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace corvane::testing
