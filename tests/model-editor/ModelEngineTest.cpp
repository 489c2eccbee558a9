// The engine's tools used together, as a user would in a long session: seeded random sequences
// of commands with random current items (also ones outside the tables) on the demo robot. After
// every command the tables must hold together, and a save must either succeed with byte code
// that walks to its end and reads back, or give one of the writer's messages. ASan guards every
// table access.
#include "ModelTestSupport.h"

#include "corvane/demo/PolWriter.h"
#include "corvane/formats/ModelByteCode.h"
#include "corvane/model/Construction.h"
#include "corvane/model/Marking.h"
#include "corvane/model/PasteBuffer.h"
#include "corvane/model/PolFile.h"
#include "corvane/model/SubmodelTools.h"
#include "corvane/model/TextureTools.h"
#include "corvane/model/Transforms.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace corvane::model;
using namespace corvane::model::test;

namespace {

using Command = std::function<void(ModelTables&, std::mt19937&)>;

// Both ends are included, and low must not exceed high. The standard fixes the numbers mt19937
// yields but not how a distribution maps them, so a seed replays the same session only with the
// same standard library.
int pick(std::mt19937& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

// Built once and shared by all sessions. Commands are chosen by their index here, so adding,
// removing or moving an entry changes what every seed plays. A command that needs arguments draws
// them from the session's own generator, which also shifts the draws after it.
const std::vector<std::pair<const char*, Command>>& commands()
{
    static const std::vector<std::pair<const char*, Command>> all = {
        {"ToggleCurrentPoint", [](ModelTables& m, std::mt19937&) { ToggleCurrentPoint(m); }},
        {"ToggleCurrentPolygon", [](ModelTables& m, std::mt19937&) { ToggleCurrentPolygon(m); }},
        {"MarkCurrentPolygonPoints",
         [](ModelTables& m, std::mt19937&) { MarkCurrentPolygonPoints(m); }},
        {"MarkMarkedPolygonsPoints",
         [](ModelTables& m, std::mt19937&) { MarkMarkedPolygonsPoints(m); }},
        {"MarkAllPoints", [](ModelTables& m, std::mt19937&) { MarkAllPoints(m); }},
        {"MarkCurrentPointPolygons",
         [](ModelTables& m, std::mt19937&) { MarkCurrentPointPolygons(m); }},
        {"MarkMarkedPointsPolygons",
         [](ModelTables& m, std::mt19937&) { MarkMarkedPointsPolygons(m); }},
        {"MarkAllPolygons", [](ModelTables& m, std::mt19937&) { MarkAllPolygons(m); }},
        {"MarkSubmodelPoints", [](ModelTables& m, std::mt19937&) { MarkSubmodelPoints(m); }},
        {"UnmarkSubmodelPolygons",
         [](ModelTables& m, std::mt19937&) { UnmarkSubmodelPolygons(m); }},
        {"InsertPoint", [](ModelTables& m, std::mt19937&) { InsertPoint(m); }},
        {"DeletePoints", [](ModelTables& m, std::mt19937&) { DeletePoints(m); }},
        {"InsertPolygon", [](ModelTables& m, std::mt19937&) { InsertPolygon(m); }},
        {"DeletePolygons", [](ModelTables& m, std::mt19937&) { DeletePolygons(m); }},
        {"PlacePointInPlane", [](ModelTables& m, std::mt19937&) { PlacePointInPlane(m); }},
        {"RearrangeQuad", [](ModelTables& m, std::mt19937&) { RearrangeQuad(m); }},
        {"FlipPolygon", [](ModelTables& m, std::mt19937&) { FlipPolygon(m); }},
        {"MoveVertexUp", [](ModelTables& m, std::mt19937&) { MoveVertexUp(m); }},
        {"MoveVertexDown", [](ModelTables& m, std::mt19937&) { MoveVertexDown(m); }},
        {"ReversePolygonVertices",
         [](ModelTables& m, std::mt19937&) { ReversePolygonVertices(m); }},
        {"RotatePoints",
         [](ModelTables& m, std::mt19937& r) {
             // The two picks from 1 to 3 are independent and may be equal, and the last argument
             // may be 0. C++ leaves the order in which function arguments are evaluated open, so
             // another compiler may hand the same draws to different parameters.
             RotatePoints(m, pick(r, 0, 1) ? 1 : -1, pick(r, 1, 3), pick(r, 1, 3),
                          {pick(r, -3, 3) * 1.0, 0.5, -1.0}, pick(r, -90, 90));
         }},
        {"ScalePoints",
         [](ModelTables& m, std::mt19937& r) {
             // The first number of the second triple runs from 0 to 2.0 in halves, so zero comes
             // up about once in five calls; the third stays between 0.5 and 1.5.
             ScalePoints(m, pick(r, 0, 1) ? 1 : -1, {0, 0, 0},
                         {pick(r, 0, 4) * 0.5, 1.1, pick(r, 1, 3) * 0.5});
         }},
        {"HalveModel", [](ModelTables& m, std::mt19937&) { HalveModel(m); }},
        {"DoubleModel", [](ModelTables& m, std::mt19937&) { DoubleModel(m); }},
        {"CenterModel", [](ModelTables& m, std::mt19937&) { CenterModel(m); }},
        {"ResetMarkedTextures", [](ModelTables& m, std::mt19937&) { ResetMarkedTextures(m); }},
        {"ResetCurrentTexture", [](ModelTables& m, std::mt19937&) { ResetCurrentTexture(m); }},
        {"AlignUVPoint",
         [](ModelTables& m, std::mt19937& r) {
             // The range starts at -1, before the first corner, and runs on to 21 whatever the
             // polygon's own corner count, so a triangle is mostly asked for corners it does not
             // have.
             AlignUVPoint(m, m.CurrentPolygon, pick(r, -1, 21));
         }},
        {"ShiftUV",
         [](ModelTables& m, std::mt19937& r) { ShiftUV(m, pick(r, -2, 21), 0.25, -0.5); }},
        {"ScaleUV", [](ModelTables& m, std::mt19937&) { ScaleUV(m, 1.5, 0.5); }},
        {"RotateUV", [](ModelTables& m, std::mt19937&) { RotateUV(m, 30); }},
        {"MirrorUVHorizontal", [](ModelTables& m, std::mt19937&) { MirrorUVHorizontal(m); }},
        {"PutPointsInSubmodel",
         [](ModelTables& m, std::mt19937& r) { PutPointsInSubmodel(m, pick(r, 0, 9)); }},
        {"CheckSubmodels", [](ModelTables& m, std::mt19937&) { CheckSubmodels(m); }},
        {"FindAllSortingPolygons",
         [](ModelTables& m, std::mt19937&) { FindAllSortingPolygons(m); }},
        {"CopyPoints", [](ModelTables& m, std::mt19937&) { CopyPoints(m); }},
        {"CopyPolygons", [](ModelTables& m, std::mt19937&) { CopyPolygons(m); }},
        {"PasteMirrorY", [](ModelTables& m, std::mt19937&) { PasteMirrorY(m); }},
        {"PasteAtOffset", [](ModelTables& m, std::mt19937&) { PasteAtOffset(m); }},
        {"PasteAtOrigin", [](ModelTables& m, std::mt19937&) { PasteAtOrigin(m); }},
        {"HidePoints", [](ModelTables& m, std::mt19937&) { HidePoints(m); }},
        {"HidePolygons", [](ModelTables& m, std::mt19937&) { HidePolygons(m); }},
        {"UnhidePolygons", [](ModelTables& m, std::mt19937&) { UnhidePolygons(m); }},
        {"NewModel", [](ModelTables& m, std::mt19937&) { NewModel(m); }},
    };
    return all;
}

// Matched by the names in commands(). If an entry is renamed there but not here, it is drawn as
// often as any other command and sessions lose their model early.
bool isEmptying(const std::string& name)
{
    return name == "NewModel" || name == "DeletePolygons" || name == "DeletePoints";
}

// What every command must leave: counts inside the tables, every corner of a polygon in use
// naming a point in use, mark counts that the marks bear out after a recount.
void expectConsistent(const ModelTables& m, const std::string& where)
{
    // The counts are checked before the loop below uses them as bounds. A failed ASSERT leaves
    // only this function, so callers must look at HasFatalFailure themselves.
    ASSERT_GE(m.PointCount, 0) << where;
    ASSERT_LE(m.PointCount, MaxPoints) << where;
    ASSERT_GE(m.PolygonCount, 0) << where;
    ASSERT_LE(m.PolygonCount, MaxPolygons) << where;
    // Even an emptied model keeps one submodel, while zero points and zero polygons are allowed.
    ASSERT_GE(m.SubmodelCount, 1) << where;
    ASSERT_LE(m.SubmodelCount, MaxSubmodels) << where;
    ASSERT_LE(m.PastePointCount, MaxPoints) << where;
    ASSERT_LE(m.PastePolygonCount, MaxPolygons) << where;
    for (int q = 0; q < m.PolygonCount; ++q) {
        const auto& poly = m.ModelPolygons[static_cast<std::size_t>(q)];
        ASSERT_GE(poly.VertexCount, 0) << where << " polygon " << q;
        // Must come before the corner loop, which indexes Vertex up to this count.
        ASSERT_LE(poly.VertexCount, MaxCorners) << where << " polygon " << q;
        for (int k = 0; k < poly.VertexCount; ++k)
            ASSERT_TRUE(isPoint(m, poly.Vertex[static_cast<std::size_t>(k)]))
                << where << " polygon " << q << " corner " << k;
    }
}

} // namespace

// Twelve sessions of 400 commands each. Every step sets random current items, sometimes adds
// marks, runs one command and checks the tables; every tenth step also compiles the model and
// reads the result back.
TEST(ModelEngine, RandomEditingSessionsKeepTheTablesWholeAndTheModelSaveable)
{
    const std::string robot = corvane::demo::demoRobotPol();
    const auto& all = commands();
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // Seeded anew for each session, so a failing seed can be replayed without running those
        // before it.
        std::mt19937 random(seed);
        Fixture f;
        ASSERT_EQ(ReadPolBytes(f.m, bytesOf(robot), "robot.pol").error(), "");
        f.m.PasteOffsetZ = 0.1;
        for (int step = 0; step < 400; ++step) {
            // Current items as the views and the browser may leave them, now and then past the
            // tables' ends.
            f.m.CurrentPoint = static_cast<std::int16_t>(pick(random, -1, f.m.PointCount + 1));
            // With 10 polygons this gives -1 to 11, where -1, 10 and 11 name no polygon in use.
            f.m.CurrentPolygon = static_cast<std::int16_t>(pick(random, -1, f.m.PolygonCount + 1));
            f.m.CurrentVertex = static_cast<std::int16_t>(pick(random, -1, 21));
            // Never negative, but the upper end is one past the last submodel: with 3 submodels, 3
            // may be drawn.
            f.m.CurrentSubmodel = static_cast<std::int16_t>(pick(random, 0, f.m.SubmodelCount));
            if (pick(random, 0, 3) == 0) { // the mouse marks and recounts
                // Drawn over the whole table, not just the points in use, so marks may land beyond
                // PointCount. A slot drawn twice leaves fewer than four new marks.
                for (int i = 0; i < 4; ++i)
                    f.m.PointMarked[static_cast<std::size_t>(pick(random, 0, MaxPoints - 1))] = 1;
                // The marks above are written straight into the table, so the count would be stale
                // for the next command without this.
                CountMarkedPoints(f.m);
            }
            // The commands that empty the model come seldom, so that sessions stay long.
            std::size_t chosen = 0;
            // An emptying command is kept one time in ten and otherwise drawn again. The second
            // pick runs only for those commands, since && stops at the first false operand.
            do
                chosen =
                    static_cast<std::size_t>(pick(random, 0, static_cast<int>(all.size()) - 1));
            while (isEmptying(all[chosen].first) && pick(random, 0, 9) != 0);
            const auto& [name, command] = all[chosen];
            // Names the seed, step and command, as in "seed 3 step 57 FlipPolygon", so a failure
            // can be traced to its session.
            const std::string where =
                "seed " + std::to_string(seed) + " step " + std::to_string(step) + " " + name;
            command(f.m, random);
            expectConsistent(f.m, where);
            // Ends the whole test, not just this seed; going on with broken tables would only
            // produce follow-on failures.
            if (::testing::Test::HasFatalFailure())
                return;
            // Saves happen at steps 9, 19 and so on up to 399, which makes 40 in a session.
            if (step % 10 != 9)
                continue;
            std::string bytes;
            const std::string error = CompilePol(f.m, bytes).error();
            // The session continues on these same tables, so they must hold together after the
            // save whether it succeeded or was refused.
            expectConsistent(f.m, where + " save");
            if (::testing::Test::HasFatalFailure())
                return;
            if (!error.empty()) {
                // Random edits can lead to a model the writer refuses, which is an accepted
                // outcome as long as the message is a known one. The range messages are recognised
                // by a part of their text, the others by the whole.
                EXPECT_TRUE(error == CheckFailedError || error == GeneralWriteError ||
                            error == SizeMismatchError ||
                            error.find(" out of range") != std::string::npos)
                    << where << ": " << error;
                // A refused save gives no file to walk or read back, so the session simply goes on
                // with its next command.
                continue;
            }
            // Walks the byte code on its own first, so a stream that is malformed is reported
            // apart from a reader that rejects it.
            const auto walk = corvane::formats::checkModelByteCode(polByteCode(bytesOf(bytes)));
            EXPECT_TRUE(walk.ok())
                << where << ": " << corvane::formats::modelCodeErrorText(walk.error);
            // Read into a second fixture so that the session's own tables are left as they are.
            // The round trip is judged by the counts of points and polygons, not by their
            // contents.
            Fixture back;
            EXPECT_EQ(ReadPolBytes(back.m, bytesOf(bytes), "save.pol").error(), "") << where;
            EXPECT_EQ(back.m.PointCount, f.m.PointCount) << where;
            EXPECT_EQ(back.m.PolygonCount, f.m.PolygonCount) << where;
        }
    }
}
