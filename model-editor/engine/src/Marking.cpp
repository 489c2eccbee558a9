/*
 * Sets, clears and counts the mark flags of points and polygons, and carries marks from one kind
 * to the other through the polygons' corners. The group commands collect table indexes into a
 * list, let groupToggle choose one new state for the whole list, then report it, recount and
 * refresh. The submodel commands set a given state instead of toggling. MarkedPointCount and
 * MarkedPolygonCount repeat what the flag tables hold, so a change to the flags needs the matching
 * count updated before refresh.
 */
#include "corvane/model/Marking.h"
#include "corvane/platform/Checks.h"

#include <vector>

namespace corvane::model {

using platform::checkedAt;

namespace {

// Corner numbers and current selections are plain integers that can be negative or past the table,
// so they are tested here before they index the marks.
bool inTable(int i, int size)
{
    return i >= 0 && i < size;
}

// Comes after the count is updated, so that the handler of ModelChanged finds flags and count in
// agreement.
void refresh(ModelTables& m)
{
    m.ui().ModelChanged(1);
}

// The endings passed in begin with "arked", so state 1 gives "Marked ..." and state 0 gives
// "Unmarked ...".
void groupStatus(ModelTables& m, std::uint8_t state, const char* ending)
{
    m.ui().ShowStatus(std::string(state ? "M" : "Unm") + ending, StatusOk);
}

// One decision for the whole group: unmark when any member is marked, else mark.
void groupToggle(std::vector<int>& members, std::uint8_t* marks, int size, std::uint8_t& state)
{
    // An empty group, or one with no index inside the table, leaves the state at 1.
    state = 1;
    for (int i : members)
        if (inTable(i, size) && marks[i] != 0)
            state = 0;
    // Writing waits for a second pass because the decision needs the whole group. With marks 0, 1,
    // 0 the state is 0 and all three end unmarked. An index listed twice just gets the same value
    // again, so callers may pass duplicates.
    for (int i : members)
        if (inTable(i, size))
            marks[i] = state;
}

// Corner numbers are handed on unchecked: fn must test one before using it as an index.
template <typename Fn> void forEachCorner(const ModelTables& m, int q, Fn fn)
{
    const auto& poly = checkedAt(m.ModelPolygons, q);
    for (int k = 0; k < poly.VertexCount && k < MaxCorners; ++k)
        fn(checkedAt(poly.Vertex, k));
}

} // namespace

void CountMarkedPoints(ModelTables& m)
{
    int n = 0;
    for (int p = 0; p < m.PointCount && p < MaxPoints; ++p)
        n += checkedAt(m.PointMarked, p) != 0;
    m.MarkedPointCount = static_cast<std::int16_t>(n);
}

void CountMarkedPolygons(ModelTables& m)
{
    int n = 0;
    for (int q = 0; q < m.PolygonCount && q < MaxPolygons; ++q)
        n += checkedAt(m.PolygonMarked, q) != 0;
    m.MarkedPolygonCount = static_cast<std::int16_t>(n);
}

void ToggleCurrentPoint(ModelTables& m)
{
    if (inTable(m.CurrentPoint, MaxPoints)) {
        auto& mark = checkedAt(m.PointMarked, m.CurrentPoint);
        // Flips the flag only while it holds 0 or 1, so nothing else may be stored in the mark
        // tables.
        mark = static_cast<std::uint8_t>(1 - mark);
    }
    CountMarkedPoints(m);
    refresh(m);
}

void ToggleCurrentPolygon(ModelTables& m)
{
    if (isPolygon(m, m.CurrentPolygon)) {
        auto& mark = checkedAt(m.PolygonMarked, m.CurrentPolygon);
        mark = static_cast<std::uint8_t>(1 - mark);
    }
    CountMarkedPolygons(m);
    refresh(m);
}

void MarkCurrentPolygonPoints(ModelTables& m)
{
    std::vector<int> members;
    if (inTable(m.CurrentPolygon, MaxPolygons))
        forEachCorner(m, m.CurrentPolygon, [&](int p) { members.push_back(p); });
    std::uint8_t state = 1;
    groupToggle(members, m.PointMarked.data(), MaxPoints, state);
    groupStatus(m, state, "arked current polygon's points");
    CountMarkedPoints(m);
    refresh(m);
}

void MarkMarkedPolygonsPoints(ModelTables& m)
{
    // Trusts the stored count rather than the flags, so the count must be current on entry.
    if (m.MarkedPolygonCount == 0) {
        m.ui().ShowStatus("No marked polygons.", StatusError);
        return;
    }
    std::vector<int> members;
    for (int q = 0; q < m.PolygonCount; ++q)
        if (checkedAt(m.PolygonMarked, q) != 0)
            forEachCorner(m, q, [&](int p) { members.push_back(p); });
    std::uint8_t state = 1;
    groupToggle(members, m.PointMarked.data(), MaxPoints, state);
    groupStatus(m, state, "arked marked-polygons' points");
    CountMarkedPoints(m);
    refresh(m);
}

void MarkAllPoints(ModelTables& m)
{
    // One marked point is enough to make this an unmark: with 3 of 20 marked, all 20 are cleared,
    // and the next call marks all 20.
    const std::uint8_t state = m.MarkedPointCount <= 0 ? 1 : 0;
    for (int p = 0; p < m.PointCount && p < MaxPoints; ++p)
        checkedAt(m.PointMarked, p) = state;
    m.MarkedPointCount = state ? m.PointCount : 0;
    groupStatus(m, state, "arked all points");
    refresh(m);
}

void MarkCurrentPointPolygons(ModelTables& m)
{
    std::vector<int> members;
    for (int q = 0; q < m.PolygonCount; ++q) {
        bool uses = false;
        // The flag lists a polygon once even if several corners name the current point. The corner
        // is only compared, never used as an index, so it needs no range test.
        forEachCorner(m, q, [&](int p) { uses = uses || p == m.CurrentPoint; });
        if (uses)
            members.push_back(q);
    }
    std::uint8_t state = 1;
    groupToggle(members, m.PolygonMarked.data(), MaxPolygons, state);
    groupStatus(m, state, "arked current point's polygons");
    CountMarkedPolygons(m);
    refresh(m);
}

void MarkMarkedPointsPolygons(ModelTables& m)
{
    std::vector<int> members;
    for (int q = 0; q < m.PolygonCount; ++q)
        forEachCorner(m, q, [&](int p) {
            // A polygon with three marked corners is listed three times, which groupToggle
            // tolerates because it fixes the state before writing.
            if (inTable(p, MaxPoints) && checkedAt(m.PointMarked, p) != 0)
                members.push_back(q);
        });
    std::uint8_t state = 1;
    groupToggle(members, m.PolygonMarked.data(), MaxPolygons, state);
    groupStatus(m, state, "arked marked-points' polygons");
    CountMarkedPolygons(m);
    refresh(m);
}

void MarkAllPolygons(ModelTables& m)
{
    const std::uint8_t state = m.MarkedPolygonCount <= 0 ? 1 : 0;
    for (int q = 0; q < m.PolygonCount && q < MaxPolygons; ++q)
        checkedAt(m.PolygonMarked, q) = state;
    m.MarkedPolygonCount = state ? m.PolygonCount : 0;
    groupStatus(m, state, "arked all polygons");
    refresh(m);
}

namespace {

// Sets rather than toggles: repeating the call changes no further mark, and points of other
// submodels keep theirs.
void setSubmodelPoints(ModelTables& m, std::uint8_t state)
{
    m.ui().ShowStatus("", StatusPlain);
    for (int p = 0; p < m.PointCount && p < MaxPoints; ++p)
        if (checkedAt(m.PointSubmodel, p) == m.CurrentSubmodel)
            checkedAt(m.PointMarked, p) = state;
    CountMarkedPoints(m);
    refresh(m);
}

void setSubmodelPolygons(ModelTables& m, std::uint8_t state)
{
    m.ui().ShowStatus("", StatusPlain);
    for (int q = 0; q < m.PolygonCount; ++q)
        forEachCorner(m, q, [&](int p) {
            // One corner in the current submodel is enough, so a polygon spread over submodels 1
            // and 2 is reached from either. The isPoint test must stay first, as it guards the
            // PointSubmodel lookup.
            if (isPoint(m, p) && checkedAt(m.PointSubmodel, p) == m.CurrentSubmodel)
                checkedAt(m.PolygonMarked, q) = state;
        });
    CountMarkedPolygons(m);
    refresh(m);
}

} // namespace

void MarkSubmodelPoints(ModelTables& m)
{
    setSubmodelPoints(m, 1);
}
void UnmarkSubmodelPoints(ModelTables& m)
{
    setSubmodelPoints(m, 0);
}
void MarkSubmodelPolygons(ModelTables& m)
{
    setSubmodelPolygons(m, 1);
}
void UnmarkSubmodelPolygons(ModelTables& m)
{
    setSubmodelPolygons(m, 0);
}

} // namespace corvane::model
