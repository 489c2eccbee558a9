#include "ViewerTestSupport.h"

#include "corvane/formats/ModelByteCode.h"
#include "corvane/glimra/SceneContent.h"
#include "corvane/glimra/ViewerPolFile.h"
#include "corvane/support/Procedures.h"
#include "corvane/testing/Bytes.h"
#include "corvane/testing/ProcessReads.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

using namespace corvane::glimra;
using namespace corvane::glimra::test;
namespace fmt = corvane::formats;
namespace tst = corvane::testing;
namespace demo = corvane::demo;

namespace {

std::unique_ptr<ViewerModel> freshModel()
{
    return std::make_unique<ViewerModel>();
}

std::string readBytes(ViewerModel& m, const std::string& bytes, const std::string& name)
{
    return ViewerReadPolBytes(m, tst::bytesOf(bytes), name).error();
}

} // namespace

TEST(ViewerRead, FillsTheTablesOfTheSampleModel)
{
    auto m = freshModel();
    const std::string path = writeModelFile("sample.pol", demo::writePol(sampleModel()));
    ASSERT_EQ(ViewerReadPolFile(*m, path).error(), "");
    EXPECT_EQ(m->SubmodelCount, 2);
    EXPECT_EQ(m->PointCount, 9);
    EXPECT_EQ(m->PolygonCount, 4);
    EXPECT_EQ(m->TextureCount, 3);
    EXPECT_EQ(m->FirstTexture, 10);
    EXPECT_EQ(m->TextureCountPos, 742);
    EXPECT_EQ(m->FirstTexturePos, 743);
    EXPECT_EQ(m->ModelFileName, path);
    EXPECT_TRUE(m->FileLoaded);
    EXPECT_EQ(m->Caption, "Corvane GLIMRA32 - [" + corvane::support::UpperLetters(path) + "]");

    // Root points carry the root's offset (1, 0, 0); the child's its own and the root's.
    EXPECT_DOUBLE_EQ(m->ViewerPoints[1].X, 5.0);
    EXPECT_DOUBLE_EQ(m->ViewerPoints[4].Z, 2.0);
    EXPECT_DOUBLE_EQ(m->ViewerPoints[6].X, 2.0);
    EXPECT_DOUBLE_EQ(m->ViewerPoints[6].Y, 2.0);

    const auto& quad = m->ViewerPolygons[0];
    EXPECT_EQ(quad.Texture, 1);
    EXPECT_EQ(quad.Color, 0);
    EXPECT_EQ(quad.VertexCount, 4);
    EXPECT_FLOAT_EQ(quad.UV[1].U, 1.0f);
    EXPECT_FLOAT_EQ(quad.UV[2].V, 1.0f);
    EXPECT_EQ(quad.RawUV[3].l, 16777217);
    EXPECT_DOUBLE_EQ(quad.NormalZ, 65536.0);      // raw, not divided
    EXPECT_EQ(quad.UVLPos, quad.TexturePos + 12); // four corners and the pad word

    const auto& flat = m->ViewerPolygons[1];
    EXPECT_EQ(flat.Texture, -1);
    EXPECT_EQ(flat.Color, 0x7c00);
    EXPECT_EQ(flat.TexturePos, 0);
    EXPECT_EQ(flat.UVLPos, 0);

    const auto& tri = m->ViewerPolygons[2];
    EXPECT_EQ(tri.UVLPos, tri.TexturePos + 8); // three corners, no pad
    EXPECT_FLOAT_EQ(tri.UV[1].U, -1.5f);
    EXPECT_FLOAT_EQ(tri.UV[2].L, 1.0f);
    EXPECT_FALSE(m->Modified);
}

