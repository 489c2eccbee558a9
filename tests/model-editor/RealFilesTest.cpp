// The game's own models, when the tester has them: CORVANE_REAL_DATA names a folder whose POL
// files, and the polygon models of whose HAM, V-HAM and HXM files (taken out as element files by
// the resource engine), must read, survive a save and read back the same. Nothing is changed
// there: resource files are copied into the sandbox first.
#include "ModelTestSupport.h"
#include "UngroupedModel.h"

#include "corvane/demo/PolWriter.h"
#include "corvane/demo/ResourceFileWriter.h"
#include "corvane/formats/ModelByteCode.h"
#include "corvane/model/PolFile.h"
#include "corvane/rasq/ElementFiles.h"
#include "corvane/rasq/Hog.h"
#include "corvane/rasq/IniText.h"
#include "corvane/rasq/Parser.h"
#include "corvane/rasq/RasqState.h"
#include "corvane/testing/Sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>

using namespace corvane::model;
using namespace corvane::model::test;
namespace fs = std::filesystem;
namespace testing_ = corvane::testing;
namespace rasq = corvane::rasq;
namespace demo = corvane::demo;

namespace {

std::vector<fs::path> realFiles(std::initializer_list<const char*> extensions)
{
    return corvane::testing::realDataFiles(extensions);
}

bool haveRealData()
{
    return !corvane::testing::realDataDir().empty();
}

// Reads a model, saves it, reads the save, and compares what the file stores with what the
// first read gave: the save may renumber points (the check groups them by submodel), so every
// point and corner is followed through the check's renumbering, and the polygons are compared
// in the order the save lays them out, submodel by submodel.
void checkRoundTrip(const std::string& bytes, const std::string& where)
{
    Fixture a;
    ASSERT_EQ(ReadPolBytes(a.m, bytesOf(bytes), where).error(), "") << where;
    const auto original = std::make_unique<ModelTables>(a.m);
    const ModelTables& o = *original;
    std::string written;
    ASSERT_EQ(CompilePol(a.m, written).error(), "") << where;
    const auto walk = corvane::formats::checkModelByteCode(polByteCode(bytesOf(written)));
    EXPECT_TRUE(walk.ok()) << where << ": " << corvane::formats::modelCodeErrorText(walk.error)
                           << " at " << walk.offset;
    Fixture b;
    ASSERT_EQ(ReadPolBytes(b.m, bytesOf(written), where).error(), "") << where;
    ASSERT_EQ(b.m.PointCount, o.PointCount) << where;
    ASSERT_EQ(b.m.PolygonCount, o.PolygonCount) << where;
    ASSERT_EQ(b.m.SubmodelCount, a.m.SubmodelCount) << where;
    auto moved = [&](int p) {
        return static_cast<std::size_t>(a.m.PointRemap[static_cast<std::size_t>(p)]);
    };
    const double tolerance = 8.0 / 65536;
    for (int p = 0; p < o.PointCount; ++p) {
        const auto i = static_cast<std::size_t>(p);
        const auto n = moved(p);
        ASSERT_LT(n, static_cast<std::size_t>(b.m.PointCount)) << where << " point " << p;
        EXPECT_NEAR(b.m.ModelPoints[n].X, o.ModelPoints[i].X, tolerance) << where << " point " << p;
        EXPECT_NEAR(b.m.ModelPoints[n].Y, o.ModelPoints[i].Y, tolerance) << where << " point " << p;
        EXPECT_NEAR(b.m.ModelPoints[n].Z, o.ModelPoints[i].Z, tolerance) << where << " point " << p;
        EXPECT_EQ(b.m.PointSubmodel[n], a.m.PointSubmodel[n]) << where << " point " << p;
    }
    for (int s = 1; s < a.m.SubmodelCount; ++s)
        EXPECT_EQ(b.m.Submodels[static_cast<std::size_t>(s)].Parent,
                  a.m.Submodels[static_cast<std::size_t>(s)].Parent)
            << where << " submodel " << s;
    // The first read's polygons in the save's order: by the (new) submodel of the first corner.
    std::vector<int> order(static_cast<std::size_t>(o.PolygonCount));
    std::iota(order.begin(), order.end(), 0);
    auto submodelOf = [&](int q) {
        return a.m.PointSubmodel[moved(o.ModelPolygons[static_cast<std::size_t>(q)].Vertex[0])];
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](int x, int y) { return submodelOf(x) < submodelOf(y); });
    for (std::size_t k = 0; k < order.size(); ++k) {
        const auto& x = o.ModelPolygons[static_cast<std::size_t>(order[k])];
        const auto& y = b.m.ModelPolygons[k];
        const std::string what = where + " polygon " + std::to_string(order[k]);
        ASSERT_EQ(x.VertexCount, y.VertexCount) << what;
        EXPECT_EQ(x.Texture, y.Texture) << what;
        EXPECT_EQ(x.Color, y.Color) << what;
        for (std::size_t c = 0; c < static_cast<std::size_t>(x.VertexCount); ++c) {
            EXPECT_EQ(moved(x.Vertex[c]), static_cast<std::size_t>(y.Vertex[c])) << what;
            if (x.Texture != -1) {
                EXPECT_NEAR(x.UV[c].U, y.UV[c].U, 1.0 / 65536) << what;
                EXPECT_NEAR(x.UV[c].V, y.UV[c].V, 1.0 / 65536) << what;
            }
        }
    }
    EXPECT_EQ(b.m.DyingModel, o.DyingModel) << where;
    EXPECT_EQ(b.m.DeadModel, o.DeadModel) << where;
    EXPECT_EQ(b.m.TextureCount, o.TextureCount) << where;
    EXPECT_EQ(b.m.FirstTexture, o.FirstTexture) << where;
    EXPECT_EQ(b.m.ElementNumber, o.ElementNumber) << where;
}

