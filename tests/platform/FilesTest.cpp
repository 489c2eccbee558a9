/*
 * Runs the file functions on a sandboxed drive C: and compares the outcome with what the host's
 * file system shows. Paths go in as Windows paths in any case, and results are read back through
 * host paths, where the exact spelling counts. After matching, listing and simple file operations
 * come atomic replacement, locks, failure reasons, stamps and identities. Failures are real where
 * possible: a child process under a file-size limit, a lock held by another process, permission
 * bits. Many tests end by listing the folder, since a temporary file left behind is an error even
 * when the contents are right.
 */
#include "corvane/platform/Files.h"

#include "corvane/testing/FileLockWait.h"
#include "corvane/testing/LockCalls.h"
#include "corvane/testing/Sandbox.h"

#include "FileSizeLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace corvane::platform;
namespace sandbox = corvane::testing;

namespace {

// Keeps the order of the listing, so a comparison with the result also checks how listDirectory
// sorts.
std::vector<std::string> names(const std::vector<DirEntry>& entries)
{
    std::vector<std::string> result;
    for (const auto& e : entries)
        result.push_back(e.name);
    return result;
}

} // namespace

TEST(Files, WildcardsMatchWithoutCase)
{
    struct Row
    {
        std::string pattern;
        std::string name;
        bool match;
    };
    // As on DOS, "*.*" also takes names without a dot, and "d?scent2.*" takes "Descent2". "*.ham"
    // does need its dot, so plain "ham" fails. The row with 200 letters a has no b to find; a
    // matcher that tried each way to split the name among the stars would hardly finish.
    const Row rows[] = {
        {"*", "anything", true},
        {"*", "", true},
        {"*.*", "README", true},
        {"*.*", "a.b.c", true},
        {"*.ham", "DESCENT2.HAM", true},
        {"*.HAM", "descent2.ham", true},
        {"*.ham", "descent2.hamx", false},
        {"*.ham", "ham", false},
        {"d?scent2.*", "Descent2.pig", true},
        {"d?scent2.*", "Descent2", true},
        {"?", "", false},
        {"??", "ab", true},
        {"??", "abc", false},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"*a*a*a*a*a*b", std::string(200, 'a'), false},
        {"exact.txt", "EXACT.TXT", true},
        {"exact.txt", "exact.tx", false},
        {"", "", true},
        {"", "x", false},
        {"\xe4.txt", "\xc4.txt", false}, // only ASCII letters fold
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pattern + " vs " + row.name);
        EXPECT_EQ(wildcardMatch(row.pattern, row.name), row.match);
    }
}

TEST(Files, ListingGivesAttributesSizesAndSortedNames)
{
    const fs::path c = sandbox::driveC();
    sandbox::writeFile(c / "dir" / "b.HAM", "12345");
    sandbox::writeFile(c / "dir" / "a.ham", "");
    sandbox::writeFile(c / "dir" / ".hidden", "x");
    sandbox::writeFile(c / "dir" / "README", "xy");
    fs::create_directories(c / "dir" / "Sub.d");
    // The target is relative to the link's own folder, so it names a.ham beside it.
    fs::create_symlink("a.ham", c / "dir" / "link.ham");
    fs::create_symlink("nowhere", c / "dir" / "dangling");

    const auto all = listDirectory("C:\\DIR");
    // The order ignores case: README comes after link.ham, where a plain byte order would put the
    // capitals before a.ham. The dangling link is listed although its target does not exist.
    EXPECT_EQ(names(all), (std::vector<std::string>{".hidden", "a.ham", "b.HAM", "dangling",
                                                    "link.ham", "README", "Sub.d"}));
    for (const auto& e : all) {
        SCOPED_TRACE(e.name);
        // Hidden follows from the leading dot, as the host has no such attribute.
        EXPECT_EQ(e.attributes.hidden, e.name == ".hidden");
        EXPECT_EQ(e.attributes.directory, e.name == "Sub.d");
        EXPECT_EQ(e.symlink, e.name == "link.ham" || e.name == "dangling");
        EXPECT_FALSE(e.attributes.system);
        if (e.name == "b.HAM") {
            EXPECT_EQ(e.size, 5u);
        }
        if (e.name == "README") {
            EXPECT_EQ(e.size, 2u);
        }
    }
    EXPECT_EQ(names(listDirectory("c:\\dir", "*.HAM")),
              (std::vector<std::string>{"a.ham", "b.HAM", "link.ham"}));
    EXPECT_EQ(names(listDirectory("c:\\dir", "*.*")).size(), all.size());
    // A missing folder and a drive that does not exist give an empty list, the same as an empty
    // folder.
    EXPECT_TRUE(listDirectory("C:\\missing").empty());
    EXPECT_TRUE(listDirectory("Q:\\").empty());
}

