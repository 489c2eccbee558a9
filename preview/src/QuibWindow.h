#pragma once
// The preview's window: a frameless OpenGL window, owned by the client's window when the
// command line names one that exists, driven by the commands of Commands.h.
#include "corvane/preview/Commands.h"
#include "corvane/preview/Renderer.h"

#include <QOpenGLWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace corvane::platform {
class DdeServer;
}

namespace corvane::preview {

class QuibWindow : public QOpenGLWindow, public QuibHost
{
    Q_OBJECT
public:
    explicit QuibWindow(QuibState& state);
    ~QuibWindow() override;

    // Makes the window owned by a window of another program (X11 only); a handle that names no
    // window is ignored. True when the owner was taken.
    bool setOwner(std::uint64_t handle);

    bool ended() const { return ended_; }
    // Runs once when the program starts to end (the channel gives its name up at once).
    void setOnEnd(std::function<void()> onEnd) { onEnd_ = std::move(onEnd); }
    // Without its control channel the window shows no picture (the program runs on).
    void setWithoutPicture() { withoutPicture_ = true; }
    int exitCode() const { return exitCode_; }

    void repaint() override;
    void projectionChanged() override;
    void sceneChanged() override;
    void dropScene() override;
    void spinTimer(bool on) override;
    void placeWindow(int x, int y, int width, int height) override;
    void setTopmost(bool on) override;
    void messageBox(const platform::UserMessage& box) override;
    void fatal(const std::string& message, int exitCode) override;
    void exitProgram() override;

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void end(int code);
    // Shows the window without taking the focus from the client (the editor) that places it.
    void showWithoutActivating();
    // Ends the preview when its owner is gone, and names the owner again when it comes up.
    void watchOwner();

    QuibState& state_;
    Renderer renderer_;
    QTimer spin_;
    QTimer ownerWatch_;
    QWindow* owner_ = nullptr; // foreign window, owned by this
    std::uint64_t ownerHandle_ = 0;
    enum class OwnerNamed
    {
        Not,
        Shown, // named again when it came up
        Taken, // named again once the window manager took it
    };
    OwnerNamed ownerNamed_ = OwnerNamed::Not;
    bool withoutPicture_ = false;
    std::function<void()> onEnd_;
    bool ended_ = false;
    int exitCode_ = 0;
    bool glReady_ = false;
    bool projectionDirty_ = true;
    bool dropPending_ = false;
    unsigned builtScene_ = ~0u;
    unsigned builtTextures_ = ~0u;
};

} // namespace corvane::preview