// Counts the boxes of a parse: a file the editor refuses (the demo's version-2 HAM, an unsigned
// V-HAM) leaves the tables of the file before it, which must not be read as its own.
struct CountingReporter : rasq::Reporter
{
    void showError(const corvane::platform::UserMessage&) override { ++boxes; }
    void fatalError(const corvane::platform::UserMessage&) override { ++boxes; }
    int boxes = 0;
};

// Takes every polygon model out of each resource file as an element file and checks it.
// modelsInEveryFile: every file that is no archive holds models (the suite's generated files).
void checkResourceFiles(const std::vector<fs::path>& files, bool roundTrip,
                        bool modelsInEveryFile = false)
{
    CountingReporter reporter;
    rasq::IniFileReader ini;
    auto state = rasq::makeRasqState(
        reporter, ini,
        (std::filesystem::path(CORVANE_MODEL_TEST_SOURCE_DIR) / "resources").string());
    ASSERT_TRUE(rasq::initBlockTypesChecked(*state));
    const auto work = testing_::sandboxRoot() / "real";
    fs::create_directories(work);
    for (const auto& path : files) {
        const auto name = path.filename().string();
        if (path.parent_path() != work)
            testing_::writeFile(work / name, testing_::readFile(path));
        if (!rasq::LoadFile(*state, work.string(), name))
            continue; // an archive without resource files
        int models = 0;
        // A HOG lists each resource file it holds as its own entry.
        for (int entry = 1; entry <= state->FileCount; ++entry) {
            state->CurrentFile = static_cast<std::int16_t>(entry);
            auto& file = *state->currentFile();
            reporter.boxes = 0;
            rasq::InitRasq(*state, file);
            if (reporter.boxes > 0)
                continue;
            for (int b = 1; b <= state->NumBlocks; ++b) {
                const auto& block = state->Blocks[static_cast<std::size_t>(b - 1)];
                std::string ext = block.Extension;
                std::transform(ext.begin(), ext.end(), ext.begin(),
                               [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
                if (ext != "POL")
                    continue;
                for (int el = 0; el < block.Count; ++el) {
                    const auto out = (work / "model.pol").string();
                    const std::string where =
                        path.string() + " " + file.Name + " model " + std::to_string(el);
                    ASSERT_TRUE(rasq::Rasq_ExtractFile(*state, file, b, el, out)) << where;
                    if (roundTrip)
                        checkRoundTrip(testing_::readFile(out), where);
                    else {
                        Fixture f;
                        EXPECT_EQ(ReadPolFile(f.m, out).error(), "") << where;
                        EXPECT_EQ(f.m.PolygonCount, 1) << where;
                    }
                    ++models;
                }
            }
        }
        // The registered game's HAM holds models; a mission's HXM may replace robots only, and an
        // archive may hold levels only.
        std::string upper = path.filename().string();
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        const bool archive = path.extension() == ".hog" || path.extension() == ".HOG";
        const bool gameHam =
            upper == "DESCENT2.HAM" &&
            testing_::realEditionOf(path.parent_path()) == testing_::RealEdition::Registered;
        if ((modelsInEveryFile && !archive) || gameHam) {
            EXPECT_GT(models, 0) << path;
        }
    }
}

} // namespace

TEST(RealModels, EveryPolFileReadsAndSurvivesASave)
{
    if (!haveRealData())
        GTEST_SKIP() << "CORVANE_REAL_DATA is not set: no real game files to check";
    for (const auto& path : realFiles({".pol"}))
        checkRoundTrip(testing_::readFile(path), path.string());
}

TEST(RealModels, EveryModelOfEveryResourceFileReadsAndSurvivesASave)
{
    if (!haveRealData())
        GTEST_SKIP() << "CORVANE_REAL_DATA is not set: no real game files to check";
    checkResourceFiles(realFiles({".ham", ".hxm", ".hog"}), true);
}

// The same path over the suite's own generated files, so that it is exercised without game data.
// Their models define points with plain point lists, which the editor does not keep, so they are
// only read; the demo robot goes the whole way.
TEST(RealModels, GeneratedResourceFilesAndTheDemoRobotPassTheSameChecks)
{
    const auto work = testing_::sandboxRoot() / "real";
    testing_::writeFile(work / "demo.ham", demo::demoHam());
    testing_::writeFile(work / "mission.hxm", demo::makeHxm({}));
    testing_::writeFile(work / "d2x.ham", demo::makeVham({}));
    testing_::writeFile(work / "mission.hog", demo::demoHog());
    // The generated files hold one-triangle models; the demo's models are the demo robot, which
    // must also survive a save.
    checkResourceFiles({work / "mission.hxm", work / "d2x.ham"}, false, true);
    checkResourceFiles({work / "demo.ham", work / "mission.hog"}, true, true);
    checkRoundTrip(demo::demoRobotPol(), "demo robot");
}

// A file whose point numbers are not grouped by submodel (the child's block comes first in the
// code and numbers its points from 0): the save renumbers, and the round trip must follow every
// point and corner through it.
TEST(RealModels, ASaveThatRenumbersPointsKeepsEveryPointAndCorner)
{
    const std::string file = ungroupedModelPol();
    Fixture read;
    ASSERT_EQ(ReadPolBytes(read.m, bytesOf(file), "renumber.pol").error(), "");
    ASSERT_EQ(read.m.PointSubmodel[0], 1); // the premise: the child's points come first
    ASSERT_EQ(read.m.PointSubmodel[3], 0);
    checkRoundTrip(file, "renumbered model");
}
