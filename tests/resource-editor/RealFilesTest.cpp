// The game's own files, when the tester has them: CORVANE_REAL_DATA names a folder whose HAM,
// V-HAM, HXM and HOG files are checked. Nothing is changed there: every file is copied into the
// sandbox first. The folder may hold any installation (the registered game, the shareware demo)
// or only mission files: what every file must do is asserted for all, a fact of the game's own
// files only where an edition is recognised.
#include "EngineHarness.h"
#include "corvane/support/Procedures.h"
#include "corvane/testing/Sandbox.h"

#include "corvane/formats/ByteReader.h"

#include <cstdlib>
#include <iostream>

namespace corvane::rasq::test {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> realFiles(std::initializer_list<const char*> extensions)
{
    return corvane::testing::realDataFiles(extensions);
}

// Files the format description cannot open by design (an unsigned V-HAM, the demo's version-2
// HAM) must be refused with their box; every other resource file must parse. Empty when the
// entry is one that must parse, else why it cannot.
std::string cannotOpen(const FileRecord& file, std::int32_t* hamVersion = nullptr)
{
    return testing::refusedByDesign(testing::readFile(plainHostPath(file.Path)), file.HogOffset,
                                    hamVersion);
}

#define SKIP_WITHOUT_REAL_DATA()                                                                   \
    if (!std::getenv("CORVANE_REAL_DATA") || !*std::getenv("CORVANE_REAL_DATA"))                   \
    GTEST_SKIP() << "CORVANE_REAL_DATA is not set: no real game files to check"

class RealFiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(e.init()); }

    // Copies a real file into the sandbox and lists it.
    std::string copyIn(const fs::path& source)
    {
        const auto name = source.filename().string();
        testing::writeFile(Engine::dir() / name, testing::readFile(source));
        return name;
    }
    Engine e;
};

TEST_F(RealFiles, EveryResourceFileParsesWithoutFindings)
{
    SKIP_WITHOUT_REAL_DATA();
    for (const auto& path : realFiles({".ham", ".hxm", ".hog"})) {
        const auto name = copyIn(path);
        if (!e.reopen(name))
            continue; // an archive without resource files
        for (int f = 1; f <= e.state->FileCount; ++f) {
            e.state->CurrentFile = static_cast<std::int16_t>(f);
            e.reporter.boxes.clear();
            e.reparse();
            std::int32_t version = 0;
            if (const auto why = cannotOpen(e.file(), &version); !why.empty()) {
                std::cout << "not opened by design: " << path << " " << e.file().Name << ": " << why
                          << '\n';
                EXPECT_EQ(
                    e.reporter.boxes,
                    std::vector<Box>{version ? hamVersionBox(e.file().Name, version) : InvalidBox})
                    << path;
                continue;
            }
            EXPECT_TRUE(e.reporter.boxes.empty()) << path << " " << e.file().Name;
            EXPECT_GT(e.state->NumBlocks, 0) << path << " " << e.file().Name;
            // The game's own files hold no duplicate replacements; a mission's may, and the
            // log lists them.
            if (testing::realEditionOf(path.parent_path()) != testing::RealEdition::Unknown) {
                EXPECT_EQ(e.state->ErrorCount, 0) << path << " " << e.file().Name;
            }
        }
    }
}

TEST_F(RealFiles, EveryArchiveListsToItsExactEnd)
{
    SKIP_WITHOUT_REAL_DATA();
    for (const auto& path : realFiles({".hog"})) {
        const auto bytes = testing::readFile(path);
        std::vector<HogEntry> entries;
        EXPECT_EQ(walkHog(formats::ByteReader(bytes), entries).error(), "") << path;
        if (!entries.empty()) {
            EXPECT_EQ(static_cast<std::size_t>(entries.back().DataOffset + entries.back().Size),
                      bytes.size())
                << path;
        }
    }
}

TEST_F(RealFiles, EveryElementExtractsAndComesBackByteForByte)
{
    SKIP_WITHOUT_REAL_DATA();
    for (const auto& path : realFiles({".ham", ".hxm", ".hog"})) {
        const auto name = copyIn(path);
        const auto original = testing::readFile(Engine::dir() / name);
        if (!e.reopen(name))
            continue;
        const int files = e.state->FileCount;
        for (int f = 1; f <= files; ++f) {
            e.reopen(name);
            e.state->CurrentFile = static_cast<std::int16_t>(f);
            if (!cannotOpen(e.file()).empty())
                continue; // the tables still describe another file
            e.reparse();
            const bool hxm = e.file().Kind == KindHxm;
            const int blocks = e.state->NumBlocks;
            for (int b = 1; b <= blocks; ++b) {
                const auto count = e.block(b).Count;
                for (int el = 0; el < count; ++el) {
                    const auto where = path.string() + " " + e.file().Name + " block " +
                                       std::to_string(b) + " element " + std::to_string(el);
                    const auto out = (Engine::dir() / "element.bin").string();
                    ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), b, el, out)) << where;
                    const auto block = e.block(b);
                    if (block.CountOffset < 0 || block.ElementSize == VariableSize ||
                        block.Kind == BlockKind::DyingModelNums ||
                        block.Kind == BlockKind::DeadModelNums)
                        continue; // extracted; the group is changed through its first block
                    auto expected = original;
                    if (hxm) {
                        const auto rec =
                            static_cast<std::size_t>(ElementOffset(*e.state, block, el));
                        const auto size =
                            block.ElementSize == HxmPolygonRecordSize
                                ? static_cast<std::size_t>(
                                      e.state->ModelDataSize[static_cast<std::size_t>(el)]) +
                                      746
                                : static_cast<std::size_t>(block.ElementSize);
                        const auto moved = expected.substr(rec, size);
                        expected.erase(rec, size);
                        expected.insert(static_cast<std::size_t>(block.EndOffset) - size, moved);
                    } else if (block.Extension == "POL") {
                        formats::pokeU32(
                            expected,
                            static_cast<std::size_t>(ElementOffset(*e.state, block, el)) + 8, 0);
                    }
                    ASSERT_TRUE(Rasq_Delete(*e.state, e.file(), b, el)) << where;
                    e.reparse();
                    ASSERT_TRUE(Rasq_Insert(*e.state, e.file(), out, b, el)) << where;
                    ASSERT_EQ(testing::readFile(Engine::dir() / name), expected) << where;
                    testing::writeFile(Engine::dir() / name, original);
                    e.reopen(name);
                    e.state->CurrentFile = static_cast<std::int16_t>(f);
                    e.reparse();
                }
            }
        }
    }
}

} // namespace
} // namespace corvane::rasq::test
