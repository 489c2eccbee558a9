/*
 * Shows the model through OpenGL in a native window embedded in a widget, and sends that window's
 * mouse and key events back to the widget, where event filters can see them. Requests from outside
 * do no GL work: they set flags on the surface and ask for an update, and the next paint does the
 * rest. That paint uploads waiting textures, then compiles the scene, then draws it, in this order
 * because the compiled faces refer to the uploaded textures.
 */
#include "corvane/glimra/ViewerGlView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLWindow>
#include <QResizeEvent>
#include <QSurfaceFormat>

namespace corvane::glimra {

// Keeps references to the model, the flags and the control, so all three must outlive it.
class ViewerGlView::Surface : public QOpenGLWindow
{
public:
    Surface(ViewerModel& model, const ViewFlags& flags, QWidget& control)
        : QOpenGLWindow(QOpenGLWindow::NoPartialUpdate), m_(model), flags_(flags), control_(control)
    {
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setDepthBufferSize(16);
        // The format has to be set before the native window is created, hence in the constructor.
        setFormat(format);
    }
    ~Surface() override
    {
        // GL objects can be released only while their context is current. A scene that was never
        // initialized has nothing to release.
        if (scene_.ready()) {
            makeCurrent();
            scene_.Release();
            doneCurrent();
        }
    }

    ViewerModel& m_;
    const ViewFlags& flags_;
    QWidget& control_;
    ViewerScene scene_;
    // Texels wait here from getdatex until the next paint; a second call before that replaces
    // them.
    std::vector<std::vector<std::uint8_t>> pendingTexels_;
    bool texturesPending_ = false;
    bool renderPending_ = true;

protected:
    void initializeGL() override { scene_.Initialize(); }
    // The sizes are in logical pixels, so the ratio goes with them: at a ratio of 1.5, a width of
    // 800 covers 1200 device pixels.
    void resizeGL(int w, int h) override { scene_.OnSize(w, h, devicePixelRatio()); }
    void resizeEvent(QResizeEvent* event) override
    {
        QOpenGLWindow::resizeEvent(event);
        // A window made smaller is shown no part anew: the frame is drawn for the new size.
        update();
    }
    void paintGL() override
    {
        if (texturesPending_) {
            texturesPending_ = false;
            scene_.UploadTextures(pendingTexels_);
            pendingTexels_.clear();
            renderPending_ = true; // the faces bind the new names
        }
        if (renderPending_) {
            renderPending_ = false;
            scene_.Compile(m_, flags_);
        }
        scene_.Paint(m_);
    }
    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // The control lies exactly under this window: the positions hold for it as well.
            QCoreApplication::sendEvent(&control_, event);
            return true;
        default:
            return QOpenGLWindow::event(event);
        }
    }
};

ViewerGlView::ViewerGlView(ViewerModel& model, const ViewFlags& flags, QWidget* parent)
    : QWidget(parent)
{
    surface_ = new Surface(model, flags, *this);
    // The container takes ownership of the surface, so the destructor has nothing to delete.
    container_ = QWidget::createWindowContainer(surface_, this);
    container_->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
}

ViewerGlView::~ViewerGlView() = default;

bool ViewerGlView::available()
{
    return QGuiApplication::platformName() != "offscreen";
}

bool ViewerGlView::contextReady() const
{
    return surface_->scene_.ready();
}

void ViewerGlView::getdatex(const support::GameTextures& textures)
{
    surface_->pendingTexels_ = ViewerScene::TextureTexels(surface_->m_, textures);
    surface_->texturesPending_ = true;
    surface_->update();
}

void ViewerGlView::Render()
{
    surface_->renderPending_ = true;
    surface_->update();
}

void ViewerGlView::RedrawView()
{
    surface_->update();
}

void ViewerGlView::drawNow()
{
    if (!surface_->isExposed())
        return;
    // update() marks the window as needing a paint, and the event sent below has it done at once
    // instead of on a later turn of the event loop.
    surface_->update();
    QEvent paint(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(surface_, &paint);
}

void ViewerGlView::resizeEvent(QResizeEvent* event)
{
    // No layout places the container. It must fill the widget from 0, 0, or the forwarded mouse
    // positions would be off.
    container_->setGeometry(0, 0, event->size().width(), event->size().height());
    QWidget::resizeEvent(event);
}

} // namespace corvane::glimra
