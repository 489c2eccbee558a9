// One table of damaged POL files, each made by our own writer, and what each of the three
// programs that open POL files must make of it: the model editor's and the texturing viewer's
// status-bar text (empty: the file opens) and the preview's message and exit code. The three
// read the header through one reader and judge it by their own rules, so they may differ; the
// table says where and pins it.
#include "corvane/demo/PolWriter.h"
#include "corvane/formats/ByteReader.h"
#include "corvane/formats/ModelByteCode.h"
#include "corvane/glimra/ViewerModel.h"
#include "corvane/glimra/ViewerPolFile.h"
#include "corvane/model/ModelTables.h"
#include "corvane/model/PolFile.h"
#include "corvane/preview/PolReader.h"
#include "corvane/preview/QuibState.h"
#include "corvane/testing/Bytes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fmt = corvane::formats;
namespace demo = corvane::demo;
using corvane::preview::ReadOutcome;

const std::string General = "General read error.";
const std::string NotHmel = "Not a HMEL .POL file";
const std::string UnknownVersion = "Unknown POL file version";
const std::string BadData = "Bad Polymodel Data";

// One submodel: three points and a textured triangle on them.
std::string triangleCode()
{
    std::string code;
    const std::vector<fmt::FixVector> points = {{0, 0, 0}, {65536, 0, 0}, {0, 65536, 0}};
    fmt::putModelDefPStart(code, 0, points);
    const std::vector<std::uint16_t> corners = {0, 1, 2};
    const std::vector<fmt::FixUvl> uvls = {{0, 0, 0}, {65536, 0, 0}, {0, 65536, 0}};
    fmt::putModelTmapPoly(code, {}, {0, 0, 65536}, 0, corners, uvls);
    fmt::putModelEof(code);
    return code;
}

std::string polWith(const demo::PolHeader& header)
{
    return demo::assemblePol(header, triangleCode());
}

std::string intact()
{
    return polWith({});
}

std::string withWord(std::size_t offset, std::uint32_t value)
{
    auto s = intact();
    fmt::pokeU32(s, offset, value);
    return s;
}

struct PreviewOutcome
{
    ReadOutcome::Kind kind = ReadOutcome::Ok;
    std::string message;
    int exitCode = 0;
};
const PreviewOutcome PreviewShows{};
const PreviewOutcome PreviewBadData{ReadOutcome::Fatal, BadData, 1};

struct DamagedPol
{
    const char* name;
    std::string (*file)();
    std::string editor; // ReadPolBytes's result
    std::string viewer; // ViewerReadPolBytes's result
    PreviewOutcome preview;
};

// The editor writes the model anew from its tables and needs the root submodel; the viewer only
// patches texture bytes in place and reads a model without submodels as the root alone; the
// preview tests nothing of the container and the header but what it needs to find the code.
const DamagedPol DamagedPols[] = {
    {"intact", intact, "", "", PreviewShows},
    {"no submodels", [] { return withWord(12, 0); }, General, "", PreviewShows},
    {"eleven submodels", [] { return withWord(12, 11); }, General, General, PreviewShows},
    {"submodel count -1", [] { return withWord(12, 0xFFFFFFFF); }, General, General, PreviewShows},
    {"not HMEL", [] { return withWord(0, 0x4C454D49); }, NotHmel, NotHmel, PreviewShows},
    {"version 2", [] { return withWord(4, 2); }, UnknownVersion, UnknownVersion, PreviewShows},
    {"empty", [] { return std::string(); }, NotHmel, General, PreviewBadData},
    {"three bytes", [] { return intact().substr(0, 3); }, NotHmel, General, PreviewBadData},
    {"the signature alone", [] { return intact().substr(0, 4); }, General, General, PreviewBadData},
    {"cut in the header", [] { return intact().substr(0, 400); }, General, General, PreviewBadData},
    {"cut one byte short of the code", [] { return intact().substr(0, fmt::PolCodeOffset - 1); },
     General, General, PreviewBadData},
    {"model_data_size past the file", [] { return withWord(16, 5000); }, General, General,
     PreviewBadData},
    {"model_data_size with the top bit set", [] { return withWord(16, 0x80000010); }, General,
     General, PreviewBadData},
    {"cut in the trailing model numbers",
     [] {
         const auto s = intact();
         return s.substr(0, s.size() - 2);
     },
     General, General, PreviewShows},
    // The editor follows a parent only from the points of its submodel; the viewer judges every
    // parent below the count.
    {"parent outside the table of a submodel without points",
     [] {
         demo::PolHeader h;
         h.nModels = 2;
         h.parents[1] = 20;
         return polWith(h);
     },
     "", General, PreviewShows},
    {"parent outside the table of a submodel with points",
     [] {
         demo::PolHeader h;
         h.nModels = 2;
         h.submodelPtrs = {0, 1000};
         h.parents[1] = 20;
         std::string code = triangleCode();
         fmt::putModelDefPStart(code, 3, std::vector<fmt::FixVector>{{0, 0, 0}});
         return demo::assemblePol(h, code);
     },
     General, General, PreviewShows},
};

void PrintTo(const DamagedPol& row, std::ostream* out)
{
    *out << row.name;
}

class PolReaders : public ::testing::TestWithParam<DamagedPol>
{
};

TEST_P(PolReaders, ModelEditorGivesItsOutcome)
{
    const auto& row = GetParam();
    const std::string file = row.file();
    auto m = std::make_unique<corvane::model::ModelTables>();
    corvane::model::NewModel(*m);
    EXPECT_EQ(
        corvane::model::ReadPolBytes(*m, corvane::testing::bytesOf(file), "damaged.pol").error(),
        row.editor);
}

TEST_P(PolReaders, ViewerGivesItsOutcome)
{
    const auto& row = GetParam();
    const std::string file = row.file();
    auto m = std::make_unique<corvane::glimra::ViewerModel>();
    EXPECT_EQ(
        corvane::glimra::ViewerReadPolBytes(*m, corvane::testing::bytesOf(file), "damaged.pol")
            .error(),
        row.viewer);
}

TEST_P(PolReaders, PreviewGivesItsOutcome)
{
    const auto& row = GetParam();
    const std::string file = row.file();
    corvane::preview::QuibState state;
    const ReadOutcome got = corvane::preview::readPolBytes(state, corvane::testing::bytesOf(file));
    EXPECT_EQ(got.kind, row.preview.kind);
    EXPECT_EQ(got.message, row.preview.message);
    EXPECT_EQ(got.exitCode, row.preview.exitCode);
}

INSTANTIATE_TEST_SUITE_P(DamagedFiles, PolReaders, ::testing::ValuesIn(DamagedPols),
                         [](const ::testing::TestParamInfo<DamagedPol>& row) {
                             std::string name;
                             for (const char c : std::string(row.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
