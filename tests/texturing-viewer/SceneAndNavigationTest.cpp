/*
 * Checks the viewer's logic without opening a window: what is drawn and in which order, how keys
 * and mouse turn and zoom the view, how the texture range is entered, where the controls sit, and
 * how settings are read and stored. Many tests are tables whose rows hold an input and its
 * expected result. The functions either return a value or change the ViewerModel passed to them,
 * so a test can set the fields it needs and call them directly. Order matters within a drag, where
 * press, move and release share one DragState.
 */
#include "corvane/glimra/FrameLayout.h"
#include "corvane/glimra/SceneContent.h"
#include "corvane/glimra/TextureRange.h"
#include "corvane/glimra/ViewNavigation.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <utility>

using namespace corvane::glimra;

// Each channel has 5 bits, red in bits 10 to 14, and its intensity comes from weights per bit and
// not from value / 31: a lone 8 gives 0.26, where 8 / 31 would be 0.258.
TEST(SceneContent, FlatColoursBecomeIntensitiesByTheBitWeights)
{
    struct Row
    {
        std::int16_t color;
        Rgb expect;
    };
    // 0x4210 sets only the top bit of each channel (16), 0x2108 the next one (8) and 0x0421 the
    // lowest (1), so each grey row checks one weight in all three channels.
    const Row rows[] = {
        {0x7FFF, {1, 1, 1}},
        {0x7C00, {1, 0, 0}},
        {0x4210, {0.5, 0.5, 0.5}},
        {0x0421, {0.04, 0.04, 0.04}},
        {0x2108, {0.26, 0.26, 0.26}},
        {0x0000, {0, 0, 0}},
        {static_cast<std::int16_t>(0x8421), {0, 0, 0}}, // bit 15: drawn black
        {static_cast<std::int16_t>(0xFFFF), {0, 0, 0}},
    };
    for (const auto& r : rows) {
        const Rgb c = FlatColorIntensities(r.color);
        EXPECT_DOUBLE_EQ(c.r, r.expect.r) << r.color;
        EXPECT_DOUBLE_EQ(c.g, r.expect.g) << r.color;
        EXPECT_DOUBLE_EQ(c.b, r.expect.b) << r.color;
    }
    EXPECT_DOUBLE_EQ(ChannelIntensity(31), 1.0);
    EXPECT_DOUBLE_EQ(ChannelIntensity(16), 0.5);
    EXPECT_DOUBLE_EQ(ChannelIntensity(8), 0.26);
    EXPECT_DOUBLE_EQ(ChannelIntensity(1), 0.04);
}

