#include "Geometry.h"
#include "ReadValues.h"
#include "SubmodelCheck.h"
#include "corvane/formats/ByteReader.h"
#include "corvane/formats/ModelByteCode.h"
#include "corvane/model/FileRange.h"
#include "corvane/model/PolFile.h"
#include "corvane/model/TextureTools.h"
#include "corvane/platform/Checks.h"
#include "corvane/platform/Files.h"
#include "corvane/platform/Paths.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace corvane::model {

using platform::checkedAt;

using geometry::Vec;

bool checkSubmodels(ModelTables& m, bool interactive)
{
    m.CheckResult = 1;
    const int pointCount = std::clamp<int>(m.PointCount, 0, MaxPoints);
    const int submodelsBefore = m.SubmodelCount;

    // Grouping, submodel by submodel; numbers past the ten records are grouped after them and
    // refused below rather than lost.
    std::array<int, 256> counts{};
    for (int p = 0; p < pointCount; ++p)
        ++counts[checkedAt(m.PointSubmodel, p)];
    std::array<int, 256> next{};
    for (std::size_t s = 1; s < next.size(); ++s)
        next[s] = next[s - 1] + counts[s - 1];
    std::vector<int> order(static_cast<std::size_t>(pointCount));
    for (int p = 0; p < pointCount; ++p) {
        const int k = next[checkedAt(m.PointSubmodel, p)]++;
        checkedAt(m.PointRemap, p) = static_cast<std::int16_t>(k);
        checkedAt(order, k) = p;
    }

    // Spread polygons.
    int spread = 0;
    for (int q = 0; q < m.PolygonCount; ++q) {
        const auto& poly = checkedAt(m.ModelPolygons, q);
        bool isSpread = false;
        for (int k = 1; k < poly.VertexCount; ++k)
            if (platform::checkedAt(m.PointSubmodel, checkedAt(poly.Vertex, k)) !=
                platform::checkedAt(m.PointSubmodel, poly.Vertex[0]))
                isSpread = true;
        if (!isSpread)
            continue;
        if (spread == 0)
            m.PolygonMarked.fill(0);
        checkedAt(m.PolygonMarked, q) = 1;
        ++spread;
    }
    if (spread > 0) {
        m.MarkedPolygonCount = 0;
        for (int q = 0; q < m.PolygonCount; ++q)
            m.MarkedPolygonCount = static_cast<std::int16_t>(m.MarkedPolygonCount +
                                                             (checkedAt(m.PolygonMarked, q) != 0));
        const std::string warning = "WARNING!  " + std::to_string(spread) +
                                    " polygon(s) are spread across one or more submodels";
        if (interactive)
            m.ui().ShowErrorPaused({"Submodel Checker", "", warning});
        else
            m.ui().MessageBox({"", "Submodel Checker", warning});
        m.CheckResult = 0;
    }

    // Renumbering: corners, hide flags, marks and the current point follow their points.
    for (int q = 0; q < m.PolygonCount; ++q) {
        auto& poly = checkedAt(m.ModelPolygons, q);
        for (int k = 0; k < poly.VertexCount; ++k) {
            auto& v = checkedAt(poly.Vertex, k);
            if (v >= 0 && v < pointCount)
                v = checkedAt(m.PointRemap, v);
        }
    }
    const auto oldPoints = m.ModelPoints;
    const auto oldHidden = m.PointHidden;
    const auto oldMarked = m.PointMarked;
    const auto oldSubmodel = m.PointSubmodel;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const auto p = static_cast<std::size_t>(order[k]);
        m.ModelPoints[k] = oldPoints[p];
        m.PointHidden[k] = oldHidden[p];
        m.PointMarked[k] = oldMarked[p];
        m.PointSubmodel[k] = oldSubmodel[p];
    }
    if (m.CurrentPoint >= 0 && m.CurrentPoint < pointCount)
        m.CurrentPoint = checkedAt(m.PointRemap, m.CurrentPoint);

    // Compression: the non-empty submodels take the numbers 0, 1, ... and carry their whole
    // records with them; parents are rewritten through the same map, an emptied parent giving
    // way to its own nearest non-empty ancestor.
    std::array<int, 256> newNumber{};
    newNumber.fill(-1);
    int used = 0;
    for (int s = 0; s < 256; ++s)
        if (checkedAt(counts, s) > 0)
            checkedAt(newNumber, s) = used++;
    if (used > MaxSubmodels) {
        m.CheckResult = 0;
        return false;
    }
    if (used == 0) {
        m.SubmodelCount = 1;
        m.Submodels[0].PointCount = 0;
        return true;
    }
    const auto oldRecords = m.Submodels;
    // A parent the user left at "none" stays so (the save refuses it); a parent that was emptied
    // gives way to its nearest non-empty ancestor, and past an emptied root to the new root.
    auto mapParent = [&](int parent) -> std::uint8_t {
        if (parent == 255 || parent >= MaxSubmodels)
            return 255;
        for (int guard = 0; guard <= MaxSubmodels; ++guard) {
            if (checkedAt(newNumber, parent) >= 0)
                return static_cast<std::uint8_t>(checkedAt(newNumber, parent));
            parent = checkedAt(oldRecords, parent).Parent;
            if (parent == 255 || parent >= MaxSubmodels)
                return 0;
        }
        return 0;
    };
    for (int s = 0; s < 256; ++s) {
        const int n = checkedAt(newNumber, s);
        if (n < 0)
            continue;
        ModelSubmodel record = s < MaxSubmodels ? checkedAt(oldRecords, s) : ModelSubmodel{};
        record.PointCount = static_cast<std::int16_t>(checkedAt(counts, s));
        if (n == 0 && s != 0)
            record.Parent = 255; // the new root
        else
            record.Parent = s < MaxSubmodels ? mapParent(record.Parent) : 0;
        checkedAt(m.Submodels, n) = record;
    }
    // A slot the compression gave up holds no submodel: one made there later is the user's own,
    // placed at its points, with nothing of a record that has moved or gone.
    for (int s = used; s < MaxSubmodels; ++s)
        if (s < submodelsBefore || checkedAt(counts, s) > 0)
            checkedAt(m.Submodels, s) = ModelSubmodel{};
    for (std::size_t k = 0; k < order.size(); ++k)
        m.PointSubmodel[k] = static_cast<std::uint8_t>(newNumber[m.PointSubmodel[k]]);
    if (m.CurrentSubmodel >= 0 && m.CurrentSubmodel < 256 &&
        checkedAt(newNumber, m.CurrentSubmodel) >= 0)
        m.CurrentSubmodel = static_cast<std::int16_t>(checkedAt(newNumber, m.CurrentSubmodel));
    m.SubmodelCount = static_cast<std::int16_t>(used);
    return true;
}

