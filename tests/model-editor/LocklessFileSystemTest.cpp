// The suite's writers on a file system that keeps no locks (some network mounts answer every
// lock call with ENOLCK, EOPNOTSUPP or ENOSYS): each writes what it writes where locks work,
// guarded by its check that the file is still the one it read, and none leaves a file behind
// that it did not write. One table over the writers of the three editing programs and the ini.
#include "PolFileTestSupport.h"

#include "corvane/demo/PolWriter.h"
#include "corvane/demo/ResourceFileWriter.h"
#include "corvane/glimra/ViewerModel.h"
#include "corvane/glimra/ViewerPolFile.h"
#include "corvane/platform/Ini.h"
#include "corvane/rasq/ElementFiles.h"
#include "corvane/rasq/Hog.h"
#include "corvane/rasq/IniText.h"
#include "corvane/rasq/Parser.h"
#include "corvane/rasq/RasqState.h"
#include "corvane/testing/LockCalls.h"
#include "corvane/testing/Sandbox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

using namespace corvane::model;
using namespace corvane::model::test;
namespace testing_ = corvane::testing;
namespace demo = corvane::demo;
namespace glimra = corvane::glimra;
namespace platform = corvane::platform;
namespace rasq = corvane::rasq;
namespace fs = std::filesystem;

namespace {

// A program's write, made ready by reading the file as the program opens it: true when the
// program reports it done without a word.
using Write = std::function<bool()>;

struct Writer
{
    const char* name;
    const char* extension;
    std::optional<std::string> original; // none: the write makes the file
    std::function<Write(const fs::path& file)> open;
    bool refusesChangedFiles; // false: the change is made on what another program wrote
};

struct CountingReporter : rasq::Reporter
{
    void showError(const platform::UserMessage&) override { ++boxes; }
    void fatalError(const platform::UserMessage&) override { ++boxes; }
    int boxes = 0;
};

// rasqed32: the file parsed, then its first robot deleted.
Write openInRasqed(const fs::path& file)
{
    struct Editor
    {
        CountingReporter reporter;
        rasq::IniFileReader ini;
        std::unique_ptr<rasq::RasqState> state;
    };
    auto e = std::make_shared<Editor>();
    e->state = rasq::makeRasqState(
        e->reporter, e->ini, (fs::path(CORVANE_MODEL_TEST_SOURCE_DIR) / "resources").string());
    EXPECT_TRUE(rasq::initBlockTypesChecked(*e->state));
    EXPECT_TRUE(rasq::LoadFile(*e->state, file.parent_path().string(), file.filename().string()));
    rasq::InitRasq(*e->state, *e->state->currentFile());
    EXPECT_EQ(e->reporter.boxes, 0);
    return [e] {
        return rasq::Rasq_Delete(*e->state, *e->state->currentFile(), 1, 0) &&
               e->reporter.boxes == 0;
    };
}

// trellon32: the model read, a point moved, saved over the file.
Write openInTrellon(const fs::path& file)
{
    auto f = std::make_shared<Fixture>();
    EXPECT_EQ(ReadPolFile(f->m, file.string()).error(), "");
    return [f] {
        f->m.ModelPoints[1].X = 2;
        f->m.Modified = true;
        return SaveModelFile(f->m, SaveOver::Unchanged).status.ok();
    };
}

// glimra32: the model read, the first textured corner's u moved, patched into the file.
Write openInGlimra(const fs::path& file)
{
    auto m = std::make_shared<glimra::ViewerModel>();
    EXPECT_EQ(glimra::ViewerReadPolFile(*m, file.string()).error(), "");
    return [m, path = file.string()] {
        for (int q = 0; q < m->PolygonCount; ++q) {
            auto& poly = m->ViewerPolygons[static_cast<std::size_t>(q)];
            if (poly.TexturePos != 0) {
                poly.UV[0].U += 0.25f;
                poly.Changed = true;
                m->Modified = true;
                break;
            }
        }
        return glimra::SaveTextureChanges(*m, path).ok();
    };
}

Write writeIni(const fs::path& file)
{
    return [path = file.string()] {
        return platform::writePrivateProfileString("Options", "Grid", "1", path);
    };
}

std::string triangleFile()
{
    Fixture f;
    triangle(f);
    return compiled(f.m);
}

std::vector<Writer> writers()
{
    demo::HxmDescription twoRobots;
    twoRobots.robots.push_back(twoRobots.robots.back());
    return {
        {"rasqed32 element delete", ".HXM", demo::makeHxm(twoRobots), openInRasqed, true},
        {"trellon32 save", ".pol", triangleFile(), openInTrellon, true},
        {"glimra32 save", ".pol", demo::demoRobotPol(), openInGlimra, true},
        {"ini write", ".ini", std::string("[Options]\r\nGrid=0\r\nSnap=1\r\n"), writeIni, false},
        {"ini write to an ini that does not exist yet", ".ini", std::nullopt, writeIni, false},
    };
}

std::optional<std::string> bytesOf(const fs::path& file)
{
    if (!fs::exists(file))
        return std::nullopt;
    return testing_::readFile(file);
}

// What a file holds, short enough for a failure's message.
std::string told(const std::optional<std::string>& bytes)
{
    return bytes ? std::to_string(bytes->size()) + " bytes" : "no file";
}

// Another program changes the file in place of the one read: the same length, one byte other.
std::string changeBehind(const fs::path& file)
{
    auto other = testing_::readFile(file);
    other.back() ^= 0x5A;
    const auto temp = file.string() + ".other";
    testing_::writeFile(temp, other);
    fs::rename(temp, file);
    return other;
}

} // namespace

TEST(LocklessFileSystem, EveryWriterWritesGuardedByItsCheckOfTheFileAloneAndLeavesNothingElse)
{
    const auto dir = testing_::driveC() / "lockless";
    fs::create_directories(dir);
    int n = 0;
    for (const auto& writer : writers()) {
        SCOPED_TRACE(writer.name);
        // Put in place afresh for each case, under a name of its own.
        const auto place = [&] {
            const auto file = dir / ("f" + std::to_string(n++) + writer.extension);
            if (writer.original)
                testing_::writeFile(file, *writer.original);
            return file;
        };
        // What it writes where locks work.
        const auto reference = place();
        ASSERT_TRUE(writer.open(reference)());
        const auto written = bytesOf(reference);
        ASSERT_TRUE(written.has_value());
        ASSERT_TRUE(written != writer.original);

        for (const int error : {ENOLCK, EOPNOTSUPP, ENOSYS}) {
            SCOPED_TRACE(std::strerror(error));
            {
                const auto file = place();
                const auto write = writer.open(file);
                const testing_::LockCallsFail noLocks(error);
                EXPECT_TRUE(write());
                const auto now = bytesOf(file);
                EXPECT_TRUE(now == written) << told(now) << " where it writes " << told(written);
            }
            if (!writer.refusesChangedFiles)
                continue;
            const auto file = place();
            const auto write = writer.open(file);
            const auto other = changeBehind(file);
            const testing_::LockCallsFail noLocks(error);
            EXPECT_FALSE(write());
            EXPECT_TRUE(bytesOf(file) == other) << "another program's file is not written over";
        }

        // A lock call that fails otherwise refuses the write, and leaves no file it made.
        SCOPED_TRACE("a lock call that fails with EIO");
        const auto file = place();
        const auto write = writer.open(file);
        const testing_::LockCallsFail failing(EIO);
        EXPECT_FALSE(write());
        const auto now = bytesOf(file);
        EXPECT_TRUE(now == writer.original)
            << told(now) << " where it was " << told(writer.original);
    }
}