TEST(SceneContent, PrimitivesOutlinesAndTextureSlots)
{
    // Fewer than 3 corners cannot be filled, and more than 20 are not accepted. 3 and 4 have
    // primitives of their own, 5 to 20 share Polygon; the rows stand on both sides of each limit.
    const std::pair<int, FacePrimitive> primitives[] = {
        {0, FacePrimitive::None},      {1, FacePrimitive::None},  {2, FacePrimitive::None},
        {3, FacePrimitive::Triangles}, {4, FacePrimitive::Quads}, {5, FacePrimitive::Polygon},
        {20, FacePrimitive::Polygon},  {21, FacePrimitive::None}, {-3, FacePrimitive::None},
    };
    for (const auto& [n, p] : primitives)
        EXPECT_EQ(FacePrimitiveFor(n), p) << n;

    auto m = std::make_unique<ViewerModel>();
    auto& p = m->ViewerPolygons[0];
    // Three corners are stored and VertexCount alone decides how many are used. PolygonCount is
    // still 0, so the outline does not depend on it.
    p.Vertex = {4, 7, 9};
    p.VertexCount = 1;
    // The last corner is joined back to the first, so a single corner gives a segment from 4 to
    // itself and two corners give the same edge there and back.
    EXPECT_EQ(OutlineSegments(*m, 0), (std::vector<std::pair<int, int>>{{4, 4}}));
    p.VertexCount = 2;
    EXPECT_EQ(OutlineSegments(*m, 0), (std::vector<std::pair<int, int>>{{4, 7}, {7, 4}}));
    p.VertexCount = 3;
    EXPECT_EQ(OutlineSegments(*m, 0), (std::vector<std::pair<int, int>>{{4, 7}, {7, 9}, {9, 4}}));
    EXPECT_TRUE(OutlineSegments(*m, 512).empty());

    // Drawn together, neighbours give their common edge once, in the direction met first; a
    // two-corner polygon's way back is its way there.
    auto& right = m->ViewerPolygons[1];
    // Its edge 9 to 7 is polygon 0's edge 7 to 9 walked the other way, so shared edges have to be
    // matched regardless of direction.
    right.Vertex = {9, 7, 11};
    right.VertexCount = 3;
    auto& pair = m->ViewerPolygons[2];
    pair.Vertex = {11, 12};
    pair.VertexCount = 2;
    using Segments = std::vector<std::pair<int, int>>;
    // Polygon 0 comes first and gives 7 to 9, so polygon 1 adds only 7 to 11 and 11 to 9. In the
    // reverse order the shared edge appears as 9 to 7.
    EXPECT_EQ(OutlineSegmentsOnce(*m, {0, 1}),
              (Segments{{4, 7}, {7, 9}, {9, 4}, {7, 11}, {11, 9}}));
    EXPECT_EQ(OutlineSegmentsOnce(*m, {1, 0}),
              (Segments{{9, 7}, {7, 11}, {11, 9}, {4, 7}, {9, 4}}));
    EXPECT_EQ(OutlineSegmentsOnce(*m, {2}), (Segments{{11, 12}}));
    EXPECT_EQ(OutlineSegmentsOnce(*m, {0}), OutlineSegments(*m, 0));
    EXPECT_TRUE(OutlineSegmentsOnce(*m, {512}).empty());

    // The second argument is the number of uploaded textures, so only slots 0 and 1 exist here.
    EXPECT_EQ(TextureSlotFor(0, 2), 0);
    EXPECT_EQ(TextureSlotFor(1, 2), 1);
    EXPECT_EQ(TextureSlotFor(2, 2), -1); // raised count without an upload: drawn untextured
    EXPECT_EQ(TextureSlotFor(-1, 2), -1);
    m->FirstTexture = 10;
    // The result is FirstTexture plus the polygon's texture: 10 + 1 = 11. 590 + 8 = 598 is still
    // accepted, while 599 and a sum below 0 give -1.
    EXPECT_EQ(BuiltinTextureFor(*m, 1), 11);
    m->FirstTexture = 590;
    EXPECT_EQ(BuiltinTextureFor(*m, 8), 598);
    EXPECT_EQ(BuiltinTextureFor(*m, 9), -1);
    m->FirstTexture = -2;
    EXPECT_EQ(BuiltinTextureFor(*m, 1), -1);
}

TEST(SceneContent, FacesAreDrawnInOneBatchPerTextureAndPrimitive)
{
    // Textures alternate from polygon to polygon, as in a model whose file does not group them:
    // each texture is still bound once, and its triangles share one primitive.
    ViewerModel m;
    const struct
    {
        int corners;
        int texture;
    } faces[] = {{3, 1}, {3, 0}, {4, 1}, {3, 1}, {2, 0}, {5, 0}, {3, -1}, {3, 7}, {4, -1}, {3, 0}};
    m.PolygonCount = static_cast<std::int16_t>(std::size(faces));
    // The place in the list becomes the polygon number, which is what the expected batches refer
    // to.
    for (std::size_t i = 0; i < std::size(faces); ++i) {
        m.ViewerPolygons[i].VertexCount = static_cast<std::int16_t>(faces[i].corners);
        m.ViewerPolygons[i].Texture = static_cast<std::int16_t>(faces[i].texture);
    }
    const auto batches = FaceBatches(m, 2); // textures 0 and 1 uploaded; 7 is not
    struct Expected
    {
        int slot;
        bool textured;
        FacePrimitive primitive;
        std::vector<int> polygons;
    };
    // Uploaded textures come first by slot, then textured polygons without an upload, then flat
    // ones; within each group the order is triangles, quads, polygons. Polygon 7 (texture 7) and
    // polygon 6 (texture -1) both have slot -1, and only the textured flag keeps them apart.
    const std::vector<Expected> expected = {
        {0, true, FacePrimitive::Triangles, {1, 9}}, {0, true, FacePrimitive::Polygon, {5}},
        {1, true, FacePrimitive::Triangles, {0, 3}}, {1, true, FacePrimitive::Quads, {2}},
        {-1, true, FacePrimitive::Triangles, {7}},   {-1, false, FacePrimitive::Triangles, {6}},
        {-1, false, FacePrimitive::Quads, {8}},
    };
    // Stops the test when the number of batches differs, since the loop below would index past the
    // end.
    ASSERT_EQ(batches.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(batches[i].slot, expected[i].slot) << i;
        EXPECT_EQ(batches[i].textured, expected[i].textured) << i;
        EXPECT_EQ(batches[i].primitive, expected[i].primitive) << i;
        EXPECT_EQ(batches[i].polygons, expected[i].polygons) << i;
    }
    // Polygon 4 (two corners) is not filled and in no batch.
}

