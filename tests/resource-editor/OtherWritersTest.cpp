// Resource files written behind the editor's back: by another program between the parse and an
// operation, or by a second editor at the same time. Each other writer is a real process.
#include "EngineHarness.h"

#include "corvane/formats/ByteReader.h"
#include "corvane/platform/Files.h"
#include "corvane/rasq/ElementEditing.h"
#include "corvane/rasq/FieldModel.h"
#include "corvane/testing/FileLockWait.h"

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::rasq::test {
namespace {

using demo::HamDescription;
using demo::makeHam;
using demo::makeHog;
using demo::makeHxm;
using testing::readFile;
using testing::writeFile;

std::string elementPath(const std::string& name)
{
    return (Engine::dir() / name).string();
}

// Runs body in a child process and expects it to end with exit code 0.
void inChild(const std::function<bool()>& body)
{
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
        ::_exit(body() ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

Box changedBox(const std::string& path, bool asksForAWrite = true)
{
    return editorBox(
        path + " was changed by another program since it was opened." +
        (asksForAWrite ? " Nothing was written; it is read again." : " It is read again."));
}

Box goneBox(const std::string& path, bool asksForAWrite)
{
    return editorBox(path + " was deleted or moved by another program since it was opened." +
                     (asksForAWrite ? " Nothing was written; it is closed." : " It is closed."));
}

enum class OtherWrite
{
    Replaced, // cp other.ham t && mv t FILE
    Patched,  // the same length and modification time, other bytes, written in place
};

// Another program changes the open file.
void changeBehindTheEditor(const std::filesystem::path& path, const std::string& bytes,
                           OtherWrite how)
{
    inChild([&] {
        if (how == OtherWrite::Replaced) {
            const auto temp = path.string() + ".t";
            writeFile(temp, bytes);
            return ::rename(temp.c_str(), path.c_str()) == 0;
        }
        struct stat st
        {
        };
        if (::stat(path.c_str(), &st) != 0 || static_cast<std::size_t>(st.st_size) != bytes.size())
            return false;
        const int fd = ::open(path.c_str(), O_WRONLY);
        const bool written = fd >= 0 && ::pwrite(fd, bytes.data(), bytes.size(), 0) ==
                                            static_cast<ssize_t>(bytes.size());
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        const bool timed = fd >= 0 && ::futimens(fd, times) == 0;
        if (fd >= 0)
            ::close(fd);
        return written && timed;
    });
}

struct Operation
{
    const char* name;
    std::function<bool(Engine&)> run; // true when the file was written
    bool writesResourceFile = true;   // false: writes an element file
    bool asksForAWrite = true;        // false: only shows the element (the model preview)
};

// The field editor's save of the first element's first number of its own, changed; meanwhile
// runs after the editor has read the element and before the save.
bool fieldSave(Engine& e, const std::function<void()>& meanwhile = {})
{
    auto rows = makeElementRows();
    const auto& b = e.block(1);
    if (!loadElementRows(*e.state, *rows, blockSection(*e.state, 1), 0, b.Count, b.TableOffset,
                         b.ElementSize)
             .ok() ||
        rows->RowCount < 2)
        return false;
    for (int i = 0; i < rows->RowCount; ++i) {
        auto& row = rows->Rows[static_cast<std::size_t>(i)];
        if (!row.HasChildren) {
            row.Value = row.Value == "1" ? "2" : "1";
            break;
        }
    }
    if (meanwhile)
        meanwhile();
    const auto saved = SaveElement(*e.state, *rows);
    // A refusal is shown as the field editor shows it.
    if (!saved.ok())
        e.reporter.showError({"", "Element not saved", saved.error()});
    return saved.ok() && e.reporter.boxes.empty(); // written without a word
}

std::vector<Operation> operations()
{
    return {
        {"extract",
         [](Engine& e) { return Rasq_ExtractFile(*e.state, e.file(), 1, 0, elementPath("x.rob")); },
         false},
        {"preview",
         [](Engine& e) {
             return Rasq_ExtractFile(*e.state, e.file(), 1, 0, elementPath("x.rob"),
                                     ExtractFor::Preview);
         },
         false, false},
        {"delete", [](Engine& e) { return Rasq_Delete(*e.state, e.file(), 1, 0); }},
        {"insert",
         [](Engine& e) { return Rasq_Insert(*e.state, e.file(), elementPath("keep.rob"), 1, 0); }},
        {"replace",
         [](Engine& e) { return Rasq_Replace(*e.state, e.file(), elementPath("keep.rob"), 1, 0); }},
        {"assign", [](Engine& e) { return Rasq_Assign(*e.state, e.file(), 1, 0, 7); }},
        {"field save", [](Engine& e) { return fieldSave(e); }},
    };
}

TEST(OtherWriters, AnOperationOnAFileChangedSinceItWasParsedWritesNothingSaysSoAndReadsItAgain)
{
    // The HXM's robots begin with the number they replace, so every operation applies.
    demo::HxmDescription layout;
    const auto before = makeHxm(layout);
    layout.robots.push_back(layout.robots.back());
    const auto oneRobotMore = makeHxm(layout);
    for (const auto how : {OtherWrite::Replaced, OtherWrite::Patched}) {
        for (const auto& op : operations()) {
            SCOPED_TRACE(std::string(op.name) +
                         (how == OtherWrite::Replaced ? " after a replace" : " after a patch"));
            Engine e;
            ASSERT_TRUE(e.init());
            ASSERT_TRUE(e.open("L.HXM", before));
            ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), 1, 1, elementPath("keep.rob")));
            const auto path = Engine::dir() / "L.HXM";
            // A patch keeps the length: one byte of the last robot changes.
            std::string other = oneRobotMore;
            if (how == OtherWrite::Patched) {
                other = before;
                const auto& robots = e.block(1);
                other[static_cast<std::size_t>(robots.TableOffset + robots.ElementSize - 9)] ^= 1;
            }
            const auto count = e.block(1).Count;
            changeBehindTheEditor(path, other, how);
            std::filesystem::remove(elementPath("x.rob"));

            EXPECT_FALSE(op.run(e));
            EXPECT_EQ(e.reporter.boxes,
                      std::vector<Box>{changedBox(e.file().Path, op.asksForAWrite)});
            EXPECT_TRUE(readFile(path) == other) << "nothing is written";
            EXPECT_FALSE(std::filesystem::exists(elementPath("x.rob")));
            // Read again: the tables are the new file's, and the operation now goes through.
            EXPECT_EQ(e.block(1).Count, how == OtherWrite::Replaced ? count + 1 : count);
            EXPECT_EQ(e.state->ParsedStamp, platform::currentStamp(path.string()));
            e.reporter.boxes.clear();
            EXPECT_TRUE(op.run(e));
            EXPECT_EQ(e.reporter.boxes, std::vector<Box>{});
            EXPECT_TRUE(op.writesResourceFile ? readFile(path) != other
                                              : std::filesystem::exists(elementPath("x.rob")));
        }
    }
}

// A file deleted or moved away behind the editor: no operation writes it back into being, the box
// says where it went, and the file is closed as one cut short is, for plain files and archives.
// The field editor alone keeps it open: its window stays with the user's values until the file
// is back.
TEST(OtherWriters, AnOperationOnAFileGoneSinceItWasParsedSaysSoAndClosesIt)
{
    const auto hxm = makeHxm(demo::HxmDescription{});
    const struct
    {
        const char* name;
        std::string bytes;
        bool movedAway; // else deleted
    } files[] = {
        {"L.HXM", hxm, false},
        {"M.HOG", makeHog({{"A.TXT", "notes"}, {"L.HXM", hxm}}), true},
    };
    for (const auto& f : files) {
        for (const auto& op : operations()) {
            SCOPED_TRACE(std::string(op.name) + " on " + f.name);
            Engine e;
            ASSERT_TRUE(e.init());
            ASSERT_TRUE(e.open(f.name, f.bytes));
            ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), 1, 1, elementPath("keep.rob")));
            std::filesystem::remove(elementPath("x.rob"));
            const auto path = Engine::dir() / f.name;
            const auto away = Engine::dir() / "elsewhere";
            const auto shown = e.file().Path;
            const auto readAgain = e.state->ReadAgain;
            const auto otherProgram = [&] {
                if (f.movedAway)
                    std::filesystem::rename(path, away);
                else
                    std::filesystem::remove(path);
            };
            const bool fieldEditor = std::string(op.name) == "field save";
            bool written = false;
            if (fieldEditor) {
                written = fieldSave(e, otherProgram);
            } else {
                otherProgram();
                written = op.run(e);
            }
            EXPECT_FALSE(written);
            EXPECT_FALSE(std::filesystem::exists(path)) << "no write brings it back";
            EXPECT_FALSE(std::filesystem::exists(elementPath("x.rob")));
            if (fieldEditor) {
                const Box notSaved{"Element not saved",
                                   "The file " + shown +
                                       " was deleted or moved by another program; the element "
                                       "was not saved.",
                                   "", false};
                EXPECT_EQ(e.reporter.boxes, std::vector<Box>{notSaved});
                EXPECT_EQ(e.state->ReadAgain, readAgain);
                EXPECT_NE(e.state->currentFile(), nullptr);
            } else {
                EXPECT_EQ(e.reporter.boxes, std::vector<Box>{goneBox(shown, op.asksForAWrite)});
                EXPECT_EQ(e.state->ReadAgain, readAgain + 1);
                EXPECT_EQ(e.state->currentFile(), nullptr);
                EXPECT_EQ(e.state->FileCount, 0);
                EXPECT_EQ(e.state->NumBlocks, 0);
            }
            std::filesystem::remove(away);
        }
    }
}