TEST(Files, ListMatchingSplitsThePattern)
{
    const fs::path c = sandbox::driveC();
    sandbox::writeFile(c / "data" / "x.pol", "1");
    sandbox::writeFile(c / "data" / "y.POL", "1");
    sandbox::writeFile(c / "data" / "z.txt", "1");
    sandbox::writeFile(c / "top.pol", "1");
    // The part behind the last separator is the pattern and the part before it is the folder,
    // which is found without regard to case.
    EXPECT_EQ(names(listMatching("C:\\DATA\\*.pol")), (std::vector<std::string>{"x.pol", "y.POL"}));
    EXPECT_EQ(names(listMatching("C:/data/z.*")), (std::vector<std::string>{"z.txt"}));
    // With no separator after the colon, the pattern is looked up at the top of the drive.
    EXPECT_EQ(names(listMatching("C:*.pol")), (std::vector<std::string>{"top.pol"}));
    // A name without wildcards works as a pattern too, and the result carries the spelling on the
    // disk, not the caller's.
    EXPECT_EQ(names(listMatching("C:\\DATA\\Z.TXT")), (std::vector<std::string>{"z.txt"}));
    EXPECT_TRUE(listMatching("C:\\DATA\\none.txt").empty());
    // Nothing follows the last separator, and an empty pattern matches no file name.
    EXPECT_TRUE(listMatching("C:\\DATA\\").empty());
}

TEST(Files, AttributesLengthAndExistence)
{
    const fs::path c = sandbox::driveC();
    sandbox::writeFile(c / "f.bin", std::string(1000, 'x'));
    sandbox::writeFile(c / ".cfg", "");
    fs::create_directories(c / "folder");

    EXPECT_EQ(fileLength("C:\\F.BIN"), 1000u);
    // A folder has no length: the result is empty, not zero, just as for a missing file.
    EXPECT_FALSE(fileLength("C:\\folder").has_value());
    EXPECT_FALSE(fileLength("C:\\none").has_value());
    EXPECT_TRUE(fileExists("c:\\f.bin"));
    EXPECT_FALSE(fileExists("C:\\folder"));
    EXPECT_TRUE(directoryExists("C:\\FOLDER"));
    EXPECT_FALSE(directoryExists("C:\\f.bin"));
    EXPECT_TRUE(fileAttributes("C:\\.cfg")->hidden);
    EXPECT_TRUE(fileAttributes("C:\\folder")->directory);
    EXPECT_FALSE(fileAttributes("C:\\none").has_value());
    ::chmod((c / "f.bin").c_str(), 0444);
    if (::geteuid() != 0) {
        EXPECT_TRUE(fileAttributes("C:\\f.bin")->readOnly);
    }
    EXPECT_FALSE(fileAttributes("C:\\folder")->readOnly);
}

TEST(Files, CopyRenameAndDelete)
{
    const fs::path c = sandbox::driveC();
    sandbox::writeFile(c / "src.pol", "model");
    sandbox::writeFile(c / "other.pol", "other");

    ASSERT_TRUE(copyFile("C:\\SRC.POL", "C:\\copy.pol"));
    EXPECT_EQ(sandbox::readFile(c / "copy.pol"), "model");
    // The third argument says whether an existing target may be overwritten; when refused, the
    // target keeps its contents.
    EXPECT_FALSE(copyFile("C:\\src.pol", "C:\\other.pol", false));
    EXPECT_EQ(sandbox::readFile(c / "other.pol"), "other");
    ASSERT_TRUE(copyFile("C:\\src.pol", "C:\\other.pol", true));
    EXPECT_EQ(sandbox::readFile(c / "other.pol"), "model");
    // Source and target are one file in two spellings. The copy must succeed without emptying the
    // file it is reading.
    EXPECT_TRUE(copyFile("C:\\src.pol", "C:\\SRC.pol"));
    EXPECT_EQ(sandbox::readFile(c / "src.pol"), "model");
    EXPECT_FALSE(copyFile("C:\\none.pol", "C:\\x.pol"));
    // A copy whose source is missing must not leave an empty target behind.
    EXPECT_FALSE(fs::exists(c / "x.pol"));

    // The target exists as other.pol. The rename replaces it and keeps that spelling, as the host
    // path below shows.
    ASSERT_TRUE(renameFile("C:\\copy.pol", "C:\\OTHER.POL"));
    EXPECT_FALSE(fs::exists(c / "copy.pol"));
    EXPECT_EQ(sandbox::readFile(c / "other.pol"), "model");
    EXPECT_FALSE(renameFile("C:\\copy.pol", "C:\\again.pol"));

    EXPECT_TRUE(deleteFile("C:\\Other.pol"));
    EXPECT_FALSE(fs::exists(c / "other.pol"));
    EXPECT_FALSE(deleteFile("C:\\other.pol"));
    fs::create_directories(c / "d");
    // deleteFile takes files alone; a folder is refused even when it is empty.
    EXPECT_FALSE(deleteFile("C:\\d"));
    EXPECT_TRUE(fs::is_directory(c / "d"));
}