TEST(SceneContent, TextureImageRowsRunFromTheBottomLine)
{
    // 2 x 2: top row red, green; bottom row blue, white.
    const std::vector<std::uint8_t> top = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    // Only the rows change places; the pixels in a row and the three bytes of a pixel keep their
    // order. Blue and white come first, then red and green.
    const std::vector<std::uint8_t> expect = {0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0};
    EXPECT_EQ(TextureImageBytes(top, 2, 2), expect);
    // 3 x 2 pixels need 18 bytes and only 12 are there, so the result is empty.
    EXPECT_TRUE(TextureImageBytes(top, 3, 2).empty());
}

TEST(SceneContent, InfoListShowsSixRows)
{
    auto m = std::make_unique<ViewerModel>();
    // The size row has a blank in cell 1, where the other rows have their value, and puts width,
    // height and depth in cells 2 to 4.
    const std::vector<std::vector<std::string>> empty = {
        {"Submodels", "0"}, {"Points", "0"},        {"Polygons", "0"},
        {"Textures", "0"},  {"First Texture", "0"}, {"Model Size", " ", "0.000", "0.000", "0.000"}};
    EXPECT_EQ(InfoListRows(*m), empty);
    m->SubmodelCount = 6;
    m->PointCount = 51;
    m->PolygonCount = 37;
    m->TextureCount = 3;
    m->FirstTexture = 210;
    m->ModelWidth = 7.2;
    m->ModelHeight = 12.5;
    m->ModelDepth = 0.0625;
    const auto rows = InfoListRows(*m);
    EXPECT_EQ(rows[0][1], "6");
    EXPECT_EQ(rows[4][1], "210");
    // 0.0625 lies exactly half way between 0.062 and 0.063 and is printed with the even last
    // digit.
    EXPECT_EQ(rows[5], (std::vector<std::string>{"Model Size", " ", "7.200", "12.500", "0.062"}));
    const auto cols = InfoListColumns();
    EXPECT_EQ(cols[0].text, "Details");
    EXPECT_EQ(cols[1].widthPixels, 15);
    EXPECT_EQ(cols[4].text, "Depth");
    m->BadColorCount = 0;
    EXPECT_EQ(BadColorReport(*m), "");
    // Three bad colours still give one message, without their number.
    m->BadColorCount = 3;
    EXPECT_EQ(BadColorReport(*m), "Bad color, resetting to 0.");
}

TEST(ViewNavigation, KeysTurnZoomAndWrap)
{
    struct Row
    {
        float rotX, rotY, zoom;
        int key;
        float expectX, expectY, expectZoom;
        ViewAction action;
    };
    // The arrow keys (37 to 40) turn by 5 degrees and wrap: 0 - 5 gives 355, and 357 + 5 = 362
    // gives 2. Page Up and Page Down (33, 34) change the zoom by 1. Presets are matched by the
    // angles alone, so only a turn asks for RedrawPresets.
    const Row rows[] = {
        {40, 0, -15, 37, 40, 355, -15, ViewAction::RedrawPresets},
        {40, 355, -15, 39, 40, 0, -15, ViewAction::RedrawPresets},
        {0, 30, -15, 38, 355, 30, -15, ViewAction::RedrawPresets},
        {357, 30, -15, 40, 2, 30, -15, ViewAction::RedrawPresets},
        {40, 30, -15, 33, 40, 30, -14, ViewAction::Redraw},
        {40, 30, -15, 34, 40, 30, -16, ViewAction::Redraw},
        {40, 30, -15, 65, 40, 30, -15, ViewAction::None},
    };
    for (const auto& r : rows) {
        ViewerModel m;
        m.ViewRotX = r.rotX;
        m.ViewRotY = r.rotY;
        m.ViewZoom = r.zoom;
        EXPECT_EQ(ViewKeyDown(m, r.key, 0), r.action) << r.key;
        EXPECT_EQ(m.ViewRotX, r.expectX) << r.key;
        EXPECT_EQ(m.ViewRotY, r.expectY) << r.key;
        EXPECT_EQ(m.ViewZoom, r.expectZoom) << r.key;
    }
    ViewerModel m;
    // A new model starts at zoom -15, so two presses of Page Up lead to -13.
    ViewKeyDown(m, 33, 0);
    ViewKeyDown(m, 33, 0);
    EXPECT_EQ(m.ViewZoom, -13);
    // WindowKeyDown gives the up and down arrows another meaning: they change the zoom by 0.1.
    // That step has no exact float form, hence the tolerant comparison.
    WindowKeyDown(m, 38);
    EXPECT_FLOAT_EQ(m.ViewZoom, -12.9f);
    WindowKeyDown(m, 40);
    WindowKeyDown(m, 40);
    EXPECT_FLOAT_EQ(m.ViewZoom, -13.1f);
}

