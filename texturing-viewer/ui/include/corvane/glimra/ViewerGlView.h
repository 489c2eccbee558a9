#pragma once
// The OpenGL view XYView: a compatibility-profile OpenGL window of its own inside the control,
// so that a frame costs the view's pixels only (an OpenGL widget has every frame composed into
// the whole top-level window, which on a software renderer costs more than the scene). Input
// that reaches the OpenGL window goes on to the control, where the main window hears it. Texture
// uploads and list rebuilds wait for the next paint, when the context is current.
#include "corvane/glimra/ViewerScene.h"

#include <QWidget>

namespace corvane::glimra {

class ViewerGlView : public QWidget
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
    void RedrawView();
    // A frame drawn and shown now, not at the next turn of the event loop (the benchmarks).
    void drawNow();

    bool contextReady() const;

    // Whether this display can show OpenGL views in windows (not on the offscreen platform).
    static bool available();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Surface;
    Surface* surface_ = nullptr;
    QWidget* container_ = nullptr;
};

} // namespace corvane::glimra