TEST(Files, DirectoriesAreCreatedAndRemoved)
{
    const fs::path c = sandbox::driveC();
    EXPECT_TRUE(createDirectory("C:\\one"));
    // A folder that exists already counts as success, also in another spelling.
    EXPECT_TRUE(createDirectory("C:\\ONE"));
    // createDirectory makes one level, so it fails while C:\a is missing; createDirectories makes
    // the whole chain.
    EXPECT_FALSE(createDirectory("C:\\a\\b"));
    EXPECT_TRUE(createDirectories("C:\\a\\b\\c"));
    EXPECT_TRUE(fs::is_directory(c / "a" / "b" / "c"));
    EXPECT_TRUE(createDirectories("C:\\A\\B\\C"));
    // C:\a still holds b, and a folder that is not empty is not removed.
    EXPECT_FALSE(removeDirectory("C:\\a"));
    EXPECT_TRUE(removeDirectory("C:\\A\\B\\C"));
    EXPECT_FALSE(fs::exists(c / "a" / "b" / "c"));
    sandbox::writeFile(c / "file", "x");
    EXPECT_FALSE(createDirectory("C:\\file"));
    // A path that climbs above the top of the drive is refused.
    EXPECT_FALSE(createDirectories("C:\\..\\outside"));
}

TEST(Files, ReadWholeFile)
{
    const fs::path c = sandbox::driveC();
    std::string bytes(200000, '\0');
    // Multiplying by 31, an odd number, runs through each of the 256 byte values, so zeros and
    // line ends are among them and any change to them on reading would show.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 31);
    sandbox::writeFile(c / "blob", bytes);
    EXPECT_EQ(readWholeFile("C:\\BLOB"), bytes);
    EXPECT_FALSE(readWholeFile("C:\\none").has_value());
    EXPECT_FALSE(readWholeFile("C:\\").has_value());
    // Opening a pipe that has no writer would normally block, so the read has to recognise it and
    // return. /dev/zero below would never come to an end.
    ASSERT_EQ(::mkfifo((c / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(readWholeFile("C:\\pipe").has_value());
    EXPECT_FALSE(readWholeFile("/dev/zero").has_value());
    EXPECT_FALSE(copyFile("C:\\pipe", "C:\\copy"));

    // A caller's size limit: a file of exactly that size is read, a larger one is refused.
    EXPECT_EQ(readWholeFile("C:\\BLOB", bytes.size()), bytes);
    EXPECT_FALSE(readWholeFile("C:\\BLOB", bytes.size() - 1).has_value());
    EXPECT_EQ(readWholeHostFile((c / "blob").string(), bytes.size()), bytes);
    EXPECT_FALSE(readWholeHostFile((c / "blob").string(), 100).has_value());
    EXPECT_FALSE(readWholeHostFile((c / "pipe").string()).has_value());
    EXPECT_FALSE(readWholeHostFile("").has_value());
}

TEST(Files, AtomicReplaceWritesAndKeepsNoTemporaryFile)
{
    const fs::path c = sandbox::driveC();
    // The explicit length 3 keeps the zero byte; as a plain C string the text would stop after the
    // a.
    ASSERT_TRUE(replaceFileAtomically("C:\\out.bin", std::string("a\0b", 3)));
    EXPECT_EQ(sandbox::readFile(c / "out.bin"), std::string("a\0b", 3));
    ASSERT_TRUE(replaceFileAtomically("C:\\OUT.BIN", ""));
    EXPECT_EQ(sandbox::readFile(c / "out.bin"), "");
    // The second write used another spelling, so a single out.bin also shows that it went to the
    // existing file.
    for (const auto& e : fs::directory_iterator(c))
        EXPECT_EQ(e.path().filename(), "out.bin");
}

TEST(Files, AtomicReplaceFailsWithoutTouchingTheTarget)
{
    const fs::path c = sandbox::driveC();
    fs::create_directories(c / "dir");
    EXPECT_FALSE(replaceFileAtomically("C:\\dir", "x"));
    EXPECT_TRUE(fs::is_directory(c / "dir"));
    // The missing folder is not created for the write.
    EXPECT_FALSE(replaceFileAtomically("C:\\missing\\f", "x"));
    EXPECT_FALSE(replaceFileAtomically("Q:\\f", "x"));
    EXPECT_FALSE(replaceHostFileAtomically("", "x"));
    // Anything but a plain file is never replaced.
    ::mkfifo((c / "pipe").c_str(), 0600);
    EXPECT_FALSE(replaceFileAtomically("C:\\pipe", "x"));
    EXPECT_TRUE(fs::is_fifo(c / "pipe"));
}

TEST(Files, AtomicReplaceThatCannotWriteEverythingKeepsTheOldFile)
{
    const fs::path c = sandbox::driveC();
    sandbox::writeFile(c / "big.ini", "old contents");
    // A child with a small file-size limit: every write past it fails as on a full disk.
    // The write says why: no room.
    ASSERT_NO_FATAL_FAILURE(test::expectWriteFailsUnderFileSizeLimit(4096, [] {
        // The helper expects false for a failed write. The lambda therefore returns false for
        // NoRoom alone; success or another reason makes the child exit with 1 and the test fail.
        return replaceFileAtomically("C:\\big.ini", std::string(100000, 'n')).failure() !=
               WriteFailure::NoRoom;
    }));
    EXPECT_EQ(sandbox::readFile(c / "big.ini"), "old contents");
    for (const auto& e : fs::directory_iterator(c))
        EXPECT_EQ(e.path().filename(), "big.ini");
}

TEST(Files, AtomicReplaceOfEitherSyncKeepsModeRefusesNonFilesAndLeavesNoTemporary)
{
    const fs::path c = sandbox::driveC();
    // Both ways of syncing must give the same visible result. Each works in a folder of its own,
    // so the listing at the end shows the leftovers of one way only.
    for (const auto sync : {WriteSync::Durable, WriteSync::Rebuildable}) {
        const auto what = sync == WriteSync::Durable ? "durable" : "rebuildable";
        const fs::path dir = c / what;
        fs::create_directories(dir / "sub");
        sandbox::writeFile(dir / "f.bmp", "old");
        ::chmod((dir / "f.bmp").c_str(), 0600);
        ASSERT_TRUE(replaceHostFileAtomically((dir / "f.bmp").string(), "new", sync)) << what;
        EXPECT_EQ(sandbox::readFile(dir / "f.bmp"), "new") << what;
        struct stat st
        {
        };
        ASSERT_EQ(::stat((dir / "f.bmp").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << what;
        // The target does not exist yet, so the replacement creates it, here as an empty file.
        EXPECT_TRUE(replaceHostFileAtomically((dir / "g.bmp").string(), "", sync)) << what;
        EXPECT_FALSE(replaceHostFileAtomically((dir / "sub").string(), "x", sync)) << what;
        EXPECT_TRUE(fs::is_directory(dir / "sub")) << what;
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir))
            left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"f.bmp", "g.bmp", "sub"})) << what;
    }
}