TEST(ViewNavigation, NMarksWithoutAndWithShiftOnly)
{
    // The third argument of ViewKeyDown is a bit mask: 1 is Shift, 2 is Ctrl and 4 is Alt. N alone
    // marks the current polygon, Shift+N marks all of them, and with Ctrl or Alt the key is
    // ignored.
    ViewerModel m;
    m.PolygonCount = 3;
    m.CurrentPolygon = 1;
    EXPECT_EQ(ViewKeyDown(m, 78, 0), ViewAction::Render);
    EXPECT_EQ(m.PolygonMarks[1], 1);
    EXPECT_EQ(ViewKeyDown(m, 78, 2), ViewAction::None); // Ctrl+N
    EXPECT_EQ(ViewKeyDown(m, 78, 4), ViewAction::None); // Alt+N
    EXPECT_EQ(m.PolygonMarks[1], 1);
    std::string status;
    EXPECT_EQ(ViewKeyDown(m, 78, 1, &status), ViewAction::Render);
    EXPECT_EQ(status, "Marked all polygons");
    EXPECT_EQ(m.PolygonMarks[0], 1);
    EXPECT_EQ(m.PolygonMarks[2], 1);
}

TEST(ViewNavigation, DragsTurnWithTheLeftAndZoomWithTheRightButton)
{
    // Buttons are bits too: 1 is left, 2 right and 4 middle. The shift values are those of the
    // keys, so 5 is Shift+Alt, where Shift prevents the drag although Alt alone would allow it.
    ViewerModel m;
    DragState d;
    bool angles = false;
    // With Shift or Ctrl, or with the middle button alone, nothing starts.
    for (const auto& [button, shift] : {std::pair{1, 1}, {1, 2}, {2, 2}, {1, 5}, {4, 0}}) {
        DragMouseDown(d, button, shift, 10, 10);
        EXPECT_EQ(d.DragActive, 0) << button << " " << shift;
        // With no drag active a move changes nothing, so ViewRotY keeps its starting 30.
        EXPECT_EQ(DragMouseMove(d, m, button, 20, 20, angles), ViewAction::None);
    }
    EXPECT_EQ(m.ViewRotY, 30);
    // A plain left or right press starts a drag as Alt does (Alt+drag moves the window on many
    // desktops).
    for (int button : {1, 2}) {
        DragState plain;
        DragMouseDown(plain, button, 0, 10, 10);
        EXPECT_EQ(plain.DragActive, 1);
        EXPECT_EQ(plain.DragLastX, 10);
    }

    // One pixel to the right is one degree, so the first move takes 359 to 360, which wraps to 0.
    m.ViewRotY = 359;
    DragMouseDown(d, 1, 4, 100, 50);
    EXPECT_EQ(DragMouseMove(d, m, 1, 101, 50, angles), ViewAction::Redraw);
    EXPECT_TRUE(angles);
    EXPECT_EQ(m.ViewRotY, 0);

    m.ViewRotY = 10;
    // 400 pixels to the left in one move: 10 - 400 = -390, and a single + 360 leaves -30. The next
    // move has no sideways part but corrects once more, to 330. Between the two moves the angle is
    // outside 0 to 359.
    DragMouseMove(d, m, 1, 101 - 400, 50, angles);
    EXPECT_EQ(m.ViewRotY, -30); // one correction per change
    DragMouseMove(d, m, 1, 101 - 400, 60, angles);
    EXPECT_EQ(m.ViewRotY, 330);
    // The 10 pixels down were added to the starting 40.
    EXPECT_EQ(m.ViewRotX, 50);

    const float zoom = m.ViewZoom;
    // With the right button the zoom grows by the pixels moved down and shrinks by those moved
    // right: 10 - 10 = 0. The button passed with the move counts, not the one that began the drag.
    EXPECT_EQ(DragMouseMove(d, m, 2, 101 - 400 + 10, 70, angles), ViewAction::Redraw);
    EXPECT_FALSE(angles);
    EXPECT_EQ(m.ViewZoom, zoom); // 10 right and 10 down cancel
    // 5 pixels back to the left at the same height, so the zoom grows by 5.
    DragMouseMove(d, m, 2, 101 - 400 + 5, 70, angles);
    EXPECT_EQ(m.ViewZoom, zoom + 5);
    // 3 is left and right together, which neither turns nor zooms.
    EXPECT_EQ(DragMouseMove(d, m, 3, 0, 0, angles), ViewAction::None);

    DragMouseUp(d, 4); // the middle button does not end it
    EXPECT_EQ(d.DragActive, 1);
    // The drag began with the left button, yet letting go of the right one ends it.
    DragMouseUp(d, 2);
    EXPECT_EQ(d.DragActive, 0);
    EXPECT_EQ(DragMouseMove(d, m, 1, 0, 0, angles), ViewAction::None);
}