void CheckSubmodelsSilent(ModelTables& m)
{
    static_cast<void>(checkSubmodels(m, false));
}

namespace {

// One sorting search; the zero-side box only where the user asked for it.
std::int16_t findSorting(ModelTables& m, int s, bool interactive)
{
    if (s < 0 || s >= MaxSubmodels)
        return 0;
    const int parent = checkedAt(m.Submodels, s).Parent;
    auto submodelOf = [&](const ModelPolygon& poly) {
        return poly.VertexCount > 0 ? platform::checkedAt(m.PointSubmodel, poly.Vertex[0]) : -1;
    };
    std::vector<int> candidates, parentPolygons;
    for (int q = 0; q < m.PolygonCount && q < MaxPolygons; ++q) {
        const int owner = submodelOf(checkedAt(m.ModelPolygons, q));
        if (owner == s)
            candidates.push_back(q);
        if (owner == parent)
            parentPolygons.push_back(q);
    }
    int separating = -1, partial = -1, partialFront = 0;
    for (int q : candidates) {
        const auto& cand = checkedAt(m.ModelPolygons, q);
        bool zero = false;
        const Vec n = geometry::polygonNormal(m, cand, &zero);
        if (zero && interactive)
            m.ui().MessageBox({"", "", "A polygon had a side of length zero!"});
        const double heading = Atan2(n.x, n.z);
        const double pitch = Atan2(n.y, std::sqrt(n.x * n.x + n.z * n.z));
        const double ch = std::cos(heading), sh = std::sin(heading);
        const double cp = std::cos(pitch), sp = std::sin(pitch);
        const Vec p0 = geometry::cornerPoint(m, cand, 0);
        int front = 0;
        bool straddles = false;
        for (int r : parentPolygons) {
            const auto& other = checkedAt(m.ModelPolygons, r);
            if (r == q)
                continue;
            bool inFront = false, behind = false;
            for (int k = 0; k < other.VertexCount; ++k) {
                const Vec d = geometry::cornerPoint(m, other, k) - p0;
                const double z1 = ch * d.z + sh * d.x;
                const double dist = cp * z1 + sp * d.y;
                if (dist >= 0.1)
                    inFront = true;
                else if (dist <= -0.1)
                    behind = true;
            }
            if (inFront && !behind)
                ++front;
            if (inFront && behind)
                straddles = true;
        }
        if (front > 0) {
            if (!straddles)
                separating = q;
            else if (front > partialFront) {
                partial = q;
                partialFront = front;
            }
        }
    }
    if (separating >= 0)
        return static_cast<std::int16_t>(separating);
    if (partial >= 0)
        return static_cast<std::int16_t>(partial);
    return 0;
}

struct WriteFailure
{
    std::string text;
};

// A model-unit value as 16.16, nearest with halves to even; outside the range fails the save.
// The values that come from the user's points and corners are checked beforehand, each naming
// what is out of range; what is left here (normals, sizes) follows from those.
std::int32_t toFix(double value)
{
    const auto fixed = fileFixed(value);
    if (!fixed)
        throw WriteFailure{std::string(GeneralWriteError)};
    return *fixed;
}

formats::FixVector toFix(const Vec& v)
{
    return {toFix(v.x), toFix(v.y), toFix(v.z)};
}

// A box about an origin and the radius that encloses it: the farthest point's distance, as the
// game's own models carry it (0.4 of the diagonal leaves corners outside).
struct Box
{
    Vec min, max;
    double reach = 0;
    int farthest = 0; // the point that sets the radius
    bool any = false;
    void add(const Vec& v, int point)
    {
        if (const double d = geometry::length(v); d > reach) {
            reach = d;
            farthest = point;
        }
        if (!any) {
            min = max = v;
            any = true;
            return;
        }
        min = {std::min(min.x, v.x), std::min(min.y, v.y), std::min(min.z, v.z)};
        max = {std::max(max.x, v.x), std::max(max.y, v.y), std::max(max.z, v.z)};
    }
    std::int32_t radius() const;
};

[[noreturn]] void fail(std::string_view error)
{
    throw WriteFailure{std::string(error)};
}

std::int32_t Box::radius() const
{
    // Points near the corners of the range lie farther from the joint than 16.16 reaches.
    const auto fixed = fileFixed(reach);
    if (!fixed || *fixed == std::numeric_limits<std::int32_t>::max())
        fail(pointOutOfFileRange(farthest));
    // Rounded up: the radius must still reach the farthest point once in 16.16.
    const std::int32_t r = *fixed;
    return r / 65536.0 < reach ? r + 1 : r;
}

// The submodel of a polygon: that of its first corner (checked to be a point in use).
int polygonSubmodel(const ModelTables& m, const ModelPolygon& poly)
{
    return static_cast<int>(checkedAt(m.PointSubmodel, poly.Vertex[0]));
}

// What must hold before anything is written: table counts in range, every coordinate a 16.16
// value, every submodel with points and an earlier parent, every corner a point in use.
void checkWritable(const ModelTables& m)
{
    const int n = m.SubmodelCount;
    const int pointCount = m.PointCount;
    if (n < 1 || n > MaxSubmodels || pointCount < 0 || pointCount > MaxPoints ||
        m.PolygonCount < 0 || m.PolygonCount > MaxPolygons)
        fail(GeneralWriteError);
    // Every coordinate must fit 16.16 before any derived value (mean, box, radius) is formed.
    for (int p = 0; p < pointCount; ++p)
        if (!fitsFile(checkedAt(m.ModelPoints, p)))
            fail(pointOutOfFileRange(p));
    for (int i = 1; i < n; ++i) {
        const auto& sub = checkedAt(m.Submodels, i);
        if (sub.PointCount < 1)
            fail(GeneralWriteError);
        if (sub.Parent >= i) // also 255: such a submodel would never be called
            fail(SizeMismatchError);
    }
    // Every corner must name a point in use, or its polygon would be dropped unseen.
    for (int q = 0; q < m.PolygonCount; ++q) {
        const auto& poly = checkedAt(m.ModelPolygons, q);
        if (poly.VertexCount < 1 || poly.VertexCount > MaxCorners)
            fail(GeneralWriteError);
        for (int k = 0; k < poly.VertexCount; ++k)
            if (!isPoint(m, checkedAt(poly.Vertex, k)))
                fail(GeneralWriteError);
        if (polygonSubmodel(m, poly) >= n)
            fail(GeneralWriteError);
        // Only a textured polygon's u and v are written.
        if (poly.Texture != -1)
            for (int k = 0; k < poly.VertexCount; ++k)
                if (!fitsFile(checkedAt(poly.UV, k)))
                    fail(polygonOutOfFileRange(q));
    }
}

// Where each submodel sits and where its code starts, the code's whole size, and which of the
// values read with the model still hold.
struct Layout
{
    std::array<Vec, MaxSubmodels> position{};
    std::array<std::size_t, MaxSubmodels> codeStart{};
    std::size_t dataSize = 0;
    std::array<bool, MaxSubmodels> sizesAsRead{};
    std::array<bool, MaxSubmodels> sortAsRead{};
    bool modelAsRead = false;
};

std::size_t polygonSize(const ModelPolygon& poly)
{
    return (poly.Glow >= 0 ? 4 : 0) +
           formats::polygonRecordLength(poly.Texture == -1 ? formats::ModelOp::FlatPoly
                                                           : formats::ModelOp::TmapPoly,
                                        static_cast<std::size_t>(poly.VertexCount));
}

// First pass: code starts, first points, positions (as read, else the submodel's mean point)
// and sizes. The submodels' FirstPoint and offsets are set as the file will hold them.
Layout layOut(ModelTables& m)
{
    const int n = m.SubmodelCount;
    Layout l;
    // Judged before the places below are set.
    const ValuesAsRead asRead = valuesAsRead(m);
    l.sizesAsRead = asRead.sizes;
    l.sortAsRead = asRead.sort;
    l.modelAsRead = asRead.model;
    std::size_t running = 0;
    int runningPoint = 0;
    std::array<std::size_t, MaxSubmodels> children{};
    for (int j = 1; j < n; ++j)
        ++children[checkedAt(m.Submodels, j).Parent];
    for (int i = 0; i < n; ++i) {
        auto& sub = checkedAt(m.Submodels, i);
        // A submodel's code is its call blocks, then its points and polygons.
        checkedAt(l.codeStart, i) = running;
        running += 56 * checkedAt(children, i);
        sub.FirstPoint = runningPoint;
        if (runningPoint + sub.PointCount > m.PointCount || sub.PointCount < 0)
            fail(GeneralWriteError);
        // The root sits at the origin whatever record was moved into its slot: the header keeps
        // no place for it, and the readers put its points where they are stored.
        Vec pos{};
        if (i > 0 && sub.PositionRead) {
            pos = {sub.OffsetX, sub.OffsetY, sub.OffsetZ};
            // Checked as the points are: the place is written relative to its parent.
            static_cast<void>(toFix(pos));
        } else if (i > 0) {
            for (int p = 0; p < sub.PointCount; ++p)
                pos = pos + geometry::toVec(checkedAt(m.ModelPoints, runningPoint + p));
            pos = {pos.x / sub.PointCount, pos.y / sub.PointCount, pos.z / sub.PointCount};
        }
        checkedAt(l.position, i) = pos;
        sub.OffsetX = pos.x;
        sub.OffsetY = pos.y;
        sub.OffsetZ = pos.z;
        std::size_t size = 8 + 12 * static_cast<std::size_t>(sub.PointCount) + 4;
        for (int q = 0; q < m.PolygonCount; ++q) {
            const auto& poly = checkedAt(m.ModelPolygons, q);
            if (polygonSubmodel(m, poly) == i)
                size += polygonSize(poly);
        }
        runningPoint += sub.PointCount;
        running += size;
    }
    l.dataSize = running;
    if (l.dataSize > MaxCodeSize)
        fail(GeneralWriteError);
    return l;
}

// Each submodel's place against its parent and the plane that sorts it: one of the submodel's
// own polygons, else the one the search finds (the submodel's stored choice is set to it).
class SubmodelFrames
{
public:
    SubmodelFrames(ModelTables& m, const Layout& layout) : m_(m), layout_(layout)
    {
        for (int i = 1; i < m.SubmodelCount; ++i) {
            auto& sub = checkedAt(m.Submodels, i);
            if (sub.SortPolygon == -1)
                sub.SortPolygon = 0;
            int q = sub.SortPolygon;
            if (!isPolygon(m, q) || polygonSubmodel(m, checkedAt(m.ModelPolygons, q)) != i)
                q = findSorting(m, i, false);
            checkedAt(sortPolygon_, i) = isPolygon(m, q) ? q : -1;
        }
    }