TEST(ViewerRead, PatchPositionsMatchAnIndependentWalkOfGeneratedFiles)
{
    std::vector<demo::PolDescription> models = {sampleModel(), demo::demoRobotModel()};
    // A model with a 20-corner polygon and an odd and even corner count in each submodel.
    demo::PolDescription big = sampleModel();
    demo::PolPolygon wide;
    wide.texture = 0;
    for (std::uint16_t k = 0; k < 20; ++k) {
        wide.vertices.push_back(static_cast<std::uint16_t>(k % 5));
        wide.uvls.push_back({k * 1000, -k * 1000, k});
    }
    big.submodels[0].polygons.push_back(wide);
    models.push_back(big);

    for (std::size_t i = 0; i < models.size(); ++i) {
        const std::string bytes = demo::writePol(models[i]);
        const auto places = independentPatchPlaces(bytes);
        ASSERT_FALSE(places.empty()) << i;
        auto m = freshModel();
        ASSERT_EQ(readBytes(*m, bytes, "model.pol"), "") << i;
        std::size_t t = 0;
        for (int q = 0; q < m->PolygonCount; ++q) {
            const auto& poly = m->ViewerPolygons[static_cast<std::size_t>(q)];
            if (poly.Texture == -1) {
                EXPECT_EQ(poly.TexturePos, 0);
                continue;
            }
            ASSERT_LT(t, places.size());
            EXPECT_EQ(static_cast<std::size_t>(poly.TexturePos), places[t].texturePos) << i;
            EXPECT_EQ(static_cast<std::size_t>(poly.UVLPos), places[t].uvlPos) << i;
            EXPECT_EQ(poly.VertexCount, places[t].corners);
            // The fields they name hold what the tables hold.
            fmt::ByteReader r(bytes);
            EXPECT_EQ(static_cast<std::int16_t>(r.u16At(poly.TexturePos)), poly.Texture);
            for (int k = 0; k < poly.VertexCount; ++k)
                EXPECT_EQ(r.i32At(poly.UVLPos + 12 * k + 4),
                          poly.RawUV[static_cast<std::size_t>(k)].v);
            ++t;
        }
        EXPECT_EQ(t, places.size()) << i;
    }
}

TEST(ViewerRead, ATextureCountOfZeroReadsAsOneAndAGlowIsSkipped)
{
    auto d = sampleModel();
    d.nTextures = 0;
    d.glow = true;
    auto m = freshModel();
    ASSERT_EQ(readBytes(*m, demo::writePol(d), "zero.pol"), "");
    EXPECT_EQ(m->TextureCount, 1);
    EXPECT_EQ(m->PolygonCount, 4);
}

TEST(ViewerRead, ASecondReadClearsMarksAndTheCurrentPolygon)
{
    auto m = freshModel();
    const std::string bytes = demo::writePol(sampleModel());
    ASSERT_EQ(readBytes(*m, bytes, "a.pol"), "");
    m->PolygonMarks[2] = 1;
    m->MarkAllState = 4;
    m->CurrentPolygon = 3;
    m->CurrentCorner = 2;
    m->Modified = true;
    ASSERT_EQ(readBytes(*m, bytes, "b.pol"), "");
    EXPECT_EQ(m->PolygonMarks[2], 0);
    EXPECT_EQ(m->MarkAllState, 0);
    EXPECT_EQ(m->CurrentPolygon, 0);
    EXPECT_EQ(m->CurrentCorner, 2); // the reader leaves it alone
    EXPECT_FALSE(m->Modified);
    EXPECT_EQ(m->ModelFileName, "b.pol");
}

TEST(ViewerRead, FlatColoursWithBitFifteenAreCountedOncePerRead)
{
    auto d = sampleModel();
    d.submodels[0].polygons[1].colour = 0x8001;
    demo::PolPolygon second = d.submodels[0].polygons[1];
    second.colour = 0xFFFF;
    d.submodels[0].polygons.push_back(second);
    auto m = freshModel();
    ASSERT_EQ(readBytes(*m, demo::writePol(d), "bad.pol"), "");
    EXPECT_EQ(m->BadColorCount, 2);
    EXPECT_EQ(m->ViewerPolygons[1].Color, static_cast<std::int16_t>(0x8001)); // kept as stored
    ASSERT_EQ(readBytes(*m, demo::writePol(sampleModel()), "good.pol"), "");
    EXPECT_EQ(m->BadColorCount, 0);
}

