/*
 * Checks that texture changes are saved by patching an existing .POL file in place, byte for byte.
 * Most tests write a sample model, read it into a ViewerModel, change it through a tool command or
 * directly, save it, and compare the file with the original bytes. The positions to patch are
 * recorded by the read, so a read has to come before a save. Later tests put another process, a
 * lock or a different file in the way; a refused save must return a text and leave Modified and
 * Changed set, so that it can be tried again.
 */
#include "ViewerTestSupport.h"

#include "corvane/formats/ByteReader.h"
#include "corvane/glimra/ViewerPolFile.h"
#include "corvane/glimra/ViewerTextureTools.h"
#include "corvane/model/PolFile.h"
#include "corvane/testing/FileLockWait.h"
#include "corvane/testing/ProcessReads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace corvane::glimra;
using namespace corvane::glimra::test;
namespace fmt = corvane::formats;
namespace tst = corvane::testing;
namespace demo = corvane::demo;

namespace {

// A model together with the bytes it was read from. Tests build the expected file from original,
// so a save that touches one byte too many shows up as a difference.
struct Loaded
{
    // Held through a pointer, so the model keeps its address when Loaded is returned or moved.
    std::unique_ptr<ViewerModel> m = std::make_unique<ViewerModel>();
    std::string path;
    std::string original;
};

// Writes the description as a file, reads it back and hands over both. The read is checked with
// EXPECT because the ASSERT macros return without a value and cannot stand in a function that
// returns one; after a failed read the caller still runs on.
Loaded load(const std::string& name, const demo::PolDescription& d = sampleModel())
{
    Loaded l;
    l.original = demo::writePol(d);
    l.path = writeModelFile(name, l.original);
    EXPECT_EQ(ViewerReadPolFile(*l.m, l.path).error(), "");
    return l;
}

// The signed value goes in as its 32-bit pattern, so -65536 (the coordinate -1.0) becomes
// 0xFFFF0000.
void poke32(std::string& bytes, std::size_t at, std::int32_t v)
{
    fmt::pokeU32(bytes, at, static_cast<std::uint32_t>(v));
}

// Stores the low byte first: 300 is 0x012C and becomes 0x2C, 0x01. Both at and at + 1 have to be
// valid indexes.
void poke16(std::string& bytes, std::size_t at, std::int16_t v)
{
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// Offsets where the file differs from the expected one, for a readable failure.
std::vector<std::size_t> differences(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> out;
    // Only the common length is compared, so the sizes have to be checked separately; a longer
    // file with the same start gives an empty list.
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            out.push_back(i);
    return out;
}

} // namespace

// Coordinates are stored as value * 65536 in a signed 32-bit integer. A scaled value half way
// between two integers goes to the even one: 1.5 and 2.5 both give 2, while 0.5 gives 0.
TEST(InPlaceSave, EncodesToTheNearestWithHalvesToEven)
{
    struct Row
    {
        float value;
        std::int32_t fixed;
    };
    const Row rows[] = {{0.25f, 16384},    {0.5f / 65536, 0},        {1.5f / 65536, 2},
                        {2.5f / 65536, 2}, {-0.5f / 65536, 0},       {-1.5f / 65536, -2},
                        {-1.0f, -65536},   {32767.0f, 32767 * 65536}};
    for (const auto& r : rows) {
        // Starts at a value no row expects, so an encoder that reports success without writing is
        // caught, also in the rows whose result is 0.
        std::int32_t out = 99;
        ASSERT_TRUE(EncodeFix(r.value, out)) << r.value;
        EXPECT_EQ(out, r.fixed) << r.value;
    }
    std::int32_t out = 0;
    // 32768 * 65536 is 2^31, one more than the largest signed 32-bit value, so it is refused and
    // not wrapped. -40000 lies past the other end of the range.
    EXPECT_FALSE(EncodeFix(32768.0f, out));
    EXPECT_FALSE(EncodeFix(-40000.0f, out));
}

// No tool runs here, so no polygon has anything to save, yet the save still writes the header's
// texture values.
TEST(InPlaceSave, ASaveRightAfterReadingWritesOnlyTheHeaderValues)
{
    auto d = sampleModel();
    d.nTextures = 0;
    auto l = load("zero.pol", d);
    ASSERT_EQ(SaveTextureChanges(*l.m, l.path).error(), "");
    std::string expected = l.original;
    expected[742] = 1; // the stored 0 was read as 1
    EXPECT_EQ(tst::readFile(l.path), expected);
    EXPECT_FALSE(l.m->Modified);
}

// Runs each tool on a freshly loaded sample and compares the entire file, so a byte written
// outside the named ones fails the row. The same tool is then replayed on a model read from
// memory, which must end in the same bytes.
TEST(InPlaceSave, EachToolPatchesOnlyTheBytesItNames)
{
    struct Row
    {
        const char* name;
        std::function<void(ViewerModel&)> tool;
        // Expected file from the original, with the positions the reader recorded.
        std::function<void(std::string&, const ViewerModel&)> expect;
    };
    // Corner k of polygon q takes 12 bytes counted from UVLPos: u, v and light, 4 bytes each.
    // Field 1 of corner 2 is therefore at UVLPos + 24 + 4.
    const auto uvl = [](const ViewerModel& m, int q, int k, int field) {
        return static_cast<std::size_t>(m.ViewerPolygons[static_cast<std::size_t>(q)].UVLPos +
                                        12 * k + 4 * field);
    };
    const std::vector<Row> rows = {
        {"point left on corner 1",
         [](ViewerModel& m) {
             // Corner 1 starts at u = 1.0; left by 0.25 gives 0.75, stored as 49152.
             m.CurrentPolygon = 0;
             m.CurrentCorner = 1;
             PointBarCommand(m, 0, "0.25");
         },
         [&](std::string& f, const ViewerModel& m) { poke32(f, uvl(m, 0, 1, 0), 65536 - 16384); }},
        {"point right moves the current corner only",
         [](ViewerModel& m) {
             // Corner 2 starts at u = 1.0 as well, and right by 0.5 gives 1.5. Corner 1 has the
             // same u and must not move along.
             m.CurrentPolygon = 0;
             m.CurrentCorner = 2;
             PointBarCommand(m, 1, "0.5");
         },
         [&](std::string& f, const ViewerModel& m) { poke32(f, uvl(m, 0, 2, 0), 65536 + 32768); }},
        {"point down",
         [](ViewerModel& m) {
             // Down adds to v: 0.25 becomes 1.25. Values above 1 are stored as they are, not
             // wrapped.
             m.CurrentPolygon = 2;
             m.CurrentCorner = 0;
             PointBarCommand(m, 3, "1");
         },
         [&](std::string& f, const ViewerModel& m) { poke32(f, uvl(m, 2, 0, 1), fix(1.25)); }},
        {"translate all right",
         [](ViewerModel& m) {
             // The first text is the shift: all four corners move right by 0.5, from 0, 0.5, 0.5,
             // 0 to 0.5, 1, 1, 0.5.
             m.CurrentPolygon = 3;
             WholeTextureCommand(m, 1, {"0.5", "5", "1.1"});
         },
         [&](std::string& f, const ViewerModel& m) {
             const std::int32_t u[] = {fix(0.5), fix(1), fix(1), fix(0.5)};
             for (int k = 0; k < 4; ++k)
                 poke32(f, uvl(m, 3, k, 0), u[k]);
         }},
        {"wider by 2 about the centre",
         [](ViewerModel& m) {
             // The third text is the factor. u runs from 0 to 1 with its centre at 0.5, so 0
             // becomes 0.5 - 0.5 * 2 = -0.5 and 1 becomes 1.5; scaling about 0 would give 0 and 2.
             m.CurrentPolygon = 0;
             WholeTextureCommand(m, 4, {"0.1", "5", "2"});
         },
         [&](std::string& f, const ViewerModel& m) {
             const std::int32_t u[] = {fix(-0.5), fix(1.5), fix(1.5), fix(-0.5)};
             for (int k = 0; k < 4; ++k)
                 poke32(f, uvl(m, 0, k, 0), u[k]);
         }},
        {"mirror left/right",
         [](ViewerModel& m) {
             // Mirroring swaps the ends of the u range: 0, 1, 1, 0 turns into 1, 0, 0, 1, with v
             // and light untouched.
             m.CurrentPolygon = 0;
             WholeTextureCommand(m, 15, {"0.1", "5", "1.1"});
         },
         [&](std::string& f, const ViewerModel& m) {
             const std::int32_t u[] = {65536, 0, 0, 65536};
             for (int k = 0; k < 4; ++k)
                 poke32(f, uvl(m, 0, k, 0), u[k]);
         }},
        {"reset alignment of the quad in z = 0",
         [](ViewerModel& m) {
             m.CurrentPolygon = 0;
             WholeTextureCommand(m, 17, {"0.1", "5", "1.1"});
         },
         [&](std::string& f, const ViewerModel& m) {
             // Corners 4 units apart: 1 unit of texture each; every light value becomes 0.
             const std::int32_t u[] = {0, 65536, 65536, 0};
             const std::int32_t v[] = {0, 0, 65536, 65536};
             for (int k = 0; k < 4; ++k) {
                 poke32(f, uvl(m, 0, k, 0), u[k]);
                 poke32(f, uvl(m, 0, k, 1), v[k]);
                 poke32(f, uvl(m, 0, k, 2), 0);
             }
         }},
        {"texture number",
         [](ViewerModel& m) {
             // The field is set directly and not by a tool, so the test raises both flags itself:
             // Changed for the polygon, and Modified, which the loop below expects to find set.
             m.ViewerPolygons[2].Texture = 0;
             m.ViewerPolygons[2].Changed = true;
             m.Modified = true;
         },
         [](std::string& f, const ViewerModel& m) {
             poke16(f, static_cast<std::size_t>(m.ViewerPolygons[2].TexturePos), 0);
         }},
        {"texture range",
         [](ViewerModel& m) {
             // No polygon gets Changed here, because the range lives in the header and not in a
             // polygon's record.
             m.FirstTexture = 300;
             m.TextureCount = 7;
             m.Modified = true;
         },
         [](std::string& f, const ViewerModel&) {
             // The count is a single byte at 742 and the first texture a 16-bit number right after
             // it, at 743 and 744.
             f[742] = 7;
             poke16(f, 743, 300);
         }},
    };
    for (const auto& row : rows) {
        auto l = load("tool.pol");
        row.tool(*l.m);
        EXPECT_TRUE(l.m->Modified) << row.name;
        // The expected bytes are built before the save, from the original and the positions the
        // reader recorded, so they do not depend on what the save does.
        std::string expected = l.original;
        row.expect(expected, *l.m);
        ASSERT_EQ(SaveTextureChanges(*l.m, l.path).error(), "") << row.name;
        const std::string after = tst::readFile(l.path);
        ASSERT_EQ(after.size(), l.original.size()) << row.name;
        const auto diff = differences(after, expected);
        // The text after << is evaluated only when the check fails, so diff.front() is not called
        // on an empty list.
        EXPECT_TRUE(diff.empty()) << row.name << ": first difference at " << diff.front();
        EXPECT_FALSE(l.m->Modified) << row.name;
        for (int q = 0; q < l.m->PolygonCount; ++q)
            EXPECT_FALSE(l.m->ViewerPolygons[static_cast<std::size_t>(q)].Changed) << row.name;
        // A second save writes the same bytes again.
        ASSERT_EQ(SaveTextureChanges(*l.m, l.path).error(), "") << row.name;
        EXPECT_EQ(tst::readFile(l.path), after) << row.name;
        // The save into the bytes in memory patches the same bytes.
        auto inMemory = std::make_unique<ViewerModel>();
        // Starts again from the original bytes, since the file already holds the patches.
        std::vector<std::uint8_t> bytes(l.original.begin(), l.original.end());
        ASSERT_EQ(ViewerReadPolBytes(*inMemory, bytes, l.path).error(), "") << row.name;
        row.tool(*inMemory);
        ASSERT_EQ(SaveTextureChangesTo(*inMemory, bytes).error(), "") << row.name;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected) << row.name;
        EXPECT_FALSE(inMemory->Modified) << row.name;
    }
}