    Vec sortNormal(int i) const
    {
        const int q = checkedAt(sortPolygon_, i);
        return q < 0 ? Vec{} : geometry::polygonNormal(m_, checkedAt(m_.ModelPolygons, q));
    }
    Vec sortPoint(int i) const
    {
        const int q = checkedAt(sortPolygon_, i);
        return q < 0 ? position(i) : geometry::cornerPoint(m_, checkedAt(m_.ModelPolygons, q), 0);
    }
    Vec relativeOffset(int i) const
    {
        const int parent = checkedAt(m_.Submodels, i).Parent;
        if (parent == 0 || parent == 255)
            return position(i);
        return position(i) - position(parent);
    }
    Vec position(int i) const { return checkedAt(layout_.position, i); }

private:
    const ModelTables& m_;
    const Layout& layout_;
    std::array<int, MaxSubmodels> sortPolygon_{};
};

// Where the file stores a place relative to a joint, the difference must fit as the places do:
// a point far out on one side of a joint far out on the other does not. Checked before anything
// is put together, naming the point or submodel.
void checkPlaces(const ModelTables& m, const SubmodelFrames& frames)
{
    const auto fits = [](const Vec& v) { return fitsFile(v.x) && fitsFile(v.y) && fitsFile(v.z); };
    for (int i = 0; i < m.SubmodelCount; ++i) {
        const auto& sub = checkedAt(m.Submodels, i);
        for (int p = sub.FirstPoint; p < sub.FirstPoint + sub.PointCount; ++p)
            if (!fits(geometry::toVec(checkedAt(m.ModelPoints, p)) - frames.position(i)))
                fail(pointOutOfFileRange(p));
        if (i == 0)
            continue;
        const int parent = sub.Parent < MaxSubmodels ? sub.Parent : 0;
        if (!fits(frames.relativeOffset(i)) || !fits(frames.sortPoint(i) - frames.position(parent)))
            fail(submodelOutOfFileRange(i));
    }
}

// A model stored with no textures is shown with one; it is written with none again while the
// count is left at that one and no polygon takes a texture.
std::uint8_t writtenTextureCount(const ModelTables& m)
{
    if (!m.Read.Kept || m.Read.TextureCount != 0 || m.TextureCount != 1)
        return m.TextureCount;
    for (int q = 0; q < m.PolygonCount; ++q)
        if (checkedAt(m.ModelPolygons, q).Texture != -1)
            return m.TextureCount;
    return 0;
}

// The header from the element number to the textures, with zero defp offsets that the code
// pass fills in.
void writeHeader(const ModelTables& m, const Layout& layout, const SubmodelFrames& frames,
                 std::string& out)
{
    const int n = m.SubmodelCount;
    out.clear();
    out.reserve(PolCodeOffset + layout.dataSize + 8);
    out += "HMEL";
    formats::putI32(out, 1);
    formats::putI32(out, m.ElementNumber);
    formats::putI32(out, n);
    formats::putU32(out, static_cast<std::uint32_t>(layout.dataSize));
    formats::putU32(out, 0);
    for (int i = 0; i < MaxSubmodels; ++i)
        formats::putU32(out,
                        i < n ? static_cast<std::uint32_t>(checkedAt(layout.codeStart, i)) : 0);
    for (int i = 0; i < MaxSubmodels; ++i)
        formats::putFixVector(out, i < n && i > 0 ? toFix(frames.relativeOffset(i))
                                                  : formats::FixVector{});
    // A value the edits left alone is written as it was read.
    const auto sortRead = [&](int i) { return i < n && checkedAt(layout.sortAsRead, i); };
    const auto sizesRead = [&](int i) { return i < n && checkedAt(layout.sizesAsRead, i); };
    const auto& read = m.Submodels;
    for (int i = 0; i < MaxSubmodels; ++i)
        formats::putFixVector(out, sortRead(i)      ? checkedAt(read, i).Read.Normal
                                   : i < n && i > 0 ? toFix(frames.sortNormal(i))
                                                    : formats::FixVector{});
    for (int i = 0; i < MaxSubmodels; ++i)
        formats::putFixVector(out, sortRead(i)      ? checkedAt(read, i).Read.Point
                                   : i < n && i > 0 ? toFix(frames.sortPoint(i))
                                                    : formats::FixVector{});
    std::array<Box, MaxSubmodels> boxes{};
    Box modelBox;
    for (int i = 0; i < n; ++i) {
        const auto& sub = checkedAt(m.Submodels, i);
        for (int p = 0; p < sub.PointCount; ++p) {
            const Vec v = geometry::toVec(checkedAt(m.ModelPoints, sub.FirstPoint + p));
            checkedAt(boxes, i).add(v - frames.position(i), sub.FirstPoint + p);
        }
    }
    for (int p = 0; p < m.PointCount; ++p)
        modelBox.add(geometry::toVec(checkedAt(m.ModelPoints, p)), p);
    for (int i = 0; i < MaxSubmodels; ++i)
        formats::putI32(out, sizesRead(i) ? checkedAt(read, i).Read.Radius
                             : i < n      ? checkedAt(boxes, i).radius()
                                          : 0);
    formats::putU8(out, 255);
    for (int i = 1; i < MaxSubmodels; ++i)
        formats::putU8(out, checkedAt(m.Submodels, i).Parent);
    for (int i = 0; i < MaxSubmodels; ++i)
        formats::putFixVector(out, sizesRead(i) ? checkedAt(read, i).Read.Mins
                                   : i < n      ? toFix(checkedAt(boxes, i).min)
                                                : formats::FixVector{});
    for (int i = 0; i < MaxSubmodels; ++i)
        formats::putFixVector(out, sizesRead(i) ? checkedAt(read, i).Read.Maxs
                                   : i < n      ? toFix(checkedAt(boxes, i).max)
                                                : formats::FixVector{});
    formats::putFixVector(out, layout.modelAsRead ? m.Read.Mins : toFix(modelBox.min));
    formats::putFixVector(out, layout.modelAsRead ? m.Read.Maxs : toFix(modelBox.max));
    formats::putI32(out, layout.modelAsRead ? m.Read.Radius : modelBox.radius());
    formats::putU8(out, writtenTextureCount(m));
    formats::putU16(out, m.FirstTexture);
    formats::putU8(out, m.SimplerModel);
}

// One polygon of a submodel whose points are given relative to here.
void writePolygon(const ModelTables& m, const ModelPolygon& poly, const Vec& here,
                  std::string& code)
{
    std::array<std::uint16_t, MaxCorners> vertices{};
    std::array<formats::FixUvl, MaxCorners> uvls{};
    const auto count = static_cast<std::size_t>(poly.VertexCount);
    for (std::size_t k = 0; k < count; ++k) {
        vertices[k] = static_cast<std::uint16_t>(poly.Vertex[k]);
        // A flat polygon's u and v stay in the tables: the file has no room for them.
        if (poly.Texture != -1)
            uvls[k] = {toFix(poly.UV[k].U), toFix(poly.UV[k].V), 0};
    }
    const auto point = toFix(geometry::cornerPoint(m, poly, 0) - here);
    const auto normal = toFix(geometry::polygonNormal(m, poly));
    if (poly.Glow >= 0)
        formats::putModelGlow(code, static_cast<std::uint16_t>(poly.Glow));
    if (poly.Texture == -1)
        formats::putModelFlatPoly(code, point, normal, poly.Color,
                                  std::span(vertices).first(count));
    else
        formats::putModelTmapPoly(code, point, normal, static_cast<std::uint16_t>(poly.Texture),
                                  std::span(vertices).first(count), std::span(uvls).first(count));
}

// The byte code, submodel by submodel: the calls of its children (each behind its sorting
// plane), then its points and polygons. Returns where each submodel's points start.
std::array<std::size_t, MaxSubmodels> writeCode(const ModelTables& m, const Layout& layout,
                                                const SubmodelFrames& frames, std::string& code)
{
    const int n = m.SubmodelCount;
    code.reserve(layout.dataSize);
    std::array<std::size_t, MaxSubmodels> defpAt{};
    for (int i = 0; i < n; ++i) {
        const Vec here = frames.position(i);
        for (int j = i + 1; j < n; ++j) {
            if (checkedAt(m.Submodels, j).Parent != i)
                continue;
            formats::putModelSortNorm(code, toFix(frames.sortNormal(j)),
                                      toFix(frames.sortPoint(j) - here), 56, 34);
            formats::putModelEof(code);
            const std::size_t callAt = code.size();
            formats::putModelSubCall(
                code, static_cast<std::uint16_t>(j), toFix(frames.relativeOffset(j)),
                static_cast<std::uint16_t>(checkedAt(layout.codeStart, j) - callAt));
            formats::putModelEof(code);
        }
        // Call targets come from the expected layout; the caller's size comparison proves it.
        const auto& sub = checkedAt(m.Submodels, i);
        checkedAt(defpAt, i) = code.size();
        std::vector<formats::FixVector> pts;
        pts.reserve(static_cast<std::size_t>(sub.PointCount));
        for (int p = 0; p < sub.PointCount; ++p)
            pts.push_back(
                toFix(geometry::toVec(checkedAt(m.ModelPoints, sub.FirstPoint + p)) - here));
        formats::putModelDefPStart(code, static_cast<std::uint16_t>(sub.FirstPoint), pts);
        for (int q = 0; q < m.PolygonCount; ++q) {
            const auto& poly = checkedAt(m.ModelPolygons, q);
            if (polygonSubmodel(m, poly) == i)
                writePolygon(m, poly, here, code);
        }
        formats::putModelEof(code);
        formats::putModelEof(code);
    }
    return defpAt;
}

void compile(ModelTables& m, std::string& out)
{
    checkWritable(m);
    const Layout layout = layOut(m);
    const SubmodelFrames frames(m, layout);
    checkPlaces(m, frames);
    writeHeader(m, layout, frames, out);
    std::string code;
    const auto defpAt = writeCode(m, layout, frames, code);
    if (code.size() != layout.dataSize)
        fail(SizeMismatchError);
    out += code;
    formats::putI32(out, m.DyingModel);
    formats::putI32(out, m.DeadModel);
    for (int i = 0; i < m.SubmodelCount; ++i)
        formats::pokeU32(out, 24 + 4 * static_cast<std::size_t>(i),
                         static_cast<std::uint32_t>(checkedAt(defpAt, i)));
}

} // namespace