// Where an archive holds an entry now, by walking its bytes; the data offset, -1 when it is gone.
std::int32_t entryOffset(const std::string& archive, const std::string& name)
{
    std::vector<HogEntry> entries;
    if (!walkHog(formats::ByteReader(archive), entries).ok())
        return -1;
    for (const auto& e : entries)
        if (e.Name == name)
            return e.DataOffset;
    return -1;
}

// An archive replaced behind the editor: its entry may lie elsewhere now, or be larger. The
// refused operation lists the archive again and parses the entry where it lies; the next
// operation acts on that, and the archive still opens afterwards.
TEST(OtherWriters, AChangedArchiveIsListedAgainAndTheNextOperationActsOnTheEntryAsItIsNow)
{
    demo::HxmDescription layout;
    const auto hxm = makeHxm(layout);
    layout.robots.push_back(layout.robots.back());
    const auto grown = makeHxm(layout);
    const std::string notes = "notes", longNotes(700, 'n');
    const struct
    {
        const char* how;
        std::vector<demo::HogMember> now;
        int robots;
        int fileNumber; // of L.HXM in the file table listed anew
    } rows[] = {
        {"longer: the entry moved on", {{"A.TXT", longNotes}, {"L.HXM", hxm}}, 2, 1},
        {"shorter: the entry moved back", {{"L.HXM", hxm}}, 2, 1},
        {"the entry grew", {{"A.TXT", notes}, {"L.HXM", grown}}, 3, 1},
        {"another resource file before it",
         {{"K.HXM", grown}, {"A.TXT", notes}, {"L.HXM", hxm}},
         2,
         2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.how);
        Engine e;
        ASSERT_TRUE(e.init());
        ASSERT_TRUE(e.open("M.HOG", makeHog({{"A.TXT", notes}, {"L.HXM", hxm}})));
        ASSERT_EQ(e.file().Name, "L.HXM");
        ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), 1, 1, elementPath("keep.rob")));
        const auto path = Engine::dir() / "M.HOG";
        const auto other = makeHog(r.now);
        changeBehindTheEditor(path, other, OtherWrite::Replaced);

        EXPECT_FALSE(Rasq_Delete(*e.state, e.file(), 1, 0));
        EXPECT_EQ(e.reporter.boxes, std::vector<Box>{changedBox(path.string())});
        EXPECT_TRUE(readFile(path) == other) << "nothing is written";
        ASSERT_NE(e.state->currentFile(), nullptr);
        EXPECT_EQ(e.state->CurrentFile, r.fileNumber);
        EXPECT_EQ(e.file().Name, "L.HXM");
        EXPECT_EQ(e.file().HogOffset, entryOffset(other, "L.HXM"));
        EXPECT_EQ(e.state->FileCount, std::count_if(r.now.begin(), r.now.end(), [](const auto& m) {
                      return m.name.ends_with(".HXM");
                  }));
        EXPECT_EQ(e.block(1).Count, r.robots);

        // The next operation deletes from the entry as it is now; the rest of the archive stays.
        e.reporter.boxes.clear();
        EXPECT_TRUE(Rasq_Delete(*e.state, e.file(), 1, 0));
        EXPECT_EQ(e.reporter.boxes, std::vector<Box>{});
        const auto after = readFile(path);
        std::vector<HogEntry> entries;
        ASSERT_TRUE(walkHog(formats::ByteReader(after), entries).ok());
        ASSERT_EQ(entries.size(), r.now.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(entries[i].Name, r.now[i].name);

        Engine again;
        ASSERT_TRUE(again.init());
        ASSERT_TRUE(again.reopen("M.HOG"));
        again.state->CurrentFile = static_cast<std::int16_t>(r.fileNumber);
        again.reparse();
        EXPECT_EQ(again.reporter.boxes, std::vector<Box>{});
        EXPECT_EQ(again.file().Name, "L.HXM");
        EXPECT_EQ(again.block(1).Count, r.robots - 1);
        // And the insert that follows goes into the same entry.
        e.reparse();
        EXPECT_TRUE(Rasq_Insert(*e.state, e.file(), elementPath("keep.rob"), 1, 0));
        EXPECT_EQ(e.reporter.boxes, std::vector<Box>{});
    }
}

