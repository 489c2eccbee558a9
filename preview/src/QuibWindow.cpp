#include "QuibWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>

#include "X11Windows.h"

namespace corvane::preview {

QuibWindow::QuibWindow(QuibState& state) : state_(state)
{
    setTitle(QStringLiteral("QUIB"));
    setFlags(Qt::Window | Qt::FramelessWindowHint);
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(24);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    setFormat(format);
    spin_.setInterval(100);
    connect(&spin_, &QTimer::timeout, this, [this] { TimerTick(state_, *this); });
}

QuibWindow::~QuibWindow()
{
    if (glReady_) {
        makeCurrent();
        renderer_.release();
        doneCurrent();
    }
    delete owner_;
}

bool QuibWindow::setOwner(std::uint64_t handle)
{
    if (!x11WindowExists(handle))
        return false;
    owner_ = QWindow::fromWinId(static_cast<WId>(handle));
    if (!owner_)
        return false;
    ownerHandle_ = handle;
    setFlags(Qt::Tool | Qt::FramelessWindowHint);
    setTransientParent(owner_);
    // An owned window goes with its owner: when the client's window is gone, so is the preview.
    // Until the owner is taken by the window manager it is looked at often (see watchOwner).
    ownerWatch_.setInterval(100);
    connect(&ownerWatch_, &QTimer::timeout, this, [this] { watchOwner(); });
    ownerWatch_.start();
    return true;
}

void QuibWindow::watchOwner()
{
    if (ownerHandle_ == 0 || ended_)
        return;
    const X11WindowState owner = x11WindowState(ownerHandle_);
    if (!owner.exists) {
        end(0);
        return;
    }
    if (!isVisible())
        return;
    // A window manager ignores an owner it does not manage yet and stacks the preview by itself,
    // under the focused window; the client's window may be taken any time after the preview is
    // mapped. Once it is, the owner is named again and the preview raised with it. A display
    // without a manager takes no window: there the owner's coming up is the moment.
    const bool taken = owner.managed && ownerNamed_ != OwnerNamed::Taken;
    const bool shown = owner.viewable && ownerNamed_ == OwnerNamed::Not;
    if (!taken && !shown)
        return;
    ownerNamed_ = taken ? OwnerNamed::Taken : OwnerNamed::Shown;
    x11RestateOwner(winId(), ownerHandle_);
    raise();
    ownerWatch_.setInterval(500);
}

void QuibWindow::repaint()
{
    if (!ended_)
        update();
}

void QuibWindow::projectionChanged()
{
    projectionDirty_ = true;
}

void QuibWindow::sceneChanged()
{
    dropPending_ = false;
}

void QuibWindow::dropScene()
{
    dropPending_ = true;
    builtScene_ = state_.sceneGeneration;
}

void QuibWindow::spinTimer(bool on)
{
    if (on)
        spin_.start();
    else
        spin_.stop();
}

void QuibWindow::placeWindow(int x, int y, int width, int height)
{
    // A window without area is hidden, which is what the clients mean by placing it so.
    if (width <= 0 || height <= 0) {
        hide();
        setGeometry(x, y, std::max(width, 1), std::max(height, 1));
        ChangeSize(state_, width, height);
        return;
    }
    setGeometry(x, y, width, height);
    // Placed again at the size it had, the window gets no size change: the projection must
    // still come back from the hidden state.
    const qreal ratio = devicePixelRatio();
    ChangeSize(state_, static_cast<int>(width * ratio), static_cast<int>(height * ratio));
    projectionDirty_ = true;
    if (!isVisible() && !ended_)
        showWithoutActivating();
    watchOwner();
}

void QuibWindow::setTopmost(bool on)
{
    const bool visible = isVisible();
    setFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        showWithoutActivating();
}

void QuibWindow::showWithoutActivating()
{
    // The property asks the window manager not to activate the window it maps
    // (_NET_WM_USER_TIME 0 on X11); the flag keeps the focus off while it is shown.
    setProperty("_q_showWithoutActivating", true);
    setFlag(Qt::WindowDoesNotAcceptFocus, true);
    show();
    // An owned preview never takes the keyboard: a click into it gives the focus back to the
    // editor anyway, and the window manager may read the hint only well after show() on a busy
    // machine, when a flag taken back at once let the preview take the editor's keys (and its
    // Alt+F4). A preview of its own takes the arrow keys.
    if (!owner_)
        setFlag(Qt::WindowDoesNotAcceptFocus, false);
    setProperty("_q_showWithoutActivating", QVariant());
}

void QuibWindow::messageBox(const platform::UserMessage& shown)
{
    QMessageBox box;
    box.setWindowTitle(QString::fromStdString(shown.header));
    box.setTextFormat(Qt::PlainText);
    box.setText(
        QString::fromLocal8Bit(shown.message.data(), static_cast<qsizetype>(shown.message.size())));
    box.setStandardButtons(QMessageBox::Ok);
    box.winId();
    if (box.windowHandle())
        box.windowHandle()->setTransientParent(this);
    box.exec();
}

void QuibWindow::fatal(const std::string& message, int code)
{
    messageBox({"", "ERROR", message});
    end(code);
}

void QuibWindow::exitProgram()
{
    end(0);
}

void QuibWindow::end(int code)
{
    if (ended_)
        return;
    ended_ = true;
    exitCode_ = code;
    spin_.stop();
    ownerWatch_.stop();
    hide();
    if (onEnd_)
        onEnd_();
    // Quit after the current command has been answered.
    QMetaObject::invokeMethod(
        qApp, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

void QuibWindow::initializeGL()
{
    renderer_.SetupRC();
    glReady_ = true;
    builtScene_ = ~0u;
    builtTextures_ = ~0u;
    projectionDirty_ = true;
}

void QuibWindow::resizeGL(int w, int h)
{
    const qreal ratio = devicePixelRatio();
    ChangeSize(state_, static_cast<int>(w * ratio), static_cast<int>(h * ratio));
    projectionDirty_ = true;
}

void QuibWindow::paintGL()
{
    if (withoutPicture_)
        return;
    if (state_.textureGeneration != builtTextures_) {
        renderer_.uploadTextures(state_);
        builtTextures_ = state_.textureGeneration;
        builtScene_ = ~0u;
    }
    if (dropPending_) {
        renderer_.dropScene();
        dropPending_ = false;
    } else if (state_.sceneGeneration != builtScene_) {
        renderer_.BuildScene(state_);
        builtScene_ = state_.sceneGeneration;
    }
    if (projectionDirty_) {
        renderer_.applyProjection(state_);
        projectionDirty_ = false;
    }
    renderer_.RenderScene(state_);
}

void QuibWindow::keyPressEvent(QKeyEvent* event)
{
    Key key = Key::Other;
    switch (event->key()) {
    case Qt::Key_Up:
        key = Key::Up;
        break;
    case Qt::Key_Down:
        key = Key::Down;
        break;
    case Qt::Key_Left:
        key = Key::Left;
        break;
    case Qt::Key_Right:
        key = Key::Right;
        break;
    default:
        break;
    }
    KeyDown(state_, *this, key);
}

void QuibWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseMove(state_, *this, p.x(), p.y(), event->modifiers() & Qt::ControlModifier,
              event->modifiers() & Qt::ShiftModifier);
}

bool QuibWindow::event(QEvent* event)
{
    if (event->type() == QEvent::FocusIn && state_.bQuibClnt && x11WindowExists(state_.hQuibClnt)) {
        // A click into an embedded preview gives the focus back to the editor.
        if (QWindow* client = QWindow::fromWinId(static_cast<WId>(state_.hQuibClnt))) {
            client->requestActivate();
            delete client;
        }
    }
    if (event->type() == QEvent::Close) {
        end(0);
    }
    return QOpenGLWindow::event(event);
}

} // namespace corvane::preview
