#include "corvane/glimra/ViewerGlView.h"

#include <QGuiApplication>
#include <QSurfaceFormat>

namespace corvane::glimra {

ViewerGlView::ViewerGlView(ViewerModel& model, const ViewFlags& flags, QWidget* parent)
    : QOpenGLWidget(parent), m_(model), flags_(flags)
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(16);
    setFormat(format);
    setFocusPolicy(Qt::StrongFocus);
}

ViewerGlView::~ViewerGlView()
{
    if (scene_.ready()) {
        makeCurrent();
        scene_.Release();
        doneCurrent();
    }
}

bool ViewerGlView::available()
{
    return QGuiApplication::platformName() != "offscreen";
}

void ViewerGlView::getdatex(const support::GameTextures& textures)
{
    pendingTexels_ = ViewerScene::TextureTexels(m_, textures);
    texturesPending_ = true;
    update();
}

void ViewerGlView::Render()
{
    renderPending_ = true;
    update();
}

void ViewerGlView::initializeGL()
{
    scene_.Initialize();
}

void ViewerGlView::resizeGL(int w, int h)
{
    scene_.OnSize(w, h, devicePixelRatioF());
}

void ViewerGlView::paintGL()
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

} // namespace corvane::glimra
