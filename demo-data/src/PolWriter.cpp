/*
 * Writes POL model files from a description of submodels, and supplies some ready-made
 * descriptions. writePol numbers the points across all submodels, builds each submodel's drawing
 * code, works out where each piece will land, and only then joins the pieces with calls from
 * parent to child. It fills a PolHeader on the way, fillBoxes adds the bounding boxes, and
 * assemblePol turns header and code into bytes. Polygons refer to points by their global number,
 * so the order of submodels and their point counts matter to everything that builds a description.
 */
#include "corvane/demo/PolWriter.h"

#include "corvane/formats/ByteReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::demo {

using formats::FixUvl;
using formats::FixVector;

// The fields go out in file order with no padding: 12 bytes up to the element number, 734 of model
// header, the code, then the two model numbers. buildModel in ResourceFileWriter.cpp cuts the file
// at these same places, so a change of layout here has to be made there too.
std::string assemblePol(const PolHeader& h, const std::string& code)
{
    std::string out;
    formats::putU32(out, h.signature);
    formats::putI32(out, h.version);
    formats::putI32(out, h.elementNumber);
    formats::putI32(out, h.nModels);
    // The adjustment lets a header state a size other than the code's real length; with 0 the two
    // agree.
    formats::putI32(out, static_cast<std::int32_t>(code.size()) + h.dataSizeAdjust);
    formats::putU32(out, 0);
    for (auto p : h.submodelPtrs)
        formats::putU32(out, p);
    for (const auto& o : h.offsets)
        formats::putFixVector(out, o);
    for (const auto& v : h.norms)
        formats::putFixVector(out, v);
    for (const auto& v : h.pnts)
        formats::putFixVector(out, v);
    for (auto r : h.rads)
        formats::putI32(out, r);
    for (auto p : h.parents)
        formats::putU8(out, p);
    for (const auto& v : h.submodelMins)
        formats::putFixVector(out, v);
    for (const auto& v : h.submodelMaxs)
        formats::putFixVector(out, v);
    formats::putFixVector(out, h.mins);
    formats::putFixVector(out, h.maxs);
    formats::putI32(out, h.rad);
    formats::putU8(out, h.nTextures);
    formats::putU16(out, h.firstTexture);
    formats::putU8(out, h.simplerModel);
    out += code;
    formats::putI32(out, h.dyingModel);
    formats::putI32(out, h.deadModel);
    return out;
}

namespace {

// Unit normal from a polygon's first, second and last point, in 16.16 fixed point. Points (0,0,0),
// (1,0,0), (0,1,0) give (0, 0, 65536); going round the other way flips the sign.
FixVector fixNormal(const FixVector& p0, const FixVector& p1, const FixVector& pn)
{
    const double ax = p0.x - p1.x, ay = p0.y - p1.y, az = p0.z - p1.z;
    const double bx = p0.x - pn.x, by = p0.y - pn.y, bz = p0.z - pn.z;
    const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
    const double len = std::sqrt(cx * cx + cy * cy + cz * cz);
    // Repeated points or points in one line span no area; the zero vector avoids a division by
    // zero.
    if (len == 0)
        return {};
    return {static_cast<std::int32_t>(std::lround(cx / len * 65536)),
            static_cast<std::int32_t>(std::lround(cy / len * 65536)),
            static_cast<std::int32_t>(std::lround(cz / len * 65536))};
}

// The boxes as the game's files carry them: a submodel's around its own origin, the model's
// around all points placed through their submodels' offsets, the root's included, as the readers
// place them (a submodel's parent comes earlier).
void fillBoxes(PolHeader& h, const PolDescription& d)
{
    // Sums are kept in 64 bits, since offsets add up along the chain of parents, and are clamped
    // to 32 bits only when stored.
    struct Box
    {
        std::array<std::int64_t, 3> lo{}, hi{};
        bool any = false;
        void add(const std::array<std::int64_t, 3>& p)
        {
            for (std::size_t k = 0; k < 3; ++k) {
                // The first point sets both ends, so a box that doesn't reach the origin isn't
                // stretched to it. A box with no points stays at zero.
                lo[k] = any ? std::min(lo[k], p[k]) : p[k];
                hi[k] = any ? std::max(hi[k], p[k]) : p[k];
            }
            any = true;
        }
    };
    const auto fix = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(
            v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    };
    const auto vec = [&](const std::array<std::int64_t, 3>& p) {
        return FixVector{fix(p[0]), fix(p[1]), fix(p[2])};
    };
    const std::size_t n = d.submodels.size();
    std::vector<std::array<std::int64_t, 3>> origin(n);
    Box model;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& s = d.submodels[i];
        // The root, or a submodel whose parent doesn't come earlier, takes its own origin as base.
        // That is still zero here, so only its own offset counts.
        const auto& base = i > 0 && s.parent < i ? origin[s.parent] : origin[i];
        origin[i] = {base[0] + s.offset.x, base[1] + s.offset.y, base[2] + s.offset.z};
        Box own;
        for (const auto& p : s.points) {
            own.add({p.x, p.y, p.z});
            // With a parent at (0, 3, 0), an offset of (1, 0, 0) and a point (0, 1, 0), the model
            // box receives (1, 4, 0) and the submodel's own box (0, 1, 0).
            model.add({origin[i][0] + p.x, origin[i][1] + p.y, origin[i][2] + p.z});
        }
        // The header has room for ten submodels. Later ones get no box of their own but still
        // widen the model's.
        if (i < 10) {
            // A box given in the description wins over the computed one.
            h.submodelMins[i] = s.mins.value_or(vec(own.lo));
            h.submodelMaxs[i] = s.maxs.value_or(vec(own.hi));
        }
    }
    h.mins = d.mins.value_or(vec(model.lo));
    h.maxs = d.maxs.value_or(vec(model.hi));
}

} // namespace