TEST(ViewNavigation, PresetsAndTheIconThatMatches)
{
    // Each preset's angles must lead back to its own index, so no two presets may share a pair of
    // angles. The zoom is not part of a preset and has to survive.
    for (const auto& p : ViewPresets) {
        ViewerModel m;
        m.ViewZoom = -7;
        ASSERT_TRUE(ApplyViewPreset(m, p.index));
        EXPECT_EQ(m.ViewZoom, -7);
        EXPECT_EQ(MatchingPreset(m.ViewRotX, m.ViewRotY), p.index) << p.caption;
    }
    ViewerModel m;
    EXPECT_FALSE(ApplyViewPreset(m, 10));
    EXPECT_FALSE(ApplyViewPreset(m, 18));
    EXPECT_EQ(MatchingPreset(40, 30), 17);
    EXPECT_EQ(MatchingPreset(90, 0), 15);
    // 0 means that no preset has these angles; 5 degrees off the pair 40, 30 is enough.
    EXPECT_EQ(MatchingPreset(40, 35), 0);
    EXPECT_EQ(MatchingPreset(0, 180), 12);
    EXPECT_EQ(AngleText(40), "40");
    EXPECT_EQ(AngleText(355), "355");
    EXPECT_EQ(AngleText(12.5f), "12.5");
    // Negative zero equals 0 but would normally be printed with a sign.
    EXPECT_EQ(AngleText(-0.0f), "0");
}

namespace {

// Adds one polygon for each number given, with -1 for a flat one, and counts them in PolygonCount
// on the way.
std::unique_ptr<ViewerModel> rangeModel(std::initializer_list<int> textures)
{
    auto m = std::make_unique<ViewerModel>();
    for (int t : textures)
        m->ViewerPolygons[static_cast<std::size_t>(m->PolygonCount++)].Texture =
            static_cast<std::int16_t>(t);
    m->TextureCount = 4;
    m->FirstTexture = 100;
    return m;
}

} // namespace