// Positions kept in the model serve as offsets into the caller's vector, so a wrong one has to be
// refused before anything is written. The whole buffer is compared to prove it.
TEST(InPlaceSave, InMemoryNothingIsWrittenOutsideTheBytesRead)
{
    const std::string original = demo::writePol(sampleModel());
    auto m = std::make_unique<ViewerModel>();
    std::vector<std::uint8_t> bytes(original.begin(), original.end());
    ASSERT_EQ(ViewerReadPolBytes(*m, bytes, "C:\\MEM.POL").error(), "");
    // Bytes of another length are not the ones read.
    std::vector<std::uint8_t> longer(bytes);
    longer.push_back(0);
    EXPECT_EQ(SaveTextureChangesTo(*m, longer).error(), "No file has been read; nothing saved.");
    // A position at the end, or at the very start, is refused and nothing is written.
    for (const std::int32_t at : {static_cast<std::int32_t>(bytes.size()), std::int32_t{0}}) {
        // bytes.size() is one past the last valid index, the smallest position that is too large.
        m->TextureCountPos = at;
        m->Modified = true;
        EXPECT_EQ(SaveTextureChangesTo(*m, bytes).error(),
                  "Write error in C:\\MEM.POL. Changes not saved.")
            << at;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), original) << at;
        EXPECT_TRUE(m->Modified) << at;
    }
}

