// Damaged POL files: each gives its message, leaves a clean model and never reads past the end.
#include "PolFileTestSupport.h"

#include "corvane/demo/PolWriter.h"
#include "corvane/formats/ByteReader.h"
#include "corvane/formats/ModelByteCode.h"
#include "corvane/model/PolFile.h"
#include "corvane/preview/PolReader.h"
#include "corvane/testing/Sandbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>

using namespace corvane::model;
using namespace corvane::model::test;
using corvane::formats::ByteReader;
using corvane::formats::FixUvl;
using corvane::formats::FixVector;
namespace testing_ = corvane::testing;
namespace fmt = corvane::formats;
namespace demo = corvane::demo;

TEST(PolReader, MalformedFilesGiveTheirMessageAndLeaveACleanModelWithoutFileName)
{
    // A valid base: one submodel, three points, a flat triangle and a quad.
    demo::PolHeader base;
    std::string baseCode;
    fmt::putModelDefPStart(baseCode, 0,
                           std::vector<FixVector>{{0, 0, 0}, {65536, 0, 0}, {0, 65536, 0}});
    const std::vector<std::uint16_t> tri{0, 1, 2};
    fmt::putModelFlatPoly(baseCode, {}, {}, 1, tri);
    fmt::putModelEof(baseCode);
    const std::size_t polyAt = 8 + 36;
    const std::string valid = demo::assemblePol(base, baseCode);
    {
        Fixture ok;
        ASSERT_EQ(ReadPolBytes(ok.m, bytesOf(valid), "ok.pol").error(), "");
    }
    auto poke16 = [](std::string& s, std::size_t at, std::uint16_t v) {
        s[at] = static_cast<char>(v & 0xff);
        s[at + 1] = static_cast<char>(v >> 8);
    };
    auto poke32 = [](std::string& s, std::size_t at, std::uint32_t v) { fmt::pokeU32(s, at, v); };
    const std::string general(GeneralReadError);
    struct Row
    {
        const char* name;
        std::function<std::string()> file;
        std::string error;
    };
    const Row rows[] = {
        {"not HMEL",
         [&] {
             auto s = valid;
             s[0] = 'X';
             return s;
         },
         "Not a HMEL .POL file"},
        {"three bytes", [&] { return valid.substr(0, 3); }, "Not a HMEL .POL file"},
        {"version 2",
         [&] {
             auto s = valid;
             poke32(s, 4, 2);
             return s;
         },
         "Unknown POL file version"},
        {"cut in the header", [&] { return valid.substr(0, 400); }, general},
        {"cut in the code", [&] { return valid.substr(0, PolCodeOffset + 20); }, general},
        {"cut in the trailing values", [&] { return valid.substr(0, valid.size() - 2); }, general},
        {"model_data_size past the file",
         [&] {
             auto s = valid;
             poke32(s, 16, 5000);
             return s;
         },
         general},
        {"model_data_size inside a record",
         [&] {
             auto s = valid;
             poke32(s, 16, 50);
             return s;
         },
         general},
        {"eleven submodels",
         [&] {
             auto s = valid;
             poke32(s, 12, 11);
             return s;
         },
         general},
        {"no submodels",
         [&] {
             auto s = valid;
             poke32(s, 12, 0);
             return s;
         },
         general},
        {"operation code 9",
         [&] {
             auto s = valid;
             poke16(s, PolCodeOffset + polyAt, 9);
             return s;
         },
         general},
        {"21 corners",
         [&] {
             std::string code = baseCode.substr(0, polyAt);
             std::vector<std::uint16_t> many(21, 0);
             fmt::putModelFlatPoly(code, {}, {}, 1, many);
             fmt::putModelEof(code);
             return demo::assemblePol(base, code);
         },
         "Cannot handle more than 20 sided polygons (is 21)"},
        // The count is judged as it is read, before the record it announces is looked for.
        {"triangle's corner count raised to 21 in place",
         [&] {
             auto s = valid;
             poke16(s, PolCodeOffset + polyAt + 2, 21);
             return s;
         },
         "Cannot handle more than 20 sided polygons (is 21)"},
        {"corner count 65535",
         [&] {
             auto s = valid;
             poke16(s, PolCodeOffset + polyAt + 2, 65535);
             return s;
         },
         "Cannot handle more than 20 sided polygons (is 65535)"},
        {"corner count 300 in a textured record cut after its count",
         [&] {
             std::string code = baseCode.substr(0, polyAt);
             fmt::putU16(code, fmt::ModelOp::TmapPoly);
             fmt::putU16(code, 300);
             return demo::assemblePol(base, code);
         },
         "Cannot handle more than 20 sided polygons (is 300)"},
        {"corner past the point table",
         [&] {
             auto s = valid;
             poke16(s, PolCodeOffset + polyAt + 30, 512);
             return s;
         },
         general},
        {"points past the table",
         [&] {
             auto s = valid;
             poke16(s, PolCodeOffset + 4, 510);
             return s;
         },
         general},
        {"non-zero word after the first point number",
         [&] {
             auto s = valid;
             poke16(s, PolCodeOffset + 6, 1);
             return s;
         },
         general},
        // Found by fuzzing: the 32-bit first point number plus the count wrapped round to a
        // small number and the points were stored far outside the table.
        {"first point number just below 2^32",
         [&] {
             auto s = valid;
             poke16(s, PolCodeOffset + 4, 0xFFFF);
             poke16(s, PolCodeOffset + 6, 0xFFFF);
             return s;
         },
         general},
        {"more point blocks than submodels",
         [&] {
             std::string code = baseCode;
             fmt::putModelDefPStart(code, 3, std::vector<FixVector>{{0, 0, 0}});
             return demo::assemblePol(base, code);
         },
         general},
        {"parent number outside the table",
         [&] {
             demo::PolHeader h = base;
             h.nModels = 2;
             h.parents[1] = 20;
             h.submodelPtrs = {0, 100};
             std::string code = baseCode;
             fmt::putModelDefPStart(code, 3, std::vector<FixVector>{{0, 0, 0}});
             return demo::assemblePol(h, code);
         },
         general},
        {"513 polygons",
         [&] {
             std::string code = baseCode.substr(0, polyAt);
             for (int i = 0; i < 513; ++i)
                 fmt::putModelFlatPoly(code, {}, {}, 1, tri);
             fmt::putModelEof(code);
             return demo::assemblePol(base, code);
         },
         general},
    };
    for (const auto& row : rows) {
        Fixture f;
        f.m.ModelFileName = "previous.pol";
        f.m.Modified = true;
        EXPECT_EQ(ReadPolBytes(f.m, bytesOf(row.file()), "bad.pol").error(), row.error) << row.name;
        EXPECT_EQ(f.m.ModelFileName, "") << row.name;
        EXPECT_EQ(f.m.PointCount, 1) << row.name;
        EXPECT_EQ(f.m.PolygonCount, 0) << row.name;
        EXPECT_EQ(f.m.SubmodelCount, 1) << row.name;
        EXPECT_EQ(f.services.previewUpdates, 1) << row.name;
    }
}

