/*
 * Copies marked points and polygons into a paste buffer held in the tables, pastes it back
 * mirrored, shifted or centred, and hides or darkens marked parts. Corners in the buffer are
 * numbered within the buffer, not the model: CopyPolygons converts them on the way in, and paste
 * adds the model's point count on the way out. Pasting leaves the buffer as it is, so it can be
 * repeated. Both CopyPolygons and paste finish their checks before their first change, so a
 * refusal leaves buffer and model as they were.
 */
#include "corvane/model/PasteBuffer.h"
#include "corvane/model/FileRange.h"

#include <algorithm>
#include <array>

namespace corvane::model {

namespace {

std::size_t at(int i)
{
    return static_cast<std::size_t>(i);
}

enum class PasteKind
{
    MirrorX,
    MirrorY,
    MirrorZ,
    Offset,
    Origin
};

void paste(ModelTables& m, PasteKind kind)
{
    const int np = m.PastePointCount;
    const int nq = m.PastePolygonCount;
    double cx = 0, cy = 0, cz = 0;
    // Origin subtracts the mean of the buffer's points: X values 2 and 6 have the mean 4 and land
    // at -2 and 2. An empty buffer is refused first because the mean divides by np.
    if (kind == PasteKind::Origin) {
        if (np == 0) {
            m.ui().ShowStatus("Nothing to paste.", StatusError);
            return;
        }
        for (int i = 0; i < np; ++i) {
            cx += m.PastePoints[at(i)].X;
            cy += m.PastePoints[at(i)].Y;
            cz += m.PastePoints[at(i)].Z;
        }
        cx /= np;
        cy /= np;
        cz /= np;
    }
    // Counts before the paste: new points are numbered from P on and new polygons from Q on.
    const int P = m.PointCount;
    const int Q = m.PolygonCount;
    // Filling the table exactly is allowed. The limit is spelled out in the message, so the text
    // must change along with MaxPoints.
    if (P + np > MaxPoints) {
        m.ui().ShowStatus("Cannot paste: the model would have more than 512 points.", StatusError);
        return;
    }
    if (Q + nq > MaxPolygons) {
        m.ui().ShowStatus("Cannot paste: the model would have more than 512 polygons.",
                          StatusError);
        return;
    }
    // Where each pasted point goes, all of them before the model changes.
    std::array<ModelPoint, MaxPoints> placed{};
    for (int i = 0; i < np; ++i) {
        ModelPoint pt = m.PastePoints[at(i)];
        switch (kind) {
        case PasteKind::MirrorX:
            pt.X = -pt.X;
            break;
        case PasteKind::MirrorY:
            pt.Y = -pt.Y;
            break;
        case PasteKind::MirrorZ:
            pt.Z = -pt.Z;
            break;
        case PasteKind::Offset:
            pt = {pt.X + m.PasteOffsetX, pt.Y + m.PasteOffsetY, pt.Z + m.PasteOffsetZ};
            break;
        case PasteKind::Origin:
            pt = {pt.X - cx, pt.Y - cy, pt.Z - cz};
            break;
        }
        placed[at(i)] = pt;
    }
    // The placed points are tested rather than the buffer, since an offset can push a point out of
    // range that was inside it when copied.
    if (!fitsFile(placed, np)) {
        ShowOutOfFileRange(m);
        return;
    }
    // From here on the model changes and nothing returns early. Old marks go first, so the pasted
    // points end as the only marked ones.
    for (int p = 0; p < P; ++p)
        m.PointMarked[at(p)] = 0;
    for (int i = 0; i < np; ++i) {
        m.ModelPoints[at(P + i)] = placed[at(i)];
        m.PointMarked[at(P + i)] = 1;
    }
    // A paste of points alone leaves the polygon marks and their count untouched.
    if (nq > 0) {
        for (int q = 0; q < Q; ++q)
            m.PolygonMarked[at(q)] = 0;
        for (int j = 0; j < nq; ++j) {
            // Works on a copy, because the buffer must keep its own corner numbers for the next
            // paste.
            ModelPolygon poly = m.PastePolygons[at(j)];
            const int n = std::clamp<int>(poly.VertexCount, 0, MaxCorners);
            // Buffer corner 3 pasted into a model that had 10 points becomes point 13.
            for (int k = 0; k < n; ++k)
                poly.Vertex[at(k)] = static_cast<std::int16_t>(poly.Vertex[at(k)] + P);
            const bool mirrored = kind == PasteKind::MirrorX || kind == PasteKind::MirrorY ||
                                  kind == PasteKind::MirrorZ;
            if (mirrored)
                std::reverse(poly.Vertex.begin(), poly.Vertex.begin() + n);
            m.ModelPolygons[at(Q + j)] = poly;
            m.PolygonMarked[at(Q + j)] = 1;
            m.PolygonHidden[at(Q + j)] = 0;
        }
        m.MarkedPolygonCount = static_cast<std::int16_t>(nq);
    }
    m.MarkedPointCount = static_cast<std::int16_t>(np);
    // The counts grow only after the new entries are filled, and before ModelChanged, so its
    // handler sees the finished model.
    m.PointCount = static_cast<std::int16_t>(P + np);
    m.PolygonCount = static_cast<std::int16_t>(Q + nq);
    m.ui().ModelChanged(2);
    const std::string counts = std::to_string(np);
    const std::string polys = std::to_string(nq);
    switch (kind) {
    case PasteKind::MirrorX:
    case PasteKind::MirrorY:
    case PasteKind::MirrorZ:
        m.ui().ShowStatus("Inserted " + counts + " mirrored points and " + polys + " polygons",
                          StatusOk);
        break;
    case PasteKind::Offset:
        m.ui().ShowStatus("Inserted " + counts + " points and " + polys + " polygons", StatusOk);
        break;
    case PasteKind::Origin:
        m.ui().ShowStatus("Inserted " + counts + " points and " + polys + " polygons.", StatusOk);
        break;
    }
    m.Modified = true;
}

} // namespace

void CopyPoints(ModelTables& m)
{
    int n = 0;
    for (int p = 0; p < m.PointCount && p < MaxPoints; ++p)
        if (m.PointMarked[at(p)] != 0)
            m.PastePoints[at(n++)] = m.ModelPoints[at(p)];
    m.PastePointCount = static_cast<std::int16_t>(n);
    // Polygons from an earlier copy refer to points that this copy has just replaced, so they must
    // not be pasted with the new ones.
    m.PastePolygonCount = 0;
    m.ui().ShowStatus("Copied " + std::to_string(n) + " points", StatusOk);
}

void CopyPolygons(ModelTables& m)
{
    // This pass only checks, so a refusal keeps the previous buffer. It also makes sure that each
    // corner looked up in PointRemap below belongs to a marked point and so has a fresh entry.
    for (int q = 0; q < m.PolygonCount && q < MaxPolygons; ++q) {
        if (m.PolygonMarked[at(q)] == 0)
            continue;
        const auto& poly = m.ModelPolygons[at(q)];
        for (int k = 0; k < poly.VertexCount && k < MaxCorners; ++k) {
            const int p = poly.Vertex[at(k)];
            if (!isPoint(m, p) || m.PointMarked[at(p)] == 0) {
                m.ui().ShowStatus("All marked polygons must have marked points", StatusError);
                return;
            }
        }
    }
    int n = 0;
    for (int p = 0; p < m.PointCount && p < MaxPoints; ++p)
        if (m.PointMarked[at(p)] != 0) {
            m.PastePoints[at(n)] = m.ModelPoints[at(p)];
            // Notes the place of each copied point in the buffer: marked points 4, 7 and 9 become
            // 0, 1 and 2, so a polygon 9, 4, 7 is stored as 2, 0, 1. Entries of unmarked points
            // are not set here and may be left over, as checkSubmodels uses the same table.
            m.PointRemap[at(p)] = static_cast<std::int16_t>(n);
            ++n;
        }
    int c = 0;
    for (int q = 0; q < m.PolygonCount && q < MaxPolygons; ++q) {
        if (m.PolygonMarked[at(q)] == 0)
            continue;
        const auto& poly = m.ModelPolygons[at(q)];
        ModelPolygon copy = poly;
        for (int k = 0; k < poly.VertexCount && k < MaxCorners; ++k)
            copy.Vertex[at(k)] = m.PointRemap[at(poly.Vertex[at(k)])];
        m.PastePolygons[at(c++)] = copy;
    }
    m.PastePointCount = static_cast<std::int16_t>(n);
    m.PastePolygonCount = static_cast<std::int16_t>(c);
    m.ui().ShowStatus(
        "Copied " + std::to_string(n) + " points and " + std::to_string(c) + " polygons", StatusOk);
}

void PasteMirrorX(ModelTables& m)
{
    paste(m, PasteKind::MirrorX);
}
void PasteMirrorY(ModelTables& m)
{
    paste(m, PasteKind::MirrorY);
}
void PasteMirrorZ(ModelTables& m)
{
    paste(m, PasteKind::MirrorZ);
}
void PasteAtOffset(ModelTables& m)
{
    paste(m, PasteKind::Offset);
}
void PasteAtOrigin(ModelTables& m)
{
    paste(m, PasteKind::Origin);
}

void HidePoints(ModelTables& m)
{
    for (int p = 0; p < m.PointCount && p < MaxPoints; ++p)
        if (m.PointMarked[at(p)] != 0) {
            // A point loses its mark as it is hidden, so commands that work on marked points pass
            // it by until it is marked again.
            m.PointMarked[at(p)] = 0;
            m.PointHidden[at(p)] = 2;
        }
    m.MarkedPointCount = 0;
    m.ui().ModelChanged(2);
    m.ui().ShowStatus("Hiding marked points", StatusOk);
}

void UnhidePoints(ModelTables& m)
{
    // Clears the whole table, entries past PointCount included. The marks that hiding removed do
    // not come back.
    m.PointHidden.fill(0);
    m.ui().ModelChanged(1);
    m.ui().ShowStatus("Points are no longer hidden", StatusOk);
}

namespace {

// The value in how goes straight into PolygonHidden: 1 for darkened, 2 for hidden. As in
// HidePoints, the marks are used up, which is why the count can be set to 0 without recounting.
void hideMarkedPolygons(ModelTables& m, std::uint8_t how, const char* status)
{
    for (int q = 0; q < m.PolygonCount && q < MaxPolygons; ++q)
        if (m.PolygonMarked[at(q)] != 0) {
            m.PolygonMarked[at(q)] = 0;
            m.PolygonHidden[at(q)] = how;
        }
    m.MarkedPolygonCount = 0;
    m.ui().ModelChanged(2);
    m.ui().ShowStatus(status, StatusOk);
}

} // namespace

void DarkenPolygons(ModelTables& m)
{
    hideMarkedPolygons(m, 1, "Darkening marked polygons");
}
void HidePolygons(ModelTables& m)
{
    hideMarkedPolygons(m, 2, "Hiding marked polygons");
}

void UnhidePolygons(ModelTables& m)
{
    // Both values are cleared, so darkened polygons return to normal together with hidden ones.
    m.PolygonHidden.fill(0);
    m.ui().ModelChanged(2);
    m.ui().ShowStatus("Polygons are no longer hidden", StatusOk);
}

} // namespace corvane::model
