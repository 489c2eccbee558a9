/*
 * Turns the model tables into the content of a browser list for one of five modes, and applies the
 * user's clicks and choices back to those tables. buildBrowser only reads the model: it starts
 * from a default BrowserContent and hands it to the builder for the mode. The click functions take
 * the same mode and store the chosen index in the model's Current fields, from which the next
 * build derives the selected row, the label and the edit boxes. Work on the window itself goes
 * through callbacks in BrowserHost, which may be left unset.
 */
#include "corvane/trellon/ui/ObjectBrowser.h"

#include "corvane/model/BrowserRows.h"
#include "corvane/model/Marking.h"
#include "corvane/support/Procedures.h"

#include <algorithm>
#include <charconv>

namespace corvane::trellon::ui {

namespace {

using model::ModelTables;

std::string num(int n)
{
    return std::to_string(n);
}

// Calling an empty std::function throws, so a host callback that was not set is skipped here.
void call(const std::function<void()>& f)
{
    if (f)
        f();
}

// Null when the current index lies outside the table. The bound is the table's capacity, not
// PolygonCount, so a slot past the last counted polygon still gives a pointer.
const model::ModelPolygon* currentPolygon(const ModelTables& m)
{
    if (m.CurrentPolygon < 0 || m.CurrentPolygon >= model::MaxPolygons)
        return nullptr;
    return &m.ModelPolygons[static_cast<std::size_t>(m.CurrentPolygon)];
}

// Limits the stored count to what the corner arrays can hold, so loops up to it stay in bounds. It
// is zero without a current polygon, which is why the loops in pointOrder and uvVectors can use
// the polygon pointer without a null check.
int cornerCount(const ModelTables& m)
{
    const auto* p = currentPolygon(m);
    if (!p)
        return 0;
    return std::clamp<int>(p->VertexCount, 0, model::MaxCorners);
}

// Gives -1, no selected row, when the current index has no row: index 5 in a list of 5 rows gives
// -1, index 4 gives 4.
int select(int current, int rowCount)
{
    return current >= 0 && current < rowCount ? current : -1;
}

// A row's number text; -1 when it holds none.
int rowNumber(const std::string& text)
{
    int v = -1;
    // Only leading digits count, so "12 a" gives 12, while text starting with a blank or a letter,
    // or a number too large for int, gives -1. A negative number comes through as it is;
    // browserItemClick rejects it with its own range check.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    return r.ec == std::errc() ? v : -1;
}

void points(const ModelTables& m, BrowserContent& c)
{
    c.modeLabel = "Points Mode";
    c.columns = {{"Nr", 125, false}, {"#", 50, true},  {"X", 400, true},
                 {"Y", 400, true},   {"Z", 400, true}, {"S", 50, true}};
    // The rows stop at the table's capacity, while the header below shows the stored count
    // unclamped.
    const int n = std::clamp<int>(m.PointCount, 0, model::MaxPoints);
    c.header1 = num(m.PointCount) + " points";
    c.header2 = num(m.MarkedPointCount) + " marked";
    for (int k = 0; k < n; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const auto& p = m.ModelPoints[i];
        c.rows.push_back({num(k), m.PointMarked[i] ? "#" : "", support::FormatValue(p.X),
                          support::FormatValue(p.Y), support::FormatValue(p.Z),
                          num(m.PointSubmodel[i])});
    }
    c.currentLabel = "Point #" + num(m.CurrentPoint);
    // Checked against the capacity, unlike the row selection below: with CurrentPoint 7 and
    // PointCount 5 the boxes are filled although no row is selected.
    if (m.CurrentPoint >= 0 && m.CurrentPoint < model::MaxPoints) {
        const auto i = static_cast<std::size_t>(m.CurrentPoint);
        const auto& p = m.ModelPoints[i];
        c.pointBoxes = {support::FormatValue(p.X), support::FormatValue(p.Y),
                        support::FormatValue(p.Z)};
        c.currentMarked = m.PointMarked[i] != 0;
    }
    c.selectedRow = select(m.CurrentPoint, n);
}

void polygons(const ModelTables& m, BrowserContent& c)
{
    c.modeLabel = "Polygons Mode";
    c.columns = {
        {"Nr", 125, false}, {"#", 50, true}, {"Texture", 1100, false}, {"Points", 350, true}};
    const int n = std::clamp<int>(m.PolygonCount, 0, model::MaxPolygons);
    c.header1 = num(m.PolygonCount) + " polygons";
    c.header2 = num(m.MarkedPolygonCount) + " marked";
    for (int k = 0; k < n; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const auto& q = m.ModelPolygons[i];
        const auto t = model::PolygonRowTexts(k, m.PolygonMarked[i] != 0, q.Texture, q.Color,
                                              q.VertexCount, m.TextureNames, m.FirstTexture);
        c.rows.emplace_back(t.begin(), t.end());
    }
    c.currentLabel = "Polygon #" + num(m.CurrentPolygon);
    c.selectedRow = select(m.CurrentPolygon, n);
    // The names start one past FirstTexture: with FirstTexture 3 and TextureCount 2, entries 4 and
    // 5 are listed. A position past the end of the name table adds an empty name, so the list
    // keeps one entry per texture.
    for (int k = 1; k <= m.TextureCount; ++k) {
        const int entry = m.FirstTexture + k;
        c.textureList.push_back(entry < model::MaxTextureNames
                                    ? m.TextureNames[static_cast<std::size_t>(entry)]
                                    : std::string());
    }
    if (const auto* q = currentPolygon(m)) {
        // A Texture of -1 marks a polygon without a texture, so nothing is selected in the texture
        // list.
        c.flat = q->Texture == -1;
        c.textureSelected = c.flat ? -1 : q->Texture;
        c.currentMarked = m.PolygonMarked[static_cast<std::size_t>(m.CurrentPolygon)] != 0;
    }
}

void pointOrder(const ModelTables& m, BrowserContent& c)
{
    c.modeLabel = "Point Order Mode";
    c.columns = {{"Point", 1500, false}};
    const int n = cornerCount(m);
    c.vertexCount = n;
    c.header1 = num(n) + " points";
    const auto* q = currentPolygon(m);
    for (int k = 0; k < n; ++k) {
        c.rows.push_back({"Point " + num(q->Vertex[static_cast<std::size_t>(k)])});
        // The row text holds the point's number, not its place in the polygon, so the corner index
        // travels in the tag, which browserItemClick reads in this mode.
        c.tags.push_back(k);
    }
    c.currentLabel = "Polygon Point #" + num(m.CurrentVertex);
    c.selectedRow = select(m.CurrentVertex, n);
    // With a single corner both this test and the next one hold, so the first two buttons are
    // disabled together.
    if (m.CurrentVertex == 0) {
        c.orderIcons[0] = 104;
        c.orderEnabled[0] = false;
    }
    if (m.CurrentVertex == n - 1) {
        c.orderIcons[1] = 105;
        c.orderEnabled[1] = false;
    }
    // Replaces whatever the two tests above set, since without corners none of the three buttons
    // applies.
    if (n == 0) {
        c.orderIcons = {104, 105, 106};
        c.orderEnabled = {false, false, false};
    }
}

void uvVectors(const ModelTables& m, BrowserContent& c)
{
    c.modeLabel = "UV Vectors Mode";
    c.columns = {{"Nr", 125, false}, {"U", 400, true}, {"V", 400, true}, {"L", 400, true}};
    const int n = cornerCount(m);
    c.vertexCount = n;
    c.header1 = num(n) + " UV vectors";
    const auto* q = currentPolygon(m);
    for (int k = 0; k < n; ++k) {
        const auto t = model::CornerRowTexts(k, q->UV[static_cast<std::size_t>(k)]);
        c.rows.emplace_back(t.begin(), t.end());
    }
    c.currentLabel = "UV Vector #" + num(m.CurrentVertex);
    c.selectedRow = select(m.CurrentVertex, n);
    if (q && m.CurrentVertex >= 0 && m.CurrentVertex < model::MaxCorners) {
        const auto& uv = q->UV[static_cast<std::size_t>(m.CurrentVertex)];
        c.uvBoxes = {model::FormatValue2(uv.U), model::FormatValue2(uv.V)};
    }
}

void submodels(const ModelTables& m, BrowserContent& c)
{
    c.modeLabel = "Submodels Mode";
    c.columns = {
        {"Nr", 125, false}, {"Parent", 500, true}, {"Sorting", 500, true}, {"Points", 500, true}};
    const int n = std::clamp<int>(m.SubmodelCount, 0, model::MaxSubmodels);
    c.header1 = num(m.SubmodelCount) + " submodels";
    for (int k = 0; k < n; ++k) {
        const auto& s = m.Submodels[static_cast<std::size_t>(k)];
        c.rows.push_back(
            {num(k), k == 0 ? "<root>" : num(s.Parent), num(s.SortPolygon), num(s.PointCount)});
    }
    c.currentLabel = "Submodel #" + num(m.CurrentSubmodel);
    c.selectedRow = select(m.CurrentSubmodel, n);
    // Entry position and polygon number are the same, which lets chooseSorting store the chosen
    // position directly.
    const int polygonCount = std::clamp<int>(m.PolygonCount, 0, model::MaxPolygons);
    for (int k = 0; k < polygonCount; ++k)
        c.sortingEntries.push_back(num(k));
    if (m.CurrentSubmodel < 0 || m.CurrentSubmodel >= model::MaxSubmodels)
        return;
    const auto& s = m.Submodels[static_cast<std::size_t>(m.CurrentSubmodel)];
    // With 10 polygons, a stored 3 selects entry 3, -1 selects none, and 12 falls back to entry 0.
    // Only the display falls back; the model keeps its value.
    if (polygonCount > 0)
        c.sortingSelected = s.SortPolygon == -1            ? -1
                            : s.SortPolygon < polygonCount ? s.SortPolygon
                                                           : 0;
    if (m.CurrentSubmodel == 0) {
        c.parentEntries = {"-"};
        c.parentEnabled = false;
    } else {
        // Only lower-numbered submodels are offered: submodel 3 lists 0, 1 and 2. A stored parent
        // outside that list shows as no selection.
        for (int k = 0; k < m.CurrentSubmodel; ++k)
            c.parentEntries.push_back(num(k));
        c.parentSelected = s.Parent < m.CurrentSubmodel ? s.Parent : -1;
    }
}

} // namespace

// An unknown mode gives default content with only the mode filled in.
BrowserContent buildBrowser(const model::ModelTables& m, int mode)
{
    BrowserContent c;
    c.mode = mode;
    switch (mode) {
    case BrowserPoints:
        points(m, c);
        break;
    case BrowserPolygons:
        polygons(m, c);
        break;
    case BrowserPointOrder:
        pointOrder(m, c);
        break;
    case BrowserUvVectors:
        uvVectors(m, c);
        break;
    case BrowserSubmodels:
        submodels(m, c);
        break;
    default:
        break;
    }
    return c;
}

// Compares only row count and mode, not texts, so true means the rows fit in number and layout,
// not that they are up to date.
bool reuseBrowserRows(int rowCount, int listRowCount, int mode, int lastMode)
{
    return rowCount == listRowCount && mode == lastMode;
}

// Makes the clicked row current. The index comes from the row's number text, or from the tag in
// Point Order mode, and is checked against the model's present counts, so a stale row changes
// nothing. The view gets the focus back in either case.
void browserItemClick(model::ModelTables& m, BrowserHost& host, int mode, int row,
                      const std::string& nr, int tag, int& browserRow)
{
    const int v = rowNumber(nr);
    switch (mode) {
    case BrowserPoints:
        if (v >= 0 && v < m.PointCount) {
            m.CurrentPoint = static_cast<std::int16_t>(v);
            m.ui().ModelChanged(1);
        }
        break;
    case BrowserPolygons:
        if (v >= 0 && v < m.PolygonCount)
            m.CurrentPolygon = static_cast<std::int16_t>(v);
        break;
    case BrowserPointOrder:
        if (tag >= 0 && tag < cornerCount(m))
            m.CurrentVertex = static_cast<std::int16_t>(tag);
        break;
    case BrowserUvVectors:
        if (v >= 0 && v < cornerCount(m)) {
            m.CurrentVertex = static_cast<std::int16_t>(v);
            // Stored counting from one: a click on row 2 stores 3.
            browserRow = row + 1;
            if (host.alignmentShown)
                call(host.refreshAlignment);
        }
        break;
    case BrowserSubmodels:
        if (v >= 0 && v < m.SubmodelCount)
            m.CurrentSubmodel = static_cast<std::int16_t>(v);
        break;
    default:
        break;
    }
    call(host.reFocusView);
}

// Acts on what is already current: it does not set the current point or polygon itself, so
// browserItemClick must have stored the index first. Button 1 reports the change, button 2 toggles
// the mark.
void browserClick(model::ModelTables& m, BrowserHost& host, int mode, int button, int selectedRow,
                  int& browserRow)
{
    switch (mode) {
    case BrowserPoints:
        if (button == 1)
            m.ui().ModelChanged(1);
        else if (button == 2)
            model::ToggleCurrentPoint(m);
        break;
    case BrowserPolygons:
        if (button == 1) {
            m.ui().ModelChanged(1);
            call(host.initPolygonToolbar);
            if (host.alignmentShown)
                call(host.refreshAlignment);
        } else if (button == 2) {
            model::ToggleCurrentPolygon(m);
            call(host.initPolygonToolbar);
        }
        break;
    case BrowserUvVectors:
        if (selectedRow >= 0)
            browserRow = selectedRow + 1;
        if (host.alignmentShown)
            call(host.refreshAlignment);
        break;
    default:
        // Submodels: the window shows the clicked submodel's fields in its two lists.
        break;
    }
}

// Column 1 is the "#" mark column in the two modes handled here. In other modes the same position
// holds other data, so the click only returns the focus.
void browserColumnClick(model::ModelTables& m, BrowserHost& host, int mode, int column)
{
    if (column == 1 && mode == BrowserPoints)
        model::MarkAllPoints(m);
    else if (column == 1 && mode == BrowserPolygons)
        model::MarkAllPolygons(m);
    call(host.reFocusView);
}

// Returns true only when the parent was written. Entry numbers are submodel numbers, so for
// submodel 3 entry 2 is accepted and entry 3 refused; submodel 0 is the root and never gets a
// parent. While the lists are being filled, their change events must not write to the model.
bool chooseParent(model::ModelTables& m, int entry, bool filling)
{
    // Only a submodel before the current one can be its parent: the file's tree stays a tree.
    if (filling || m.CurrentSubmodel <= 0 || m.CurrentSubmodel >= model::MaxSubmodels ||
        entry < 0 || entry >= m.CurrentSubmodel)
        return false;
    m.Submodels[static_cast<std::size_t>(m.CurrentSubmodel)].Parent =
        static_cast<std::uint8_t>(entry);
    m.ui().ModelChanged(1);
    m.Modified = true;
    return true;
}

// Unlike chooseParent, this also accepts submodel 0. A negative entry is refused, so a stored
// polygon can be replaced here but not reset to -1.
bool chooseSorting(model::ModelTables& m, int entry, bool filling)
{
    if (filling || m.CurrentSubmodel < 0 || m.CurrentSubmodel >= model::MaxSubmodels || entry < 0 ||
        entry >= m.PolygonCount)
        return false;
    m.Submodels[static_cast<std::size_t>(m.CurrentSubmodel)].SortPolygon =
        static_cast<std::int16_t>(entry);
    m.ui().ModelChanged(1);
    m.Modified = true;
    return true;
}

} // namespace corvane::trellon::ui
