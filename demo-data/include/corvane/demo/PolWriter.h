#pragma once
// POL files (element-file container, 734-byte model header, byte code, two trailing model
// numbers) built from a short description, for tests and for set-up's demo installation.
#include "corvane/formats/ModelByteCode.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::demo {

struct PolPolygon
{
    std::vector<std::uint16_t> vertices; // model point numbers
    int texture = -1;                    // -1: flat with colour
    std::uint16_t colour = 0x7fff;
    std::vector<formats::FixUvl> uvls; // textured: one per corner (missing ones are zero)
    int glow = -1;                     // a glow record of this number before the polygon
};

struct PolSubmodel
{
    std::uint8_t parent = 0;                // 255 for the root
    formats::FixVector offset;              // relative to the parent, as stored
    std::vector<formats::FixVector> points; // relative to the submodel, as stored
    std::vector<PolPolygon> polygons;
    // Header values the game's files carry: the radius and the sort plane (normal and point) as
    // given; the box is computed from the points unless given.
    std::int32_t radius = 0;
    formats::FixVector normal;
    formats::FixVector planePoint;
    std::optional<formats::FixVector> mins;
    std::optional<formats::FixVector> maxs;
};

struct PolDescription
{
    std::int32_t elementNumber = 0;
    std::uint8_t nTextures = 1;
    std::uint16_t firstTexture = 0;
    std::int32_t dyingModel = -1;
    std::int32_t deadModel = -1;
    // Submodel 0 first; a submodel is called from its parent's code, which must come earlier.
    std::vector<PolSubmodel> submodels;
    // A glow record before the first polygon of submodel 0 (the game's lights).
    bool glow = false;
    // The lower-detail model's number + 1, 0 for none.
    std::uint8_t simplerModel = 0;
    // The model's radius as given; its box is computed from the points unless given.
    std::int32_t radius = 0;
    std::optional<formats::FixVector> mins;
    std::optional<formats::FixVector> maxs;
};

// Header fields for hand-made files; the zeroes are what the editor writes.
struct PolHeader
{
    std::uint32_t signature = 0x4C454D48; // "HMEL"
    std::int32_t version = 1;
    std::int32_t elementNumber = 0;
    std::int32_t nModels = 1;
    std::int32_t dataSizeAdjust = 0; // added to the real code length in model_data_size
    std::array<std::uint32_t, 10> submodelPtrs{};
    std::array<formats::FixVector, 10> offsets{};
    std::array<std::uint8_t, 10> parents{255, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::array<formats::FixVector, 10> norms{};
    std::array<formats::FixVector, 10> pnts{};
    std::array<std::int32_t, 10> rads{};
    // Bounding boxes: each submodel's around its own origin, the model's in model space.
    std::array<formats::FixVector, 10> submodelMins{};
    std::array<formats::FixVector, 10> submodelMaxs{};
    formats::FixVector mins;
    formats::FixVector maxs;
    std::int32_t rad = 0;
    std::uint8_t nTextures = 1;
    std::uint16_t firstTexture = 0;
    std::uint8_t simplerModel = 0;
    std::int32_t dyingModel = -1;
    std::int32_t deadModel = -1;
};

// A POL file around given byte code.
std::string assemblePol(const PolHeader& header, const std::string& code);

// A POL file from a description: call blocks, point blocks and polygons laid out as the game's
// model compiler does, submodel_ptrs at each submodel's point block, and the bounding boxes of
// the submodels and of the whole model filled in.
std::string writePol(const PolDescription& description);

// The demo installation's model: a small textured robot (body, head, two arms and two legs in
// six submodels).
PolDescription demoRobotModel();
std::string demoRobotPol();

// A model of a real robot's size for the windows' tests: a wavy sheet of 272 points and 480
// textured polygons in the root, a hanging plate of 4 points and 1 polygon under it; coordinates
// and texture coordinates with fractions and signs, as the game's models have them.
PolDescription realSizeModel();

// The resource editor's blank.pol: an empty polygon model (one submodel, nothing in it), the
// model the embedded preview shows before an element is chosen.
std::string blankPol();

} // namespace corvane::demo
