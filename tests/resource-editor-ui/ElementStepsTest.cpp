// The element operations as the user runs them from the explorer: the extract, add, replace,
// assign and import pages answered by script, on generated HAM, V-HAM, HXM and HOG files, with
// the file's bytes checked afterwards against what the operation must leave.
#include "ExplorerFixture.h"
#include "UiHarness.h"

#include "corvane/formats/ByteReader.h"
#include "corvane/platform/FileListBox.h"
#include "corvane/platform/ImageList.h"
#include "corvane/platform/TextBox.h"
#include "corvane/platform/TreeView.h"
#include "corvane/rasq/ElementFiles.h"
#include "corvane/rasq/ui/ElementPages.h"
#include "corvane/rasq/ui/HMEditor.h"
#include "corvane/rasq/ui/NodeKeys.h"
#include "corvane/support/PreviewLink.h"
#include "corvane/testing/DdeServerThread.h"
#include "corvane/testing/HxmVersions.h"
#include "corvane/testing/UiTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <iostream>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvane;
using namespace corvane::rasq;
using namespace corvane::rasq::ui;
using namespace corvane::rasq::ui::test;
namespace d = corvane::demo;

namespace {

// Block numbers of the generated files, as ham.fmt orders their blocks.
constexpr int HamRobots = 8;
// Block numbers count from 1, so the record of this block is Blocks[HamWeapons - 1]; the rows of a
// file's block list count from 0 and need the same step down.
constexpr int HamWeapons = 10;
constexpr int VhamWeapons = 1;
constexpr int VhamRobots = 2;
constexpr int VhamModels = 4;
constexpr int VhamObjBitmaps = 8;
constexpr int HxmRobots = 1;
constexpr int HxmJoints = 2;

const std::string ElementDir = "C:\\ELEMENTS";

// Gives the four bytes of v with the lowest first, as element files store their numbers: le32(1)
// is 01 00 00 00.
std::string le32(std::int32_t v)
{
    std::string s;
    formats::putI32(s, v);
    return s;
}

// An element file: head, the element number (not from an HXM file), the records.
std::string elementFile(std::optional<std::int32_t> number, const std::string& records)
{
    return "HMEL" + le32(1) + (number ? le32(*number) : std::string()) + records;
}

// Record bytes that show where they went.
std::string pattern(std::size_t size, char seed)
{
    // The seven-byte cycle makes a record that is shifted or cut short show up in a comparison:
    // with seed 'a' the bytes run a, b, c, d, e, f, g and then a again.
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>(seed + static_cast<char>(i % 7));
    return s;
}

// Reads the file from disk and not from the parsed state, so a comparison shows what an operation
// really wrote. value() requires that the Windows path maps to a host path.
std::string hostBytes(const std::string& windowsPath)
{
    return corvane::testing::readFile(platform::toHostPath(windowsPath).value());
}

void writeHost(const std::string& windowsPath, const std::string& bytes)
{
    corvane::testing::writeFile(platform::toHostPath(windowsPath).value(), bytes);
}

// What a block looked like before an operation.
struct Before
{
    std::string bytes;
    BlockRecord block;
    FileRecord file;
};

} // namespace

// Runs element operations through the explorer window on files made for the test. A test selects
// an element, takes a before() copy, scripts the page or box that will open, runs the command, and
// compares the file on disk with bytes worked out by the test itself. The answers have to be
// scripted before the command runs, because the page is modal and the command returns only after
// it is closed.
class ElementStepsTest : public ExplorerTest
{
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        // The extract and add pages work on this directory; with an empty setting Extract stops
        // with an error box, as a test below shows.
        support::WriteIni(ctx.lib.KobalDir, "descent.ini", "Directories", "HMEL", ElementDir);
        std::filesystem::create_directories(corvane::testing::driveC() / "ELEMENTS");
    }

    // Opens the file (protection off unless asked) and selects an element of a block, or the
    // block's list when element is -1.
    RasqMainForm& select(const std::string& path, int block, int element, bool protect = false)
    {
        // The "@" in front of the path opens the file with the multiplayer protection off. Without
        // it the protection stays on, and the game's HAM then refuses add, replace, import and
        // delete.
        auto& w = protect ? open({path}) : open({"@", path});
        w.HAM_Blocks_NodeClick(MakeNodeKey(1, static_cast<std::int16_t>(block)));
        w.HIcon_Click(11);
        if (element >= 0)
            clickRow(element);
        return w;
    }
    // In an archive: the file's (1-based) block.
    RasqMainForm& selectInArchive(const std::string& hog, int file, int block, int element)
    {
        // Archive files are opened with the protection off here, with no choice as in select().
        // file is the entry's number in the explorer's listing, which need not be its place in the
        // archive.
        auto& w = open({"@", hog});
        w.HAM_Blocks_NodeClick(
            MakeNodeKey(static_cast<std::int16_t>(file), static_cast<std::int16_t>(block)));
        w.HIcon_Click(11);
        if (element >= 0)
            clickRow(element);
        return w;
    }
    // Must be called before the operation: it copies the file's bytes and both records, because a
    // later parse replaces the tables in the state and with them the old offsets and counts. For
    // an archive the bytes are those of the whole HOG, and the block's offsets count from its
    // start.
    Before before(int block)
    {
        const auto& f = *state().currentFile();
        return {hostBytes(f.Path), state().Blocks[static_cast<std::size_t>(block - 1)], f};
    }
    // Taken from the tables and not from the file, so it also shows whether an operation parsed
    // the file again: without a new parse Count keeps its old value.
    BlockRecord blockNow(int block) const
    {
        return program->state().Blocks[static_cast<std::size_t>(block - 1)];
    }
    std::string fileBytes() { return hostBytes(state().currentFile()->Path); }

    // The bytes an insert of payload at offset must leave: the block's count one up and, in an
    // archive, the entry's size grown by the payload.
    static std::string withInserted(const Before& b, std::int64_t at, const std::string& payload)
    {
        // The count and the size are patched before the payload goes in, because their offsets are
        // those of the old file. The entry's size is the four bytes just in front of its data, at
        // HogOffset - 4, and a HogOffset of 0 means a plain file. Inserting a 484-byte record into
        // a block of two turns the count into 3 and adds 484 to the size.
        auto expected = b.bytes;
        formats::pokeU32(expected, static_cast<std::size_t>(b.block.CountOffset),
                         static_cast<std::uint32_t>(b.block.Count + 1));
        if (b.file.HogOffset > 0) {
            const auto sizeAt = static_cast<std::size_t>(b.file.HogOffset - 4);
            const formats::ByteReader r(expected);
            formats::pokeU32(expected, sizeAt,
                             static_cast<std::uint32_t>(r.i32At(static_cast<std::int64_t>(sizeAt)) +
                                                        static_cast<std::int32_t>(payload.size())));
        }
        expected.insert(static_cast<std::size_t>(at), payload);
        return expected;
    }

    // Answers the add page by choosing a file of the list (empty: Cancel).
    void chooseOnAddPage(const std::string& name, std::vector<std::string>* listed = nullptr)
    {
        // The answer runs later, when the command opens the page, so name is captured by value.
        // listed is a bare pointer and has to stay valid until then; a caller passes a local that
        // outlives the command.
        boxes.responder.expectWindow("HMAdd", [name, listed](QWidget* shown) {
            auto* page = qobject_cast<HMAdd*>(shown);
            // The ASSERT macros return without a value and cannot be used in an answer that
            // returns an int, so a null page is checked and then left by hand.
            EXPECT_TRUE(page);
            if (!page)
                return 0;
            EXPECT_EQ(page->windowTitle(), "Add Element");
            EXPECT_FALSE(page->ButtonBack->isEnabled());
            EXPECT_FALSE(page->ButtonNext->isEnabled()); // nothing chosen yet
            EXPECT_EQ(page->ButtonNext->text(), "&Finish");
            EXPECT_EQ(page->LabelDir->text().toStdString(), "Directory: " + ElementDir + "\\");
            if (listed)
                *listed = page->FileBoxAdd->fileNames();
            if (name.empty()) {
                QTest::mouseClick(page->ButtonCancel, Qt::LeftButton);
                return page->result();
            }
            const auto names = page->FileBoxAdd->fileNames();
            const auto it = std::find(names.begin(), names.end(), name);
            EXPECT_NE(it, names.end()) << name;
            // EXPECT_NE lets the test go on, so without this return a missing name would give a
            // row one past the list's end.
            if (it == names.end())
                return 0;
            page->FileBoxAdd->setCurrentRow(static_cast<int>(it - names.begin()));
            EXPECT_TRUE(page->ButtonNext->isEnabled());
            QTest::mouseClick(page->ButtonNext, Qt::LeftButton);
            return page->result();
        });
    }
    static std::string elementPath(const std::string& name) { return ElementDir + "\\" + name; }
};

// ---- Extract ----