platform::Status CompilePol(ModelTables& m, std::string& bytes)
{
    bytes.clear();
    CheckSubmodelsSilent(m);
    if (m.CheckResult != 1)
        return platform::Status::failure(std::string(CheckFailedError));
    try {
        compile(m, bytes);
    } catch (const WriteFailure& f) {
        bytes.clear();
        return platform::Status::failure(f.text);
    }
    return {};
}

namespace {

// Replaces the file at path with bytes under the file lock, so that the viewer's in-place save
// (which locks, checks and patches) never patches a file that this save has just put out of
// place. With expected, only while the file is still those bytes, or gone. A new file has
// nothing to lock; a file system without locks leaves the stamp check alone on guard.
ModelSave replaceUnderLock(const std::string& path, const std::string& bytes,
                           const std::optional<platform::FileStamp>& expected,
                           platform::FileStamp* written)
{
    const auto host = platform::toHostPath(path);
    if (!host)
        return {platform::Status::failure(std::string(GeneralWriteError)), false};
    const platform::FileLock lock(host->string());
    if (lock.busy())
        return {platform::Status::failure(platform::busyFileText(path)), true};
    if (!lock.held() && !lock.missing())
        return {platform::Status::failure(std::string(GeneralWriteError)), false};
    if (expected && platform::fileIdentity(host->string()) &&
        !platform::hasStamp(host->string(), *expected))
        return {platform::Status::failure(ChangedSinceReadText(path)), true};
    platform::Replaced replaced;
    const std::string_view piece(bytes);
    if (!platform::replaceHostFileAtomically(host->string(), std::span(&piece, 1), replaced))
        return {platform::Status::failure(std::string(GeneralWriteError)), false};
    if (written)
        *written = replaced.stamp;
    return {};
}

// Checks and compiles the model; the failure's text when it cannot be.
platform::Status compileChecked(ModelTables& m, std::string& bytes)
{
    CheckSubmodelsSilent(m);
    if (m.CheckResult != 1)
        return platform::Status::failure(std::string(CheckFailedError));
    try {
        compile(m, bytes);
    } catch (const WriteFailure& f) {
        return platform::Status::failure(f.text);
    }
    return {};
}

} // namespace