TEST(TextureRange, CountAndFirstTextureFollowTheirRules)
{
    struct Row
    {
        const char* name;
        std::vector<int> textures;
        bool count; // Text3, else Text2
        const char* text;
        int expectCount, expectFirst;
        bool tooLow;
        const char* boxText;
        // True when the text was taken up as a number, even if that number was then refused.
        // Modified has to follow it.
        bool checked;
    };
    // The lowest count allowed is the highest texture in use plus 1, and at least 1: {0, 3, 7, -1}
    // needs 8, so 5 is raised to 8. The highest is 19, so 20 changes nothing. With texture 25 in
    // use the box is told 26, which is above 19, and the model keeps its 4.
    const Row rows[] = {
        {"too low", {0, 3, 7, -1}, true, "5", 8, 100, true, "8", true},
        {"flat only", {-1, -1}, true, "19", 19, 100, false, "", true},
        {"flat only, one", {-1}, true, "1", 1, 100, false, "", true},
        {"count 20", {0}, true, "20", 4, 100, false, "", true},
        {"count 0", {-1}, true, "0", 1, 100, true, "1", true},
        {"count 4.7", {0}, true, "4.7", 4, 100, false, "", true},
        {"count empty", {0}, true, "", 4, 100, false, "", false},
        {"count n/a", {0}, true, "n/a", 4, 100, false, "", false},
        {"too low above 19", {25}, true, "3", 4, 100, true, "26", true},
        {"first 579", {0}, false, "579", 4, 579, false, "", true},
        {"first 580", {0}, false, "580", 4, 100, false, "", true},
        {"first -3", {0}, false, "-3", 4, 100, false, "", true},
        {"first 12.7", {0}, false, "12.7", 4, 12, false, "", true},
        {"first words", {0}, false, "abc", 4, 0, false, "", true},
        {"first empty", {0}, false, "", 4, 100, false, "", false},
    };
    for (const auto& r : rows) {
        auto m = std::make_unique<ViewerModel>();
        for (int t : r.textures)
            m->ViewerPolygons[static_cast<std::size_t>(m->PolygonCount++)].Texture =
                static_cast<std::int16_t>(t);
        m->TextureCount = 4;
        m->FirstTexture = 100;
        // The two boxes read their text differently. Words in the count box are left unchecked,
        // while in the first-texture box they count as 0. That box accepts 0 to 579 and cuts 12.7
        // to 12. Empty text changes nothing in either.
        const RangeOutcome out =
            r.count ? ApplyTextureCountText(*m, r.text) : ApplyFirstTextureText(*m, r.text);
        EXPECT_EQ(m->TextureCount, r.expectCount) << r.name;
        EXPECT_EQ(m->FirstTexture, r.expectFirst) << r.name;
        EXPECT_EQ(out.tooLow, r.tooLow) << r.name;
        if (r.tooLow) {
            EXPECT_EQ(out.countBoxText, r.boxText) << r.name;
        }
        EXPECT_EQ(out.checked, r.checked) << r.name;
        EXPECT_EQ(m->Modified, r.checked) << r.name; // even when the value stays
        EXPECT_EQ(out.reloadTextures, m->TextureCount != 4 || m->FirstTexture != 100) << r.name;
    }
    // Flat polygons use no texture, so a model with only those and one without polygons both need
    // a count of 1.
    EXPECT_EQ(FindLowestTextureCount(*rangeModel({0, 3, 7})), 8);
    EXPECT_EQ(FindLowestTextureCount(*rangeModel({-1})), 1);
    EXPECT_EQ(FindLowestTextureCount(*rangeModel({})), 1);
}

TEST(FrameLayout, PlacesTheFourControlsInPixels)
{
    FrameMetrics f{600, 400, 29, 29, 29, 18};
    // The bottom band is 130 pixels high including the status bar: the list starts at 400 - 130 =
    // 270 and is 130 - 18 = 112 high. The view is 65 % of 600 = 390 wide, and the browser gets the
    // remaining 600 - 29 - 390 = 181. Between the toolbars (58) and the band 270 - 58 = 212 are
    // left.
    const FrameRects r = ViewerFrameLayout(f, {});
    EXPECT_EQ(r.listView1, (PixelRect{0, 270, 240, 112}));
    EXPECT_EQ(r.xyView, (PixelRect{29, 59, 390, 212}));
    EXPECT_EQ(r.obList, (PixelRect{419, 58, 181, 212}));
    EXPECT_EQ(r.xzView, (PixelRect{240, 271, 360, 110}));

    // The view is always 65 % of the width; the browser starts at its right edge.
    for (int width : {300, 641, 1000, 1279}) {
        f.clientWidth = width;
        const FrameRects w = ViewerFrameLayout(f, r);
        // Widths are whole pixels, so 641 * 0.65 = 416.65 can only be met to within half a pixel.
        EXPECT_NEAR(w.xyView.width, width * 0.65, 0.5) << width;
        EXPECT_EQ(w.obList.left, w.xyView.width + 29) << width;
        EXPECT_EQ(w.obList.left + w.obList.width, width) << width;
    }
}