TEST(Files, AtomicReplaceFollowsALinkAndKeepsIt)
{
    const fs::path c = sandbox::driveC();
    sandbox::writeFile(c / "real.ini", "old");
    fs::create_symlink("real.ini", c / "link.ini");
    ASSERT_TRUE(replaceFileAtomically("C:\\link.ini", "new"));
    // Renaming the new file onto the link would have turned the link into a plain file; the write
    // has to go to the file it points to.
    EXPECT_TRUE(fs::is_symlink(c / "link.ini"));
    EXPECT_EQ(sandbox::readFile(c / "real.ini"), "new");
}

namespace {

// Directory iteration has no fixed order, so the names are sorted for comparison.
std::vector<std::string> namesIn(const fs::path& dir)
{
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    return left;
}

// Follows links. If stat fails, the failure is recorded and the caller gets a structure of zeros.
struct stat statOf(const fs::path& path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

} // namespace

TEST(Files, AtomicReplaceRefusesAReadOnlyTargetAndKeepsModeOwnerAndGroup)
{
    // Read-only means the owner may not write, for every user as on Windows: root too.
    const fs::path c = sandbox::driveC();
    struct Row
    {
        unsigned mode;
        bool replaced;
    };
    // The owner's write bit alone decides: 0464 lets the group write and is still refused, while
    // 0600 lets nobody but the owner write and is replaced.
    const Row rows[] = {{0444, false}, {0400, false}, {0555, false}, {0464, false},
                        {0644, true},  {0600, true},  {0640, true},  {0755, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        const fs::path f = c / "target.ham";
        // The file of the row before may be read-only and could not be written again. Removing it
        // needs write permission on the folder, not on the file.
        fs::remove(f);
        sandbox::writeFile(f, "old");
        ASSERT_EQ(::chmod(f.c_str(), row.mode), 0);
        EXPECT_EQ(replaceFileAtomically("C:\\target.ham", "new").failure(),
                  row.replaced ? WriteFailure::None : WriteFailure::ReadOnly);
        EXPECT_EQ(sandbox::readFile(f), row.replaced ? "new" : "old");
        // The mask 07777 covers the set-id and sticky bits as well as the permissions.
        EXPECT_EQ(statOf(f).st_mode & 07777, row.mode);
        EXPECT_EQ(fileAttributes("C:\\target.ham")->readOnly, !row.replaced);
        EXPECT_EQ(namesIn(c), std::vector<std::string>{"target.ham"});
    }
    // Owner and group stay where the user may set them: root any, others their own groups.
    const fs::path f = c / "owned.ini";
    sandbox::writeFile(f, "old");
    // Root can give a file to any number, so unusual ones are used; another user can name only
    // itself and its own group.
    const uid_t owner = ::geteuid() == 0 ? 4321 : ::geteuid();
    const gid_t group = ::geteuid() == 0 ? 4322 : ::getegid();
    ASSERT_EQ(::chown(f.c_str(), owner, group), 0);
    ASSERT_TRUE(replaceFileAtomically("C:\\owned.ini", "new"));
    EXPECT_EQ(statOf(f).st_uid, owner);
    EXPECT_EQ(statOf(f).st_gid, group);
}

TEST(Files, AKilledReplaceLeavesNoTemporaryBesideTheTarget)
{
    const fs::path c = sandbox::driveC();
    sandbox::writeFile(c / "big.ham", "old contents");
    // A child whose file-size limit kills it (SIGXFSZ) in the middle of writing the new file.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        struct rlimit limit
        {
            4096, 4096
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The write passes 4096 bytes and the signal ends the child there. Reaching the _exit
        // after it would make WIFSIGNALED below false.
        replaceFileAtomically("C:\\big.ham", std::string(100000, 'n'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(sandbox::readFile(c / "big.ham"), "old contents");
    // A killed process runs no clean-up of its own, so the half-written file must not have had a
    // name in the folder.
    EXPECT_EQ(namesIn(c), std::vector<std::string>{"big.ham"});
}

TEST(Files, StaleTemporariesOfTheTargetAreRemovedAndNothingElse)
{
    const fs::path c = sandbox::driveC();
    sandbox::writeFile(c / "f.ham", "old");
    // A temporary is named with a dot, the target's name, a dot, six letters or digits and this
    // suffix. The names kept below break that form in one place, such as five letters, a dash, a
    // missing dot or another target, or have the form but are held, a link, a folder or someone
    // else's.
    const std::string ours(TemporarySuffix);
    // Left by killed writers: named like the writer's temporaries and held by nobody.
    sandbox::writeFile(c / (".f.ham.Ab3xY9" + ours), "half a copy");
    sandbox::writeFile(c / (".f.ham.000000" + ours), "another");
    // Not ours, or not stale: each stays. Without the suite's ending a name is the user's or
    // another program's, however much it looks like a temporary.
    const std::vector<std::string> kept = {".f.ham.Ab3xY" + ours,
                                           ".f.ham.Ab3xY9" + ours + ".bak",
                                           ".f.ham.Ab-xY9" + ours,
                                           ".g.ham.Ab3xY9" + ours,
                                           "f.ham.Ab3xY9" + ours,
                                           ".f.ham.Ab3xY9",
                                           ".f.ham.backup",
                                           ".f.ham.000000",
                                           ".f.ham.Held01" + ours,
                                           ".f.ham.Link01" + ours,
                                           ".f.ham.Dir001" + ours,
                                           ".f.ham.Other1" + ours,
                                           "f.ham"};
    // f.ham exists already with its own contents, and Link01 and Dir001 are made below as a link
    // and a folder.
    for (const auto& name : kept)
        if (name != "f.ham" && name != ".f.ham.Link01" + ours && name != ".f.ham.Dir001" + ours)
            sandbox::writeFile(c / name, "someone's");
    // The link points at one of the kept files, so neither the link nor the file behind it may go.
    fs::create_symlink("f.ham.Ab3xY9" + ours, c / (".f.ham.Link01" + ours));
    fs::create_directories(c / (".f.ham.Dir001" + ours));
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((c / (".f.ham.Other1" + ours)).c_str(), 4321, 4321), 0);
    }
    // A living writer in another process holds its temporary locked.
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A flock belongs to the opened file, so the child opens the temporary itself and keeps
        // the lock until it exits.
        const int fd = ::open((c / (".f.ham.Held01" + ours)).c_str(), O_RDONLY);
        const bool locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
        char b = locked ? 'y' : 'n';
        (void)!::write(ready[1], &b, 1);
        (void)!::read(done[0], &b, 1); // until the parent has written
        ::_exit(0);
    }
    char b = 0;
    // Blocks until the child has answered. Writing before that could find Held01 unlocked and take
    // it for stale.
    ASSERT_EQ(::read(ready[0], &b, 1), 1);
    ASSERT_EQ(b, 'y');
    // The two stale files must disappear with this write, while the child still holds Held01.
    EXPECT_TRUE(replaceFileAtomically("C:\\f.ham", "new"));
    (void)!::write(done[1], &b, 1);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The kept names stand in the order of their reasons and are sorted to compare with namesIn.
    auto expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(c), expected);
    EXPECT_EQ(sandbox::readFile(c / "f.ham"), "new");
    for (const int fd : {ready[0], ready[1], done[0], done[1]})
        ::close(fd);
}

TEST(Files, AUsersBackupBesideAnArchiveOutlivesEveryWriteOfIt)
{
    // A user's copy, another tool's temporary in progress and one it left: none of them is ours.
    const fs::path c = sandbox::driveC();
    sandbox::writeFile(c / "MIX.HOG", "old");
    const std::vector<std::string> theirs = {".MIX.HOG.backup", ".MIX.HOG.swp123",
                                             ".MIX.HOG.tmp001"};
    for (const auto& name : theirs)
        sandbox::writeFile(c / name, "the user's own " + name);
    for (const auto sync : {WriteSync::Durable, WriteSync::Rebuildable})
        ASSERT_TRUE(replaceHostFileAtomically((c / "MIX.HOG").string(), "new", sync));
    // A copy of the archive onto itself must spare the neighbours as well.
    ASSERT_TRUE(copyFile("C:\\MIX.HOG", "C:\\MIX.HOG"));
    for (const auto& name : theirs)
        EXPECT_EQ(sandbox::readFile(c / name), "the user's own " + name);
    EXPECT_EQ(sandbox::readFile(c / "MIX.HOG"), "new");
}

TEST(Files, ALockHeldByAnotherProgramIsWaitedForAWhileThenReportedBusy)
{
    const fs::path c = sandbox::driveC();
    sandbox::writeFile(c / "f.pol", "theirs");
    const auto path = (c / "f.pol").string();
    {
        sandbox::LockHeldElsewhere other(c / "f.pol");
        ASSERT_TRUE(other.held());
        const auto start = std::chrono::steady_clock::now();
        // Takes a wait of its own, 200 ms. The two checks on the time show that it lasted at least
        // that long and less than LockWait.
        const FileLock lock(path, FileLock::Missing::Fail, std::chrono::milliseconds(200));
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_FALSE(lock.held());
        // busy() separates a lock held by someone else from a missing file or a failed call, where
        // held() is false too.
        EXPECT_TRUE(lock.busy());
        EXPECT_GE(waited, std::chrono::milliseconds(200));
        EXPECT_LT(waited, LockWait);
        // Given up, the wait leaves nothing behind: once the other lets go, the file is free.
        other.release();
        // With a wait of zero the lock must be free at the first try.
        const FileLock next(path, FileLock::Missing::Fail, std::chrono::milliseconds(0));
        EXPECT_TRUE(next.held());
        EXPECT_FALSE(next.busy());
    }
    // A lock let go within the wait is taken; released, another takes it.
    {
        FileLock lock(path);
        ASSERT_TRUE(lock.held());
        EXPECT_FALSE(sandbox::lockIsFree(c / "f.pol"));
        // release() frees the lock before the object ends, and held() then says so.
        lock.release();
        EXPECT_FALSE(lock.held());
        EXPECT_TRUE(sandbox::lockIsFree(c / "f.pol"));
    }
    std::string outcome;
    // The lambda asks for the lock while another process has it, and waited tells whether it
    // really had to wait.
    const auto wait = sandbox::writeUnderAnotherProcessesLock(c / "f.pol", [&] {
        const FileLock lock(path);
        outcome = lock.held() ? "held" : lock.busy() ? "busy" : "failed";
    });
    EXPECT_TRUE(wait.waited);
    EXPECT_EQ(outcome, "held");
    // A missing file is no lock and not busy either.
    const FileLock missing((c / "none.pol").string());
    EXPECT_FALSE(missing.held());
    EXPECT_FALSE(missing.busy());
}

// Some network mounts answer every lock call with ENOLCK, EOPNOTSUPP or ENOSYS: the file is held
// without a lock and the writer goes on (guarded by its own check of the file). A lock that fails
// otherwise holds nothing. A file the lock made for a first write never outlives a write that
// did not come.
TEST(Files, WhereTheFileSystemKeepsNoLocksAFileIsHeldWithoutOne)
{
    const fs::path c = sandbox::driveC();
    const auto existing = (c / "f.ini").string();
    const auto fresh = (c / "new.ini").string();
    struct Row
    {
        int error;
        bool held;
    };
    const Row rows[] = {{ENOLCK, true}, {EOPNOTSUPP, true}, {ENOSYS, true}, {EIO, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::strerror(row.error));
        sandbox::writeFile(existing, "[a]\r\n");
        // Lives until the end of the loop's pass, so lock calls in this row fail with the row's
        // error. After the loop the real locks are back.
        const sandbox::LockCallsFail noLocks(row.error);
        {
            // The inner block ends this lock before the checks on the missing file begin.
            const FileLock lock(existing);
            EXPECT_EQ(lock.held(), row.held);
            // In this loop no real lock can be had, so a file that is held is also lockless; EIO
            // gives neither.
            EXPECT_EQ(lock.lockless(), row.held);
            EXPECT_FALSE(lock.busy());
            EXPECT_FALSE(lock.missing());
        }
        EXPECT_EQ(sandbox::readFile(existing), "[a]\r\n");
        // Without Missing::Create the file is not made, and missing() says why nothing is held.
        const FileLock none(fresh);
        EXPECT_FALSE(none.held());
        EXPECT_TRUE(none.missing());
        EXPECT_FALSE(fs::exists(fresh));
        // Made for a write: gone again when none came, or when the lock failed.
        {
            const FileLock made(fresh, FileLock::Missing::Create);
            EXPECT_EQ(made.held(), row.held);
            // After EIO the file made for the lock is gone at once, while the object still exists.
            // In the other rows it goes when the lock ends.
            EXPECT_EQ(fs::exists(fresh), row.held);
        }
        EXPECT_FALSE(fs::exists(fresh));
        if (!row.held)
            continue;
        // Kept when the write came.
        {
            const FileLock made(fresh, FileLock::Missing::Create);
            ASSERT_TRUE(made.held());
            // The write puts another file under the name, and the lock's end must then leave that
            // file in place.
            ASSERT_TRUE(replaceHostFileAtomically(fresh, "[b]\r\n"));
        }
        EXPECT_EQ(sandbox::readFile(fresh), "[b]\r\n");
        // The next row again needs a name that does not exist.
        fs::remove(fresh);
    }
    // With real locks, too, a file made for a write that did not come is gone again; an empty
    // file that was there before stays.
    {
        const FileLock made(fresh, FileLock::Missing::Create);
        ASSERT_TRUE(made.held());
        EXPECT_FALSE(made.lockless());
    }
    EXPECT_FALSE(fs::exists(fresh));
    sandbox::writeFile(fresh, "");
    {
        const FileLock kept(fresh, FileLock::Missing::Create);
        ASSERT_TRUE(kept.held());
    }
    EXPECT_TRUE(fs::exists(fresh));
}

TEST(Files, AWriteThatFailsSaysWhy)
{
    const fs::path c = sandbox::driveC();
    fs::create_directories(c / "dir");
    sandbox::writeFile(c / "ro.ham", "old");
    ASSERT_EQ(::chmod((c / "ro.ham").c_str(), 0444), 0);
    sandbox::writeFile(c / "src.ham", "source");
    struct Row
    {
        const char* what;
        WriteResult result;
        WriteFailure failure;
    };
    // The calls run while the table is filled, from top to bottom. The first row creates
    // C:\new.ham, which the last row needs as the file that is not to be overwritten.
    const Row rows[] = {
        {"a new file", replaceFileAtomically("C:\\new.ham", "x"), WriteFailure::None},
        {"a read-only file", replaceFileAtomically("C:\\ro.ham", "x"), WriteFailure::ReadOnly},
        {"a copy onto a read-only file", copyFile("C:\\src.ham", "C:\\ro.ham"),
         WriteFailure::ReadOnly},
        {"a folder", replaceFileAtomically("C:\\dir", "x"), WriteFailure::Other},
        {"a missing folder", replaceFileAtomically("C:\\missing\\f", "x"), WriteFailure::Other},
        {"a copy of nothing", copyFile("C:\\none.ham", "C:\\to.ham"), WriteFailure::Other},
        {"a copy onto a kept file", copyFile("C:\\src.ham", "C:\\new.ham", false),
         WriteFailure::Other},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.result.failure(), row.failure) << row.what;
        // As a bool, a result is true exactly when its failure is None, so callers can test it
        // directly and ask for the reason afterwards.
        EXPECT_EQ(static_cast<bool>(row.result), row.failure == WriteFailure::None) << row.what;
    }
    EXPECT_EQ(sandbox::readFile(c / "ro.ham"), "old");
}

