#pragma once
// The viewer's OpenGL scene on whatever context is current: the axis list, the textures of the
// model, the display lists compiled from the tables and the view flags, and one frame drawn with
// the view's rotation and zoom. The view widget and the tests' offscreen surfaces both drive it.
#include "corvane/glimra/ViewerModel.h"
#include "corvane/support/GameTextures.h"

#include <cstdint>
#include <vector>

namespace corvane::glimra {

struct ViewFlags
{
    bool ViewIndicator = true;
    bool ViewPoints = false;
    bool ViewLines = true;
    bool ViewTextured = true;
};

class ViewerScene
{
public:
    ~ViewerScene();
    // Initialize and DrawWorld: clear colour, depth test, the axis list, culling.
    void Initialize();
    // OnSize: viewport and projection (a height of 0 counts as 1).
    void OnSize(int width, int height, double pixelRatio = 1);
    // getdatex: the texels of the model's textures from the built-in pictures, 64 x 64 each.
    static std::vector<std::vector<std::uint8_t>> TextureTexels(const ViewerModel& m,
                                                                const support::GameTextures& t);
    void UploadTextures(const std::vector<std::vector<std::uint8_t>>& texels);
    // Render: the display lists from the tables and the flags.
    void Compile(const ViewerModel& m, const ViewFlags& flags);
    // RedrawView and PaintIt.
    void Paint(const ViewerModel& m);
    // Releases every list and texture (the context must be current).
    void Release();

    int uploadedTextures() const { return static_cast<int>(textureIds_.size()); }
    bool ready() const { return axesList_ != 0; }

private:
    void deleteLists();

    double aspectRatio_ = 1;
    unsigned axesList_ = 0;
    unsigned modelList_ = 0;
    std::vector<unsigned> lists_;
    std::vector<unsigned> textureIds_;
};

} // namespace corvane::glimra
