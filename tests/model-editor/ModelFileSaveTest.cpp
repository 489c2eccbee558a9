// A save of the model over the file it was read from: never over another program's work done
// since, never waiting without end on another program's lock.
#include "PolFileTestSupport.h"

#include "corvane/platform/Files.h"
#include "corvane/testing/FileLockWait.h"
#include "corvane/testing/ProcessReads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

using namespace corvane::model;
using namespace corvane::model::test;
namespace testing_ = corvane::testing;
namespace platform = corvane::platform;

namespace {

// The triangle model written to name and read back, as the editor opens a file.
std::string openedTriangle(Fixture& f, const std::string& name)
{
    Fixture writer;
    triangle(writer);
    const auto path = sandboxPath(name);
    EXPECT_EQ(WritePolFile(writer.m, path).error(), "");
    EXPECT_EQ(ReadPolFile(f.m, path).error(), "");
    EXPECT_TRUE(f.m.FileStamp.has_value());
    return path;
}

// An edit the save must keep: one point moved.
void edit(Fixture& f)
{
    f.m.ModelPoints[1].X = 2;
    f.m.Modified = true;
}

} // namespace

TEST(ModelFileSave, AFileAnotherProgramChangedSinceItWasReadIsLeftAsItIsAndTheEditsStay)
{
    struct Row
    {
        const char* name;
        std::function<void(const std::string& path, const std::string& read)> meanwhile;
        SaveOver over;
        bool written;
    };
    const Row rows[] = {
        {"nobody touched it", [](const std::string&, const std::string&) {}, SaveOver::Unchanged,
         true},
        {"put in its place by another program",
         [](const std::string& path, const std::string& read) {
             const auto temp = path + ".other";
             testing_::writeFile(temp, read + "glimra's alignment");
             std::filesystem::rename(temp, path);
         },
         SaveOver::Unchanged, false},
        {"patched in place, its length and time kept",
         [](const std::string& path, const std::string& read) {
             const auto time = std::filesystem::last_write_time(path);
             std::string patched = read;
             patched[patched.size() - 9] ^= 1;
             testing_::writeFile(path, patched);
             std::filesystem::last_write_time(path, time);
         },
         SaveOver::Unchanged, false},
        {"deleted: written as a new file",
         [](const std::string& path, const std::string&) { std::filesystem::remove(path); },
         SaveOver::Unchanged, true},
        {"the very same bytes put back",
         [](const std::string& path, const std::string& read) {
             std::filesystem::remove(path);
             testing_::writeFile(path, read);
         },
         SaveOver::Unchanged, true},
        {"changed, but the user chose the name in Save As",
         [](const std::string& path, const std::string& read) {
             testing_::writeFile(path, read + "glimra's alignment");
         },
         SaveOver::Anything, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        const auto path = openedTriangle(f, "model.pol");
        const auto read = testing_::readFile(path);
        edit(f);
        row.meanwhile(path, read);
        const auto before = std::filesystem::exists(path) ? testing_::readFile(path) : "";
        const auto saved = SaveModelFile(f.m, row.over);
        if (row.written) {
            EXPECT_EQ(saved.status.error(), "");
            EXPECT_FALSE(saved.anotherProgram);
            Fixture back;
            ASSERT_EQ(ReadPolFile(back.m, path).error(), "");
            EXPECT_EQ(back.m.ModelPoints[1].X, 2);
            // Its own save is no other program's change: the next save goes through.
            edit(f);
            f.m.ModelPoints[1].X = 3;
            EXPECT_EQ(SaveModelFile(f.m, SaveOver::Unchanged).status.error(), "");
        } else {
            EXPECT_EQ(saved.status.error(),
                      path + " was changed by another program since it was opened. Nothing was "
                             "written.");
            EXPECT_TRUE(saved.anotherProgram);
            EXPECT_TRUE(testing_::readFile(path) == before) << "nothing is written";
            EXPECT_TRUE(f.m.Modified);
            EXPECT_EQ(f.m.ModelPoints[1].X, 2);
            // And again: the file is still another program's.
            EXPECT_TRUE(SaveModelFile(f.m, SaveOver::Unchanged).anotherProgram);
            // Save As over it writes.
            EXPECT_EQ(SaveModelFile(f.m, SaveOver::Anything).status.error(), "");
        }
    }
}

TEST(ModelFileSave, AFileAnotherProgramKeepsLockedIsLeftAsItIsWithAWordAfterAFewSeconds)
{
    Fixture f;
    const auto path = openedTriangle(f, "locked.pol");
    const auto read = testing_::readFile(path);
    edit(f);
    {
        testing_::LockHeldElsewhere other(path);
        ASSERT_TRUE(other.held());
        const auto start = std::chrono::steady_clock::now();
        const auto saved = SaveModelFile(f.m, SaveOver::Unchanged);
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(saved.status.error(),
                  path + " is being changed by another program. Nothing was written.");
        EXPECT_TRUE(saved.anotherProgram);
        EXPECT_GE(waited, platform::LockWait);
        EXPECT_LT(waited, platform::LockWait * 3);
        EXPECT_TRUE(testing_::readFile(path) == read) << "nothing is written";
        EXPECT_TRUE(f.m.Modified);
    }
    // Let go, the save goes through.
    EXPECT_EQ(SaveModelFile(f.m, SaveOver::Unchanged).status.error(), "");
    EXPECT_FALSE(testing_::readFile(path) == read);
}

// Another program puts a file of 3 GB where the model was: the save is refused as for any other
// file in its place, told apart by its length without a byte of it read (it used to be read whole,
// for half a minute, into gigabytes of memory beside the unsaved model).
TEST(ModelFileSave, AHugeFileInTheModelsPlaceIsRefusedWithoutBeingRead)
{
    Fixture f;
    const auto path = openedTriangle(f, "huge.pol");
    const auto read = testing_::readFile(path);
    edit(f);
    const auto temp = path + ".other";
    testing_::writeFile(temp, read);
    std::filesystem::resize_file(temp, 3ull << 30); // sparse: no disk is spent
    std::filesystem::rename(temp, path);
    const auto before = testing_::bytesReadSoFar();
    const auto saved = SaveModelFile(f.m, SaveOver::Unchanged);
    EXPECT_LE(testing_::bytesReadSoFar() - before, MaxPolFileBytes);
    EXPECT_EQ(saved.status.error(), ChangedSinceReadText(path));
    EXPECT_TRUE(saved.anotherProgram);
    // Nothing is written: the other program's file as it was put there.
    EXPECT_EQ(std::filesystem::file_size(path), 3ull << 30);
    std::string head;
    ASSERT_EQ(platform::readHostFilePart(path, 0, read.size(), head), platform::FileRead::Ok);
    EXPECT_TRUE(head == read);
    EXPECT_TRUE(f.m.Modified);
    std::filesystem::remove(path);
}