TEST(Files, AStampTellsOtherBytesEvenOfTheSameLengthAndTime)
{
    const fs::path c = sandbox::driveC();
    const std::string path = (c / "s.ham").string();
    sandbox::writeFile(path, "abcdef");
    FileStamp first;
    // Reads at most 100 bytes and fills in the stamp of what was read, which currentStamp then
    // finds again on the disk.
    ASSERT_EQ(readWholeHostFile(path, 100, first), "abcdef");
    EXPECT_EQ(currentStamp(path), first);
    EXPECT_EQ(first.size, 6u);
    // The same length and modification time, other bytes.
    const auto st = statOf(path);
    {
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        // Writes one byte in place at offset 2, so the file becomes abXdef with its length
        // unchanged.
        ASSERT_EQ(::pwrite(fd, "X", 1, 2), 1);
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        // Puts the old times back, so neither length nor modification time gives the change away.
        ASSERT_EQ(::futimens(fd, times), 0);
        ::close(fd);
    }
    EXPECT_EQ(statOf(path).st_mtim.tv_nsec, st.st_mtim.tv_nsec);
    EXPECT_NE(currentStamp(path), first);
    // Another file in its place: other bytes differ, the very same bytes do not.
    ASSERT_TRUE(replaceHostFileAtomically(path, "abcdeg"));
    EXPECT_NE(currentStamp(path), first);
    ASSERT_TRUE(replaceHostFileAtomically(path, "abcdef"));
    // The same bytes in a new file give the old stamp, so a stamp follows the contents and not the
    // file that holds them.
    EXPECT_EQ(currentStamp(path), first);
    EXPECT_FALSE(currentStamp((c / "none").string()).has_value());
}

