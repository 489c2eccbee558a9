// What the file holds of a coordinate, u or v, and every tool and box that could leave it: the
// step is refused with the message that names the limit, and the model is left as it was. A
// save that meets such a value anyway names where it is.
#include "ModelTestSupport.h"

#include "corvane/model/Construction.h"
#include "corvane/model/FileRange.h"
#include "corvane/model/ModelViews.h"
#include "corvane/model/NumericEntry.h"
#include "corvane/model/PasteBuffer.h"
#include "corvane/model/PolFile.h"
#include "corvane/model/TextureTools.h"
#include "corvane/model/Transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace corvane::model;
using namespace corvane::model::test;

namespace {

TEST(FileRange, TheLimitIsWhatSixteenDotSixteenHolds)
{
    struct Case
    {
        double value;
        bool fits;
    };
    for (const Case c : {Case{0, true},
                         {-32768, true},
                         {32767.99998, true},
                         {32767.999992, true}, // rounds to the largest 16.16 value
                         {32767.999993, false},
                         {32768, false},
                         {-32768.00001, false},
                         {1e300, false},
                         {std::nan(""), false},
                         {INFINITY, false}}) {
        EXPECT_EQ(fitsFile(c.value), c.fits) << c.value;
    }
    EXPECT_EQ(fileFixed(-32768), std::int32_t{-2147483647 - 1});
    EXPECT_EQ(fileFixed(1.5), 98304);
    EXPECT_FALSE(fitsFile(TexCoord{0, 40000, 0}));
    EXPECT_TRUE(fitsFile(TexCoord{0, 0, 1e30f})); // the light value is never written
}

// A model at the edge of the range: point 0 far out on +X and marked, point 1 at -32768 on X,
// points 2 and 3 near the origin, a textured triangle over points 1..3 (current, and marked)
// whose u, v span one texture.
struct EdgeModel
{
    Fixture f;
    EdgeModel()
    {
        f.point(20000, 0, 0);
        f.point(-32768, 0, 0);
        f.point(1, 0, 0);
        f.point(0, 1, 0);
        f.polygon({1, 2, 3}, 0);
        f.m.ModelPolygons[0].UV[1] = {1, 0, 0};
        f.m.ModelPolygons[0].UV[2] = {0, 1, 0};
        f.mark({0});
        f.markPolygons({0});
        f.m.CurrentPolygon = 0;
        f.m.CurrentPoint = 3;
        f.m.MoveRate = 1;
        f.m.Modified = false;
    }
};

struct ToolCase
{
    const char* name;
    std::function<void(ModelTables&)> prepare; // the model made ready, before the step
    std::function<void(ModelTables&)> step;
};

void nothing(ModelTables&) {}

} // namespace