std::string writePol(const PolDescription& d)
{
    const std::size_t n = d.submodels.size();
    // Global point numbers: submodel after submodel.
    std::vector<FixVector> allPoints;
    std::vector<std::size_t> firstPoint(n);
    for (std::size_t i = 0; i < n; ++i) {
        firstPoint[i] = allPoints.size();
        allPoints.insert(allPoints.end(), d.submodels[i].points.begin(),
                         d.submodels[i].points.end());
    }
    // A vertex number beyond the last point reads as the origin here, while the polygon keeps the
    // number as it was given.
    auto pointOf = [&](std::uint16_t v) {
        return v < allPoints.size() ? allPoints[v] : FixVector{};
    };

    std::vector<std::string> bodies(n);
    std::vector<std::size_t> children(n);
    // A child must come after its parent. The calls written below go only to later submodels, yet
    // each child counted here reserves 56 bytes in the start positions.
    for (std::size_t j = 1; j < n; ++j)
        if (d.submodels[j].parent < n)
            ++children[d.submodels[j].parent];
    for (std::size_t i = 0; i < n; ++i) {
        const auto& s = d.submodels[i];
        std::string& body = bodies[i];
        // Each submodel loads its points at its own first global number: after a first submodel of
        // 8 points, the second one's begin at 8.
        formats::putModelDefPStart(body, static_cast<std::uint16_t>(firstPoint[i]), s.points);
        if (i == 0 && d.glow)
            formats::putModelGlow(body, 0);
        for (const auto& poly : s.polygons) {
            if (poly.glow >= 0)
                formats::putModelGlow(body, static_cast<std::uint16_t>(poly.glow));
            const auto& v = poly.vertices;
            const FixVector p0 = v.empty() ? FixVector{} : pointOf(v.front());
            const FixVector normal =
                v.size() < 3 ? FixVector{} : fixNormal(p0, pointOf(v[1]), pointOf(v.back()));
            if (poly.texture < 0)
                formats::putModelFlatPoly(body, p0, normal, poly.colour, v);
            else
                formats::putModelTmapPoly(body, p0, normal,
                                          static_cast<std::uint16_t>(poly.texture), v, poly.uvls);
        }
        formats::putModelEof(body);
        formats::putModelEof(body);
    }
    // Calls point forward to code not yet written, so every start is worked out first. A root with
    // two children and bodies of 100, 60 and 40 bytes gives starts 0, 212 and 272, as the root's
    // two call blocks take 112.
    std::vector<std::size_t> start(n);
    std::size_t running = 0;
    for (std::size_t i = 0; i < n; ++i) {
        start[i] = running;
        running += 56 * children[i] + bodies[i].size();
    }
    std::string code;
    PolHeader h;
    h.elementNumber = d.elementNumber;
    h.nModels = static_cast<std::int32_t>(n);
    h.nTextures = d.nTextures;
    h.firstTexture = d.firstTexture;
    h.simplerModel = d.simplerModel;
    h.rad = d.radius;
    h.dyingModel = d.dyingModel;
    h.deadModel = d.deadModel;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (d.submodels[j].parent != i)
                continue;
            // One call block is 56 bytes: sort record, end mark, call, end mark. Of the two branch
            // distances, 34 leads to the call and 56 past the block, to the next child's block or
            // the submodel's own body. A change in the block's size must be made here and in the
            // start positions.
            formats::putModelSortNorm(code, {0, 0, 65536}, {}, 56, 34);
            formats::putModelEof(code);
            const std::size_t callAt = code.size();
            // The distance counts from the call itself, not from the start of the code. In the
            // example above the first call lies at 34 and stores 212 - 34 = 178. The field has 16
            // bits, which limits how far away a child can be.
            formats::putModelSubCall(code, static_cast<std::uint16_t>(j), d.submodels[j].offset,
                                     static_cast<std::uint16_t>(start[j] - callAt));
            formats::putModelEof(code);
        }
        if (i < 10) {
            // Taken after the call blocks, so the pointer names the submodel's own body without
            // its children, whereas a call enters at start[j] and draws the children as well.
            h.submodelPtrs[i] = static_cast<std::uint32_t>(code.size());
            h.offsets[i] = d.submodels[i].offset;
            h.parents[i] = i == 0 ? 255 : d.submodels[i].parent;
            h.norms[i] = d.submodels[i].normal;
            h.pnts[i] = d.submodels[i].planePoint;
            h.rads[i] = d.submodels[i].radius;
        }
        code += bodies[i];
    }
    fillBoxes(h, d);
    return assemblePol(h, code);
}