namespace {

// Hand-made byte code around one submodel's point block.
std::string pointBlock(std::uint16_t first, int count)
{
    std::vector<fmt::FixVector> pts(static_cast<std::size_t>(count));
    std::string code;
    fmt::putModelDefPStart(code, first, pts);
    return code;
}

std::string polygonCode(std::uint16_t op, std::int16_t n, std::uint16_t vertex = 0)
{
    std::string code;
    fmt::putU16(code, op);
    fmt::putI16(code, n);
    code.append(24, '\0');
    fmt::putU16(code, 0); // colour or texture
    const int corners = n > 0 ? n : 0;
    for (int k = 0; k < corners; ++k)
        fmt::putU16(code, vertex);
    if (corners % 2 == 0)
        fmt::putU16(code, 0);
    if (op == 3)
        code.append(static_cast<std::size_t>(12 * corners), '\0');
    return code;
}

struct FailureRow
{
    const char* name;
    std::function<std::string()> file;
    std::string message;
};

std::string withHeader(const std::function<void(demo::PolHeader&)>& change, const std::string& code)
{
    demo::PolHeader h;
    change(h);
    return demo::assemblePol(h, code);
}

std::string plainCode()
{
    return pointBlock(0, 3) + polygonCode(2, 3) + polygonCode(3, 4) + std::string(2, '\0');
}

} // namespace

