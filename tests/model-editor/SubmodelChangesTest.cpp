// A read robot whose submodels the user rearranges: every point is written where it is, whichever
// submodel the compression moves into the root's slot, and stays there through a second save.
#include "GlowingRobot.h"
#include "ModelTestSupport.h"

#include "corvane/model/Construction.h"
#include "corvane/model/PolFile.h"
#include "corvane/model/SubmodelTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

using namespace corvane::model;
using namespace corvane::model::test;
namespace demo = corvane::demo;

namespace {

// The stored place of a point is 16.16; a submodel placed at its points' mean rounds its joint,
// and each joint up the chain adds its rounding.
constexpr double Tolerance = 4.0 / 65536;

void markPoints(ModelTables& m, int first, int last)
{
    for (int p = first; p <= last; ++p)
        m.PointMarked[static_cast<std::size_t>(p)] = 1;
    m.MarkedPointCount = static_cast<std::int16_t>(m.MarkedPointCount + last - first + 1);
}

// A submodel's polygons and points deleted, as the user must: polygons first.
void deleteSubmodel(ModelTables& m, int firstPolygon, int firstPoint)
{
    for (int q = firstPolygon; q < firstPolygon + 6; ++q)
        m.PolygonMarked[static_cast<std::size_t>(q)] = 1;
    m.MarkedPolygonCount = 6;
    DeletePolygons(m);
    markPoints(m, firstPoint, firstPoint + 7);
    DeletePoints(m);
    EXPECT_EQ(m.PointCount, 32);
}

// The two menu commands as the window runs them.
void putInCurrent(ModelTables& m, int current)
{
    m.CurrentSubmodel = static_cast<std::int16_t>(current);
    PutPointsInSubmodel(m, m.CurrentSubmodel);
    CheckSubmodels(m);
}

void putInNew(ModelTables& m)
{
    PutPointsInSubmodel(m, m.SubmodelCount);
    ++m.SubmodelCount;
    CheckSubmodels(m);
}

struct SubmodelCase
{
    const char* name;
    std::function<void(ModelTables&)> edit;
    int submodelsAfter;
    bool pointsStay = true; // no point deleted or inserted
};

std::vector<std::array<double, 3>> sortedPoints(const ModelTables& m)
{
    std::vector<std::array<double, 3>> points;
    for (int p = 0; p < m.PointCount; ++p) {
        const auto& pt = m.ModelPoints[static_cast<std::size_t>(p)];
        points.push_back({pt.X, pt.Y, pt.Z});
    }
    std::sort(points.begin(), points.end());
    return points;
}

// Each polygon as its corner numbers and colour, in any order.
std::vector<std::vector<int>> polygonList(const ModelTables& m)
{
    std::vector<std::vector<int>> polygons;
    for (int q = 0; q < m.PolygonCount; ++q) {
        const auto& poly = m.ModelPolygons[static_cast<std::size_t>(q)];
        std::vector<int> entry{poly.Color, poly.Glow};
        for (int k = 0; k < poly.VertexCount; ++k)
            entry.push_back(poly.Vertex[static_cast<std::size_t>(k)]);
        polygons.push_back(entry);
    }
    std::sort(polygons.begin(), polygons.end());
    return polygons;
}

// Compiles the tables, reads the bytes back and checks that every point and polygon is where the
// compiled tables have it; returns the model read back.
std::unique_ptr<Fixture> saveAndReadBack(ModelTables& m)
{
    const auto before = sortedPoints(m);
    std::string bytes;
    EXPECT_EQ(CompilePol(m, bytes).error(), "");
    // The save only renumbers: the same points stand in the tables.
    EXPECT_EQ(sortedPoints(m), before);
    auto back = std::make_unique<Fixture>();
    EXPECT_EQ(ReadPolBytes(back->m, bytesOf(bytes), "robot.pol").error(), "");
    EXPECT_EQ(back->m.PointCount, m.PointCount);
    EXPECT_EQ(back->m.SubmodelCount, m.SubmodelCount);
    for (int p = 0; p < std::min(m.PointCount, back->m.PointCount); ++p) {
        SCOPED_TRACE(p);
        const auto& want = m.ModelPoints[static_cast<std::size_t>(p)];
        const auto& got = back->m.ModelPoints[static_cast<std::size_t>(p)];
        EXPECT_NEAR(got.X, want.X, Tolerance);
        EXPECT_NEAR(got.Y, want.Y, Tolerance);
        EXPECT_NEAR(got.Z, want.Z, Tolerance);
        EXPECT_EQ(back->m.PointSubmodel[static_cast<std::size_t>(p)],
                  m.PointSubmodel[static_cast<std::size_t>(p)]);
    }
    EXPECT_EQ(polygonList(back->m), polygonList(m));
    return back;
}

} // namespace

