#pragma once
// What the OpenGL view shows, as plain data: the flat colours' intensities, the primitive of a
// filled polygon, the outline segments, the colours and sizes of the scene's parts, which
// uploaded texture a polygon binds, the texture image layout, and the six rows of the model
// information list. The GL code only emits what these give.
#include "corvane/glimra/ViewerModel.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace corvane::glimra {

struct Rgb
{
    double r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// One 5-bit channel as an intensity 0 to 1: the weights 50, 26, 13, 7 and 4 of its set bits
// (highest first), divided by 100.
double ChannelIntensity(int channel);

// A flat polygon's colour on screen; a stored colour with bit 15 set is drawn black.
Rgb FlatColorIntensities(std::int16_t color);

// Told once per read (not per rebuild, never while the lists compile): empty when no flat
// polygon of the model has a bad colour.
std::string BadColorReport(const ViewerModel& m);

enum class FacePrimitive
{
    None,      // 0 to 2 corners: not filled
    Triangles, // 3
    Quads,     // 4
    Polygon,   // 5 to 20
};
FacePrimitive FacePrimitiveFor(int vertexCount);

// The outline of polygon q: one segment per corner, the last closing the loop, as pairs of
// point indices (each inside the point table).
std::vector<std::pair<int, int>> OutlineSegments(const ViewerModel& m, int q);

// The outlines of several polygons drawn in one colour, polygon by polygon: an edge already
// given (in either direction, as two neighbours give their common edge) is left out. Drawing it
// again in the same colour adds only the odd end pixel, and on a software renderer the outlines
// cost more than the textured faces.
std::vector<std::pair<int, int>> OutlineSegmentsOnce(const ViewerModel& m,
                                                     const std::vector<int>& polygons);

// Colours and sizes of the scene.
inline constexpr Rgb OutlineColor{0, 1, 0};
inline constexpr Rgb MarkedOutlineColor{0, 0, 1};
inline constexpr Rgb CurrentOutlineColor{1, 0, 0};
inline constexpr Rgb PointSphereColor{0.5, 0.5, 0.5};
inline constexpr Rgb TexturedFaceColor{1, 1, 1};
inline constexpr Rgb ColorAfterElement{0.8, 0.8, 0.8};
inline constexpr float OutlineWidth = 1;
inline constexpr float MarkedOutlineWidth = 3;
inline constexpr double PointSphereRadius = 0.075;
inline constexpr int PointSphereSlices = 4;
inline constexpr int PointSphereStacks = 3;

// The uploaded texture slot a textured polygon binds, or -1 when its number has no upload (it
// is drawn white, untextured).
int TextureSlotFor(int texture, int uploadedCount);

// The filled polygons in the batches the face list draws: one batch for each uploaded texture
// (slot order), then the textured polygons without an upload, then the flat ones; inside a batch
// the triangles, then the quads, then the polygons, each in model order. A texture is thus bound
// once a frame and all triangles (quads) of a batch go in one primitive: on a software renderer
// every texture switch costs about as much as a whole polygon. Only faces in one plane that
// overlap can show otherwise than in model order.
struct FaceBatch
{
    int slot = -1;         // the texture to bind, -1 none
    bool textured = false; // false: flat, drawn in its own colour
    FacePrimitive primitive = FacePrimitive::None;
    std::vector<int> polygons;
};
std::vector<FaceBatch> FaceBatches(const ViewerModel& m, int uploadedCount);

// The absolute texture number of upload slot i, or -1 outside the 599 built-in pictures (the
// slot then gets a stand-in).
int BuiltinTextureFor(const ViewerModel& m, int slot);

// A picture of width x height pixels given as red, green, blue bytes row by row from the top, in
// the layout the texture upload takes: rows from the bottom line upward.
std::vector<std::uint8_t> TextureImageBytes(const std::vector<std::uint8_t>& rgbTopDown, int width,
                                            int height);

struct InfoColumn
{
    std::string text;
    int widthPixels = 0;
};
// "Details" 50, " " 15, "Width" 25, "Height" 25, "Depth" 25.
std::array<InfoColumn, 5> InfoListColumns();
// Submodels, Points, Polygons, Textures, First Texture, Model Size: each row's texts from the
// first column on (the model size row has five).
std::vector<std::vector<std::string>> InfoListRows(const ViewerModel& m);

} // namespace corvane::glimra
