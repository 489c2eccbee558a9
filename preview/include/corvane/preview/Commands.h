#pragma once
// What the preview does with its window commands, control-channel commands, keys, mouse moves
// and timer ticks. The window system and OpenGL sit behind QuibHost, so all of it runs and is
// tested without a window.
#include "corvane/platform/UserMessage.h"
#include "corvane/preview/QuibState.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::preview {

class QuibHost
{
public:
    virtual ~QuibHost() = default;
    virtual void repaint() = 0;
    // The projection must be set again from lastWidth, lastHeight and nRange.
    virtual void projectionChanged() = 0;
    // The model display list must be compiled again (textures follow textureGeneration).
    virtual void sceneChanged() = 0;
    // The model file could not be read at a reload: only the background is drawn.
    virtual void dropScene() = 0;
    virtual void spinTimer(bool on) = 0;
    virtual void placeWindow(int x, int y, int width, int height) = 0;
    virtual void setTopmost(bool on) = 0;
    // A plain box with an OK button, owned by the preview window: the header is its title.
    virtual void messageBox(const platform::UserMessage& box) = 0;
    // "ERROR" box, then the program ends with the code; does not come back in the program.
    virtual void fatal(const std::string& message, int exitCode) = 0;
    // The window is destroyed and the program ends (after the current command is answered).
    virtual void exitProgram() = 0;
};

// The orthographic volume of ChangeSize.
struct OrthoBox
{
    double left = 0, right = 0, bottom = 0, top = 0, nearPlane = 0, farPlane = 0;
};

// The smallest view range: a model smaller than one drawing unit still gets a projection.
inline constexpr float RangeFloor = 1.0f;

// ChangeSize without GL: nRange from the model unless zoomed, lastWidth and lastHeight.
// Returns false when the window has no area (width or height 0): the projection is then kept.
bool ChangeSize(QuibState& state, int width, int height);
OrthoBox orthoFor(float range, int width, int height);

// Window commands by number (the window procedure's command message).
void WindowCommand(QuibState& state, QuibHost& host, int command);

// A preview command: five integers parsed as "%d %d %d %d %d" (missing values are 0) from at
// most the first 79 characters.
struct PreviewCommand
{
    std::int32_t Command = 0;
    std::int32_t Option1 = 0;
    std::int32_t Option2 = 0;
    std::int32_t Option3 = 0;
    std::int32_t Option4 = 0;
};
PreviewCommand parsePreviewCommand(std::string_view text);

// The control channel's execute: carries the command out and answers true (acknowledged), also
// for a code the table does not name.
bool DdeExecute(QuibState& state, QuibHost& host, std::string_view text);
void carryOut(QuibState& state, QuibHost& host, const PreviewCommand& c, std::string_view text);

enum class Key
{
    Up,
    Down,
    Left,
    Right,
    Other,
};
void KeyDown(QuibState& state, QuibHost& host, Key key);
void MouseMove(QuibState& state, QuibHost& host, int x, int y, bool ctrl, bool shift);
void TimerTick(QuibState& state, QuibHost& host);

// Truncates both angles to whole degrees and reduces them modulo 360, keeping the sign.
void normaliseAngles(QuibState& state);

// Reads the model and its textures again (first load, Reload, PIG set commands): the model,
// then the textures, then a rebuilt scene and projection and a repaint.
void loadModelAndTextures(QuibState& state, QuibHost& host);

// First load at start: only when a PIG folder was found and the model file opens.
void FirstLoad(QuibState& state, QuibHost& host);

// The create handling's PIG choice: which sets exist under PigDir, and UsePig's preference.
// fileOpens is asked about each PigDir + file name.
template <typename FileOpens>
void choosePigSet(QuibState& state, const std::string& usePig, FileOpens fileOpens);
void selectPigSet(QuibState& state, std::size_t set);

} // namespace corvane::preview

#include "corvane/preview/CommandsInline.h"