// When the entry is gone, or the archive no longer walks, the file is closed: nothing is left for
// an operation to cut the new bytes with.
TEST(OtherWriters, AChangedArchiveWithoutTheEntryClosesTheFile)
{
    const auto hxm = makeHxm(demo::HxmDescription{});
    const auto path = Engine::dir() / "M.HOG";
    // A whole archive without the entry is no broken file: the box says where the file went.
    const Box gone{"Not in the archive",
                   "L.HXM is no longer in the HOG archive " + path.string() +
                       ". The archive is closed.",
                   "", false};
    const struct
    {
        const char* how;
        std::string now;
        Box box;
    } rows[] = {
        {"the entry is gone", makeHog({{"A.TXT", "notes"}, {"K.HXM", hxm}}), gone},
        {"the entry is gone, no resource file left", makeHog({{"A.TXT", "notes"}}), gone},
        {"the archive is cut short", makeHog({{"A.TXT", "notes"}, {"L.HXM", hxm}}).substr(0, 40),
         InvalidBox},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.how);
        Engine e;
        ASSERT_TRUE(e.init());
        ASSERT_TRUE(e.open("M.HOG", makeHog({{"A.TXT", "notes"}, {"L.HXM", hxm}})));
        changeBehindTheEditor(path, r.now, OtherWrite::Replaced);
        EXPECT_FALSE(Rasq_Delete(*e.state, e.file(), 1, 0));
        EXPECT_EQ(e.reporter.boxes, (std::vector<Box>{changedBox(path.string()), r.box}));
        EXPECT_EQ(e.state->currentFile(), nullptr);
        EXPECT_EQ(e.state->FileCount, 0);
        EXPECT_EQ(e.state->NumBlocks, 0);
        EXPECT_EQ(e.state->AssistScreen, 0);
        EXPECT_TRUE(readFile(path) == r.now);
    }
}

