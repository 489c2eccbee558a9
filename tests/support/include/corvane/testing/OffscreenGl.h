#pragma once
// An OpenGL context current on an offscreen surface, drawing into a framebuffer of a given size.
// Header only: the programs that use it link Qt's OpenGL module themselves.
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

#include <dlfcn.h>

#include <memory>

namespace corvane::testing {

class OffscreenGl
{
public:
    OffscreenGl() = default;
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    // False when this display gives no context, or the framebuffer cannot be made and bound.
    bool open(int w, int h)
    {
        // Keep Mesa's driver mapped after libGL lets it go, so that the leak checker can name
        // (and its suppressions match) the driver's own allocations.
        for (const char* driver : {"swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            if (dlopen(driver, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL))
                break;
        QSurfaceFormat format;
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setDepthBufferSize(24);
        context_.setFormat(format);
        if (!context_.create())
            return false;
        surface_.setFormat(context_.format());
        surface_.create();
        if (!context_.makeCurrent(&surface_))
            return false;
        QOpenGLFramebufferObjectFormat fboFormat;
        fboFormat.setAttachment(QOpenGLFramebufferObject::Depth);
        fbo_ = std::make_unique<QOpenGLFramebufferObject>(w, h, fboFormat);
        return fbo_->isValid() && fbo_->bind();
    }
    ~OffscreenGl()
    {
        if (fbo_) {
            fbo_->release();
            fbo_.reset();
        }
        context_.doneCurrent();
    }
    QImage image() { return fbo_->toImage(); }

private:
    QOpenGLContext context_;
    QOffscreenSurface surface_;
    std::unique_ptr<QOpenGLFramebufferObject> fbo_;
};

} // namespace corvane::testing