TEST(ViewerRead, FailuresGiveTheirMessageAndKeepThePreviousModel)
{
    const std::string general(GeneralReadError);
    const auto noop = [](demo::PolHeader&) {};
    const std::vector<FailureRow> rows = {
        {"signature",
         [&] { return withHeader([](auto& h) { h.signature = 0x4C454D58; }, plainCode()); },
         "Not a HMEL .POL file"},
        {"version", [&] { return withHeader([](auto& h) { h.version = 2; }, plainCode()); },
         "Unknown POL file version"},
        {"21 corners", [&] { return withHeader(noop, pointBlock(0, 3) + polygonCode(3, 21)); },
         "Cannot handle more than 20 sided polygons (is 21)"},
        {"21 corners, cut",
         [&] {
             std::string code = pointBlock(0, 3) + polygonCode(2, 21);
             return withHeader(noop, code.substr(0, code.size() - 20));
         },
         "Cannot handle more than 20 sided polygons (is 21)"},
        {"three bytes", [] { return std::string("HME"); }, general},
        {"header cut", [&] { return withHeader(noop, plainCode()).substr(0, 500); }, general},
        {"eleven submodels",
         [&] { return withHeader([](auto& h) { h.nModels = 11; }, plainCode()); }, general},
        {"negative submodels",
         [&] { return withHeader([](auto& h) { h.nModels = -1; }, plainCode()); }, general},
        {"parent 12", [&] { return withHeader([](auto& h) { h.parents[0] = 12; }, plainCode()); },
         general},
        {"ancestor outside",
         [&] {
             return withHeader(
                 [](auto& h) {
                     h.nModels = 2;
                     h.submodelPtrs = {0, 100};
                     h.parents[0] = 3; // submodel 0 names submodel 3, whose parent byte is 200
                     h.parents[3] = 200;
                 },
                 plainCode());
         },
         general},
        {"corner index 512",
         [&] { return withHeader(noop, pointBlock(0, 3) + polygonCode(2, 3, 512)); }, general},
        {"corner index -1",
         [&] { return withHeader(noop, pointBlock(0, 3) + polygonCode(3, 3, 0xFFFF)); }, general},
        {"negative corner count",
         [&] { return withHeader(noop, pointBlock(0, 3) + polygonCode(2, -2)); }, general},
        {"negative point count",
         [&] {
             std::string code;
             fmt::putU16(code, 7);
             fmt::putI16(code, -1);
             fmt::putU16(code, 0);
             fmt::putU16(code, 0);
             return withHeader(noop, code);
         },
         general},
        {"points past 511", [&] { return withHeader(noop, pointBlock(510, 3)); }, general},
        {"pad word set",
         [&] {
             std::string code = pointBlock(0, 1);
             code[6] = 1;
             return withHeader(noop, code);
         },
         general},
        // Found by fuzzing: the first point number plus the count wrapped round 2^32 to a small
        // number and the points were stored far outside the table.
        {"first point just below 2^32",
         [&] {
             std::string code = pointBlock(0xFFFF, 1);
             code[6] = static_cast<char>(0xFF);
             code[7] = static_cast<char>(0xFF);
             return withHeader(noop, code);
         },
         general},
        {"eleven point blocks",
         [&] {
             std::string code;
             for (int i = 0; i < 11; ++i)
                 code += pointBlock(static_cast<std::uint16_t>(i), 1);
             return withHeader(noop, code);
         },
         general},
        {"513 polygons",
         [&] {
             std::string code = pointBlock(0, 3);
             for (int i = 0; i < 513; ++i)
                 code += polygonCode(2, 3);
             return withHeader(noop, code);
         },
         general},
        {"size past the file",
         [&] { return withHeader([](auto& h) { h.dataSizeAdjust = 100; }, plainCode()); }, general},
        {"size inside a record",
         [&] { return withHeader([](auto& h) { h.dataSizeAdjust = -3; }, plainCode()); }, general},
        {"negative size",
         [&] { return withHeader([](auto& h) { h.dataSizeAdjust = -100000; }, plainCode()); },
         general},
        {"unknown code",
         [&] {
             std::string code = plainCode();
             fmt::putU16(code, 9);
             return withHeader(noop, code);
         },
         general},
        {"no trailer",
         [&] {
             const auto f = withHeader(noop, plainCode());
             return f.substr(0, f.size() - 5);
         },
         general},
        {"box overflow",
         [&] {
             std::string f = withHeader(noop, plainCode());
             fmt::pokeU32(f, 714, 0x80000000u); // mins.x
             fmt::pokeU32(f, 726, 0x7FFFFFFFu); // maxs.x
             return f;
         },
         general},
    };
    const std::string goodBytes = demo::writePol(sampleModel());
    for (const auto& row : rows) {
        auto m = freshModel();
        ASSERT_EQ(readBytes(*m, goodBytes, "good.pol"), "");
        m->ViewerPolygons[0].UV[0].U = 7.5f;
        m->ViewerPolygons[0].Changed = true;
        m->Modified = true;
        const auto before = std::make_unique<ViewerModel>(*m);
        EXPECT_EQ(readBytes(*m, row.file(), "bad.pol"), row.message) << row.name;
        EXPECT_EQ(m->ModelFileName, "good.pol") << row.name;
        EXPECT_EQ(m->PolygonCount, before->PolygonCount) << row.name;
        EXPECT_EQ(m->PointCount, before->PointCount) << row.name;
        EXPECT_EQ(m->ViewerPolygons[0].TexturePos, before->ViewerPolygons[0].TexturePos)
            << row.name;
        EXPECT_EQ(m->ViewerPolygons[3].UVLPos, before->ViewerPolygons[3].UVLPos) << row.name;
        EXPECT_EQ(m->ViewerPolygons[0].UV[0].U, 7.5f) << row.name;
        EXPECT_EQ(m->ViewerPolygons[1].VertexCount, 3) << row.name;
        EXPECT_DOUBLE_EQ(m->ViewerPoints[1].X, 5.0) << row.name;
        EXPECT_TRUE(m->Modified) << row.name;
        EXPECT_TRUE(m->FileLoaded) << row.name;
        EXPECT_EQ(m->Caption, before->Caption) << row.name;
    }
}

TEST(ViewerRead, AMissingFileIsNamedAndChangesNothing)
{
    auto m = freshModel();
    const std::string path = (tst::driveC() / "none.pol").string();
    EXPECT_EQ(ViewerReadPolFile(*m, path).error(), "File " + path + " not found.");
    EXPECT_FALSE(m->FileLoaded);
    EXPECT_EQ(m->ModelFileName, "");
}