TEST(FileRange, EveryToolRefusesAStepTheFileCannotHoldAndChangesNothing)
{
    const ToolCase cases[] = {
        {"rotate the marked point a quarter turn about a far centre", nothing,
         [](ModelTables& m) {
             RotatePoints(m, 1, 1, 2, {-20000, 0, 0}, 90);
         }},
        {"scale the marked point by 2", nothing,
         [](ModelTables& m) {
             ScalePoints(m, 1, {0, 0, 0}, {2, 1, 1});
         }},
        {"scale the marked point down by 0.5 (the \"-\" button)", nothing,
         [](ModelTables& m) {
             ScalePoints(m, -1, {0, 0, 0}, {0.5, 1, 1});
         }},
        {"double the model", nothing, DoubleModel},
        {"triple the model", nothing, TripleModel},
        {"move the marked point by 13 steps of 1000", [](ModelTables& m) { m.MoveRate = 1000; },
         [](ModelTables& m) { MovePoints(m, 1, 13); }},
        {"place the current point in a far plane",
         [](ModelTables& m) {
             // The plane through (32000, 0, 0) with the normal (1, 1, 0) takes the current point
             // (32000, -32000, 0) to (48000, -16000, 0).
             m.PointMarked.fill(0);
             m.PointCount = 8;
             m.ModelPoints[4] = {32000, 0, 0};
             m.ModelPoints[5] = {31999, 1, 0};
             m.ModelPoints[6] = {32000, 0, 1};
             m.ModelPoints[7] = {32000, -32000, 0};
             m.PointMarked[4] = m.PointMarked[5] = m.PointMarked[6] = 1;
             m.MarkedPointCount = 3;
             m.CurrentPoint = 7;
         },
         PlacePointInPlane},
        {"paste the point at -32768 mirrored in X",
         [](ModelTables& m) {
             m.PointMarked.fill(0);
             m.PointMarked[1] = 1;
             CopyPoints(m);
         },
         PasteMirrorX},
        {"paste a far point at the offset",
         [](ModelTables& m) {
             m.ModelPoints[0].X = 32767.95;
             CopyPoints(m);
             m.PasteOffsetX = 0.1;
         },
         PasteAtOffset},
        {"shift the texture by 40000", nothing, [](ModelTables& m) { ShiftUV(m, -1, 40000, 0); }},
        {"shift one corner by -40000", nothing, [](ModelTables& m) { ShiftUV(m, 2, 0, -40000); }},
        {"scale the texture by 99999999", nothing, [](ModelTables& m) { ScaleUV(m, 99999999, 1); }},
        {"rotate a texture that spans the range",
         [](ModelTables& m) {
             m.ModelPolygons[0].UV[0] = {-30000, -30000, 0};
             m.ModelPolygons[0].UV[1] = {30000, 30000, 0};
             m.ModelPolygons[0].UV[2] = {30000, -30000, 0};
         },
         [](ModelTables& m) { RotateUV(m, 45); }},
        {"type 40000 into the Y box", nothing,
         [](ModelTables& m) { WritePointBox(m, 1, "40000"); }},
        {"type -32769 into the X box", nothing,
         [](ModelTables& m) { WritePointBox(m, 0, "-32769"); }},
        {"type 40000 into the U box", nothing, [](ModelTables& m) { WriteUvBox(m, 0, "40000"); }},
        {"type a V that a float rounds up to 32768", nothing,
         [](ModelTables& m) { WriteUvBox(m, 1, "32767.9995"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EdgeModel e;
        auto& m = e.f.m;
        c.prepare(m);
        const auto before = std::make_unique<ModelTables>(m);
        c.step(m);
        EXPECT_EQ(m.PointCount, before->PointCount);
        for (int p = 0; p < before->PointCount; ++p) {
            const auto i = static_cast<std::size_t>(p);
            EXPECT_EQ(m.ModelPoints[i].X, before->ModelPoints[i].X) << "point " << p;
            EXPECT_EQ(m.ModelPoints[i].Y, before->ModelPoints[i].Y) << "point " << p;
            EXPECT_EQ(m.ModelPoints[i].Z, before->ModelPoints[i].Z) << "point " << p;
        }
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(m.ModelPolygons[0].UV[k].U, before->ModelPolygons[0].UV[k].U) << k;
            EXPECT_EQ(m.ModelPolygons[0].UV[k].V, before->ModelPolygons[0].UV[k].V) << k;
        }
        EXPECT_FALSE(m.Modified);
        EXPECT_EQ(e.f.services.lastStatus(), OutOfFileRange);
        EXPECT_EQ(e.f.services.lastKind(), StatusError);
        // The message names the limit.
        EXPECT_NE(e.f.services.lastStatus().find("-32768 to below 32768"), std::string::npos);
    }
}

TEST(FileRange, TheSameStepsWithinTheRangeAreTaken)
{
    EdgeModel e;
    auto& m = e.f.m;
    ScalePoints(m, 1, {0, 0, 0}, {1.5, 1, 1});
    EXPECT_EQ(m.ModelPoints[0].X, 30000);
    MovePoints(m, 1, 2);
    EXPECT_EQ(m.ModelPoints[0].X, 30002);
    ASSERT_TRUE(ShiftUV(m, -1, 30000, 0));
    EXPECT_EQ(m.ModelPolygons[0].UV[1].U, 30001.0f);
    EXPECT_TRUE(WritePointBox(m, 1, "32767.99"));
    EXPECT_TRUE(WriteUvBox(m, 1, "-32768"));
    EXPECT_TRUE(m.Modified);
    EXPECT_NE(e.f.services.lastStatus(), OutOfFileRange);
}

TEST(FileRange, ASaveThatMeetsAValueOutOfRangeNamesWhereItIs)
{
    struct Case
    {
        const char* name;
        std::function<void(ModelTables&)> set;
        std::string error;
    };
    const Case cases[] = {
        {"a point", [](ModelTables& m) { m.ModelPoints[2].Y = 40000; }, pointOutOfFileRange(2)},
        {"a corner's u", [](ModelTables& m) { m.ModelPolygons[0].UV[1].U = 1e6f; },
         polygonOutOfFileRange(0)},
        {"a point far from its submodel's joint",
         [](ModelTables& m) {
             // Submodel 1 holds points 2 and 3, its joint read at -30000: point 3 lies 30001
             // from it in X, point 2 more.
             m.SubmodelCount = 2;
             m.Submodels[1] = {};
             m.Submodels[1].Parent = 0;
             m.Submodels[1].PositionRead = true;
             m.Submodels[1].OffsetX = -30000;
             m.PointSubmodel[2] = m.PointSubmodel[3] = 1;
             m.PointCount = 4;
             m.ModelPolygons[0].Vertex = {2, 3, 2};
             m.ModelPoints[2] = {10000, 0, 0};
         },
         pointOutOfFileRange(2)},
        {"a point whose distance is more than the radius holds",
         [](ModelTables& m) {
             m.ModelPoints[0] = {30000, 30000, 30000};
         },
         pointOutOfFileRange(0)},
    };
    // A point at -32768 lies 32768 from the joint, which no radius holds: the model saved here
    // keeps its points nearer.
    const auto savable = [](EdgeModel& e) { e.f.m.ModelPoints[1].X = -20000; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EdgeModel e;
        savable(e);
        c.set(e.f.m);
        std::string bytes;
        EXPECT_EQ(CompilePol(e.f.m, bytes).error(), c.error);
        EXPECT_NE(c.error.find("-32768 to below 32768"), std::string::npos);
        EXPECT_TRUE(bytes.empty());
    }
    // A flat polygon's u and v are never written: they do not stop the save.
    EdgeModel flat;
    savable(flat);
    flat.f.m.ModelPolygons[0].Texture = -1;
    flat.f.m.ModelPolygons[0].UV[1].U = 1e6f;
    std::string bytes;
    EXPECT_EQ(CompilePol(flat.f.m, bytes).error(), "");
}