TEST(OtherWriters, NoBoxWaitsForTheUserWhileTheFileIsLocked)
{
    // Another window on the same file goes on while this one's box is open: each box is shown
    // with the lock let go.
    demo::HxmDescription layout;
    const auto before = makeHxm(layout);
    layout.robots.push_back(layout.robots.back());
    const auto oneRobotMore = makeHxm(layout);
    enum class Cause
    {
        Changed,
        ReadOnly,
    };
    for (const auto cause : {Cause::Changed, Cause::ReadOnly}) {
        for (const auto& op : operations()) {
            if (!op.writesResourceFile)
                continue;
            SCOPED_TRACE(std::string(op.name) +
                         (cause == Cause::Changed ? " on a changed file" : " on a read-only file"));
            Engine e;
            ASSERT_TRUE(e.init());
            ASSERT_TRUE(e.open("L.HXM", before));
            ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), 1, 1, elementPath("keep.rob")));
            const auto path = Engine::dir() / "L.HXM";
            if (cause == Cause::Changed)
                changeBehindTheEditor(path, oneRobotMore, OtherWrite::Replaced);
            else
                ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
            std::vector<bool> freeWhileShown;
            e.reporter.onBox = [&](const Box&) {
                freeWhileShown.push_back(testing::lockIsFree(path));
            };
            EXPECT_FALSE(op.run(e));
            EXPECT_EQ(e.reporter.boxes.size(), 1u);
            EXPECT_EQ(freeWhileShown, std::vector<bool>(e.reporter.boxes.size(), true));
            ::chmod(path.c_str(), 0644);
        }
    }
}