// A model followed by 3 GB is refused from its size with the viewer's message, before it is read.
TEST(ViewerRead, AFileOfThreeGigabytesIsRefusedBeforeItIsRead)
{
    auto m = freshModel();
    const std::string path = writeModelFile("huge.pol", demo::writePol(sampleModel()));
    std::filesystem::resize_file(path, 3ull << 30);
    const auto before = tst::bytesReadSoFar();
    EXPECT_EQ(ViewerReadPolFile(*m, path).error(), std::string(GeneralReadError));
    EXPECT_LT(tst::bytesReadSoFar() - before, 1u << 20);
    EXPECT_FALSE(m->FileLoaded);
    std::filesystem::remove(path);
}

TEST(ViewerRead, HandMadeBlocksWithoutPolygonsAndAPlainPointListRead)
{
    std::string code;
    std::vector<fmt::FixVector> pts = {{fix(1), 0, 0}};
    fmt::putModelDefPoints(code, pts); // a plain point list is passed over
    code += pointBlock(0, 2);
    fmt::putModelEof(code);
    auto m = freshModel();
    EXPECT_EQ(readBytes(*m, demo::assemblePol(demo::PolHeader{}, code), "pts.pol"), "");
    EXPECT_EQ(m->PointCount, 2);
    EXPECT_EQ(m->PolygonCount, 0);
}

TEST(ViewerRead, EveryRealModelReadsWithPositionsOnTheFieldsTheyName)
{
    const auto files = tst::realDataFiles({".pol"});
    if (files.empty())
        GTEST_SKIP() << "CORVANE_REAL_DATA names no folder with POL files";
    int read = 0;
    for (const auto& file : files) {
        const std::string bytes = tst::readFile(file);
        auto m = freshModel();
        if (!readBytes(*m, bytes, file.string()).empty())
            continue;
        ++read;
        const auto places = independentPatchPlaces(bytes);
        fmt::ByteReader r(bytes);
        EXPECT_EQ(r.u8At(m->TextureCountPos) == 0 ? 1 : r.u8At(m->TextureCountPos), m->TextureCount)
            << file;
        std::size_t t = 0;
        for (int q = 0; q < m->PolygonCount; ++q) {
            const auto& poly = m->ViewerPolygons[static_cast<std::size_t>(q)];
            if (poly.TexturePos == 0)
                continue;
            ASSERT_LT(t, places.size()) << file;
            EXPECT_EQ(static_cast<std::size_t>(poly.TexturePos), places[t].texturePos) << file;
            EXPECT_EQ(static_cast<std::size_t>(poly.UVLPos), places[t].uvlPos) << file;
            EXPECT_EQ(static_cast<std::int16_t>(r.u16At(poly.TexturePos)), poly.Texture) << file;
            for (int k = 0; k < poly.VertexCount; ++k)
                EXPECT_EQ(r.i32At(poly.UVLPos + 12 * k), poly.RawUV[static_cast<std::size_t>(k)].u)
                    << file;
            ++t;
        }
    }
    EXPECT_GT(read, 0) << "no real model could be read";
}

TEST(ViewerRead, TheInformationListGivesTheSizeOfModelsFromOurWriter)
{
    // Extents worked out by hand from each description's points and submodel offsets.
    struct Row
    {
        const char* name;
        demo::PolDescription model;
        std::vector<std::string> size;
    };
    const std::vector<Row> rows = {
        // Arms at +-2.8 with half width 0.6; head top 3.5 + 1, leg bottom -4.5 - 2; body +-1.5.
        {"demo robot", demo::demoRobotModel(), {"Model Size", " ", "6.800", "11.000", "3.000"}},
        // Sheet x +-8 * 0.731, y -8..7 * 0.687, z down to -3.19; the plate hangs at z 2.125.
        {"real size", demo::realSizeModel(), {"Model Size", " ", "11.696", "10.305", "5.315"}},
    };
    for (const auto& row : rows) {
        auto m = freshModel();
        ASSERT_EQ(readBytes(*m, demo::writePol(row.model), "model.pol"), "") << row.name;
        EXPECT_EQ(InfoListRows(*m)[5], row.size) << row.name;
    }
}
