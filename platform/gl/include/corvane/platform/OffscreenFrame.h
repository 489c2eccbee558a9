#pragma once
// An OpenGL context current on an offscreen surface, drawing into a framebuffer of a given size
// with a depth buffer, in the compatibility profile the fixed-function renderers need.
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <memory>

class QOpenGLFramebufferObject;

namespace corvane::platform {

class OffscreenFrame
{
public:
    OffscreenFrame();
    ~OffscreenFrame();
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;

    // False when this display gives no context, or the framebuffer cannot be made and bound.
    bool open(int width, int height);
    // What has been drawn so far; a null image before a successful open.
    QImage image() const;

private:
    QOpenGLContext context_;
    QOffscreenSurface surface_;
    std::unique_ptr<QOpenGLFramebufferObject> fbo_;
};

} // namespace corvane::platform