std::string ChangedSinceReadText(const std::string& path)
{
    return path + " was changed by another program since it was opened. Nothing was written.";
}

platform::Status WritePolFile(ModelTables& m, const std::string& path)
{
    if (path.empty()) {
        CheckSubmodelsSilent(m);
        if (m.CheckResult != 1)
            return platform::Status::failure(std::string(CheckFailedError));
        return {};
    }
    std::string bytes;
    if (auto compiled = compileChecked(m, bytes); !compiled.ok())
        return compiled;
    return replaceUnderLock(path, bytes, std::nullopt, nullptr).status;
}

ModelSave SaveModelFile(ModelTables& m, SaveOver over)
{
    std::string bytes;
    if (auto compiled = compileChecked(m, bytes); !compiled.ok())
        return {std::move(compiled), false};
    if (over == SaveOver::Anything)
        m.FileStamp.reset();
    platform::FileStamp written;
    auto saved = replaceUnderLock(m.ModelFileName, bytes, m.FileStamp, &written);
    if (saved.status.ok())
        m.FileStamp = written;
    return saved;
}

platform::Status WritePolFileFromCopy(const ModelTables& m, const std::string& path)
{
    auto copy = std::make_unique<ModelTables>(m);
    return WritePolFile(*copy, path);
}

std::int16_t FindSortingPolygon(ModelTables& m, std::int16_t s)
{
    const auto q = findSorting(m, s, true);
    if (s >= 0 && s < MaxSubmodels)
        checkedAt(m.Submodels, s).Read.SortKept = false; // the user asked for a new plane
    m.Modified = true;
    return q;
}

void FindAllSortingPolygons(ModelTables& m)
{
    m.ui().ShowStatus("", StatusPlain);
    for (int s = 1; s < m.SubmodelCount && s < MaxSubmodels; ++s)
        checkedAt(m.Submodels, s).SortPolygon = FindSortingPolygon(m, static_cast<std::int16_t>(s));
    m.ui().ModelChanged(0);
}

} // namespace corvane::model