TEST(OtherWriters, AFileAnotherProgramKeepsLockedIsLeftAsItIsWithAWordAfterAFewSeconds)
{
    demo::HxmDescription layout;
    const auto before = makeHxm(layout);
    for (const auto& op : operations()) {
        if (!op.writesResourceFile)
            continue;
        SCOPED_TRACE(op.name);
        Engine e;
        ASSERT_TRUE(e.init());
        ASSERT_TRUE(e.open("L.HXM", before));
        ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), 1, 1, elementPath("keep.rob")));
        const auto path = Engine::dir() / "L.HXM";
        testing::LockHeldElsewhere other(path);
        ASSERT_TRUE(other.held());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(op.run(e));
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GE(waited, platform::LockWait);
        EXPECT_LT(waited, platform::LockWait * 3);
        EXPECT_TRUE(readFile(path) == before) << "nothing is written";
        const auto busy =
            e.file().Path + " is being changed by another program. Nothing was written.";
        const Box expected = std::string(op.name) == "field save"
                                 ? Box{"Element not saved", busy, "", false}
                                 : editorBox(busy);
        EXPECT_EQ(e.reporter.boxes, std::vector<Box>{expected});
        // Let go, the same operation goes through.
        other.release();
        e.reporter.boxes.clear();
        EXPECT_TRUE(op.run(e));
        EXPECT_FALSE(readFile(path) == before);
    }
}

TEST(OtherWriters, TwoProcessesEditingOneFileLoseNoEdit)
{
    // Each process deletes and inserts robots, parsing again after every operation as the editor
    // does; every operation that says it wrote must be in the file at the end.
    HamDescription layout;
    layout.robots.assign(40, demo::RobotDescription{0, 0});
    int robots = 0;
    {
        Engine e;
        ASSERT_TRUE(e.init());
        ASSERT_TRUE(e.open("D.HAM", makeHam(layout)));
        robots = e.blockOf("ROBOT_TYPES");
        ASSERT_GT(robots, 0);
        ASSERT_TRUE(Rasq_ExtractFile(*e.state, e.file(), robots, 0, elementPath("r.rob")));
    }
    constexpr int Processes = 2, Rounds = 30;
    std::vector<pid_t> children;
    for (int p = 0; p < Processes; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Engine e;
            if (!e.init() || !e.reopen("D.HAM"))
                ::_exit(255);
            int change = 0; // robots added minus robots removed, by this process's own word
            for (int r = 0; r < Rounds; ++r) {
                const bool insert = (r + p) % 2 == 0;
                if (insert && Rasq_Insert(*e.state, e.file(), elementPath("r.rob"), robots, 0))
                    ++change;
                else if (!insert && Rasq_Delete(*e.state, e.file(), robots, 0))
                    --change;
                e.reparse();
            }
            ::_exit(100 + change);
        }
        children.push_back(pid);
    }
    int change = 0;
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 255);
        change += WEXITSTATUS(status) - 100;
    }
    Engine e;
    ASSERT_TRUE(e.init());
    ASSERT_TRUE(e.reopen("D.HAM"));
    EXPECT_EQ(e.block(robots).Count, 40 + change);
    const auto record =
        static_cast<std::int64_t>(std::filesystem::file_size(elementPath("r.rob"))) - 12;
    EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(Engine::dir() / "D.HAM")),
              static_cast<std::int64_t>(makeHam(layout).size()) + record * change);
}

} // namespace
} // namespace corvane::rasq::test