TEST_F(ElementStepsTest, ExtractProposesTheGameNumberAndWritesTheElementFile)
{
    struct Case
    {
        const char* what;
        std::string path;
        int block;
        int element;
        const char* proposed;
        // False for HXM files: their element files have no number in the head, for the record
        // itself begins with the number it replaces.
        bool withNumber;
    };
    // The proposed name is HMEL and the element's number in the game. A V-HAM adds a base to the
    // index: robot 0 gives 66 + 0 = 66 and weapon 1 gives 62 + 1 = 63. An HXM element uses the
    // number stored in its record, 9 here, and a HAM element its plain index.
    const Case cases[] = {
        {"V-HAM robot: the base number plus the index", writeC("X/V.V-H", d::makeVham({})),
         VhamRobots, 0, "HMEL66", true},
        {"V-HAM weapon", writeC("X/W.V-H", d::makeVham({})), VhamWeapons, 1, "HMEL63", true},
        {"HXM robot: its replacement number", writeC("X/L.HXM", d::makeHxm({})), HxmRobots, 1,
         "HMEL9", false},
        {"HAM weapon: its index", writeC("X/G.HAM", d::makeHam({})), HamWeapons, 2, "HMEL2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& w = select(c.path, c.block, c.element);
        const auto b = before(c.block);
        const auto size = static_cast<std::size_t>(b.block.ElementSize);
        // Worked out before the command, so the expected bytes come from where the record lay when
        // it was chosen.
        const auto at = static_cast<std::size_t>(ElementOffset(state(), b.block, c.element));
        std::string ext;
        boxes.responder.expectWindow("HMExtract", [&](QWidget* shown) {
            auto* page = qobject_cast<HMExtract*>(shown);
            EXPECT_TRUE(page);
            if (!page)
                return 0;
            EXPECT_EQ(page->windowTitle(), "Extract Element");
            EXPECT_FALSE(page->ButtonBack->isEnabled());
            EXPECT_EQ(page->HMFileName->text().toStdString(), c.proposed);
            EXPECT_EQ(page->HMFileName->maxLength(), 8);
            ext = page->HMExt->text().toStdString();
            // A name the file system would misread keeps the page open.
            for (const char* bad : {"", "A B", "A.B", "A*", "A:B"}) {
                page->HMFileName->setText(bad);
                EXPECT_FALSE(page->ButtonNext->isEnabled()) << bad;
            }
            // The case's index, taken as the distance from the start of the array, gives MINE0 to
            // MINE3. Different names keep a case from meeting the file of an earlier one and the
            // question whether to replace it.
            page->HMFileName->setText(QString("MINE%1").arg(&c - cases));
            EXPECT_TRUE(page->ButtonNext->isEnabled());
            QTest::mouseClick(page->ButtonNext, Qt::LeftButton);
            return page->result();
        });
        ASSERT_TRUE(w.commandEnabled(Cmd::ElementExtract));
        w.runCommand(Cmd::ElementExtract);
        EXPECT_TRUE(boxes.responder.allAnswersUsed());
        EXPECT_EQ(ext, "." + b.block.Extension);
        const auto mine = "MINE" + std::to_string(&c - cases) + ext;
        EXPECT_EQ(state().ElementFilePath, elementPath(mine));
        // The head stores the plain index and not the proposed number: V-HAM robot 0 is offered as
        // HMEL66 but the file says 0. With a number the head is 4 + 4 + 4 = 12 bytes, without one
        // it is 8.
        const auto expected =
            elementFile(c.withNumber ? std::optional<std::int32_t>(c.element) : std::nullopt,
                        b.bytes.substr(at, size));
        EXPECT_EQ(hostBytes(elementPath(mine)), expected);
        EXPECT_EQ(fileBytes(), b.bytes);
        window.reset();
    }
}

TEST_F(ElementStepsTest, ExtractAsksBeforeItReplacesAnEarlierElementFile)
{
    const auto path = writeC("X/V.V-H", d::makeVham({}));
    const std::string earlier = "an element file the user has edited";
    // The name has to be the one the page proposes for robot 0 of a V-HAM, or the page would find
    // nothing to ask about.
    writeHost(elementPath("HMEL66.ROB"), earlier);
    // No comes first, since Yes replaces the earlier file and the second round could not check
    // that it was kept.
    for (const int answer : {platform::vbNo, platform::vbYes}) {
        SCOPED_TRACE(answer);
        auto& w = select(path, VhamRobots, 0);
        // The question is announced before the page, though it opens from inside it: the click on
        // ButtonNext in the page's answer brings it up, and its reply must be ready by then.
        boxes.responder.expectMessage("Extract Element", platform::containing("exists already"),
                                      answer);
        boxes.responder.expectWindow("HMExtract", [answer](QWidget* shown) {
            auto* page = qobject_cast<HMExtract*>(shown);
            QTest::mouseClick(page->ButtonNext, Qt::LeftButton);
            // No: the page stays for another name, here given up.
            EXPECT_EQ(page->isVisible(), answer == platform::vbNo);
            if (answer == platform::vbNo)
                QTest::mouseClick(page->ButtonCancel, Qt::LeftButton);
            return page->result();
        });
        w.runCommand(Cmd::ElementExtract);
        EXPECT_TRUE(boxes.responder.allAnswersUsed());
        const auto now = hostBytes(elementPath("HMEL66.ROB"));
        if (answer == platform::vbNo) {
            EXPECT_EQ(now, earlier);
            EXPECT_EQ(state().ElementFilePath, "");
        } else {
            EXPECT_EQ(now.substr(0, 4), "HMEL");
            EXPECT_EQ(now.size(), 12u + static_cast<std::size_t>(blockNow(VhamRobots).ElementSize));
        }
        window.reset();
    }
}

// Each way must end with no file written and no further step ordered. The three differ in how far
// they get: without a directory the page never opens, while Cancel and the window frame close an
// open page.
TEST_F(ElementStepsTest, ExtractWithoutElementDirectoryOrCancelledWritesNothing)
{
    const auto path = writeC("X/V.V-H", d::makeVham({}));
    enum class Way
    {
        NoDirectory,
        Cancel,
        Frame
    };
    for (const Way way : {Way::NoDirectory, Way::Cancel, Way::Frame}) {
        SCOPED_TRACE(static_cast<int>(way));
        auto& w = select(path, VhamRobots, 0);
        // A path left from an earlier step. Cancel and the frame must clear it, or a later step
        // could take it for the file chosen now.
        state().ElementFilePath = "C:\\LEFT.ROB";
        if (way == Way::NoDirectory) {
            support::WriteIni(ctx.lib.KobalDir, "descent.ini", "Directories", "HMEL", "");
            boxes.expectErrorBox();
        } else {
            boxes.responder.expectWindow("HMExtract", [way](QWidget* shown) {
                auto* page = qobject_cast<HMExtract*>(shown);
                if (way == Way::Cancel)
                    QTest::mouseClick(page->ButtonCancel, Qt::LeftButton);
                else
                    page->close();
                return page->result();
            });
        }
        w.runCommand(Cmd::ElementExtract);
        EXPECT_TRUE(boxes.responder.allAnswersUsed());
        // The rounds share this directory, and none of them may write to it, so it has to be empty
        // after each one.
        EXPECT_TRUE(std::filesystem::is_empty(corvane::testing::driveC() / "ELEMENTS"));
        EXPECT_EQ(state().AssistScreen, 0);
        if (way == Way::NoDirectory) {
            ASSERT_EQ(boxes.errorBoxes.size(), 1u);
            EXPECT_NE(boxes.errorBoxes[0].find("No or invalid HMEL-Directory defined."),
                      std::string::npos);
            // The setting was emptied for this round only; SetUp does not run between rounds, and
            // the next ones need the directory for their page.
            support::WriteIni(ctx.lib.KobalDir, "descent.ini", "Directories", "HMEL", ElementDir);
        } else {
            EXPECT_EQ(state().ElementFilePath, "");
        }
        window.reset();
    }
}

// ---- Add, insert ----

TEST_F(ElementStepsTest, AddAppendsAndInsertGoesBeforeTheSelectedElement)
{
    const auto vham = d::makeVham({});
    const auto hxm = d::makeHxm({});
    const auto hog = writeC("X/MISSION.HOG", d::makeHog({{"LEVEL.HAM", vham}, {"LEVEL.HXM", hxm}}));
    struct Case
    {
        const char* what;
        std::string path;
        int file; // 0: a bare file
        int block;
        int element;
        Cmd command;
        bool hxm;
    };
    // The archive stores the V-HAM first, yet the explorer numbers the HXM 1 and the V-HAM 2, so
    // file is 2 for the entry that comes first in the bytes. Inserting there moves the HXM behind
    // it.
    const Case cases[] = {
        {"V-HAM append", writeC("X/V.V-H", vham), 0, VhamRobots, 0, Cmd::ElementAdd, false},
        {"V-HAM insert before 1", writeC("X/V.V-H", vham), 0, VhamWeapons, 1, Cmd::ElementAddInsert,
         false},
        {"HAM insert before 0", writeC("X/G.HAM", d::makeHam({})), 0, HamRobots, 0,
         Cmd::ElementAddInsert, false},
        {"HXM append", writeC("X/L.HXM", hxm), 0, HxmJoints, 1, Cmd::ElementAdd, true},
        {"archive's V-HAM, insert before 0", hog, 2, VhamRobots, 0, Cmd::ElementAddInsert, false},
        {"archive's HXM, append", hog, 1, HxmRobots, 1, Cmd::ElementAdd, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& w = c.file ? selectInArchive(c.path, c.file, c.block, c.element)
                         : select(c.path, c.block, c.element);
        const auto b = before(c.block);
        const auto record = pattern(static_cast<std::size_t>(b.block.ElementSize), 'a');
        const std::string name = std::string("NEW.") + b.block.Extension;
        // The number 40 in the head is unrelated to the target block and must not matter: only the
        // record is expected in the file.
        writeHost(elementPath(name), elementFile(c.hxm ? std::nullopt : std::optional(40), record));
        // A file of another kind is not offered.
        writeHost(elementPath("OTHER.XYZ"), elementFile(0, record));
        std::vector<std::string> listed;
        chooseOnAddPage(name, &listed);
        ASSERT_TRUE(w.commandEnabled(c.command));
        w.runCommand(c.command);
        EXPECT_TRUE(boxes.responder.allAnswersUsed());
        EXPECT_EQ(listed, std::vector<std::string>{name});
        const bool append = c.command == Cmd::ElementAdd;
        EXPECT_EQ(state().InsertIndex, append ? -1 : c.element);
        // An append goes to the end of the block, with InsertIndex -1; an insert goes to where the
        // selected element began. The old block record is used, since the new parse has already
        // moved EndOffset by one record.
        const std::int64_t at =
            append ? b.block.EndOffset : ElementOffset(state(), b.block, c.element);
        EXPECT_EQ(fileBytes(), withInserted(b, at, record));
        // Parsed again, and the list shows one element more.
        EXPECT_EQ(blockNow(c.block).Count, b.block.Count + 1);
        EXPECT_EQ(w.listItems->count(), b.block.Count + 1);
        EXPECT_TRUE(boxes.errorBoxes.empty());
        window.reset();
    }
}

TEST_F(ElementStepsTest, AddFromAFilesBlockListActsOnTheClickedBlock)
{
    const auto path = writeC("X/V.V-H", d::makeVham({}));
    auto& w = open({"@", path});
    w.HAM_Blocks_NodeClick(MakeNodeKey(1, CodeFile));
    w.HIcon_Click(11);
    // Row 1 of the block list is block 2, as rows count from 0. CurrentBlock holds CodeFile here
    // and no block number, so Add has to find its target from the clicked row.
    clickRow(VhamRobots - 1);
    ASSERT_EQ(program->SelectionKind, "Block");
    ASSERT_EQ(state().CurrentBlock, CodeFile);
    ASSERT_TRUE(w.commandEnabled(Cmd::ElementAdd));
    const auto b = before(VhamRobots);
    const auto record = pattern(static_cast<std::size_t>(b.block.ElementSize), 'k');
    writeHost(elementPath("R.ROB"), elementFile(3, record));
    chooseOnAddPage("R.ROB");
    w.runCommand(Cmd::ElementAdd);
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
    EXPECT_EQ(fileBytes(), withInserted(b, b.block.EndOffset, record));
    // The block list is shown again.
    EXPECT_EQ(w.listItems->count(), state().NumBlocks);
}

// Calls AssistAdd directly, without the page, so that ElementFilePath and InsertIndex can hold
// values set by the test. The whole file is compared after each refusal, so a count patched before
// the check would show.
TEST_F(ElementStepsTest, AnAddThatCannotGoAheadLeavesTheFileByteIdentical)
{
    const auto path = writeC("X/V.V-H", d::makeVham({}));
    struct Case
    {
        const char* what;
        // The two file cases use -1, an append, so that the position cannot be what stops them;
        // the position cases leave elementBytes empty and get a well-formed file for the same
        // reason.
        std::int16_t insertIndex;
        std::string elementBytes;
        const char* box;
    };
    const Case cases[] = {
        {"a position two past the end", 4, {}, "The insert position lies outside the block."},
        {"a position below -1", -2, {}, "The insert position lies outside the block."},
        {"a truncated element file", -1, "HMEL" + le32(1) + le32(0) + "short",
         "HMEL file is corrupt!"},
        {"another version", -1, "HMEL" + le32(2) + le32(0), "Unknown HMEL version!"},
    };
    select(path, VhamWeapons, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto b = before(VhamWeapons);
        // The positions in the table are chosen for a block of two; with more elements 4 could be
        // a valid place.
        ASSERT_EQ(b.block.Count, 2);
        writeHost(elementPath("E.WEA"),
                  c.elementBytes.empty()
                      ? elementFile(0, pattern(static_cast<std::size_t>(b.block.ElementSize), 'e'))
                      : c.elementBytes);
        state().ElementFilePath = elementPath("E.WEA");
        state().InsertIndex = c.insertIndex;
        boxes.expectErrorBox();
        EXPECT_FALSE(AssistAdd(*program));
        ASSERT_EQ(boxes.errorBoxes.size(), 1u);
        EXPECT_NE(boxes.errorBoxes[0].find(c.box), std::string::npos) << boxes.errorBoxes[0];
        boxes.errorBoxes.clear();
        EXPECT_EQ(fileBytes(), b.bytes);
    }
    // The engine refuses such a position as well.
    writeHost(elementPath("E.WEA"),
              elementFile(0, pattern(static_cast<std::size_t>(blockNow(1).ElementSize), 'e')));
    const auto original = fileBytes();
    // Rasq_Insert is called on its own, past AssistAdd and its check. With two elements the end is
    // position 2, so 3 is one past it.
    boxes.expectErrorBox();
    EXPECT_FALSE(
        Rasq_Insert(state(), *state().currentFile(), elementPath("E.WEA"), VhamWeapons, 3));
    EXPECT_EQ(fileBytes(), original);
}

// No answer for a page is scripted, so the refusal has to come before the add page opens. The step
// behind the commands is then called on its own, as it must not rely on them for the check.
TEST_F(ElementStepsTest, TheProtectedGameHamRefusesAddAndReplace)
{
    const auto path = writeC("X/G.HAM", d::makeHam({}));
    auto& w = select(path, HamWeapons, 0, true);
    ASSERT_TRUE(program->MultiplayerProtection);
    const auto original = fileBytes();
    for (const Cmd c : {Cmd::ElementAdd, Cmd::ElementAddReplace}) {
        SCOPED_TRACE(commandId(c));
        boxes.expectErrorBox();
        w.runCommand(c);
        EXPECT_TRUE(boxes.responder.allAnswersUsed());
        ASSERT_EQ(boxes.errorBoxes.size(), 1u);
        EXPECT_EQ(boxes.errorBoxes[0], "Error : Deleting from G.HAM is not supported!");
        boxes.errorBoxes.clear();
        EXPECT_EQ(fileBytes(), original);
    }
    // The insert step refuses on its own too.
    state().ElementFilePath = elementPath("W.WEA");
    boxes.expectErrorBox();
    EXPECT_FALSE(AssistAdd(*program));
    EXPECT_EQ(fileBytes(), original);
}

// ---- Replace ----

TEST_F(ElementStepsTest, ReplaceTakesTheChosenElementFileInTheElementsPlace)
{
    const auto vham = d::makeVham({});
    const auto hxm = d::makeHxm({});
    const auto hog = writeC("X/MISSION.HOG", d::makeHog({{"LEVEL.HXM", hxm}, {"LEVEL.HAM", vham}}));
    struct Case
    {
        const char* what;
        std::string path;
        int file;
        int block;
        int element;
        bool hxm;
    };
    const Case cases[] = {
        {"V-HAM robot", writeC("X/V.V-H", vham), 0, VhamRobots, 0, false},
        {"HAM weapon", writeC("X/G.HAM", d::makeHam({})), 0, HamWeapons, 1, false},
        {"HXM joint: the record goes to the block's end", writeC("X/L.HXM", hxm), 0, HxmJoints, 0,
         true},
        {"archive's HXM robot", hog, 1, HxmRobots, 0, true},
        {"archive's V-HAM weapon", hog, 2, VhamWeapons, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& w = c.file ? selectInArchive(c.path, c.file, c.block, c.element)
                         : select(c.path, c.block, c.element);
        const auto b = before(c.block);
        const auto size = static_cast<std::size_t>(b.block.ElementSize);
        const auto at = static_cast<std::size_t>(ElementOffset(state(), b.block, c.element));
        const auto record = pattern(size, 'r');
        const std::string name = "REP." + b.block.Extension;
        writeHost(elementPath(name), elementFile(c.hxm ? std::nullopt : std::optional(7), record));
        chooseOnAddPage(name);
        ASSERT_TRUE(w.commandEnabled(Cmd::ElementAddReplace));
        w.runCommand(Cmd::ElementAddReplace);
        EXPECT_TRUE(boxes.responder.allAnswersUsed());
        // Replace takes the old record out and puts the new one in. In a HAM or V-HAM it goes to
        // the same place. In an HXM it goes to the end of the block, which lies one record earlier
        // once the old one is gone: three records of size s from p end at p + 3s, so after the
        // erase the place is EndOffset - s = p + 2s.
        auto expected = b.bytes;
        expected.erase(at, size);
        expected.insert(c.hxm ? static_cast<std::size_t>(b.block.EndOffset) - size : at, record);
        // Counts and archive sizes stay as they were.
        EXPECT_EQ(fileBytes(), expected);
        EXPECT_EQ(blockNow(c.block).Count, b.block.Count);
        EXPECT_EQ(w.listItems->count(), b.block.Count);
        EXPECT_TRUE(boxes.errorBoxes.empty());
        window.reset();
    }
}

// The bad files fail in turn on a record one byte short, a wrong signature and an unknown version.
// The replace must be all or nothing: the block has one robot, so a delete that went ahead before
// the file was checked would leave the count at 0.
TEST_F(ElementStepsTest, ReplaceWithABadElementFileOrCancelLeavesTheFileByteIdentical)
{
    const auto path = writeC("X/V.V-H", d::makeVham({}));
    auto& w = select(path, VhamRobots, 0);
    const auto original = fileBytes();
    const auto size = static_cast<std::size_t>(blockNow(VhamRobots).ElementSize);
    const std::pair<const char*, std::string> bad[] = {
        {"HMEL file is corrupt!", elementFile(0, pattern(size - 1, 'x'))},
        {"HMEL file is corrupt!", "LEMH" + le32(1) + le32(0) + pattern(size, 'x')},
        {"Unknown HMEL version!", "HMEL" + le32(3) + le32(0) + pattern(size, 'x')},
    };
    for (const auto& [box, bytes] : bad) {
        SCOPED_TRACE(box);
        writeHost(elementPath("BAD.ROB"), bytes);
        chooseOnAddPage("BAD.ROB");
        clickRow(0); // the rebuilt list has no selection
        ASSERT_TRUE(w.commandEnabled(Cmd::ElementAddReplace));
        boxes.expectErrorBox();
        w.runCommand(Cmd::ElementAddReplace);
        EXPECT_TRUE(boxes.responder.allAnswersUsed());
        ASSERT_EQ(boxes.errorBoxes.size(), 1u);
        EXPECT_NE(boxes.errorBoxes[0].find(box), std::string::npos) << boxes.errorBoxes[0];
        boxes.errorBoxes.clear();
        EXPECT_EQ(fileBytes(), original);
        EXPECT_EQ(blockNow(VhamRobots).Count, 1); // the tables describe the file again
    }
    // The empty name makes the scripted answer press Cancel, after the page has listed its files.
    chooseOnAddPage("");
    clickRow(0);
    w.runCommand(Cmd::ElementAddReplace);
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
    EXPECT_EQ(fileBytes(), original);
}

// ---- Assign ----

TEST_F(ElementStepsTest, AssignWritesTheChosenNumberInPlace)
{
    const auto hxm = d::makeHxm({});
    const auto hogBytes = d::makeHog({{"LEVEL.HXM", hxm}, {"LEVEL.HAM", d::makeVham({})}});
    enum class Way
    {
        Node,
        Typed,
        TypedFraction,
        Cancel,
        Frame
    };
    struct Case
    {
        Way way;
        bool inArchive;
        std::int32_t written; // -1: nothing written
    };
    // written is the number expected in the file. Cancel and Frame type 5 first, so a page that
    // stored the number on every change would be caught.
    const Case cases[] = {
        {Way::Node, false, 3},    {Way::Typed, true, 300}, {Way::TypedFraction, false, 12},
        {Way::Cancel, false, -1}, {Way::Frame, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.way));
        auto& w = c.inArchive ? selectInArchive(writeC("X/MISSION.HOG", hogBytes), 1, HxmRobots, 1)
                              : select(writeC("X/L.HXM", hxm), HxmRobots, 1);
        const auto b = before(HxmRobots);
        // The replacement number is the first four bytes of the record, so assigning overwrites
        // them in place and no other offset, count or size changes.
        const auto at = static_cast<std::size_t>(ElementOffset(state(), b.block, 1));
        boxes.responder.expectWindow("RasqAssign", [&c](QWidget* shown) {
            auto* page = qobject_cast<RasqAssign*>(shown);
            EXPECT_TRUE(page);
            if (!page)
                return 0;
            EXPECT_EQ(page->windowTitle(), "Assign Element");
            EXPECT_EQ(page->OldNumber, 9); // the number the record replaces now
            EXPECT_EQ(page->TextNr->text(), "9");
            // ham.dsc names no robot: each is told apart by its kind and number.
            EXPECT_EQ(page->LabelElementOld->text(), "Robot 9");
            // One node per robot picture of the game, keyed by index.
            EXPECT_EQ(page->nodes->count(), 78);
            EXPECT_EQ(page->nodes->textOf("Nr!3").toStdString(), "Robot 3");
            EXPECT_EQ(page->ILElements16->count(), 78);
            switch (c.way) {
            case Way::Node:
                page->ElementList->selectKey("Nr!3");
                page->nodeClick("Nr!3");
                EXPECT_EQ(page->TextNr->text(), "3");
                EXPECT_EQ(page->LabelElementNew->text(), page->nodes->textOf("Nr!3"));
                QTest::mouseClick(page->ButtonOK, Qt::LeftButton);
                break;
            case Way::Typed: {
                page->TextNr->setText("7");
                // Kept from 7 so that it can be compared after 300 is typed, a number past the 78
                // robots the page lists.
                const auto label = page->LabelElementNew->text();
                EXPECT_EQ(label, "Robot 7");
                // Beyond the names the label keeps its text; the number is taken all the same.
                page->TextNr->setText("300");
                EXPECT_EQ(page->LabelElementNew->text(), label);
                EXPECT_EQ(page->NewNumber, 300);
                QTest::mouseClick(page->ButtonOK, Qt::LeftButton);
                break;
            }
            case Way::TypedFraction:
                // The text is read as a number the lenient way: the leading blank and the word
                // behind are passed over, and 11.6 is rounded to the nearest whole number, 12.
                page->TextNr->setText(" 11.6 robots");
                EXPECT_EQ(page->NewNumber, 12);
                QTest::mouseClick(page->ButtonOK, Qt::LeftButton);
                break;
            case Way::Cancel:
                page->TextNr->setText("5");
                QTest::mouseClick(page->ButtonCancel, Qt::LeftButton);
                break;
            case Way::Frame:
                page->TextNr->setText("5");
                page->close();
                break;
            }
            return page->result();
        });
        ASSERT_TRUE(w.commandEnabled(Cmd::ElementAssign));
        w.runCommand(Cmd::ElementAssign);
        EXPECT_TRUE(boxes.responder.allAnswersUsed());
        auto expected = b.bytes;
        if (c.written >= 0)
            formats::pokeU32(expected, at, static_cast<std::uint32_t>(c.written));
        EXPECT_EQ(fileBytes(), expected);
        if (c.written >= 0) { // parsed again: the list names the new number
            EXPECT_EQ(RealElementNumber(state(), blockNow(HxmRobots), 1), c.written);
        }
        window.reset();
    }
}

// ---- Import ----

class ImportTest : public ElementStepsTest
{
protected:
    // The record of element e of the game HAM's block of that kind, read through a second state.
    std::string gameRecord(const std::string& extension, int e)
    {
        // A harness of its own keeps the user's file current in the state under test; entering the
        // game's HAM there would replace it.
        Harness h;
        h.program.enterSingleFile(ctx.lib.DescDir + "DESCENT2.HAM");
        InitRasq(h.state(), *h.state().currentFile());
        // Searches from the last block to the first, so where several blocks share an extension
        // the last one is taken. When none has it the result is empty, and the caller's check of
        // the record size fails.
        for (int b = h.state().NumBlocks; b >= 1; --b) {
            const auto& block = h.state().Blocks[static_cast<std::size_t>(b - 1)];
            if (block.Extension == extension) {
                const auto bytes = hostBytes(ctx.lib.DescDir + "DESCENT2.HAM");
                return bytes.substr(static_cast<std::size_t>(ElementOffset(h.state(), block, e)),
                                    static_cast<std::size_t>(block.ElementSize));
            }
        }
        return {};
    }
    // A node of -1 leaves the page as it opens and presses ButtonNext at once; the test then
    // expects element 0. The keys are Nr! and the element's index counted from 0, so node 1 is the
    // second element of the game's block.
    static void pickOnImportPage(QWidget* shown, int node, int gameCount)
    {
        auto* page = qobject_cast<HMImport*>(shown);
        EXPECT_TRUE(page);
        if (!page)
            return;
        EXPECT_EQ(page->windowTitle(), "Import Element");
        EXPECT_FALSE(page->ButtonBack->isEnabled());
        EXPECT_EQ(page->nodes->count(), gameCount);
        if (node >= 0)
            page->nodeClick(QString("Nr!%1").arg(node));
        QTest::mouseClick(page->ButtonNext, Qt::LeftButton);
    }
    // The import passes the record through an element file of this name at the root of drive C.
    // The tests check that it is gone, after a refused insert as well as after a good one.
    std::string exchangeFile(const std::string& extension)
    {
        return (corvane::testing::driveC() / ("TEMPPOL." + extension)).string();
    }
    std::string errorBox;
};

TEST_F(ImportTest, AnElementOfTheGameHamIsAppendedToTheUsersBlock)
{
    const auto vham = d::makeVham({});
    const auto hog =
        writeC("X/MISSION.HOG", d::makeHog({{"LEVEL.HXM", d::makeHxm({})}, {"LEVEL.HAM", vham}}));
    struct Case
    {
        const char* what;
        std::string path;
        int file;
        int block;
        int node; // -1: none clicked, element 0
        bool fromBlockList;
    };
    const Case cases[] = {
        {"V-HAM robot 1", writeC("X/V.V-H", vham), 0, VhamRobots, 1, false},
        {"no node clicked: element 0", writeC("X/V.V-H", vham), 0, VhamWeapons, -1, false},
        {"from the file's block list", writeC("X/V.V-H", vham), 0, VhamWeapons, 2, true},
        {"archive's V-HAM, after an Insert elsewhere", hog, 2, VhamRobots, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& w = c.file ? selectInArchive(c.path, c.file, c.block, 0) : select(c.path, c.block, 0);
        // Going to the file's node shows its block list, and the clicked row then names the target
        // block; CurrentBlock is CodeFile and does not.
        if (c.fromBlockList) {
            w.HAM_Blocks_NodeClick(MakeNodeKey(1, CodeFile));
            clickRow(c.block - 1);
            ASSERT_EQ(state().CurrentBlock, CodeFile);
        }
        // An earlier Insert's position must not place the import.
        state().InsertIndex = 0;
        const auto b = before(c.block);
        const auto record = gameRecord(b.block.Extension, std::max(c.node, 0));
        ASSERT_EQ(record.size(), static_cast<std::size_t>(b.block.ElementSize));
        // Counts by the same search from the back as gameRecord, so the number of nodes and the
        // record come from the same block.
        const int gameCount = [&] {
            Harness h;
            h.program.enterSingleFile(ctx.lib.DescDir + "DESCENT2.HAM");
            InitRasq(h.state(), *h.state().currentFile());
            for (int i = h.state().NumBlocks; i >= 1; --i)
                if (h.state().Blocks[static_cast<std::size_t>(i - 1)].Extension ==
                    b.block.Extension)
                    return h.state().Blocks[static_cast<std::size_t>(i - 1)].Count;
            return 0;
        }();
        boxes.responder.expectWindow("HMImport", [&](QWidget* shown) {
            // While the page is open the game's HAM is the current file.
            EXPECT_EQ(state().currentFile()->Name, "DESCENT2.HAM");
            pickOnImportPage(shown, c.node, gameCount);
            return 1;
        });
        ASSERT_TRUE(w.commandEnabled(Cmd::ElementImport));
        w.runCommand(Cmd::ElementImport);
        EXPECT_TRUE(boxes.responder.allAnswersUsed());
        EXPECT_TRUE(boxes.errorBoxes.empty());
        EXPECT_EQ(state().currentFile()->Path, b.file.Path);
        // Both are compared, because two entries of one archive share the path and differ only in
        // HogOffset.
        EXPECT_EQ(state().currentFile()->HogOffset, b.file.HogOffset);
        EXPECT_EQ(fileBytes(), withInserted(b, b.block.EndOffset, record));
        EXPECT_EQ(blockNow(c.block).Count, b.block.Count + 1);
        EXPECT_FALSE(std::filesystem::exists(exchangeFile(b.block.Extension)));
        window.reset();
    }
}

// In the first two ways the page is left; in the third the game's HAM has no block of this kind
// and the error box comes instead of the page. Since the import makes the game's HAM current, each
// way has to put the user's file, block and parsed tables back.
TEST_F(ImportTest, CancelAndAMissingBlockKindLeaveTheUsersFileCurrentAndUnchanged)
{
    const auto path = writeC("X/V.V-H", d::makeVham({}));
    enum class Way
    {
        Cancel,
        Frame,
        MissingKind
    };
    for (const Way way : {Way::Cancel, Way::Frame, Way::MissingKind}) {
        SCOPED_TRACE(static_cast<int>(way));
        const int block = way == Way::MissingKind ? VhamObjBitmaps : VhamRobots;
        auto& w = select(path, block, 0);
        const auto b = before(block);
        if (way == Way::MissingKind) {
            boxes.responder.expectWindow([this](QWidget*) {
                // The bar between the parts makes the blank at the end of the header visible in
                // the comparison.
                errorBox = ctx.lib.ErrHeader + "|" + ctx.lib.ErrMessage;
                return 1;
            });
        } else {
            boxes.responder.expectWindow("HMImport", [way](QWidget* shown) {
                auto* page = qobject_cast<HMImport*>(shown);
                if (way == Way::Cancel)
                    QTest::mouseClick(page->ButtonCancel, Qt::LeftButton);
                else
                    page->close();
                return page->result();
            });
        }
        w.runCommand(Cmd::ElementImport);
        EXPECT_TRUE(boxes.responder.allAnswersUsed());
        if (way == Way::MissingKind) {
            EXPECT_EQ(errorBox, "Block does not exist |This block does not exist in DESCENT2.HAM!");
        }
        EXPECT_EQ(fileBytes(), b.bytes);
        EXPECT_EQ(state().currentFile()->Path, b.file.Path);
        EXPECT_EQ(state().CurrentBlock, block);
        EXPECT_EQ(state().NumBlocks, 9); // the user's V-HAM parsed again
        EXPECT_EQ(w.listItems->count(), b.block.Count);
        window.reset();
    }
}

// Protection is checked when the record is inserted, not when the page opens: the page runs to its
// end, the game's element is passed to the exchange file, and only then is the insert refused. The
// cleanup must happen on this path too.
TEST_F(ImportTest, IntoAProtectedHamTheInsertIsRefusedAndTheExchangeFileRemoved)
{
    const auto path = writeC("X/G.HAM", d::makeHam({}));
    auto& w = select(path, HamWeapons, 0, true);
    const auto b = before(HamWeapons);
    boxes.responder.expectWindow("HMImport", [this](QWidget* shown) {
        auto* page = qobject_cast<HMImport*>(shown);
        page->nodeClick("Nr!1");
        QTest::mouseClick(page->ButtonNext, Qt::LeftButton);
        return page->result();
    });
    boxes.expectErrorBox();
    // The command itself is offered for V-HAM and HXM files only; the step runs all the same.
    w.Assistent(24);
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
    ASSERT_EQ(boxes.errorBoxes.size(), 1u);
    EXPECT_EQ(boxes.errorBoxes[0], "Error : Deleting from G.HAM is not supported!");
    EXPECT_EQ(fileBytes(), b.bytes);
    EXPECT_EQ(state().currentFile()->Path, path);
    EXPECT_EQ(state().Blocks[HamWeapons - 1].Count, b.block.Count);
    EXPECT_FALSE(std::filesystem::exists(exchangeFile("WEA")));
}

// ---- The tester's own game files ----

// CORVANE_REAL_DATA: every resource file, copied onto drive C first, goes through the pages'
// extract, a replace with that same element file and a delete, for the first and the last
// element of every block that has a count of its own records.
TEST_F(ElementStepsTest, RealFilesExtractReplaceAndDeleteThroughThePages)
{
    // An empty value counts as not set, like a missing one; the pointer is tested before it is
    // read.
    if (!std::getenv("CORVANE_REAL_DATA") || !*std::getenv("CORVANE_REAL_DATA"))
        GTEST_SKIP() << "CORVANE_REAL_DATA is not set: no real game files to check";
    // With the setting at 0 AssistConfirmDelete agrees without a page, and the test announces
    // none.
    support::WriteIni(ctx.lib.ModuleDir, "rasqed32.ini", "General", "ConfirmateDelete", "0");
    program->MultiplayerProtection = false;
    auto& s = state();
    // The extract step of the dispatcher shows no page.
    struct NoPages : AssistantPages
    {
        using AssistantPages::AssistantPages;
        void showWelcome() override { ADD_FAILURE(); }
        void showOpenMode() override { ADD_FAILURE(); }
        void showOpenFile(const std::string&) override { ADD_FAILURE(); }
    } noPages(ctx);
    for (const auto& source : corvane::testing::realDataFiles({".ham", ".hxm", ".hog"})) {
        const auto name = source.filename().string();
        const auto original = corvane::testing::readFile(source);
        corvane::testing::writeFile(corvane::testing::driveC() / "REAL" / name, original);
        const auto where = "C:\\REAL\\" + name;
        if (!program->enterFile("C:\\REAL", name))
            continue;
        const int files = s.FileCount;
        int checked = 0;
        // Each file of an archive is handled with the others in place, and restore() brings the
        // whole archive back between steps, so each element is tried on the original bytes.
        for (int f = 1; f <= files; ++f) {
            // The file as it was, and the file table with the archive's sizes as they were.
            const auto restore = [&](const std::string& bytes) {
                // Writing the bytes back is not enough: a change in an archive also altered sizes
                // and offsets in the file table. The file is entered again, which lists its
                // entries anew, then entry f is made current and parsed, in this order because the
                // parse is given the current file's record.
                writeHost(where, bytes);
                program->enterFile("C:\\REAL", name);
                s.CurrentFile = static_cast<std::int16_t>(f);
                InitRasq(s, *s.currentFile());
            };
            s.CurrentFile = static_cast<std::int16_t>(f);
            // A file the description refuses by design (an unsigned V-HAM, the demo's
            // version-2 HAM) is refused with its box, and the others go on.
            if (parsedOrRefusedByDesign(corvane::testing::driveC() / "REAL" / name))
                continue;
            const bool hxm = s.currentFile()->Kind == KindHxm;
            for (int b = 1; b <= s.NumBlocks; ++b) {
                const auto first = s.Blocks[static_cast<std::size_t>(b - 1)];
                // Skips blocks that store no count, whose elements vary in length, that are empty,
                // and HAM model blocks whose element is not the header record. HXM models are let
                // through and their records are measured separately below.
                if (first.CountOffset < 0 || first.ElementSize == VariableSize ||
                    first.Count == 0 ||
                    (first.Extension == "POL" && !hxm && first.ElementSize != PolygonHeaderSize))
                    continue; // the group is changed through its first block
                // A set, so a block with one element is tried once and not twice: 0 and Count - 1
                // are then the same.
                for (const int e : std::set<int>{0, first.Count - 1}) {
                    SCOPED_TRACE(name + " file " + std::to_string(f) + " block " +
                                 std::to_string(b) + " element " + std::to_string(e));
                    s.CurrentBlock = static_cast<std::int16_t>(b);
                    s.CurrentElement = static_cast<std::int16_t>(e);
                    // A copy, since restore() and the parse after the delete refill Blocks, while
                    // the expected bytes need the old offsets and count.
                    const auto block = s.Blocks[static_cast<std::size_t>(b - 1)];
                    const auto bytes = hostBytes(where);
                    const auto at = static_cast<std::size_t>(ElementOffset(s, block, e));
                    // An HXM model's record is 746 bytes plus the model data, whose length is kept
                    // per element in ModelDataSize: 1000 bytes of data make 1746. Other records
                    // have the block's fixed ElementSize.
                    const auto size = block.ElementSize == HxmPolygonRecordSize
                                          ? static_cast<std::size_t>(
                                                s.ModelDataSize[static_cast<std::size_t>(e)]) +
                                                746
                                          : static_cast<std::size_t>(block.ElementSize);
                    // An element file left from the round before would bring up the question
                    // whether to replace it, for which no answer is scripted.
                    support::KillIfExists(elementPath("REAL." + block.Extension));
                    boxes.responder.expectWindow("HMExtract", [](QWidget* shown) {
                        auto* page = qobject_cast<HMExtract*>(shown);
                        page->HMFileName->setText("REAL");
                        QTest::mouseClick(page->ButtonNext, Qt::LeftButton);
                        return page->result();
                    });
                    // The page only settles the name and path; code 11 then makes the dispatcher
                    // write the file.
                    ASSERT_TRUE(AssistExtract(*program, nullptr));
                    RunAssistant(*program, noPages, 11);
                    const auto element = hostBytes(s.ElementFilePath);
                    ASSERT_EQ(element.substr(0, 4), "HMEL");
                    ASSERT_TRUE(ReplaceCurrentElement(*program, s.ElementFilePath));
                    // Putting an element back from its own file should leave the bytes alone, with
                    // two exceptions: an HXM record moves to the end of its block, and in a HAM's
                    // model block the four bytes at offset 8 of the record become 0.
                    auto expected = bytes;
                    if (hxm) {
                        const auto moved = expected.substr(at, size);
                        expected.erase(at, size);
                        expected.insert(static_cast<std::size_t>(block.EndOffset) - size, moved);
                    } else if (block.Extension == "POL") {
                        formats::pokeU32(expected, at + 8, 0);
                    }
                    ASSERT_EQ(hostBytes(where), expected);
                    // The delete starts from the original bytes again, not from the replaced ones,
                    // because at and size describe the old place of the record.
                    restore(bytes);
                    ASSERT_TRUE(AssistConfirmDelete(*program, nullptr));
                    ASSERT_TRUE(AssistDelete(*program));
                    InitRasq(s, *s.currentFile());
                    EXPECT_EQ(s.Blocks[static_cast<std::size_t>(b - 1)].Count, block.Count - 1);
                    const auto after = hostBytes(where);
                    // Where the element is a single record, the result is exact: the record gone,
                    // the count one lower, the archive entry's size smaller by the record. Where
                    // several blocks hold parts of one element only the total is checked: the file
                    // must shrink by the element file's length without its 12-byte head.
                    if (hxm || elementGroup(s, b).size() == 1) {
                        auto less = bytes;
                        less.erase(at, size);
                        formats::pokeU32(less, static_cast<std::size_t>(block.CountOffset),
                                         static_cast<std::uint32_t>(block.Count - 1));
                        if (s.currentFile()->HogOffset > 0) {
                            const auto sizeAt =
                                static_cast<std::size_t>(s.currentFile()->HogOffset - 4);
                            formats::pokeU32(
                                less, sizeAt,
                                static_cast<std::uint32_t>(formats::ByteReader(bytes).i32At(
                                                               static_cast<std::int64_t>(sizeAt)) -
                                                           static_cast<std::int32_t>(size)));
                        }
                        EXPECT_EQ(after, less);
                    } else {
                        EXPECT_EQ(bytes.size() - after.size(), element.size() - 12);
                    }
                    restore(bytes);
                    EXPECT_TRUE(boxes.errorBoxes.empty());
                    ++checked;
                }
            }
        }
        EXPECT_EQ(hostBytes(where), original);
        std::cout << name << ": " << checked << " elements extracted, replaced and deleted\n";
    }
}

// The page accepts the choice; the mismatch is found at the insert, as a corrupt element file: two
// records of 2 bytes make 4 bytes where the user's block takes 6.
TEST_F(ImportTest, AnElementWhoseRecordsDoNotFitTheUsersBlockIsRefused)
{
    // The game's object bitmaps are two 2-byte records; an HXM's are 6-byte records.
    const auto path = writeC("X/L.HXM", d::makeHxm({}));
    constexpr int HxmObjBitmaps = 4;
    auto& w = select(path, HxmObjBitmaps, 0);
    const auto b = before(HxmObjBitmaps);
    ASSERT_EQ(b.block.Extension, "OBM");
    boxes.responder.expectWindow("HMImport", [](QWidget* shown) {
        auto* page = qobject_cast<HMImport*>(shown);
        QTest::mouseClick(page->ButtonNext, Qt::LeftButton);
        return page->result();
    });
    boxes.expectErrorBox();
    w.runCommand(Cmd::ElementImport);
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
    ASSERT_EQ(boxes.errorBoxes.size(), 1u);
    EXPECT_NE(boxes.errorBoxes[0].find("HMEL file is corrupt!"), std::string::npos);
    EXPECT_EQ(fileBytes(), b.bytes);
    EXPECT_EQ(blockNow(HxmObjBitmaps).Count, b.block.Count);
    EXPECT_FALSE(std::filesystem::exists(exchangeFile("OBM")));
}

// ---- Add page, delete ----

TEST_F(ElementStepsTest, TheAddPagesDirectoryButtonListsTheChosenDirectory)
{
    const auto path = writeC("X/V.V-H", d::makeVham({}));
    auto& w = select(path, VhamRobots, 0);
    const auto record = pattern(static_cast<std::size_t>(blockNow(VhamRobots).ElementSize), 'o');
    writeHost("C:\\OTHER\\THERE.ROB", elementFile(0, record));
    writeHost("C:\\OTHER\\THERE.WEA", elementFile(0, record));
    writeHost(elementPath("HERE.ROB"), elementFile(0, record));
    boxes.responder.expectWindow("HMAdd", [this](QWidget* shown) {
        auto* page = qobject_cast<HMAdd*>(shown);
        EXPECT_EQ(page->FileBoxAdd->fileNames(), std::vector<std::string>{"HERE.ROB"});
        // The directory window opens from inside the add page, so its answer is scripted here,
        // before the click on ButtonDir. It returns the choice by setting DirChooserPath, which
        // also carries the starting directory in.
        boxes.responder.expectWindow("KobalDirC", [this](QWidget*) {
            EXPECT_EQ(support::AddBackslash(ctx.lib.DirChooserPath), ElementDir + "\\");
            ctx.lib.DirChooserPath = "C:\\OTHER";
            return 1;
        });
        QTest::mouseClick(page->ButtonDir, Qt::LeftButton);
        EXPECT_EQ(page->LabelDir->text().toStdString(), "Directory: C:\\OTHER");
        EXPECT_EQ(page->FileBoxAdd->fileNames(), std::vector<std::string>{"THERE.ROB"});
        // The file list was filled anew, so nothing is chosen and the button must be off again.
        EXPECT_FALSE(page->ButtonNext->isEnabled());
        // A double click on a file is the Finish button.
        page->FileBoxAdd->setCurrentRow(0);
        emit page->FileBoxAdd->itemDoubleClicked(page->FileBoxAdd->item(0));
        return page->result();
    });
    const auto b = before(VhamRobots);
    w.runCommand(Cmd::ElementAdd);
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
    EXPECT_EQ(state().ElementFilePath, "C:\\OTHER\\THERE.ROB");
    EXPECT_EQ(fileBytes(), withInserted(b, b.block.EndOffset, record));
}

// Runs Delete without the question and compares against the file with the record cut out, the
// count one lower and, in an archive, the entry's size smaller by the record. Each case writes its
// file anew, so none sees the deletes of the case before.
TEST_F(ElementStepsTest, DeleteTakesTheElementOutOfTheFileAndTheArchive)
{
    support::WriteIni(ctx.lib.ModuleDir, "rasqed32.ini", "General", "ConfirmateDelete", "0");
    const auto vham = d::makeVham({});
    const auto hxm = d::makeHxm({});
    const auto hogBytes = d::makeHog({{"LEVEL.HAM", vham}, {"LEVEL.HXM", hxm}});
    struct Case
    {
        const char* what;
        std::string relative;
        std::string bytes;
        int file;
        int block;
        int element;
    };
    const Case cases[] = {
        {"V-HAM weapon 0", "X/V.V-H", vham, 0, VhamWeapons, 0},
        {"HAM robot 1 (protection off)", "X/G.HAM", d::makeHam({}), 0, HamRobots, 1},
        {"HXM joint 2, the last", "X/L.HXM", hxm, 0, HxmJoints, 2},
        {"archive's V-HAM robot, the entry behind moves", "X/M.HOG", hogBytes, 2, VhamRobots, 0},
        {"archive's HXM robot", "X/M.HOG", hogBytes, 1, HxmRobots, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = writeC(c.relative, c.bytes);
        auto& w = c.file ? selectInArchive(path, c.file, c.block, c.element)
                         : select(path, c.block, c.element);
        const auto b = before(c.block);
        const auto size = static_cast<std::size_t>(b.block.ElementSize);
        auto expected = b.bytes;
        // The record can be cut out before the count is patched, because the count lies in front
        // of the elements and does not move. The size field lies earlier still, in front of the
        // entry's data.
        expected.erase(static_cast<std::size_t>(ElementOffset(state(), b.block, c.element)), size);
        formats::pokeU32(expected, static_cast<std::size_t>(b.block.CountOffset),
                         static_cast<std::uint32_t>(b.block.Count - 1));
        if (b.file.HogOffset > 0) {
            const auto sizeAt = static_cast<std::size_t>(b.file.HogOffset - 4);
            formats::pokeU32(expected, sizeAt,
                             static_cast<std::uint32_t>(formats::ByteReader(b.bytes).i32At(
                                                            static_cast<std::int64_t>(sizeAt)) -
                                                        static_cast<std::int32_t>(size)));
        }
        ASSERT_TRUE(w.commandEnabled(Cmd::ElementDelete));
        EXPECT_EQ(w.MainStatus->text(2).toStdString(), cell(c.element, 1));
        w.runCommand(Cmd::ElementDelete);
        EXPECT_EQ(fileBytes(), expected);
        EXPECT_EQ(w.MainStatus->text(2), "") << "the deleted element is not named any more";
        EXPECT_EQ(blockNow(c.block).Count, b.block.Count - 1);
        EXPECT_EQ(w.listItems->count(), b.block.Count - 1);
        // The V-HAM is stored first, so cutting one of its records moves the HXM that much closer
        // to the start. Its offset in the file table has to follow, or this parse would start in
        // the wrong place; its two robots must still be there.
        if (c.file == 2) { // the HXM behind the V-HAM is found where it now lies
            w.HAM_Blocks_NodeClick(MakeNodeKey(1, HxmRobots));
            EXPECT_EQ(state().Blocks[HxmRobots - 1].Count, 2);
            EXPECT_TRUE(boxes.errorBoxes.empty());
        }
        window.reset();
    }
}

TEST_F(ElementStepsTest, ADeleteInAFileChangedByAnotherProgramWritesNothingAndReadsItAgain)
{
    // Open an HXM, select a robot; another program puts a version with one robot more in the
    // file's place (cp other.hxm t && mv t FILE); the user deletes the robot and answers Yes.
    d::HxmDescription layout;
    const auto opened = d::makeHxm(layout);
    // One robot more, a copy of the last, so the other version has a longer block and what lies
    // behind it has moved from where the explorer found it.
    layout.robots.push_back(layout.robots.back());
    const auto other = d::makeHxm(layout);
    const auto path = writeC("X/L.HXM", opened);
    auto& w = select(path, HxmRobots, 0);
    const int count = blockNow(HxmRobots).Count;
    const auto host = platform::toHostPath(path).value();
    // A child process stands for the other program. It writes a temporary file and renames it over
    // the original, so the path names another file at once and never a half-written one.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit and reports by its exit code: a normal return would go on
    // with the test and the fixture's cleanup a second time.
    if (pid == 0) {
        const auto temp = host.string() + ".t";
        corvane::testing::writeFile(temp, other);
        ::_exit(::rename(temp.c_str(), host.c_str()) == 0 ? 0 : 1);
    }
    int status = 0;
    // Waiting makes the order certain: the file is already replaced when the user's Delete begins.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The answer is Yes, so it is not the user's choice that stops the delete; only the changed
    // file can.
    boxes.responder.expectWindow("HMDelete", [](QWidget* shown) {
        auto* page = qobject_cast<HMDelete*>(shown);
        EXPECT_TRUE(page);
        if (!page)
            return 0;
        QTest::mouseClick(page->ButtonNext, Qt::LeftButton); // "&Yes"
        return page->result();
    });
    boxes.expectErrorBox();
    ASSERT_TRUE(iconEnabled(7));
    QTest::mouseClick(w.HIcon[7], Qt::LeftButton);
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
    EXPECT_EQ(boxes.errorBoxes,
              std::vector<std::string>{"Error : " + path +
                                       " was changed by another program since it was opened. "
                                       "Nothing was written; it is read again."});
    // Compared inside EXPECT_TRUE so that a failure prints the note and not two whole binary
    // files.
    EXPECT_TRUE(hostBytes(path) == other) << "nothing is written";
    // Read again: the explorer shows the file as it is now.
    EXPECT_EQ(blockNow(HxmRobots).Count, count + 1);
    w.HAM_Blocks_NodeClick(MakeNodeKey(1, HxmRobots));
    EXPECT_EQ(w.listItems->count(), count + 1);
}

// A Delete answered No, or refused, leaves the file as it was, and the element the user chose
// stays chosen: the same row selected, its name in the status bar and its lines in the strip.
TEST_F(ElementStepsTest, ACancelledOrRefusedDeleteKeepsTheChosenElement)
{
    enum class Answer
    {
        No,         // the question's Cancel
        CloseBox,   // the question closed from its title bar
        Protection, // the game's HAM, protected: refused before the question
    };
    const struct
    {
        const char* what;
        std::string relative;
        std::string bytes;
        int block;
        Answer answer;
    } cases[] = {
        {"V-HAM weapon, No", "X/V.V-H", d::makeVham({}), VhamWeapons, Answer::No},
        {"V-HAM object bitmap, question closed", "X/V.V-H", d::makeVham({}), VhamObjBitmaps,
         Answer::CloseBox},
        {"HXM joint, No", "X/L.HXM", d::makeHxm({}), HxmJoints, Answer::No},
        {"protected HAM weapon", "X/G.HAM", d::makeHam({}), HamWeapons, Answer::Protection},
    };
    constexpr int Row = 1; // not the first: a list filled anew would show none or another
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = writeC(c.relative, c.bytes);
        auto& w = select(path, c.block, Row, c.answer == Answer::Protection);
        ASSERT_GT(w.listItems->count(), Row);
        ASSERT_EQ(w.HAM_Elements->selectedRow(), Row);
        const auto name = cell(Row, 1);
        // The texts are copied, because the labels themselves may be rewritten by the delete and
        // could not be compared with themselves.
        std::vector<std::string> strip;
        for (const auto* line : w.LabelLT)
            strip.push_back(line->text().toStdString());
        ASSERT_EQ(strip[0], name);
        const auto original = fileBytes();
        const int count = w.listItems->count();

        // In this case no page is announced, so the refusal has to come before the question.
        if (c.answer == Answer::Protection) {
            boxes.expectErrorBox();
        } else {
            const bool no = c.answer == Answer::No;
            boxes.responder.expectWindow("HMDelete", [no](QWidget* shown) {
                auto* page = qobject_cast<HMDelete*>(shown);
                EXPECT_TRUE(page);
                if (!page)
                    return 0;
                if (no)
                    EXPECT_TRUE(corvane::testing::clickInPlace(*page->ButtonCancel));
                else
                    page->close();
                return page->result();
            });
        }
        ASSERT_TRUE(iconEnabled(7));
        ASSERT_TRUE(corvane::testing::clickInPlace(*w.HIcon[7]));
        EXPECT_TRUE(boxes.responder.allAnswersUsed());
        if (c.answer == Answer::Protection)
            EXPECT_EQ(boxes.errorBoxes,
                      std::vector<std::string>{"Error : Deleting from G.HAM is not supported!"});
        else
            EXPECT_TRUE(boxes.errorBoxes.empty());
        boxes.errorBoxes.clear();

        EXPECT_TRUE(fileBytes() == original) << "nothing is deleted";
        EXPECT_EQ(w.HAM_Blocks->selectedKey().toStdString(),
                  MakeNodeKey(1, static_cast<std::int16_t>(c.block)));
        EXPECT_EQ(w.listItems->count(), count);
        EXPECT_EQ(w.HAM_Elements->selectedRow(), Row);
        EXPECT_EQ(state().CurrentElement, Row);
        EXPECT_EQ(w.MainStatus->text(2).toStdString(), name);
        for (std::size_t i = 0; i < strip.size(); ++i)
            EXPECT_EQ(w.LabelLT[i]->text().toStdString(), strip[i]) << "strip line " << i;
        EXPECT_TRUE(w.LabelLT[0]->isVisible());
        // Still enabled, so the user can press Delete again without choosing the row anew.
        EXPECT_TRUE(w.commandEnabled(Cmd::ElementDelete));
        window.reset();
    }
}

// Another program replaces the open archive between two operations: the first is refused and the
// window shows the archive as it is now (tree, list, strip; the selected robot again only where
// the new file has one of that number); the second acts on what the window shows, and the
// archive opens afterwards.
TEST_F(ElementStepsTest, AfterAChangedArchiveIsReadAgainTheWindowShowsAndActsOnTheNewFile)
{
    support::WriteIni(ctx.lib.ModuleDir, "rasqed32.ini", "General", "ConfirmateDelete", "0");
    const auto [hxm, grown, oneRobot] = corvane::testing::hxmVersions();
    const struct
    {
        const char* how;
        // The members of the new archive. In the first case A.TXT grows from the 5 bytes of
        // "notes" to 900, so L.HXM begins 895 bytes later; in the second A.TXT is gone and L.HXM
        // begins earlier; in the third K.HXM takes number 1 and L.HXM becomes file 2.
        std::vector<d::HogMember> now;
        int robots;
        int file;          // L.HXM's number in the new listing
        int selectedAfter; // -1: the robot shown is no longer there
    } cases[] = {
        {"moved on and grown", {{"A.TXT", std::string(900, 'n')}, {"L.HXM", grown}}, 3, 1, 1},
        {"moved back, one robot left", {{"L.HXM", oneRobot}}, 1, 1, -1},
        {"another HXM before it", {{"K.HXM", oneRobot}, {"L.HXM", grown}}, 3, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const auto path = writeC("X/M.HOG", d::makeHog({{"A.TXT", "notes"}, {"L.HXM", hxm}}));
        auto& w = selectInArchive(path, 1, HxmRobots, 1);
        ASSERT_EQ(w.HAM_Elements->selectedRow(), 1);
        const auto now = d::makeHog(c.now);
        writeHost(path, now);

        boxes.expectErrorBox();
        // runCommand reports that the command ran, not that it succeeded: it is true though the
        // delete is refused.
        ASSERT_TRUE(w.runCommand(Cmd::ElementDelete));
        EXPECT_EQ(boxes.errorBoxes,
                  std::vector<std::string>{"Error : " + path +
                                           " was changed by another program since it was "
                                           "opened. Nothing was written; it is read again."});
        boxes.errorBoxes.clear();
        EXPECT_TRUE(hostBytes(path) == now) << "nothing is written";
        ASSERT_NE(state().currentFile(), nullptr);
        EXPECT_EQ(state().currentFile()->Name, "L.HXM");
        // The current file has to follow L.HXM by name: in the third case number 1 is now K.HXM.
        EXPECT_EQ(state().CurrentFile, c.file);
        // What the window shows is the new file.
        const auto robotsKey = MakeNodeKey(static_cast<std::int16_t>(c.file), HxmRobots);
        EXPECT_EQ(w.HAM_Blocks->selectedKey().toStdString(), robotsKey);
        EXPECT_EQ(treeText(robotsKey), "ROBOT_TYPES+ (" + std::to_string(c.robots) + ")");
        EXPECT_EQ(w.listItems->count(), c.robots);
        EXPECT_EQ(w.HAM_Elements->selectedRow(), c.selectedAfter);
        EXPECT_EQ(w.MainStatus->text(2).toStdString(),
                  c.selectedAfter >= 0 ? cell(c.selectedAfter, 1) : "");
        EXPECT_EQ(w.commandEnabled(Cmd::ElementDelete), c.selectedAfter >= 0);

        // The next delete takes the robot the window shows selected out of the new entry.
        const int row = c.selectedAfter >= 0 ? c.selectedAfter : 0;
        // Where the robot shown was lost nothing is selected, so the test has to choose a row
        // before Delete is offered.
        if (c.selectedAfter < 0)
            clickRow(row);
        // Taken again after the new listing, as the offsets in the first archive no longer apply.
        // The expected bytes show that the second delete uses the new offsets, count and entry
        // size.
        const auto b = before(HxmRobots);
        auto expected = b.bytes;
        expected.erase(static_cast<std::size_t>(ElementOffset(state(), b.block, row)),
                       static_cast<std::size_t>(b.block.ElementSize));
        formats::pokeU32(expected, static_cast<std::size_t>(b.block.CountOffset),
                         static_cast<std::uint32_t>(b.block.Count - 1));
        const auto sizeAt = static_cast<std::size_t>(b.file.HogOffset - 4);
        formats::pokeU32(expected, sizeAt,
                         static_cast<std::uint32_t>(
                             formats::ByteReader(b.bytes).i32At(static_cast<std::int64_t>(sizeAt)) -
                             b.block.ElementSize));
        ASSERT_TRUE(w.runCommand(Cmd::ElementDelete));
        EXPECT_TRUE(fileBytes() == expected);
        EXPECT_EQ(w.listItems->count(), c.robots - 1);
        EXPECT_TRUE(boxes.errorBoxes.empty());
        window.reset();

        // The archive opens afterwards, every resource file of it.
        auto& again = selectInArchive(path, c.file, HxmRobots, -1);
        EXPECT_EQ(again.listItems->count(), c.robots - 1);
        EXPECT_TRUE(boxes.errorBoxes.empty());
        window.reset();
    }
}

// Refresh parses the file again and fills the list from the new parse, with the same row selected
// where it is still there; an archive that changed is listed again first.
TEST_F(ElementStepsTest, RefreshShowsTheFileAsItIsNowInTheTreeAndTheList)
{
    const auto [hxm, grown, oneRobot] = corvane::testing::hxmVersions();
    const struct
    {
        const char* how;
        std::string relative;
        std::string opened, now;
        int file;
    } cases[] = {
        {"a plain file", "X/L.HXM", hxm, grown, 0},
        {"an archive whose entry moved on", "X/M.HOG", d::makeHog({{"L.HXM", hxm}}),
         d::makeHog({{"A.TXT", std::string(900, 'n')}, {"L.HXM", grown}}), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const auto path = writeC(c.relative, c.opened);
        auto& w = c.file ? selectInArchive(path, c.file, HxmRobots, 1)
                         : select(path, HxmRobots, 1, false);
        // Two robots at the start and three after the refresh show that the list was filled from
        // the new parse.
        ASSERT_EQ(w.listItems->count(), 2);
        // In the archive case the entry has moved by then as well, behind a member that was not
        // there when it was opened, so its old offset would point into A.TXT.
        writeHost(path, c.now);
        ASSERT_TRUE(w.runCommand(Cmd::ExtrasRefresh));
        EXPECT_TRUE(boxes.errorBoxes.empty());
        EXPECT_EQ(blockNow(HxmRobots).Count, 3);
        EXPECT_EQ(w.listItems->count(), 3);
        EXPECT_EQ(w.HAM_Elements->selectedRow(), 1);
        EXPECT_EQ(w.MainStatus->text(2).toStdString(), cell(1, 1));
        window.reset();
    }
}

// The preview of a model reads the file, and another program may have changed or deleted it just
// before: after a click on the row, or after F5 between its parse and the preview. The box says
// what became of the file, not that nothing was written (no write was asked for); a file that is
// gone is closed, as one cut short is.
TEST_F(ElementStepsTest, APreviewOnAFileChangedOrGoneSaysWhatBecameOfItAndAsksNoWrite)
{
    d::VhamDescription more;
    // The default V-HAM has two models; this version has three, which is the count expected after
    // a changed file is read again.
    more.models.push_back(d::ModelDescription{});
    const auto other = d::makeVham(more);
    enum class How
    {
        Changed,
        Deleted,
    };
    const struct
    {
        const char* what;
        How how;
        bool refresh;     // F5, else a click on the next row
        bool beforeParse; // the other program wrote before F5's parse, not before the preview
    } cases[] = {
        {"a click, the file changed", How::Changed, false, false},
        {"F5, the file changed after its parse", How::Changed, true, false},
        {"a click, the file deleted", How::Deleted, false, false},
        {"F5, the file deleted after its parse", How::Deleted, true, false},
        {"F5, the file deleted before", How::Deleted, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = writeC("X/V.VHM", d::makeVham({}));
        const auto host = platform::toHostPath(path).value();
        auto& w = select(path, VhamModels, 0);
        ASSERT_EQ(state().BlockNames[VhamModels - 1], "POLYGON_MODELS");
        ASSERT_EQ(w.listItems->count(), 2);
        // Another program writes just before the preview reads the model.
        bool written = false;
        const auto otherProgram = [&] {
            written = true;
            if (c.how == How::Changed)
                writeHost(path, other);
            else
                std::filesystem::remove(host);
        };
        // The window's own preview function is kept first and called from the replacement, so the
        // change falls exactly between the parse and the preview's read. The replacement refers to
        // locals of this round by reference; window.reset() at the end of the round drops the
        // window before they go.
        const auto preview = w.seams.showElementPreview;
        w.seams.showElementPreview = [&](RasqMainForm& shown) {
            if (!written)
                otherProgram();
            return preview(shown);
        };
        // Here the file is gone before F5 parses, so written is already true and the replaced
        // preview changes nothing more.
        if (c.beforeParse)
            otherProgram();
        boxes.expectErrorBox();
        if (c.refresh)
            ASSERT_TRUE(w.runCommand(Cmd::ExtrasRefresh));
        else
            clickRow(1);
        EXPECT_TRUE(written);
        EXPECT_TRUE(boxes.responder.allAnswersUsed());
        EXPECT_EQ(boxes.errorBoxes,
                  std::vector<std::string>{
                      "Error : " + path +
                      (c.how == How::Changed
                           ? " was changed by another program since it was opened. It is read "
                             "again."
                           : " was deleted or moved by another program since it was opened. It is "
                             "closed.")});
        boxes.errorBoxes.clear();
        if (c.how == How::Changed) {
            EXPECT_TRUE(hostBytes(path) == other) << "nothing is written";
            EXPECT_EQ(blockNow(VhamModels).Count, 3);
            EXPECT_EQ(w.listItems->count(), 3);
        } else {
            EXPECT_FALSE(std::filesystem::exists(host)) << "nothing is written";
            // A deleted file leaves nothing to read again, so it is closed: table, tree, list and
            // strip are all empty and Delete is off.
            EXPECT_EQ(state().FileCount, 0);
            EXPECT_TRUE(treeKeys().empty());
            EXPECT_EQ(w.listItems->count(), 0);
            for (const auto* line : w.LabelLT)
                EXPECT_TRUE(line->text().isEmpty());
            EXPECT_FALSE(w.commandEnabled(Cmd::ElementDelete));
        }
        window.reset();
    }
}

// ---- The chosen element after the file was read again ----

namespace {

// How another program rewrote the open file around the chosen element.
enum class Change
{
    MovedUp,   // the element in front of it went
    MovedDown, // an element came in front of it
    Deleted,
    ChangedInPlace,
};

const char* changeName(Change c)
{
    switch (c) {
    case Change::MovedUp:
        return "moved up a row";
    case Change::MovedDown:
        return "moved down a row";
    case Change::Deleted:
        return "deleted";
    case Change::ChangedInPlace:
        return "changed in place";
    }
    return "";
}

// Four robots in each kind of file; the second is chosen.
struct RobotFile
{
    const char* kind;
    const char* relative;
    std::string bytes;
    int block;
    bool hxm;
};

// The second number differs from robot to robot, so no two records in a file are alike and a test
// can tell the chosen one by its bytes. In the HXM the first number is the one the robot replaces:
// the chosen robot is number 9.
std::vector<RobotFile> robotFiles()
{
    d::HxmDescription hxm;
    hxm.robots = {{5, 7}, {9, 8}, {12, 9}, {14, 10}};
    d::VhamDescription vham;
    vham.robots = {{0, 166}, {0, 167}, {0, 168}, {0, 169}};
    d::HamDescription ham;
    ham.robots = {{0, 0}, {0, 1}, {0, 2}, {0, 3}};
    return {{"HXM", "X/L.HXM", d::makeHxm(hxm), HxmRobots, true},
            {"V-HAM", "X/V.V-H", d::makeVham(vham), VhamRobots, false},
            {"HAM", "X/G.HAM", d::makeHam(ham), HamRobots, false}};
}

// Row 1 has a robot on either side, so it can move up to 0 or down to 2.
constexpr int ChosenRow = 1;

// Where the chosen element stands after the change: in an HXM file it keeps its number wherever
// it stands; in a HAM or V-HAM file the number follows the row, so another element has it now.
int rowAfter(Change c, bool hxm)
{
    if (!hxm)
        return -1;
    switch (c) {
    case Change::MovedUp:
        return ChosenRow - 1;
    case Change::MovedDown:
        return ChosenRow + 1;
    // Deleted leaves no such element; ChangedInPlace keeps the row and number, but the record is
    // no longer the one chosen, so nothing is selected either.
    default:
        return -1;
    }
}

} // namespace

// Compares the chosen element before and after another program's write, by its bytes. A test takes
// chosenRecord() and changed() while the file and the tables still agree, writes the new bytes,
// lets an operation read the file again, and hands the row it expects to
// expectChosenAndNextDelete().
class ChosenAfterReadTest : public ElementStepsTest
{
protected:
    // The open file as the other program leaves it.
    std::string changed(Change c, int block)
    {
        const auto& s = state();
        const auto& b = s.Blocks[static_cast<std::size_t>(block - 1)];
        const auto bytes = fileBytes();
        switch (c) {
        case Change::MovedUp:
            return withoutRecord(bytes, s, b, ChosenRow - 1);
        case Change::MovedDown: {
            // Another element: the last one with a byte of its own.
            auto other = recordOf(bytes, s, b, b.Count - 1);
            // Flipping bits in one byte makes the copy differ from the last robot, so the file has
            // no two equal records. An exclusive-or with a value other than 0 always changes the
            // byte.
            other[40] = static_cast<char>(other[40] ^ 0x5A);
            return withRecordBefore(bytes, s, b, ChosenRow, other);
        }
        case Change::Deleted:
            return withoutRecord(bytes, s, b, ChosenRow);
        case Change::ChangedInPlace: {
            auto now = bytes;
            // Byte 100 of the record lies well behind the number at its start, so in an HXM the
            // robot keeps its number and only its contents change.
            const auto at = recordSpan(s, b, ChosenRow).first + 100;
            now[at] = static_cast<char>(now[at] ^ 0xFF);
            return now;
        }
        }
        return bytes;
    }

    std::string chosenRecord(int block)
    {
        const auto& s = state();
        return recordOf(fileBytes(), s, s.Blocks[static_cast<std::size_t>(block - 1)], ChosenRow);
    }

    // What the window chooses after the re-read, and what the next Delete does with it: the very
    // element chosen before, or nothing (the Delete then deletes nothing).
    void expectChosenAndNextDelete(RasqMainForm& w, const std::string& now, int block, int row,
                                   const std::string& record)
    {
        EXPECT_TRUE(hostBytes(state().currentFile()->Path) == now) << "nothing is written";
        EXPECT_EQ(w.HAM_Blocks->selectedKey().toStdString(),
                  MakeNodeKey(1, static_cast<std::int16_t>(block)));
        EXPECT_EQ(w.HAM_Elements->selectedRow(), row);
        EXPECT_EQ(w.commandEnabled(Cmd::ElementDelete), row >= 0);
        // A row of -1 means that nothing may be chosen: no name, no strip, no preview and no
        // Delete that could hit another element now standing in that row.
        if (row < 0) {
            EXPECT_EQ(status(2), "");
            for (const auto* line : w.LabelLT)
                EXPECT_EQ(line->text(), "") << "a strip line of an element no longer chosen";
            EXPECT_FALSE(w.PreviewShown);
            EXPECT_FALSE(iconEnabled(7)) << "Delete with nothing chosen";
            EXPECT_TRUE(fileBytes() == now);
            return;
        }
        EXPECT_EQ(state().CurrentElement, row);
        EXPECT_EQ(status(2), cell(row, 1));
        EXPECT_EQ(w.LabelLT[0]->text().toStdString(), cell(row, 1));
        const auto& s = state();
        EXPECT_TRUE(recordOf(now, s, s.Blocks[static_cast<std::size_t>(block - 1)], row) == record)
            << "another element is chosen";
        // Worked out before the click, since the delete parses the file again and changes the
        // tables that s refers to.
        const auto expected =
            withoutRecord(now, s, s.Blocks[static_cast<std::size_t>(block - 1)], row);
        ASSERT_TRUE(corvane::testing::clickInPlace(*w.HIcon[7]));
        EXPECT_TRUE(fileBytes() == expected) << "the Delete took out another element";
    }

    // The box that a refused operation shows for the changed file.
    std::vector<std::string> changedBox(const std::string& path) const
    {
        return {"Error : " + path +
                " was changed by another program since it was opened. Nothing was written; it "
                "is read again."};
    }
};

// Another program rewrites the open file: the chosen element moves up or down a row, goes, or
// changes in place. The Delete the user tries next is refused and the file read again; only the
// very element chosen is chosen again (an HXM record keeps its number on its new row), otherwise
// nothing is, and the Delete after that takes out that element or nothing.
TEST_F(ChosenAfterReadTest, ARefusedDeleteChoosesOnlyTheVeryElementAgain)
{
    support::WriteIni(ctx.lib.ModuleDir, "rasqed32.ini", "General", "ConfirmateDelete", "0");
    for (const auto& f : robotFiles()) {
        for (const Change c :
             {Change::MovedUp, Change::MovedDown, Change::Deleted, Change::ChangedInPlace}) {
            SCOPED_TRACE(std::string(f.kind) + ", the chosen robot " + changeName(c));
            const auto path = writeC(f.relative, f.bytes);
            auto& w = select(path, f.block, ChosenRow);
            // Both are read before the write below, while the tables still describe the file on
            // disk.
            const auto record = chosenRecord(f.block);
            const auto now = changed(c, f.block);
            writeHost(path, now);

            boxes.expectErrorBox();
            ASSERT_TRUE(corvane::testing::clickInPlace(*w.HIcon[7]));
            EXPECT_EQ(boxes.errorBoxes, changedBox(path));
            boxes.errorBoxes.clear();
            // The expected rows are 0, 2, -1 and -1 for the HXM, in the order of the changes, and
            // -1 throughout for the other two kinds.
            expectChosenAndNextDelete(w, now, f.block, rowAfter(c, f.hxm), record);
            EXPECT_TRUE(boxes.responder.allAnswersUsed());
            EXPECT_TRUE(boxes.errorBoxes.empty());
            window.reset();
        }
    }
}

// The same for every other way the file is read again: F5, and a refused Extract, Replace,
// Assign or field save; an HXM robot moved up (chosen again on its new row) and a V-HAM robot
// deleted (nothing chosen).
TEST_F(ChosenAfterReadTest, EveryReReadChoosesOnlyTheVeryElementAgain)
{
    support::WriteIni(ctx.lib.ModuleDir, "rasqed32.ini", "General", "ConfirmateDelete", "0");
    // The field editor shows every row and saves on closing without asking.
    support::WriteIni(ctx.lib.ModuleDir, "rasqed32.ini", "HMEditor", "Branches2Display", "999");
    support::WriteIni(ctx.lib.ModuleDir, "rasqed32.ini", "HMEditor", "DisableAutoSave", "0");
    enum class Way
    {
        Refresh,
        Extract,
        Replace,
        Assign,
        FieldSave,
    };
    const struct
    {
        const char* what;
        Way way;
    } ways[] = {
        {"F5", Way::Refresh},
        {"refused Extract", Way::Extract},
        {"refused Replace", Way::Replace},
        {"refused Assign", Way::Assign},
        {"refused field save", Way::FieldSave},
    };
    // Must outlive cases, whose rows hold references into this vector.
    const auto files = robotFiles();
    const struct
    {
        const RobotFile& file;
        Change change;
    } cases[] = {{files[0], Change::MovedUp}, {files[1], Change::Deleted}};
    for (const auto& c : cases) {
        for (const auto& way : ways) {
            if (way.way == Way::Assign && !c.file.hxm)
                continue; // numbers are assigned in HXM files only
            SCOPED_TRACE(std::string(way.what) + ", " + c.file.kind + " robot " +
                         changeName(c.change));
            const auto path = writeC(c.file.relative, c.file.bytes);
            auto& w = select(path, c.file.block, ChosenRow);
            const auto record = chosenRecord(c.file.block);
            const auto now = changed(c.change, c.file.block);
            writeHost(path, now);

            switch (way.way) {
            case Way::Refresh:
                ASSERT_TRUE(w.runCommand(Cmd::ExtrasRefresh));
                break;
            case Way::Extract:
                boxes.responder.expectWindow("HMExtract", [](QWidget* shown) {
                    auto* page = qobject_cast<HMExtract*>(shown);
                    EXPECT_TRUE(page);
                    if (!page)
                        return 0;
                    QTest::mouseClick(page->ButtonNext, Qt::LeftButton);
                    return page->result();
                });
                boxes.expectErrorBox();
                ASSERT_TRUE(w.runCommand(Cmd::ElementExtract));
                break;
            case Way::Replace: {
                const std::string name = "NEW.ROB";
                // The record has the size the block expects, 484 bytes in an HXM and 480
                // elsewhere; the four more are the number in front. So the element file itself is
                // in order and only the changed file can stop the replace.
                writeHost(elementPath(name),
                          elementFile(c.file.hxm ? std::nullopt : std::optional(7),
                                      pattern(c.file.hxm ? 484 : 480, 'n')));
                chooseOnAddPage(name);
                boxes.expectErrorBox();
                ASSERT_TRUE(w.runCommand(Cmd::ElementAddReplace));
                break;
            }
            case Way::Assign:
                boxes.responder.expectWindow("RasqAssign", [](QWidget* shown) {
                    auto* page = qobject_cast<RasqAssign*>(shown);
                    EXPECT_TRUE(page);
                    if (!page)
                        return 0;
                    // A number other than the chosen robot's 9, so OK has something to write.
                    page->TextNr->setText("30");
                    QTest::mouseClick(page->ButtonOK, Qt::LeftButton);
                    return page->result();
                });
                boxes.expectErrorBox();
                ASSERT_TRUE(w.runCommand(Cmd::ElementAssign));
                break;
            case Way::FieldSave:
                boxes.responder.expectWindow("HMEditor", [](QWidget* shown) {
                    auto* e = qobject_cast<HMEditor*>(shown);
                    EXPECT_TRUE(e);
                    if (!e)
                        return 0;
                    // row counts from 1 and 0 means not found; the loop stops at the first row
                    // named n_guns.
                    int row = 0;
                    for (int i = 0; i < e->rows->RowCount && !row; ++i)
                        if (trimAll(e->rows->Rows[static_cast<std::size_t>(i)].Name) == "n_guns")
                            row = i + 1;
                    EXPECT_GT(row, 0);
                    e->setCurrentRow(row);
                    // The editor must hold an edited value when it closes, as closing is what
                    // saves; 13 is the key code of Enter.
                    e->actOnCell('2');
                    e->EditorText->setText("2");
                    e->EditorText_KeyDown(13);
                    e->close(); // saves, as closing the editor does
                    return e->result();
                });
                boxes.expectErrorBox();
                ASSERT_TRUE(w.runCommand(Cmd::ElementEdit));
                break;
            }
            EXPECT_TRUE(boxes.responder.allAnswersUsed());
            // F5 only reads, so it has nothing to refuse and shows no box; the other ways stop
            // with the box of the changed file.
            EXPECT_EQ(boxes.errorBoxes,
                      way.way == Way::Refresh ? std::vector<std::string>{} : changedBox(path));
            boxes.errorBoxes.clear();
            expectChosenAndNextDelete(w, now, c.file.block, rowAfter(c.change, c.file.hxm), record);
            EXPECT_TRUE(boxes.responder.allAnswersUsed());
            EXPECT_TRUE(boxes.errorBoxes.empty());
            window.reset();
        }
    }
}

// After a Delete the embedded preview shows nothing, as after Apply Changes, No: placing the
// window anew (the key let go after the Delete, a resize) brings neither the deleted model nor
// its preview icons back.
TEST_F(ElementStepsTest, AfterADeleteThePreviewShowsNothing)
{
    constexpr int VhamModels = 4;
    support::WriteIni(ctx.lib.ModuleDir, "rasqed32.ini", "General", "ConfirmateDelete", "0");
    auto& w = select(writeC("X/V.V-H", d::makeVham({})), VhamModels, -1);
    // Stands in for the preview program on the other end of the link and records the commands sent
    // to it, so the test can look at the last one.
    corvane::testing::DdeServerThread quib("Quib", "QuibCtl", 4711);
    ASSERT_TRUE(quib.started());
    support::StartPreview(ctx, "4711");
    clickRow(1);
    // The model must really be shown first, or the checks after the delete would hold without
    // proving anything.
    ASSERT_TRUE(w.PreviewShown);
    ASSERT_NE(quib.received().back(), "501 0 0 0 0") << "the model is shown";
    ASSERT_TRUE(w.PIcon[1]->isVisible());

    ASSERT_TRUE(corvane::testing::clickInPlace(*w.HIcon[7]));
    ASSERT_EQ(w.listItems->count(), 1) << "the model is deleted";
    // The key release and the resize may each place the window again, and the event loop delivers
    // what is pending; the last command received must still be the one with four zeros.
    w.HAM_Elements_KeyUp();
    w.resize(w.width() + 20, w.height());
    QApplication::processEvents();
    EXPECT_FALSE(w.PreviewShown);
    EXPECT_EQ(quib.received().back(), "501 0 0 0 0") << "the preview was placed again";
    EXPECT_FALSE(w.PIcon[0]->isVisible());
    EXPECT_FALSE(w.PIcon[1]->isVisible());
}