// One moved coordinate flags the whole polygon, and its other values must still come out bit for
// bit. 16777217 is 2^24 + 1, and a float has only 24 significant bits.
TEST(InPlaceSave, UnchangedCoordinatesKeepTheirRawValuesBeyondSinglePrecision)
{
    auto l = load("raw.pol");
    // Corner 3's light is 16777217 / 65536, which a Single cannot hold; a shift of u must not
    // round it to 16777216.
    l.m->CurrentPolygon = 0;
    l.m->CurrentCorner = 0;
    PointBarCommand(*l.m, 0, "0.5");
    ASSERT_EQ(SaveTextureChanges(*l.m, l.path).error(), "");
    const std::string fileBytes = tst::readFile(l.path);
    fmt::ByteReader r(fileBytes);
    // 12 * 3 + 8 leads to the third field of corner 3, its light.
    EXPECT_EQ(r.i32At(l.m->ViewerPolygons[0].UVLPos + 12 * 3 + 8), 16777217);
    EXPECT_EQ(r.i32At(l.m->ViewerPolygons[0].UVLPos), -32768);
}

// The sample has textures 0 to 2, so the loop tries both neighbours of the range and a number far
// outside. One refused polygon does not stop the rest: polygon 3 is written and loses its flag,
// while polygon 0 keeps its flag and its stored texture 1.
TEST(InPlaceSave, ATexturedRecordNeverTakesATextureOutsideTheRange)
{
    for (int bad : {-1, 3, 500}) {
        auto l = load("range.pol");
        l.m->ViewerPolygons[0].Texture = static_cast<std::int16_t>(bad);
        l.m->ViewerPolygons[0].Changed = true;
        l.m->ViewerPolygons[3].Texture = 2;
        l.m->ViewerPolygons[3].Changed = true;
        l.m->Modified = true;
        const std::string result = SaveTextureChanges(*l.m, l.path).error();
        EXPECT_EQ(result, "Polygon 0 has texture " + std::to_string(bad) +
                              ", outside 0 to 2; it was not saved.");
        const std::string fileBytes = tst::readFile(l.path);
        fmt::ByteReader r(fileBytes);
        EXPECT_EQ(r.u16At(l.m->ViewerPolygons[0].TexturePos), 1) << bad;
        EXPECT_EQ(r.u16At(l.m->ViewerPolygons[3].TexturePos), 2) << bad; // the others are saved
        EXPECT_TRUE(l.m->ViewerPolygons[0].Changed);
        EXPECT_FALSE(l.m->ViewerPolygons[3].Changed);
        // One polygon is still unsaved, so the model as a whole stays modified.
        EXPECT_TRUE(l.m->Modified);
    }
}

