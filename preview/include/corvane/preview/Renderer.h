#pragma once
// The preview's OpenGL 1.1 drawing: render state, projection, the model compiled into one
// display list, its textures, and the frame. Every call works on the current GL context.
#include "corvane/preview/QuibState.h"

#include <array>

namespace corvane::preview {

class Renderer
{
public:
    // SetupRC: front faces clockwise, light 0, colour material, black clear colour.
    void SetupRC();
    // The viewport and projection from lastWidth, lastHeight and nRange; nothing for a window
    // without area.
    void applyProjection(const QuibState& state);
    // Converts and loads the model's textures (index2rgba).
    void uploadTextures(QuibState& state);
    // BuildScene: the clear colour, and the model compiled into a new list when one was read.
    void BuildScene(const QuibState& state);
    // Drops the model's list: only the background is drawn.
    void dropScene();
    // RenderScene: one frame into the current draw buffer.
    void RenderScene(const QuibState& state);
    // Frees the lists and textures (the context must be current).
    void release();

    bool hasScene() const { return TestModel != 0; }

private:
    unsigned TestModel = 0;
    std::array<unsigned, MaxModelTextures> ModelTexture{};
    std::array<bool, MaxModelTextures> transparent{};
    int textureCount = 0;
};

} // namespace corvane::preview
