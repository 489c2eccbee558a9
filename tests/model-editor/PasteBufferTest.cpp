/*
 * Exercises copying marked points and polygons into the paste buffer, the ways of pasting them
 * back, and hiding and unhiding. A copy reads the marks and fills the buffer inside the model
 * tables; a paste appends its contents after the existing entries, shifts the polygons' corner
 * numbers to the new points and moves the marks to what was inserted. Results are read from the
 * tables and from the status texts that the fixture's services record, so the wording of those
 * texts is part of what is tested.
 */
#include "ModelTestSupport.h"

#include "corvane/model/PasteBuffer.h"

#include <gtest/gtest.h>

using namespace corvane::model;
using namespace corvane::model::test;

namespace {

void markedSquare(Fixture& f)
{
    f.point(1, 2, 3);
    f.point(4, 2, 3);
    f.point(4, 5, 3);
    f.point(1, 5, 3);
    const int q = f.polygon({0, 1, 2, 3}, 2);
    // U holds the corner's own number, so a test can tell whether texture coordinates moved along
    // with the corners.
    for (std::size_t k = 0; k < 4; ++k)
        f.m.ModelPolygons[static_cast<std::size_t>(q)].UV[k] = {static_cast<float>(k), 0, 0};
    f.mark({0, 1, 2, 3});
    f.markPolygons({0});
}

} // namespace

TEST(PasteBuffer, MirrorPasteNegatesAndReversesCorners)
{
    struct Row
    {
        void (*paste)(ModelTables&);
        ModelPoint first;
    };
    const Row rows[] = {
        {PasteMirrorX, {-1, 2, 3}},
        {PasteMirrorY, {1, -2, 3}},
        {PasteMirrorZ, {1, 2, -3}},
    };
    for (const auto& row : rows) {
        Fixture f;
        markedSquare(f);
        CopyPolygons(f.m);
        EXPECT_EQ(f.services.lastStatus(), "Copied 4 points and 1 polygons");
        row.paste(f.m);
        ASSERT_EQ(f.m.PointCount, 8);
        ASSERT_EQ(f.m.PolygonCount, 2);
        EXPECT_EQ(f.m.ModelPoints[4].X, row.first.X);
        EXPECT_EQ(f.m.ModelPoints[4].Y, row.first.Y);
        EXPECT_EQ(f.m.ModelPoints[4].Z, row.first.Z);
        const auto& poly = f.m.ModelPolygons[1];
        // The copied corners 0, 1, 2, 3 become 4 to 7 after the four existing points, then run
        // backwards as 7, 6, 5, 4. Mirroring one axis flips the winding, and the reversal turns it
        // back.
        EXPECT_EQ(poly.Vertex[0], 7);
        EXPECT_EQ(poly.Vertex[3], 4);
        EXPECT_EQ(poly.UV[0].U, 0.0f); // coordinates stay in place
        EXPECT_EQ(poly.Texture, 2);
        EXPECT_EQ(f.m.PointMarked[0], 0);
        EXPECT_EQ(f.m.PointMarked[4], 1);
        EXPECT_EQ(f.m.PolygonMarked[0], 0);
        EXPECT_EQ(f.m.PolygonMarked[1], 1);
        EXPECT_EQ(f.m.MarkedPointCount, 4);
        EXPECT_EQ(f.m.MarkedPolygonCount, 1);
        EXPECT_EQ(f.services.lastStatus(), "Inserted 4 mirrored points and 1 polygons");
        EXPECT_TRUE(f.m.Modified);
    }
}

TEST(PasteBuffer, CopyPolygonsNeedsEveryCornerMarked)
{
    Fixture f;
    markedSquare(f);
    // Fills the buffer with four points first, so the refused polygon copy below can be seen to
    // leave them there.
    CopyPoints(f.m);
    f.m.PointMarked[2] = 0;
    CopyPolygons(f.m);
    EXPECT_EQ(f.services.lastStatus(), "All marked polygons must have marked points");
    EXPECT_EQ(f.m.PastePointCount, 4);
    EXPECT_EQ(f.m.PastePolygonCount, 0);
}

TEST(PasteBuffer, PasteAtTheOriginCentresTheBuffer)
{
    Fixture f;
    f.point(10, 0, 0);
    f.point(12, 2, 0);
    f.mark({0, 1});
    CopyPoints(f.m);
    EXPECT_EQ(f.services.lastStatus(), "Copied 2 points");
    PasteAtOrigin(f.m);
    // The points span 10 to 12 in x and 0 to 2 in y, so the centre is (11, 1, 0): 10 becomes -1
    // and 12 becomes 1.
    EXPECT_EQ(f.m.ModelPoints[2].X, -1);
    EXPECT_EQ(f.m.ModelPoints[2].Y, -1);
    EXPECT_EQ(f.m.ModelPoints[3].X, 1);
    EXPECT_EQ(f.services.lastStatus(), "Inserted 2 points and 0 polygons.");
}