TEST(PolReader, CorruptedFilesGiveAKnownResultAndNeverOverrun)
{
    // Seeded byte flips and cuts of a valid file; ASan guards the reads, the result must be
    // success or one of the reader's own messages, and a failure leaves the empty model.
    const std::string valid = demo::demoRobotPol();
    std::mt19937 random(20261217);
    for (int round = 0; round < 500; ++round) {
        std::string file = valid;
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i)
            file[random() % file.size()] = static_cast<char>(random() & 0xff);
        if (random() % 5 == 0)
            file.resize(random() % file.size());
        Fixture f;
        const std::string result = ReadPolBytes(f.m, bytesOf(file), "fuzz.pol").error();
        const bool known = result.empty() || result == GeneralReadError ||
                           result == "Not a HMEL .POL file" ||
                           result == "Unknown POL file version" ||
                           result.rfind("Cannot handle more than 20 sided polygons (is ", 0) == 0;
        ASSERT_TRUE(known) << "round " << round << ": " << result;
        if (!result.empty()) {
            ASSERT_EQ(f.m.PolygonCount, 0) << round;
            ASSERT_EQ(f.m.ModelFileName, "") << round;
        } else {
            ASSERT_LE(f.m.PointCount, MaxPoints) << round;
            ASSERT_LE(f.m.PolygonCount, MaxPolygons) << round;
            std::string written;
            const std::string error = CompilePol(f.m, written).error(); // must not overrun either
            if (error.empty()) {
                ASSERT_TRUE(fmt::checkModelByteCode(polByteCode(bytesOf(written))).ok()) << round;
            }
        }
    }
}
