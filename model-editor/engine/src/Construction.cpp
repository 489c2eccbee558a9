/*
 * Edits the point and polygon tables in place for the construction commands. They take their
 * operands from the marks or from CurrentPoint, CurrentPolygon and CurrentVertex, and after a
 * change they tell the window through ui() and set Modified. Both tables are packed and polygons
 * refer to points by number, so deleting points closes the gaps and renumbers the corners. A new
 * polygon is filled, ordered and mapped in the slot just past the last one before PolygonCount
 * takes it in.
 */
#include "corvane/model/Construction.h"
#include "Geometry.h"
#include "corvane/model/FileRange.h"
#include "corvane/model/SubmodelTools.h"
#include "corvane/model/TextureTools.h"

#include <cmath>
#include <utility>

namespace corvane::model {

namespace {

using geometry::Vec;

std::size_t at(int i)
{
    return static_cast<std::size_t>(i);
}

ModelPolygon* currentPolygon(ModelTables& m)
{
    return isPolygon(m, m.CurrentPolygon) ? &m.ModelPolygons[at(m.CurrentPolygon)] : nullptr;
}

// Swaps pairwise from both ends: 4, 7, 9, 2 becomes 2, 9, 7, 4, and the middle corner of an odd
// count stays. Only the point numbers in Vertex move.
void reverseCorners(ModelPolygon& poly)
{
    const int n = std::min<int>(poly.VertexCount, MaxCorners);
    for (int j = 0; j < n / 2; ++j)
        std::swap(poly.Vertex[at(j)], poly.Vertex[at(n - 1 - j)]);
}

// Bearing in degrees from +v towards +u, in [0, 360), by quadrants with π as 3.1415927.
double bearing(double du, double dv)
{
    const double deg = 180 / EditorPi;
    // The zero offsets are settled first because the quadrant formulas below divide by du or dv; a
    // corner on the centre itself counts as 0.
    if (du == 0 && dv == 0)
        return 0;
    if (du == 0)
        return dv > 0 ? 0 : 180;
    if (dv == 0)
        return du > 0 ? 90 : 270;
    // The arc tangent covers only -90 to 90, so each quadrant has its own offset: (-1, 1) gives
    // -45 + 360 = 315, (-1, -1) gives |45 - 270| = 225, (1, -1) gives -45 + 180 = 135 and (1, 1)
    // gives |45 - 90| = 45.
    if (du < 0 && dv > 0)
        return std::atan(du / dv) * deg + 360;
    if (du < 0 && dv < 0)
        return std::fabs(std::atan(dv / du) * deg - 270);
    if (du > 0 && dv < 0)
        return std::atan(du / dv) * deg + 180;
    return std::fabs(std::atan(dv / du) * deg - 90);
}

} // namespace

// Averages the points whose flags are set, without relying on MarkedPointCount. With none marked
// it shows the status, returns false and leaves x, y and z as they were, so callers must test the
// result.
bool MarkedCentroid(ModelTables& m, double& x, double& y, double& z)
{
    double sx = 0, sy = 0, sz = 0;
    int n = 0;
    for (int p = 0; p < m.PointCount && p < MaxPoints; ++p)
        if (m.PointMarked[at(p)] != 0) {
            sx += m.ModelPoints[at(p)].X;
            sy += m.ModelPoints[at(p)].Y;
            sz += m.ModelPoints[at(p)].Z;
            ++n;
        }
    if (n == 0) {
        ShowNoMarkedPoints(m);
        return false;
    }
    x = sx / n;
    y = sy / n;
    z = sz / n;
    return true;
}

void InsertPoint(ModelTables& m)
{
    if (m.PointCount >= MaxPoints) {
        m.ui().ShowStatus(std::string(PointTableFull), StatusError);
        return;
    }
    const int slot = m.PointCount;
    m.ModelPoints[at(slot)] = {};
    m.PointMarked[at(slot)] = 1;
    m.PointHidden[at(slot)] = 0;
    ++m.MarkedPointCount;
    m.CurrentPoint = static_cast<std::int16_t>(slot);
    ++m.PointCount;
    m.PointStepCorner = 0;
    // The new point had to be marked before this call, which works on the marked points.
    PutPointsInSubmodel(m, m.SubmodelCount - 1);
    m.ui().ModelChanged(1);
    m.ui().ShowStatus(
        "Inserted a new point in Submodel " + std::to_string(m.SubmodelCount - 1) + ".", StatusOk);
    m.Modified = true;
}

void DeletePoints(ModelTables& m)
{
    // Every corner is checked before anything moves, so a refusal leaves the tables and the marks
    // untouched.
    for (int q = 0; q < m.PolygonCount; ++q) {
        const auto& poly = m.ModelPolygons[at(q)];
        for (int k = 0; k < poly.VertexCount; ++k) {
            const int p = poly.Vertex[at(k)];
            if (p >= 0 && p < MaxPoints && m.PointMarked[at(p)] == 1) {
                m.ui().ShowStatus("Cannot delete point #" + std::to_string(p) +
                                      " - Remove all attached polygons.",
                                  StatusError);
                return;
            }
        }
    }
    // Maps old point numbers to new ones, -1 for a deleted point. With 1 and 3 marked among points
    // 0 to 4 it reads 0, -1, 1, -1, 2, and a corner on point 4 becomes 2.
    std::array<int, MaxPoints> newIndex{};
    int k = 0;
    int deleted = 0;
    const int oldCount = std::min<int>(m.PointCount, MaxPoints);
    for (int p = 0; p < oldCount; ++p) {
        if (m.PointMarked[at(p)] == 1) {
            newIndex[at(p)] = -1;
            ++deleted;
            continue;
        }
        m.ModelPoints[at(k)] = m.ModelPoints[at(p)];
        m.PointSubmodel[at(k)] = m.PointSubmodel[at(p)];
        m.PointHidden[at(k)] = m.PointHidden[at(p)];
        newIndex[at(p)] = k++;
    }
    // Freed slots start clean: a later insert or paste gets a shown point of submodel 0.
    for (int p = k; p < oldCount; ++p) {
        m.PointSubmodel[at(p)] = 0;
        m.PointHidden[at(p)] = 0;
    }
    m.PointCount = static_cast<std::int16_t>(k);
    // Marks are not moved down with their points, so they are all cleared; otherwise an old mark
    // would now stand on a different point.
    m.PointMarked.fill(0);
    m.MarkedPointCount = 0;
    // Only a deletion moves the current point: a refused one leaves the point the window shows,
    // which the next typed value and Mark > Current act on.
    if (deleted > 0)
        m.CurrentPoint = 0;
    for (int q = 0; q < m.PolygonCount; ++q) {
        auto& poly = m.ModelPolygons[at(q)];
        for (int c = 0; c < poly.VertexCount; ++c) {
            auto& v = poly.Vertex[at(c)];
            if (v < 0 || v >= oldCount || newIndex[at(v)] < 0) {
                m.ui().ShowStatus("Error: Deleted point with polygon attached", StatusError);
                continue;
            }
            v = static_cast<std::int16_t>(newIndex[at(v)]);
        }
    }
    if (deleted > 0) {
        m.ui().ModelChanged(1);
        m.ui().ShowStatus("Deleted " + std::to_string(deleted) + " points.", StatusOk);
        m.Modified = true;
    } else
        m.ui().ShowStatus("No points marked.", StatusError);
}

void InsertPolygon(ModelTables& m)
{
    if (m.PolygonCount >= MaxPolygons) {
        m.ui().ShowStatus(std::string(PolygonTableFull), StatusError);
        return;
    }
    // The corners are the marked points themselves, counted afresh: never more than 20.
    std::array<std::int16_t, MaxCorners> corners{};
    int count = 0;
    for (int p = 0; p < m.PointCount && p < MaxPoints; ++p)
        if (m.PointMarked[at(p)] != 0) {
            if (count < MaxCorners)
                corners[at(count)] = static_cast<std::int16_t>(p);
            // Counting goes on past the last corner slot so that too many marks are refused below
            // and not silently cut short.
            ++count;
        }
    if (count < 3 || count > MaxCorners) {
        m.ui().ShowStatus("Need 3 to 6 points marked", StatusError);
        return;
    }
    // OrderPolygonPoints finds this slot through PolygonCount, so the corners and their number
    // must be in it, and the count not yet raised, when it is called.
    auto& poly = m.ModelPolygons[at(m.PolygonCount)];
    poly.VertexCount = static_cast<std::int16_t>(count);
    poly.Vertex = corners;
    // Three corners cannot cross in any order; from four on, the order of the point table may give
    // crossing edges.
    if (count >= 4)
        OrderPolygonPoints(m);
    poly.Texture = 0;
    poly.Color = DefaultPolygonColor;
    poly.Glow = -1; // the slot may hold a deleted polygon's
    // Mapping has to follow the ordering, because corner 0 becomes the texture origin from which
    // the others are measured.
    MapPolygonTexture(m, m.PolygonCount);
    m.CurrentPolygon = m.PolygonCount;
    ++m.PolygonCount;
    m.ui().ModelChanged(2);
    m.ui().ShowStatus("Inserted a polygon with " + std::to_string(count) + " points.", StatusOk);
    m.Modified = true;
}

// Sorts the corners of the polygon at slot PolygonCount by their bearing about the centre, seen in
// one axis plane. The marks must still be on exactly these corners, since the centre comes from
// MarkedCentroid.
void OrderPolygonPoints(ModelTables& m)
{
    if (m.PolygonCount < 0 || m.PolygonCount >= MaxPolygons)
        return;
    auto& poly = m.ModelPolygons[at(m.PolygonCount)];
    const int n = poly.VertexCount;
    if (n < 1 || n > MaxCorners)
        return;
    double cx = 0, cy = 0, cz = 0;
    if (!MarkedCentroid(m, cx, cy, cz))
        return;
    // Summed distances from the centre as seen in each plane; the largest sum picks the view that
    // shows the polygon broadest. For one at constant z that is XY, as the other two views lose a
    // coordinate.
    double sXY = 0, sXZ = 0, sZY = 0;
    for (int k = 0; k < n; ++k) {
        const Vec p = geometry::cornerPoint(m, poly, k);
        sXY += std::sqrt((p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy));
        sXZ += std::sqrt((p.x - cx) * (p.x - cx) + (p.z - cz) * (p.z - cz));
        sZY += std::sqrt((p.z - cz) * (p.z - cz) + (p.y - cy) * (p.y - cy));
    }
    int plane = 0; // 0 XY, 1 XZ, 2 ZY
    if (sXY > sXZ && sXY > sZY)
        plane = 0;
    else if (sXZ > sXY && sXZ > sZY)
        plane = 1;
    else if (sZY > sXY && sZY > sXZ)
        plane = 2;
    std::array<std::int16_t, MaxCorners> order{};
    std::array<double, MaxCorners> bearings{};
    for (int k = 0; k < n; ++k) {
        const Vec p = geometry::cornerPoint(m, poly, k);
        double du = 0, dv = 0;
        switch (plane) {
        case 0:
            du = p.x - cx;
            dv = p.y - cy;
            break;
        case 1:
            du = p.x - cx;
            dv = p.z - cz;
            break;
        default:
            du = p.z - cz;
            dv = p.y - cy;
            break;
        }
        order[at(k)] = poly.Vertex[at(k)];
        bearings[at(k)] = bearing(du, dv);
    }
    bool swapped = true;
    // Sorts to falling bearings, which is counter-clockwise with u to the right and v up: 45, 315,
    // 135, 225 becomes 315, 225, 135, 45. The strict comparison leaves equal bearings alone;
    // swapping those would keep the loop running for ever.
    while (swapped) {
        swapped = false;
        for (int k = 0; k + 1 < n; ++k)
            if (bearings[at(k)] < bearings[at(k + 1)]) {
                std::swap(bearings[at(k)], bearings[at(k + 1)]);
                std::swap(order[at(k)], order[at(k + 1)]);
                swapped = true;
            }
    }
    for (int k = 0; k < n; ++k)
        poly.Vertex[at(k)] = order[at(k)];
}

void DeletePolygons(ModelTables& m)
{
    int k = 0;
    int deleted = 0;
    for (int q = 0; q < m.PolygonCount && q < MaxPolygons; ++q) {
        if (m.PolygonMarked[at(q)] == 1) {
            ++deleted;
            continue;
        }
        // Survivors move down in their old order; until the first deletion k equals q and there is
        // nothing to copy.
        if (k != q) {
            m.ModelPolygons[at(k)] = m.ModelPolygons[at(q)];
            m.PolygonHidden[at(k)] = m.PolygonHidden[at(q)];
        }
        ++k;
    }
    // InsertPolygon does not reset PolygonHidden, so a freed slot left hidden would later give a
    // hidden new polygon.
    for (int q = k; q < m.PolygonCount && q < MaxPolygons; ++q) {
        m.ModelPolygons[at(q)].VertexCount = 0;
        m.PolygonHidden[at(q)] = 0;
    }
    m.PolygonCount = static_cast<std::int16_t>(k);
    m.PolygonMarked.fill(0);
    m.MarkedPolygonCount = 0;
    if (deleted > 0) {
        // As for points: a refused Delete leaves the polygon the window shows.
        m.CurrentPolygon = 0;
        m.ui().ModelChanged(2);
        m.ui().ShowStatus("Deleted " + std::to_string(deleted) + " polygons.", StatusOk);
        m.Modified = true;
    } else
        m.ui().ShowStatus("No polygons marked.", StatusError);
}

// Drops the current point at right angles onto the plane of the three marked points. The offset
// from the first one is turned until the normal lies along z, loses its z part and is turned back.
// With the plane at y = 2, (5, 7, 3) lands on (5, 2, 3) within rounding.
void PlacePointInPlane(ModelTables& m)
{
    if (m.MarkedPointCount != 3) {
        m.ui().ShowStatus("Need to mark 3 points total.", StatusError);
        return;
    }
    if (!isPoint(m, m.CurrentPoint))
        return;
    if (m.PointMarked[at(m.CurrentPoint)] != 0) {
        m.ui().ShowStatus("Current point should not be marked.", StatusError);
        return;
    }
    std::array<Vec, 3> p{};
    int found = 0;
    for (int i = 0; i < m.PointCount && found < 3; ++i)
        if (m.PointMarked[at(i)] == 1)
            p[at(found++)] = geometry::toVec(m.ModelPoints[at(i)]);
    if (found < 3) {
        m.ui().ShowStatus("Need to mark 3 points total.", StatusError);
        return;
    }
    // The cross product of two edges from the first point is perpendicular to the plane; its
    // length is 0 when the three points lie on one line.
    const Vec c = geometry::cross(p[0] - p[1], p[0] - p[2]);
    const double len = geometry::length(c);
    if (len == 0) {
        // A line or a doubled point spans no plane: the point stays where it is.
        m.ui().MessageBox({"", "", "Error while calculating normal"});
        return;
    }
    const Vec n{c.x / len, c.y / len, c.z / len};
    // e is the normal's tilt out of the xz plane, a its turn about y from +z towards +x. For a
    // vertical normal Atan2 gives a = -π/2, where any turn would serve.
    const double e = Atan2(n.y, std::sqrt(n.x * n.x + n.z * n.z));
    const double a = Atan2(n.x, n.z);
    auto& point = m.ModelPoints[at(m.CurrentPoint)];
    const Vec d = geometry::toVec(point) - p[0];
    const double x1 = d.x * std::cos(a) - d.z * std::sin(a);
    const double z1 = d.z * std::cos(a) + d.x * std::sin(a);
    const double y2 = d.y * std::cos(e) - z1 * std::sin(e);
    // The component along the normal is dropped; turn back.
    const double y3 = y2 * std::cos(e);
    const double z3 = -y2 * std::sin(e);
    const double x4 = x1 * std::cos(a) + z3 * std::sin(a);
    const double z4 = z3 * std::cos(a) - x1 * std::sin(a);
    const ModelPoint placed{x4 + p[0].x, y3 + p[0].y, z4 + p[0].z};
    // The result is tested before it is stored, so a refused position leaves the point unmoved.
    if (!fitsFile(placed)) {
        ShowOutOfFileRange(m);
        return;
    }
    point = placed;
    m.ui().ModelChanged(2);
    m.ui().ShowStatus("Placed point in plane.", StatusOk);
    m.Modified = true;
}

// Keeps corner 0 and cycles the rest: 10, 11, 12, 13 becomes 10, 12, 13, 11. Repeated calls pass
// through the three ways to join four points, so a crossed quad comes uncrossed after at most two,
// and the third call restores the start.
void RearrangeQuad(ModelTables& m)
{
    if (m.PolygonCount < 1)
        return;
    ModelPolygon* poly = currentPolygon(m);
    if (!poly || poly->VertexCount != 4) {
        m.ui().ShowStatus("Must have a 4-sided polygon for this feature.", StatusError);
        return;
    }
    const auto v = poly->Vertex;
    poly->Vertex[1] = v[2];
    poly->Vertex[2] = v[3];
    poly->Vertex[3] = v[1];
    m.ui().ModelChanged(2);
    m.ui().ShowStatus("Tried quick rearrange.", StatusOk);
    m.Modified = true;
}

void FlipPolygon(ModelTables& m)
{
    ModelPolygon* poly = currentPolygon(m);
    if (!poly) {
        m.ui().ShowStatus("No polygons available.", StatusError);
        return;
    }
    // The normal follows from the direction in which the corners run, so reversing them is all it
    // takes to turn it round.
    reverseCorners(*poly);
    m.ui().ModelChanged(1);
    m.ui().ShowStatus("Flipped polygon point order and normal.", StatusOk);
    m.Modified = true;
}

void ReversePolygonVertices(ModelTables& m)
{
    ModelPolygon* poly = currentPolygon(m);
    if (!poly)
        return;
    reverseCorners(*poly);
    // The selection is mirrored too, so it stays on the same point: corner 1 of 5 becomes corner
    // 3.
    if (m.CurrentVertex >= 0 && m.CurrentVertex < poly->VertexCount)
        m.CurrentVertex = static_cast<std::int16_t>(poly->VertexCount - 1 - m.CurrentVertex);
    m.ui().ModelChanged(2);
    m.Modified = true;
}

// The selection travels with the moved corner, so repeated calls carry it on to the front; at
// corner 0 nothing happens and Modified stays as it was.
void MoveVertexUp(ModelTables& m)
{
    ModelPolygon* poly = currentPolygon(m);
    if (!poly || m.CurrentVertex < 1 || m.CurrentVertex >= poly->VertexCount)
        return;
    std::swap(poly->Vertex[at(m.CurrentVertex - 1)], poly->Vertex[at(m.CurrentVertex)]);
    --m.CurrentVertex;
    m.ui().ModelChanged(2);
    m.Modified = true;
}

void MoveVertexDown(ModelTables& m)
{
    ModelPolygon* poly = currentPolygon(m);
    // The last corner has no successor to change places with: of 4 corners, number 3 is refused
    // because 3 + 1 reaches the count.
    if (!poly || m.CurrentVertex < 0 || m.CurrentVertex + 1 >= poly->VertexCount)
        return;
    std::swap(poly->Vertex[at(m.CurrentVertex)], poly->Vertex[at(m.CurrentVertex + 1)]);
    ++m.CurrentVertex;
    m.ui().ModelChanged(2);
    m.Modified = true;
}

} // namespace corvane::model