TEST(PasteBuffer, PasteAtOriginOfAnEmptyBufferIsRefused)
{
    Fixture f;
    f.point(0, 0, 0);
    PasteAtOrigin(f.m);
    EXPECT_EQ(f.services.lastStatus(), "Nothing to paste.");
    EXPECT_EQ(f.m.PointCount, 1);
    EXPECT_FALSE(f.m.Modified);
}

TEST(PasteBuffer, PasteAtOffsetAddsTheOffsetAndKeepsPolygonMarks)
{
    Fixture f;
    markedSquare(f);
    f.m.PasteOffsetZ = 0.1;
    CopyPoints(f.m);
    PasteAtOffset(f.m);
    EXPECT_DOUBLE_EQ(f.m.ModelPoints[5].Z, 3.1);
    EXPECT_EQ(f.m.ModelPoints[5].X, 4);
    EXPECT_EQ(f.m.PolygonMarked[0], 1); // a points-only buffer leaves polygon marks
    EXPECT_EQ(f.m.MarkedPolygonCount, 1);
    EXPECT_EQ(f.services.lastStatus(), "Inserted 4 points and 0 polygons");
}

TEST(PasteBuffer, TwoPastesAreIndependentCopies)
{
    Fixture f;
    markedSquare(f);
    CopyPolygons(f.m);
    PasteAtOffset(f.m);
    PasteAtOffset(f.m);
    EXPECT_EQ(f.m.PointCount, 12);
    EXPECT_EQ(f.m.PolygonCount, 3);
    // The square holds points 0 to 3, the first paste 4 to 7 and the second 8 to 11; each pasted
    // polygon must name its own set.
    EXPECT_EQ(f.m.ModelPolygons[2].Vertex[0], 8);
    EXPECT_EQ(f.m.ModelPolygons[1].Vertex[0], 4);
}

TEST(PasteBuffer, PasteThatWouldOverflowATableIsRefused)
{
    Fixture f;
    markedSquare(f);
    CopyPolygons(f.m);
    // Leaves room for two points where the buffer holds four. The paste must insert nothing, not
    // the part that fits.
    for (int i = 4; i < MaxPoints - 2; ++i)
        f.point(0, 0, 0);
    PasteAtOffset(f.m);
    EXPECT_EQ(f.m.PointCount, MaxPoints - 2);
    EXPECT_EQ(f.m.PolygonCount, 1);
    EXPECT_EQ(f.services.lastKind(), StatusError);
    EXPECT_FALSE(f.m.Modified);

    Fixture g;
    markedSquare(g);
    CopyPolygons(g.m);
    // Here the points would fit and the polygon table is full, so the refusal has to come before
    // any point is added.
    while (g.m.PolygonCount < MaxPolygons)
        g.polygon({0, 1, 2});
    PasteMirrorX(g.m);
    EXPECT_EQ(g.m.PointCount, 4);
    EXPECT_EQ(g.services.lastKind(), StatusError);
}

TEST(PasteBuffer, HidingUnmarksAndUnhidingShows)
{
    Fixture f;
    markedSquare(f);
    HidePoints(f.m);
    // Hiding stores 2, while DarkenPolygons further down stores 1; unhiding brings the polygon's 2
    // back to 0.
    EXPECT_EQ(f.m.PointHidden[1], 2);
    EXPECT_EQ(f.m.PointMarked[1], 0);
    EXPECT_EQ(f.m.MarkedPointCount, 0);
    EXPECT_EQ(f.services.lastStatus(), "Hiding marked points");
    UnhidePoints(f.m);
    EXPECT_EQ(f.m.PointHidden[1], 0);
    EXPECT_EQ(f.services.refreshes.back(), 1);
    DarkenPolygons(f.m);
    EXPECT_EQ(f.m.PolygonHidden[0], 1);
    EXPECT_EQ(f.m.PolygonMarked[0], 0);
    f.markPolygons({0});
    HidePolygons(f.m);
    EXPECT_EQ(f.m.PolygonHidden[0], 2);
    EXPECT_EQ(f.m.MarkedPolygonCount, 0);
    UnhidePolygons(f.m);
    EXPECT_EQ(f.m.PolygonHidden[0], 0);
    // Hiding took the mark away, and unhiding does not bring it back.
    EXPECT_EQ(f.m.PolygonMarked[0], 0);
    EXPECT_EQ(f.services.lastStatus(), "Polygons are no longer hidden");
    EXPECT_FALSE(f.m.Modified);
}
