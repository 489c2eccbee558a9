#pragma once
// The OpenGL view XYView: a compatibility-profile context that runs the viewer's scene. Texture
// uploads and list rebuilds wait for the next paint, when the context is current.
#include "corvane/glimra/ViewerScene.h"

#include <QOpenGLWidget>

namespace corvane::glimra {

class ViewerGlView : public QOpenGLWidget
{
    Q_OBJECT
public:
    ViewerGlView(ViewerModel& model, const ViewFlags& flags, QWidget* parent = nullptr);
    ~ViewerGlView() override;

    // getdatex: the model's textures from the built-in pictures, uploaded at the next paint.
    void getdatex(const support::GameTextures& textures);
    // Render: the scene compiled anew from the tables and the flags at the next paint.
    void Render();
    // RedrawView: a frame with the current rotation and zoom.
    void RedrawView() { update(); }
    // A frame drawn and shown now, not at the next turn of the event loop (the benchmarks).
    void drawNow() { repaint(); }

    bool contextReady() const { return scene_.ready(); }

    // Whether this display can show OpenGL views in windows (not on the offscreen platform).
    static bool available();

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    ViewerModel& m_;
    const ViewFlags& flags_;
    ViewerScene scene_;
    std::vector<std::vector<std::uint8_t>> pendingTexels_;
    bool texturesPending_ = false;
    bool renderPending_ = true;
};

} // namespace corvane::glimra