TEST(Files, AWholeReadLooksAtTheHeadFirstAndReadsNothingMoreWhenItIsRefused)
{
    const std::string path = (sandbox::driveC() / "h.hog").string();
    sandbox::writeFile(path, "0123456789");
    FileStamp expected;
    // An unchecked read provides the stamp that the accepted reads below must give as well.
    ASSERT_TRUE(readWholeHostFile(path, 100, expected).has_value());
    struct Case
    {
        // The head is the part from offset, count bytes long, cut off at the end of the file. From
        // offset 6 of the 10 bytes, 8 asked for give "6789"; offset 12 lies behind the end and
        // gives an empty head, on which the check is still asked.
        std::uint64_t offset;
        std::size_t count;
        bool accept;
        std::string head; // what the check is given
        FileRead result;
    };
    const Case cases[] = {
        {0, 4, true, "0123", FileRead::Ok},   {6, 8, true, "6789", FileRead::Ok},
        {12, 8, true, "", FileRead::Ok},      {2, 3, false, "234", FileRead::Refused},
        {0, 0, false, "", FileRead::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        // A text the file cannot yield separates a check that was never called from one that was
        // given an empty head.
        std::string seen = "not called";
        HeadCheck head{c.offset, c.count, [&](std::string_view bytes) {
                           seen = std::string(bytes);
                           return c.accept;
                       }};
        // The x put in beforehand must survive a refused read, which shows that the buffer was
        // left alone.
        ByteBuffer out{'x'};
        FileStamp stamp;
        EXPECT_EQ(readWholeHostFile(path, 100, out, stamp, head), c.result);
        EXPECT_EQ(seen, c.head);
        if (c.result == FileRead::Ok) {
            EXPECT_EQ(std::string(out.begin(), out.end()), "0123456789");
            EXPECT_EQ(stamp, expected);
        } else {
            EXPECT_EQ(std::string(out.begin(), out.end()), "x") << "nothing read behind the head";
        }
    }
    // A file too large is refused from its size before its head is looked at.
    std::string seen = "not called";
    HeadCheck head{0, 4, [&](std::string_view bytes) {
                       seen = std::string(bytes);
                       return true;
                   }};
    ByteBuffer out;
    FileStamp stamp;
    // The file has 10 bytes and the limit is 9.
    EXPECT_EQ(readWholeHostFile(path, 9, out, stamp, head), FileRead::TooLarge);
    EXPECT_EQ(seen, "not called");
}

TEST(Files, AReplacementFromPiecesWritesThemInOrderAndGivesTheStampAndIdentityOfTheNewFile)
{
    const fs::path c = sandbox::driveC();
    const std::string path = (c / "p.hog").string();
    // More pieces than one write call takes, empty ones among them, and one large piece.
    std::vector<std::string> owned;
    // Numbers 3, 10, 17 and so on give empty pieces, so the writer meets them in the middle of the
    // sequence. The last piece is 3 << 20 bytes, or 3 MiB.
    for (int i = 0; i < 2500; ++i)
        owned.push_back(i % 7 == 3 ? std::string() : std::to_string(i) + ",");
    owned.push_back(std::string(3 << 20, 'z'));
    struct Case
    {
        const char* name;
        std::vector<std::string_view> pieces;
    };
    // These views point into the strings of owned, which must not change or go away while they are
    // in use.
    std::vector<std::string_view> many(owned.begin(), owned.end());
    // No pieces at all still replaces the file, with an empty one.
    const Case cases[] = {{"none", {}}, {"one", {"abc"}}, {"many", many}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        sandbox::writeFile(path, "old");
        std::string whole;
        for (const auto piece : row.pieces)
            whole += piece;
        Replaced replaced;
        ASSERT_TRUE(replaceHostFileAtomically(path, row.pieces, replaced));
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing megabytes of contents.
        EXPECT_TRUE(sandbox::readFile(path) == whole);
        // The stamp and identity handed back by the write must equal those looked up afterwards,
        // so a caller can later tell whether its file is still in place.
        EXPECT_EQ(currentStamp(path), replaced.stamp);
        EXPECT_EQ(replaced.stamp.size, whole.size());
        EXPECT_EQ(fileIdentity(path), replaced.identity);
    }
    // Another file in its place has another identity, even with the same bytes.
    const std::string_view abc[] = {"abc"};
    Replaced replaced;
    ASSERT_TRUE(replaceHostFileAtomically(path, abc, replaced));
    ASSERT_TRUE(replaceHostFileAtomically(path, "abc"));
    // Identity and stamp part here: the same bytes written again are a new file with a new
    // identity but the old stamp.
    EXPECT_NE(fileIdentity(path), replaced.identity);
    EXPECT_EQ(currentStamp(path), replaced.stamp);
    EXPECT_FALSE(fileIdentity((c / "none").string()).has_value());
    // A write of the pieces that cannot finish keeps the old file.
    sandbox::writeFile(path, "old contents");
    // The pieces far exceed the child's limit of 4096 bytes. A write that claimed success would
    // make the child exit with 1.
    ASSERT_NO_FATAL_FAILURE(test::expectWriteFailsUnderFileSizeLimit(4096, [&] {
        Replaced r;
        return replaceHostFileAtomically(path, many, r);
    }));
    EXPECT_EQ(sandbox::readFile(path), "old contents");
}