// Polygon 1 has a flat colour. Changes to its colour and coordinates lead to a successful save
// that writes nothing for it, and its flag is dropped so that it does not stay pending.
TEST(InPlaceSave, AFlatPolygonIsNeverWrittenAndItsFlagGoes)
{
    auto l = load("flat.pol");
    l.m->ViewerPolygons[1].Color = 0x001F;
    l.m->ViewerPolygons[1].UV[0].U = 3;
    l.m->ViewerPolygons[1].Changed = true;
    l.m->Modified = true;
    ASSERT_EQ(SaveTextureChanges(*l.m, l.path).error(), "");
    EXPECT_EQ(tst::readFile(l.path), l.original);
    EXPECT_FALSE(l.m->ViewerPolygons[1].Changed);
}

// Each row spoils the file after the model was read and changed. The save must then fail with a
// text and keep the change pending; for a vanished file, no new one may appear.
TEST(InPlaceSave, FailuresLeaveModifiedAndTheFlagsAndNeverCreateOrResizeTheFile)
{
    struct Row
    {
        const char* name;
        std::function<void(const std::string& path)> spoil;
        bool fileStays; // the file is still there with its contents
    };
    const std::vector<Row> rows = {
        {"vanished", [](const std::string& p) { std::filesystem::remove(p); }, false},
        {"short", [](const std::string& p) { std::filesystem::resize_file(p, 760); }, false},
        {"longer", [](const std::string& p) { std::filesystem::resize_file(p, 5000); }, false},
        {"read-only",
         [](const std::string& p) {
             std::filesystem::permissions(p, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::group_read);
         },
         true},
    };
    for (const auto& row : rows) {
        // Read-only is the owner's missing write bit, for root too (the tests may run as root).
        auto l = load("fail.pol");
        l.m->CurrentPolygon = 0;
        PointBarCommand(*l.m, 0, "0.25");
        row.spoil(l.path);
        // Taken after the spoiling and before the save, so that a file the save creates, grows or
        // cuts is noticed. file_size throws for a missing file, hence the condition.
        const bool existed = std::filesystem::exists(l.path);
        const auto size = existed ? std::filesystem::file_size(l.path) : 0;
        EXPECT_NE(SaveTextureChanges(*l.m, l.path).error(), "") << row.name;
        EXPECT_TRUE(l.m->Modified) << row.name;
        EXPECT_TRUE(l.m->ViewerPolygons[0].Changed) << row.name;
        EXPECT_EQ(std::filesystem::exists(l.path), existed) << row.name;
        if (existed) {
            EXPECT_EQ(std::filesystem::file_size(l.path), size) << row.name;
        }
        if (row.fileStays) {
            EXPECT_EQ(tst::readFile(l.path), l.original) << row.name;
        }
    }
}