namespace {

// A box of eight points around its submodel's origin and six outward-facing textured quads.
PolSubmodel box(std::uint8_t parent, FixVector offset, double hx, double hy, double hz,
                std::uint16_t firstPoint, int texture)
{
    PolSubmodel s;
    s.parent = parent;
    s.offset = offset;
    auto fix = [](double v) { return static_cast<std::int32_t>(std::lround(v * 65536)); };
    for (int i = 0; i < 8; ++i)
        s.points.push_back({fix(i & 1 ? hx : -hx), fix(i & 2 ? hy : -hy), fix(i & 4 ? hz : -hz)});
    // Corner bits (x, y, z); each face listed anticlockwise seen from outside.
    const int faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                             {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    for (const auto& f : faces) {
        PolPolygon poly;
        poly.texture = texture;
        for (int k = 0; k < 4; ++k)
            poly.vertices.push_back(static_cast<std::uint16_t>(firstPoint + f[k]));
        poly.uvls = {FixUvl{0, 0, 0}, FixUvl{65536, 0, 0}, FixUvl{65536, 65536, 0},
                     FixUvl{0, 65536, 0}};
        s.polygons.push_back(poly);
    }
    return s;
}

} // namespace

// A root grid of 17 by 16 points makes 240 cells and 480 textured triangles, followed by a plate
// of four points. The output depends on no input, so it is the same on every call.
PolDescription realSizeModel()
{
    const auto fix = [](double v) { return static_cast<std::int32_t>(v * 65536); };
    PolDescription d;
    d.nTextures = 20;
    PolSubmodel root;
    root.parent = 255;
    constexpr int Across = 17, Down = 16;
    for (int y = 0; y < Down; ++y)
        for (int x = 0; x < Across; ++x)
            root.points.push_back(
                {fix((x - 8) * 0.731), fix((y - 8) * 0.687), fix(((x * 7 + y * 3) % 11) * -0.319)});
    const auto at = [](int x, int y) { return static_cast<std::uint16_t>(y * Across + x); };
    for (int y = 0; y + 1 < Down; ++y)
        for (int x = 0; x + 1 < Across; ++x) {
            // x + y runs from 0 to 29, so all twenty textures are used.
            const int texture = (x + y) % 20;
            const double u = x / 16.0, v = y / 15.0, step = 1 / 16.0;
            PolPolygon a;
            a.vertices = {at(x, y), at(x, y + 1), at(x + 1, y + 1)};
            a.texture = texture;
            a.uvls = {{fix(u), fix(v), fix(0.75)},
                      {fix(u), fix(v + step), fix(0.5)},
                      {fix(u + step), fix(v + step), fix(0.25)}};
            PolPolygon b;
            // Runs the same way round as the first triangle, so both face negative z, and gives
            // the two corners they share the same texture values.
            b.vertices = {at(x, y), at(x + 1, y + 1), at(x + 1, y)};
            b.texture = texture;
            b.uvls = {{fix(u), fix(v), fix(0.75)},
                      {fix(u + step), fix(v + step), fix(0.25)},
                      {fix(u + step), fix(v), fix(0.125)}};
            root.polygons.push_back(a);
            root.polygons.push_back(b);
        }
    PolSubmodel plate;
    plate.parent = 0;
    plate.offset = {fix(-3.25), fix(-1.5), fix(2.125)};
    plate.points = {{0, 0, 0}, {fix(1.5), 0, 0}, {fix(1.5), fix(1.5), 0}, {0, fix(1.5), 0}};
    // The plate's points follow the root's 272, so its corners are 272 to 275.
    const auto first = static_cast<std::uint16_t>(root.points.size());
    PolPolygon quad;
    quad.vertices = {first, static_cast<std::uint16_t>(first + 1),
                     static_cast<std::uint16_t>(first + 2), static_cast<std::uint16_t>(first + 3)};
    quad.colour = 0x1234;
    plate.polygons = {quad};
    d.submodels = {root, plate};
    return d;
}

PolDescription demoRobotModel()
{
    PolDescription d;
    d.nTextures = 3;
    d.firstTexture = 0;
    auto fix = [](double v) { return static_cast<std::int32_t>(std::lround(v * 65536)); };
    d.submodels.push_back(box(255, {}, 2.0, 2.5, 1.5, 0, 0));                       // body
    // The fixed first-point numbers assume 8 points for each box before; the head's extra points
    // are made up for further down.
    d.submodels.push_back(box(0, {0, fix(3.5), 0}, 1.0, 1.0, 1.0, 8, 1));           // head
    d.submodels.push_back(box(0, {fix(2.8), fix(0.5), 0}, 0.6, 2.0, 0.6, 16, 2));   // right arm
    d.submodels.push_back(box(0, {fix(-2.8), fix(0.5), 0}, 0.6, 2.0, 0.6, 24, 2));  // left arm
    d.submodels.push_back(box(0, {fix(1.0), fix(-4.5), 0}, 0.7, 2.0, 0.7, 32, 2));  // right leg
    d.submodels.push_back(box(0, {fix(-1.0), fix(-4.5), 0}, 0.7, 2.0, 0.7, 40, 2)); // left leg
    // The eyes: a flat red triangle on the head's front.
    PolPolygon eye;
    eye.colour = 0x7c00;
    // The eyes lie at 1.05, just in front of the head's face at 1.0, so the two don't share a
    // plane.
    d.submodels[1].points.push_back({fix(-0.5), fix(0.3), fix(1.05)});
    d.submodels[1].points.push_back({fix(0.5), fix(0.3), fix(1.05)});
    d.submodels[1].points.push_back({0, fix(-0.3), fix(1.05)});
    // Later submodels' points move up by the three added to the head.
    for (std::size_t i = 2; i < d.submodels.size(); ++i)
        for (auto& poly : d.submodels[i].polygons)
            for (auto& v : poly.vertices)
                v = static_cast<std::uint16_t>(v + 3);
    // The head's own points are 8 to 15, which makes the new ones 16 to 18. This order turns the
    // normal towards positive z, away from the head.
    eye.vertices = {16, 18, 17};
    d.submodels[1].polygons.push_back(eye);
    d.glow = true;
    return d;
}

std::string demoRobotPol()
{
    return writePol(demoRobotModel());
}

std::string blankPol()
{
    PolDescription blank;
    PolSubmodel root;
    root.parent = 255;
    // The root has neither points nor polygons, but it is still needed: without it the header
    // would count no submodels and the code would be empty.
    blank.submodels.push_back(root);
    return writePol(blank);
}

} // namespace corvane::demo