TEST(SubmodelChanges, EveryToolAndCompressionKeepsEveryPointInPlace)
{
    const std::vector<SubmodelCase> cases = {
        {"the root's points into submodel 1",
         [](ModelTables& m) {
             markPoints(m, 0, 7);
             putInCurrent(m, 1);
         },
         4},
        {"the root's points into a new submodel",
         [](ModelTables& m) {
             markPoints(m, 0, 7);
             putInNew(m);
         },
         5},
        {"the root's points into its last submodel",
         [](ModelTables& m) {
             markPoints(m, 0, 7);
             putInCurrent(m, 4);
         },
         4},
        {"every point into the hand",
         [](ModelTables& m) {
             markPoints(m, 0, 39);
             putInCurrent(m, 2);
         },
         1},
        {"the arm (a parent) into the root",
         [](ModelTables& m) {
             markPoints(m, 8, 15);
             putInCurrent(m, 0);
         },
         4},
        {"the hand into the arm",
         [](ModelTables& m) {
             markPoints(m, 16, 23);
             putInCurrent(m, 1);
         },
         4},
        {"the arm into the leg",
         [](ModelTables& m) {
             markPoints(m, 8, 15);
             putInCurrent(m, 4);
         },
         4},
        {"the head into a new submodel",
         [](ModelTables& m) {
             markPoints(m, 24, 31);
             putInNew(m);
         },
         5},
        {"the arm emptied, then the head into a new submodel",
         [](ModelTables& m) {
             markPoints(m, 8, 15);
             putInCurrent(m, 0);
             markPoints(m, 24, 31); // the head
             putInNew(m);
         },
         4},
        {"the root deleted", [](ModelTables& m) { deleteSubmodel(m, 0, 0); }, 4, false},
        {"the arm deleted", [](ModelTables& m) { deleteSubmodel(m, 6, 8); }, 4, false},
        {"a point inserted into the last submodel", [](ModelTables& m) { InsertPoint(m); }, 5,
         false},
        {"the submodels checked with nothing moved", [](ModelTables& m) { CheckSubmodels(m); }, 5},
    };
    const std::string original = demo::writePol(glowingRobot());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        ASSERT_EQ(ReadPolBytes(f.m, bytesOf(original), "robot.pol").error(), "");
        const auto read = std::make_unique<ModelTables>(f.m);
        c.edit(f.m);
        const auto edited = sortedPoints(f.m);
        const auto back = saveAndReadBack(f.m);
        EXPECT_EQ(back->m.SubmodelCount, c.submodelsAfter);
        // The repaired model saved again: nothing moves on the second round either.
        const auto again = saveAndReadBack(back->m);
        const auto finalPoints = sortedPoints(again->m);
        ASSERT_EQ(finalPoints.size(), edited.size());
        for (std::size_t k = 0; k < edited.size(); ++k)
            for (std::size_t a = 0; a < 3; ++a)
                EXPECT_NEAR(finalPoints[k][a], edited[k][a], Tolerance) << k;
        // A tool that moves no point leaves every point at its read place: the body still meets
        // the arms.
        if (c.pointsStay) {
            EXPECT_EQ(edited, sortedPoints(*read));
        }
    }
}

TEST(SubmodelChanges, ARecordMovedIntoTheRootSlotIsWrittenAtTheOrigin)
{
    Fixture f;
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::writePol(glowingRobot())), "robot.pol").error(), "");
    markPoints(f.m, 0, 7);
    putInCurrent(f.m, 1);
    ASSERT_EQ(f.m.SubmodelCount, 4);
    std::string bytes;
    ASSERT_EQ(CompilePol(f.m, bytes).error(), "");
    EXPECT_EQ(f.m.Submodels[0].OffsetX, 0);
    EXPECT_EQ(f.m.Submodels[0].OffsetY, 0);
    EXPECT_EQ(f.m.Submodels[0].OffsetZ, 0);
    // The body's first corner, stored relative to the root, is where it was read: (-2, -2.5,
    // -1.5) and not that less the arm's shoulder.
    const auto header = corvane::formats::readPolHeader(bytesOf(bytes));
    ASSERT_TRUE(header.codeFits);
    bool found = false;
    corvane::formats::walkModelLinear(header.code, [&](const corvane::formats::ModelRecord& r) {
        if (r.code != corvane::formats::ModelOp::DefPStart || r.firstPoint != 0)
            return true;
        found = true;
        EXPECT_EQ(r.pointAt(0),
                  (corvane::formats::FixVector{robotFix(-2), robotFix(-2.5), robotFix(-1.5)}));
        return false;
    });
    EXPECT_TRUE(found);
}

TEST(SubmodelChanges, ASubmodelMadeInAFreedSlotIsPlacedAtItsPoints)
{
    Fixture f;
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::writePol(glowingRobot())), "robot.pol").error(), "");
    // The leg's slot is given up when the arm empties; a submodel made there later is the
    // user's, jointed at its points' mean under the root, not at the leg's old joint.
    markPoints(f.m, 8, 15);
    putInCurrent(f.m, 0);
    ASSERT_EQ(f.m.SubmodelCount, 4);
    EXPECT_FALSE(f.m.Submodels[4].PositionRead);
    EXPECT_EQ(f.m.Submodels[4].Parent, 0);
    markPoints(f.m, 24, 31); // the head
    putInNew(f.m);
    ASSERT_EQ(f.m.SubmodelCount, 4);
    std::string bytes;
    ASSERT_EQ(CompilePol(f.m, bytes).error(), "");
    // The head's points' mean in model space: its joint (0, 3.25, -0.5) plus (0, 0.5, 0.125).
    EXPECT_DOUBLE_EQ(f.m.Submodels[3].OffsetX, 0);
    EXPECT_DOUBLE_EQ(f.m.Submodels[3].OffsetY, 3.75);
    EXPECT_DOUBLE_EQ(f.m.Submodels[3].OffsetZ, -0.375);
}
