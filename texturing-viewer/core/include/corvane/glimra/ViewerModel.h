#pragma once
// The viewer's one model in fixed tables: the geometry and texture coordinates it shows, and for
// every textured polygon where in the file its texture number and coordinates lie, so that the
// save patches exactly those bytes. One object per running viewer, passed by reference.
#include "corvane/formats/ModelByteCode.h"
#include "corvane/model/ModelTables.h"
#include "corvane/platform/Files.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace corvane::glimra {

using model::MaxCorners;
using model::MaxPoints;
using model::MaxPolygons;
using model::MaxSubmodels;
using model::MaxTextureNames;

// Points and corner coordinates share the polygon-model engine's types, so that its texture
// tools work on both programs' polygons.
using ViewerPoint = model::ModelPoint;
using model::TexCoord;

struct ViewerPolygon
{
    // As the file stores it: a unit normal reads as about 65536. Textured polygons only.
    double NormalX = 0;
    double NormalY = 0;
    double NormalZ = 0;
    std::array<std::int16_t, MaxCorners> Vertex{};
    std::int16_t VertexCount = 0;
    std::int16_t Texture = 0; // relative to FirstTexture; -1 flat
    std::int16_t Color = 0;   // 15-bit flat colour; 0 for textured polygons
    std::array<TexCoord, MaxCorners> UV{};
    // The 16.16 values as read (or last saved): a value the tools did not change is written
    // back exactly as it was, not through the float.
    std::array<formats::FixUvl, MaxCorners> RawUV{};
    std::int32_t UVLPos = 0; // file offset of corner 0's u; 0 for a flat polygon
    bool Changed = false;
    std::int32_t TexturePos = 0; // file offset of the texture number; 0 for a flat polygon
};

// What a read replaces as a whole; a failed read leaves all of it as it was.
struct ViewerGeometry
{
    std::array<ViewerPoint, MaxPoints> ViewerPoints{};
    std::array<ViewerPolygon, MaxPolygons> ViewerPolygons{};
    std::int16_t PointCount = 0;
    std::int16_t PolygonCount = 0;
    std::int16_t SubmodelCount = 0;
    std::uint8_t TextureCount = 0;
    std::int16_t FirstTexture = 0;
    std::int32_t TextureCountPos = 0;
    std::int32_t FirstTexturePos = 0;
    double ModelWidth = 0;
    double ModelHeight = 0;
    double ModelDepth = 0;
    std::string ModelFileName;
    // The length of the file when it was read: the save refuses a file that no longer has it.
    std::uint64_t FileLength = 0;
    // The file as it was read, and after each save: the save patches that file and no other.
    std::optional<platform::FileStamp> FileStamp;
    // A file has been read successfully: only then may the save patch ModelFileName.
    bool FileLoaded = false;
    // Flat polygons whose colour has bit 15 set (drawn black); reported once per read.
    int BadColorCount = 0;
};

struct ViewerModel : ViewerGeometry
{
    std::array<std::uint8_t, MaxPolygons> PolygonMarks{};
    // Entry n + 1 names the absolute texture n; entry 0 names nothing.
    std::array<std::string, MaxTextureNames> TextureNames{};

    bool Modified = false;
    std::int16_t CurrentPolygon = 0;
    std::int16_t CurrentCorner = 0;
    std::int16_t MarkAllState = 0;
    std::int16_t BrowserMode = 1; // 1 polygon list, 3 corner list
    std::int16_t BrowserRow = 0;
    std::int16_t AssistantScreen = 0;
    float ViewZoom = -15;
    float ViewRotX = 40;
    float ViewRotY = 30;
    bool AlignWindowOpen = false;
    std::int16_t AlignTextureShown = -1;
    // The main window's caption, set by a successful read.
    std::string Caption = "Corvane GLIMRA32";
};

inline bool isPolygon(const ViewerModel& m, int q)
{
    return q >= 0 && q < m.PolygonCount && q < MaxPolygons;
}

} // namespace corvane::glimra