// With nothing read there are no recorded positions to patch. An empty path and a path to a
// missing file both fail, and the second must not create the file.
TEST(InPlaceSave, NothingIsSavedWithoutAFileRead)
{
    ViewerModel m;
    m.Modified = true;
    EXPECT_NE(SaveTextureChanges(m, "").error(), "");
    const std::string path = (tst::driveC() / "never.pol").string();
    EXPECT_NE(SaveTextureChanges(m, path).error(), "");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(m.Modified);
}

// A failed read must leave the model tied to the earlier file through ModelFileName, so that the
// next save goes there and not into the file that was refused.
TEST(InPlaceSave, AFailedReadKeepsSavingIntoTheFileThatWasRead)
{
    auto l = load("kept.pol");
    const std::string other = writeModelFile("other.bin", std::string(900, 'x'));
    EXPECT_EQ(ViewerReadPolFile(*l.m, other).error(), "Not a HMEL .POL file");
    l.m->CurrentPolygon = 0;
    PointBarCommand(*l.m, 2, "1");
    ASSERT_EQ(SaveTextureChanges(*l.m, l.m->ModelFileName).error(), "");
    EXPECT_EQ(tst::readFile(other), std::string(900, 'x'));
    const std::string fileBytes = tst::readFile(l.path);
    fmt::ByteReader r(fileBytes);
    // v is the second field of the corner, 4 bytes in; up by 1 takes it from 0 to -1.0, stored as
    // -65536.
    EXPECT_EQ(r.i32At(l.m->ViewerPolygons[0].UVLPos + 4), -65536);
}

