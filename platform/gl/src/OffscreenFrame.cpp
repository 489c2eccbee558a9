/*
 * Sets up an OpenGL context on an offscreen surface and binds a framebuffer object for drawing.
 * open() must succeed before anything is drawn, and image() then reads the framebuffer back.
 */
#include "corvane/platform/OffscreenFrame.h"

#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

namespace corvane::platform {

OffscreenFrame::OffscreenFrame() = default;

OffscreenFrame::~OffscreenFrame()
{
    // The framebuffer goes before doneCurrent(), since freeing its GL objects needs a current
    // context.
    if (fbo_) {
        fbo_->release();
        fbo_.reset();
    }
    context_.doneCurrent();
}

bool OffscreenFrame::open(int width, int height)
{
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    context_.setFormat(format);
    if (!context_.create())
        return false;
    // The surface takes the format the context really got, which may differ from the one
    // requested.
    surface_.setFormat(context_.format());
    surface_.create();
    if (!context_.makeCurrent(&surface_))
        return false;
    QOpenGLFramebufferObjectFormat fboFormat;
    fboFormat.setAttachment(QOpenGLFramebufferObject::Depth);
    fbo_ = std::make_unique<QOpenGLFramebufferObject>(width, height, fboFormat);
    return fbo_->isValid() && fbo_->bind();
}

QImage OffscreenFrame::image() const
{
    return fbo_ ? fbo_->toImage() : QImage();
}

} // namespace corvane::platform
