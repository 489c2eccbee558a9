// What a read model keeps of its submodels: the joints the game turns them about survive a save
// without an edit, and the browser's point counts are this model's from the moment it is read.
#include "ModelTestSupport.h"

#include "corvane/demo/PolWriter.h"
#include "corvane/formats/ByteReader.h"
#include "corvane/model/PolFile.h"
#include "corvane/model/SubmodelTools.h"

#include <gtest/gtest.h>

using namespace corvane::model;
using namespace corvane::model::test;
using corvane::formats::ByteReader;
using corvane::formats::FixVector;
namespace demo = corvane::demo;

namespace {

constexpr std::int32_t One = 65536;

demo::PolPolygon flat(std::vector<std::uint16_t> corners)
{
    demo::PolPolygon p;
    p.vertices = std::move(corners);
    return p;
}

// A root with a triangle, an arm whose joint lies at its shoulder (not at its points' mean) and
// a hand on the arm, as a game robot has them.
demo::PolDescription jointedArm()
{
    demo::PolDescription d;
    demo::PolSubmodel root;
    root.parent = 255;
    root.points = {{0, 0, 0}, {One, 0, 0}, {0, One, 0}};
    root.polygons = {flat({0, 1, 2})};
    demo::PolSubmodel arm;
    arm.parent = 0;
    arm.offset = {2 * One, One, -One / 2};
    arm.points = {{One, 0, 0}, {3 * One, 0, 0}, {3 * One, One, 0}};
    arm.polygons = {flat({3, 4, 5})};
    demo::PolSubmodel hand;
    hand.parent = 1;
    hand.offset = {4 * One, -One / 4, 0};
    hand.points = {{0, 0, One}, {One / 2, 0, One}, {0, One / 2, One}};
    hand.polygons = {flat({6, 7, 8})};
    d.submodels = {root, arm, hand};
    return d;
}

FixVector headerOffset(const std::string& file, int submodel)
{
    const ByteReader r(bytesOf(file));
    const std::int64_t at = 64 + 12 * submodel; // after the header's count, size and pointers
    return {r.i32At(at), r.i32At(at + 4), r.i32At(at + 8)};
}

std::uint8_t headerParent(const std::string& file, int submodel)
{
    return ByteReader(bytesOf(file)).u8At(64 + 120 + 120 + 120 + 40 + submodel);
}

} // namespace

TEST(SubmodelPlaces, AnUneditedSaveKeepsOffsetsParentsAndEveryPoint)
{
    const std::string original = demo::writePol(jointedArm());
    Fixture f;
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(original), "arm.pol").error(), "");
    const auto read = std::make_unique<ModelTables>(f.m);
    std::string saved;
    ASSERT_EQ(CompilePol(f.m, saved).error(), "");
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(headerOffset(saved, s), headerOffset(original, s));
        EXPECT_EQ(headerParent(saved, s), headerParent(original, s));
    }
    Fixture g;
    ASSERT_EQ(ReadPolBytes(g.m, bytesOf(saved), "arm.pol").error(), "");
    ASSERT_EQ(g.m.PointCount, 9);
    for (std::size_t p = 0; p < 9; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(g.m.ModelPoints[p].X, read->ModelPoints[p].X);
        EXPECT_EQ(g.m.ModelPoints[p].Y, read->ModelPoints[p].Y);
        EXPECT_EQ(g.m.ModelPoints[p].Z, read->ModelPoints[p].Z);
    }
    // The hand's joint in model space: the arm's and its own offsets added.
    EXPECT_EQ(g.m.Submodels[2].OffsetX, 6.0);
    EXPECT_EQ(g.m.Submodels[2].OffsetY, 0.75);
    EXPECT_EQ(g.m.Submodels[2].OffsetZ, -0.5);
}

TEST(SubmodelPlaces, ASubmodelMadeInTheEditorIsPlacedAtItsPointsMean)
{
    Fixture f;
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::writePol(jointedArm())), "arm.pol").error(), "");
    // A new model forgets the read joints: its submodel 1 is the user's own.
    NewModel(f.m);
    f.m.PointCount = 0;
    f.point(0, 0, 0);
    f.point(1, 0, 0);
    f.point(0, 1, 0);
    f.polygon({0, 1, 2});
    f.point(2, 2, 0);
    f.point(4, 2, 0);
    f.point(4, 5, 0);
    f.polygon({3, 4, 5});
    f.mark({3, 4, 5});
    PutPointsInSubmodel(f.m, 1);
    f.m.SubmodelCount = 2;
    f.m.Submodels[1].Parent = 0;
    std::string saved;
    ASSERT_EQ(CompilePol(f.m, saved).error(), "");
    EXPECT_EQ(headerOffset(saved, 1), (FixVector{(10 * One) / 3, 3 * One, 0}));
}

TEST(SubmodelPlaces, TheBrowserCountsAreTheReadModelsOwn)
{
    Fixture f;
    // A previous model whose save left its counts in the records.
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::demoRobotPol()), "robot.pol").error(), "");
    std::string saved;
    ASSERT_EQ(CompilePol(f.m, saved).error(), "");
    ASSERT_EQ(ReadPolBytes(f.m, bytesOf(demo::writePol(jointedArm())), "arm.pol").error(), "");
    ASSERT_EQ(f.m.SubmodelCount, 3);
    for (std::size_t s = 0; s < 3; ++s)
        EXPECT_EQ(f.m.Submodels[s].PointCount, 3) << s;
}
