#pragma once
// The model's texture range as the "Global Settings" boxes change it: the first texture (0 to
// 579) and the number of textures (1 to 19, not below the highest texture in use plus 1).
#include "corvane/glimra/ViewerModel.h"

#include <string>
#include <string_view>

namespace corvane::glimra {

inline constexpr std::string_view TooLowHeader = "Too low number";
inline constexpr std::string_view TooLowMessage =
    "There are already textures higher than this setting used in this model.";

// The highest Texture of any polygon plus 1; 1 when no polygon is textured.
int FindLowestTextureCount(const ViewerModel& m);

struct RangeOutcome
{
    bool checked = false;        // the box was filled and its check ran (Modified is set)
    bool tooLow = false;         // show the "Too low number" error box first
    std::string countBoxText;    // Text3 after the too-low correction (when tooLow)
    bool reloadTextures = false; // the range changed: upload the textures again and Render
};

// Text2 losing the focus (or its spinner moved): the first texture.
RangeOutcome ApplyFirstTextureText(ViewerModel& m, std::string_view text);
// Text3 losing the focus (or its spinner moved): the number of textures.
RangeOutcome ApplyTextureCountText(ViewerModel& m, std::string_view text);

} // namespace corvane::glimra