TEST(InPlaceSave, AnotherFileOfTheSameLengthInItsPlaceIsNotPatched)
{
    // Another program puts a different model of the same length in the file's place, or patches
    // bytes of it keeping its length and modification time; the save must not write into it.
    enum class How
    {
        Replaced,
        Patched,
    };
    for (const auto how : {How::Replaced, How::Patched}) {
        SCOPED_TRACE(how == How::Replaced ? "replaced" : "patched");
        auto l = load("same.pol");
        l.m->CurrentPolygon = 0;
        PointBarCommand(*l.m, 0, "0.25");
        std::string other = l.original;
        // A byte outside every field the save writes, and one inside the header.
        other[other.size() - 1] ^= 0x5A;
        other[20] ^= 0x01;
        ASSERT_EQ(other.size(), l.original.size());
        // The change is made in a child process, as another program would make it. The child has
        // to leave through _exit: returning normally would run the remaining tests a second time
        // in it.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = false;
            if (how == How::Replaced) {
                // Written beside the model and renamed over it, so the path leads to a different
                // file of the same length.
                const auto temp = l.path + ".t";
                tst::writeFile(temp, other);
                ok = ::rename(temp.c_str(), l.path.c_str()) == 0;
            } else {
                struct stat st
                {
                };
                // Opened without O_TRUNC and written from offset 0, so it stays the same file with
                // the same length.
                const int fd = ::open(l.path.c_str(), O_WRONLY);
                ok = fd >= 0 && ::fstat(fd, &st) == 0 &&
                     ::pwrite(fd, other.data(), other.size(), 0) ==
                         static_cast<ssize_t>(other.size());
                if (ok) {
                    // Puts back the access and modification times noted before the write, so the
                    // save cannot rely on them to notice the change.
                    const struct timespec times[2] = {st.st_atim, st.st_mtim};
                    ok = ::futimens(fd, times) == 0;
                }
                if (fd >= 0)
                    ::close(fd);
            }
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        // Waits for the child to finish, so the save below is sure to meet the changed file. The
        // exit status carries the child's result.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(SaveTextureChanges(*l.m, l.path).error(),
                  "The file " + l.path + " has been changed since it was read. Changes not saved.");
        EXPECT_TRUE(tst::readFile(l.path) == other) << "nothing is patched";
        EXPECT_TRUE(l.m->Modified);
        EXPECT_TRUE(l.m->ViewerPolygons[0].Changed);
    }
}

// Another program puts a file of 3 GB where the model was: the save is refused as for any other
// file in its place, told apart by its length without a byte of it read (it used to be read whole,
// for half a minute, into gigabytes of memory).
TEST(InPlaceSave, AHugeFileInTheModelsPlaceIsRefusedWithoutBeingRead)
{
    auto l = load("huge.pol");
    l.m->CurrentPolygon = 0;
    PointBarCommand(*l.m, 0, "0.25");
    const auto temp = l.path + ".other";
    // The big file begins with the model's own bytes, so a comparison of its start would find no
    // difference.
    tst::writeFile(temp, l.original);
    std::filesystem::resize_file(temp, 3ull << 30); // sparse: no disk is spent
    std::filesystem::rename(temp, l.path);
    // Only the difference over the save counts; reading the file whole would add 3221225472 bytes.
    const auto before = tst::bytesReadSoFar();
    EXPECT_EQ(SaveTextureChanges(*l.m, l.path).error(),
              "The file " + l.path + " has been changed since it was read. Changes not saved.");
    EXPECT_LE(tst::bytesReadSoFar() - before, corvane::model::MaxPolFileBytes);
    // Nothing is patched: the other program's file as it was put there.
    EXPECT_EQ(std::filesystem::file_size(l.path), 3ull << 30);
    // Reads back no more than the original's length, as the whole file would take 3 GB of memory.
    std::string head;
    ASSERT_EQ(corvane::platform::readHostFilePart(l.path, 0, l.original.size(), head),
              corvane::platform::FileRead::Ok);
    EXPECT_TRUE(head == l.original);
    EXPECT_TRUE(l.m->Modified);
    EXPECT_TRUE(l.m->ViewerPolygons[0].Changed);
    std::filesystem::remove(l.path);
}