TEST(FrameLayout, ATinyWindowMovesNothingThatWouldGetANegativeSize)
{
    // These rectangles differ from anything the layout works out here, so a control that was left
    // alone can be recognised.
    const FrameRects before{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    // 100 pixels high: the list fits, the view and the browser would be negative.
    const FrameRects r = ViewerFrameLayout({200, 100, 29, 29, 29, 18}, before);
    // 100 - 130 = -30: a negative position is accepted, a negative size is not. The view would be
    // -30 - 58 = -88 high and so stays put.
    EXPECT_EQ(r.listView1, (PixelRect{0, -30, 240, 112}));
    EXPECT_EQ(r.xyView, before.xyView);
    EXPECT_EQ(r.obList, before.obList);
    EXPECT_EQ(r.xzView, before.xzView); // 200 - 240 pixels wide
    // A status bar taller than the band leaves the list where it was.
    const FrameRects s = ViewerFrameLayout({600, 400, 29, 29, 29, 140}, before);
    EXPECT_EQ(s.listView1, before.listView1);
    // Placed by the list as it now stands, here the old {1, 2, 3, 4}: left is its width 3, top 2 +
    // 1, width 600 - 3 and height 4 - 2.
    EXPECT_EQ(s.xzView, (PixelRect{3, 3, 597, 2}));
}

TEST(FrameLayout, TheStripsAndTheStatusBarTakeTheirEdges)
{
    const AlignedRects r = ViewerAlignedLayout({600, 400, 29, 29, 29, 18});
    EXPECT_EQ(r.upperToolbar, (PixelRect{0, 0, 600, 29}));
    EXPECT_EQ(r.lowerTools, (PixelRect{0, 29, 600, 29}));
    // What the two toolbars and the status bar leave: 400 - 58 - 18 = 324.
    EXPECT_EQ(r.thirdStrip, (PixelRect{0, 58, 29, 324}));
    EXPECT_EQ(r.statusBar, (PixelRect{0, 382, 600, 18}));
    // Lower than the strips and the status bar: the corner strip has no height left.
    const AlignedRects low = ViewerAlignedLayout({600, 50, 29, 29, 29, 18});
    // 50 - 58 - 18 = -26 is cut to 0. The status bar still keeps to the bottom edge, at 50 - 18 =
    // 32.
    EXPECT_EQ(low.thirdStrip, (PixelRect{0, 58, 29, 0}));
    EXPECT_EQ(low.statusBar, (PixelRect{0, 32, 600, 18}));
}

TEST(FrameLayout, TheTextureColumnGivesWayToThePointCounts)
{
    // The column may take room - others. 170 - 93 = 77 is just the fitted width; 139 - 93 = 46 is
    // less than the 87 wanted and is used as it is; 100 - 93 = 7 is below the least width, so the
    // result is 20.
    struct Row
    {
        int room, others, fitted, least, width;
    };
    // Room enough (also just enough): the fitted width; too little: what the others leave, down
    // to the least width.
    for (const Row& r : {Row{200, 93, 77, 20, 77}, Row{170, 93, 77, 20, 77},
                         Row{139, 93, 87, 20, 46}, Row{100, 93, 87, 20, 20}})
        EXPECT_EQ(BrowserTextureColumnWidth(r.room, r.others, r.fitted, r.least), r.width)
            << r.room << " " << r.others << " " << r.fitted;
}

#include "corvane/glimra/ToolPanelLayout.h"

TEST(ToolPanelLayout, ColumnsAsWideAsTheirLongestLabels)
{
    using corvane::platform::TwipsRect;
    const ToolPanelRects r = ViewerToolPanelLayout({1110, 1200, 600, 780});
    // The frame is as wide as its title needs, with the range boxes under their labels.
    EXPECT_EQ(r.frame, (TwipsRect{60, 0, 1410, 1560}));
    // A label is 60 twips wider than its text, 1110 + 60 = 1170. The frame is the wider of range
    // label and title plus 210, here 1200 + 210 = 1410.
    EXPECT_EQ(r.firstLabel, (TwipsRect{90, 240, 1170, 240}));
    EXPECT_EQ(r.firstBox, (TwipsRect{90, 480, 600, 300}));
    EXPECT_EQ(r.firstSpinner, (TwipsRect{705, 480, 240, 300}));
    EXPECT_EQ(r.countLabel, (TwipsRect{90, 840, 1170, 240}));
    EXPECT_EQ(r.countBox, (TwipsRect{90, 1080, 600, 300}));
    EXPECT_EQ(r.countSpinner, (TwipsRect{705, 1080, 240, 300}));
    // The step column starts beside the frame, the corner column beside the step boxes.
    EXPECT_EQ(r.stepLabels[0], (TwipsRect{1530, 90, 660, 270}));
    // The columns build on each other: 60 + 1410 + 60 = 1530 for the step labels, + 660 = 2190 for
    // their boxes, + 600 + 60 = 2850 for the corner labels. The rows are 390 apart: 90, 480, 870.
    EXPECT_EQ(r.stepBoxes[1], (TwipsRect{2190, 480, 600, 300}));
    EXPECT_EQ(r.cornerLabels[2], (TwipsRect{2850, 870, 840, 270}));
    EXPECT_EQ(r.cornerBoxes[2], (TwipsRect{3690, 870, 600, 300}));

    // Short labels: the frame still holds a box and its spinner, and a longer range label
    // widens it and moves both columns.
    const ToolPanelRects small = ViewerToolPanelLayout({0, 0, 0, 0});
    EXPECT_GE(small.frame.width, small.countSpinner.left + small.countSpinner.width);
    const ToolPanelRects wide = ViewerToolPanelLayout({2400, 1200, 600, 780});
    // Now the range label is wider than the title, so 2400 + 210 decides the frame, and both
    // columns move right by the 1200 it has gained.
    EXPECT_EQ(wide.frame.width, 2610);
    EXPECT_EQ(wide.stepLabels[0].left - r.stepLabels[0].left, 2610 - 1410);
    EXPECT_EQ(wide.cornerBoxes[0].left - r.cornerBoxes[0].left, 2610 - 1410);
}

#include "corvane/glimra/ViewerSettings.h"

TEST(ViewerSettings, MainPositionPartsAndViewFlags)
{
    // Each of the four parts falls back on its own default when it is missing, empty or not a
    // number, so one bad part does not lose the others.
    EXPECT_EQ(MainPositionFrom(""), (TwipsPlace{1000, 1000, 7950, 7300}));
    EXPECT_EQ(MainPositionFrom("1500,,8000"), (TwipsPlace{1500, 1000, 8000, 7300}));
    EXPECT_EQ(MainPositionFrom(" 10 , 20 , 30 , 40 "), (TwipsPlace{10, 20, 30, 40}));
    EXPECT_EQ(MainPositionFrom("n/a,5"), (TwipsPlace{1000, 5, 7950, 7300}));
    EXPECT_EQ(MainPositionText({1000, 1000, 7950, 7300}), "1000,1000,7950,7300");
    // The text is read as a number that has to come to 1: 01 and 1.2 count, but 2 does not, so
    // this is no test for non-zero.
    EXPECT_TRUE(ViewFlagFrom("1"));
    EXPECT_TRUE(ViewFlagFrom("01"));
    EXPECT_TRUE(ViewFlagFrom("1.2"));
    EXPECT_FALSE(ViewFlagFrom("0"));
    EXPECT_FALSE(ViewFlagFrom("abc"));
    EXPECT_FALSE(ViewFlagFrom(""));
    EXPECT_FALSE(ViewFlagFrom("2"));
}

#include "corvane/support/Procedures.h"
#include "corvane/testing/Sandbox.h"

#include <filesystem>

TEST(ViewerSettings, DefaultsHoldTheSevenKeysAndConfigured)
{
    const std::string dir = (corvane::testing::driveC() / "SETTINGS").string() + "/";
    std::filesystem::create_directories(dir);
    EXPECT_FALSE(ViewerConfigured(dir));
    // Writing the defaults is also what makes the directory count as configured: the same question
    // is answered with false before it and true after it.
    WriteViewerDefaults(dir);
    EXPECT_TRUE(ViewerConfigured(dir));
    const auto read = [&](const char* s, const char* k) {
        return corvane::support::ReadIni(dir, ViewerIniFile, s, k);
    };
    EXPECT_EQ(read("View", "Textured"), "1");
    EXPECT_EQ(read("View", "Points"), "0");
    EXPECT_EQ(read("View", "Lines"), "1");
    // The same text as MainPositionText gives for the default place, so a freshly written entry
    // and an empty one lead to the same window.
    EXPECT_EQ(read("Positions", "MainPosition"), "1000,1000,7950,7300");
    EXPECT_EQ(read("AlignmentDisplay", "AlignPosition"), "8975,1000,6495,6195");
    EXPECT_EQ(read("SelectDisplay", "FormPosition"), "4000,1000");
}