TEST(InPlaceSave, ASaveWaitsWhileAnotherProgramHoldsTheFileLockAndTheNextSaveGoesOn)
{
    auto l = load("locked.pol");
    l.m->CurrentPolygon = 0;
    PointBarCommand(*l.m, 0, "0.25");
    // Stays as it is if the callback is not run, and then fails the comparison with the empty
    // text.
    std::string result = "not run";
    const auto wait = tst::writeUnderAnotherProcessesLock(
        l.path, [&] { result = SaveTextureChanges(*l.m, l.path).error(); });
    EXPECT_TRUE(wait.waited);
    EXPECT_TRUE(wait.unchangedWhile);
    EXPECT_EQ(result, "");
    EXPECT_NE(tst::readFile(l.path), l.original);
    // Its own patches do not count as another program's change.
    PointBarCommand(*l.m, 0, "0.5");
    EXPECT_EQ(SaveTextureChanges(*l.m, l.path).error(), "");
}

// A lock that is not let go ends in an error after at least LockWait and less than three times
// that. Both ways of saving are held to this.
TEST(InPlaceSave, AFileAnotherProgramKeepsLockedIsLeftAsItIsWithAWordAfterAFewSeconds)
{
    auto l = load("held.pol");
    l.m->CurrentPolygon = 0;
    PointBarCommand(*l.m, 0, "0.25");
    using Save = std::function<corvane::platform::Status(ViewerModel&, const std::string&)>;
    const std::pair<const char*, Save> saves[] = {
        {"all changes",
         [](ViewerModel& m, const std::string& path) { return SaveTextureChanges(m, path); }},
        {"one polygon",
         [](ViewerModel& m, const std::string& path) { return WritePolygonTexture(m, path, 0); }}};
    for (const auto& [name, save] : saves) {
        SCOPED_TRACE(name);
        // Lives for one turn of the loop. Its end lets go of the lock, so the next turn can take
        // it again and the save after the loop succeeds.
        tst::LockHeldElsewhere other(l.path);
        ASSERT_TRUE(other.held());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(save(*l.m, l.path).error(),
                  l.path + " is being changed by another program. Nothing was written.");
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GE(waited, corvane::platform::LockWait);
        EXPECT_LT(waited, corvane::platform::LockWait * 3);
        EXPECT_TRUE(tst::readFile(l.path) == l.original) << "nothing is patched";
        EXPECT_TRUE(l.m->Modified);
        EXPECT_TRUE(l.m->ViewerPolygons[0].Changed);
    }
    // Let go, the save goes on.
    EXPECT_EQ(SaveTextureChanges(*l.m, l.path).error(), "");
    EXPECT_NE(tst::readFile(l.path), l.original);
}

TEST(InPlaceSave, AWrittenPolygonIsSuccessAndOneThatCannotBeIsAFailureWithItsReason)
{
    auto l = load("one.pol");
    l.m->CurrentPolygon = 0;
    PointBarCommand(*l.m, 0, "0.25");
    const auto written = WritePolygonTexture(*l.m, l.path, 0);
    EXPECT_TRUE(written.ok());
    EXPECT_NE(tst::readFile(l.path), l.original);
    const auto missing = WritePolygonTexture(*l.m, l.path, -1);
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "Polygon -1 does not exist.");
}
