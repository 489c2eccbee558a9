// Handing a polygon model to another program and applying what it left, against a real child
// process: a stand-in installed where trellon32 and glimra32 belong keeps, changes, truncates or
// deletes the exchange file as its plan says. Also the stand-alone preview, the DOS edition,
// Vornel and the manual.
#include "ExplorerFixture.h"

#include "../platform/FileSizeLimit.h"
#include "corvane/demo/PolWriter.h"
#include "corvane/formats/ByteReader.h"
#include "corvane/glimra/ViewerPolFile.h"
#include "corvane/glimra/ViewerSettings.h"
#include "corvane/platform/CommonFileDialog.h"
#include "corvane/platform/DirListBox.h"
#include "corvane/platform/Files.h"
#include "corvane/rasq/ElementFiles.h"
#include "corvane/rasq/Parser.h"
#include "corvane/rasq/ui/ElementPages.h"
#include "corvane/rasq/ui/Launch.h"
#include "corvane/rasq/ui/NodeKeys.h"
#include "corvane/testing/FileLockWait.h"
#include "corvane/testing/UiTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <vector>

using namespace corvane;
using namespace corvane::rasq;
using namespace corvane::rasq::ui;
using namespace corvane::rasq::ui::test;
namespace d = corvane::demo;
namespace fs = std::filesystem;
namespace ct = corvane::testing;

namespace {

const std::string DemoHam = "C:\\GAMES\\DESCENT2\\DESCENT2.HAM";
// A byte of the model header inside the exchange file (behind "HMEL", the version and the
// element number or replacement number): no count, size or pointer, so any value is valid.
constexpr long ChangedOffset = 40;
constexpr int ChangedValue = 0x5A;

fs::path handover()
{
    return ct::sandboxRoot() / "handover";
}

fs::path exchange()
{
    return *platform::toHostPath(ExchangeFile);
}

void plan(const std::string& text)
{
    ct::writeFile(handover() / "plan", text);
}

std::string recordedCommandLine()
{
    return ct::readFile(handover() / "args");
}

void installProgram(const fs::path& target, const char* from = CORVANE_HAND_OVER_CHILD)
{
    fs::create_directories(target.parent_path());
    fs::copy_file(from, target, fs::copy_options::overwrite_existing);
    fs::permissions(target, fs::perms::owner_all);
}

class HandOverTest : public ExplorerTest
{
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        fs::create_directories(handover());
        fs::remove(handover() / "args");
        installProgram(ct::driveC() / "CORVANE" / "TRELLON32" / "trellon32");
        installProgram(ct::driveC() / "CORVANE" / "GLIMRA32" / "glimra32");
        fs::remove(exchange());
    }

    // Opens the file and selects element n of its polygon-model block; returns the block.
    int selectModel(const std::string& path, int n)
    {
        auto& w = open({path});
        int models = 0;
        for (int b = 1; b <= state().NumBlocks && !models; ++b)
            if (state().BlockNames[static_cast<std::size_t>(b - 1)].rfind("POLYGON_MODELS", 0) == 0)
                models = b;
        EXPECT_GT(models, 0);
        w.HAM_Blocks_NodeClick(MakeNodeKey(1, static_cast<std::int16_t>(models)));
        clickRow(n);
        EXPECT_EQ(state().CurrentElement, n);
        EXPECT_TRUE(w.commandEnabled(Cmd::ExtrasTrellon));
        return models;
    }
    std::string hostBytes(const std::string& windowsPath)
    {
        return ct::readFile(*platform::toHostPath(windowsPath));
    }
    // The element as an element file, extracted afresh from the file on disk.
    std::string extracted(int block, int element)
    {
        const std::string out = "C:\\CHECK.POL";
        EXPECT_TRUE(Rasq_ExtractFile(state(), *state().currentFile(), block, element, out));
        return hostBytes(out);
    }
    std::int32_t count(int block)
    {
        return state().Blocks[static_cast<std::size_t>(block - 1)].Count;
    }
};

} // namespace

// Yes puts the changed model back: in a HAM or V-HAM file at its own place (the model-data
// pointer written as 0), in an HXM file at the block's end; the count stays and nothing else of
// the file changes but the model's bytes and where they lie.
TEST_F(HandOverTest, YesPutsTheChangedModelInItsPlaceInAHamAndAtTheBlocksEndInAnHxm)
{
    struct Row
    {
        const char* name;
        std::string bytes;
        int element;
        int expectedIndex; // -1: the last of the block
        bool hxm;
    };
    const Row rows[] = {
        {"V.VHM", d::makeVham({}), 0, 0, false},
        {"LAST.VHM", d::makeVham({}), 1, 1, false},
        {"LEVEL.HXM", d::makeHxm({}), 0, -1, true},
        {"LASTOF.HXM", d::makeHxm({}), 2, -1, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto path = writeC(std::string("MISSIONS/") + row.name, row.bytes);
        const int block = selectModel(path, row.element);
        const auto before = count(block);
        plan("change " + std::to_string(ChangedOffset) + " " + std::to_string(ChangedValue));
        boxes.responder.expectMessage(ApplyChangesTitle, ApplyChangesText, platform::vbYes);
        window->runCommand(Cmd::ExtrasGlimra);

        EXPECT_EQ(recordedCommandLine(), "C:\\TEMPPOL.POL");
        std::string expected = ct::readFile(exchange());
        ASSERT_GT(expected.size(), static_cast<std::size_t>(ChangedOffset));
        EXPECT_EQ(static_cast<unsigned char>(expected[ChangedOffset]), ChangedValue);
        if (!row.hxm)
            expected.replace(20, 4, std::string(4, '\0'));
        EXPECT_EQ(count(block), before);
        EXPECT_EQ(hostBytes(path).size(), row.bytes.size());
        const int at = row.expectedIndex < 0 ? count(block) - 1 : row.expectedIndex;
        EXPECT_EQ(extracted(block, at), expected);
        EXPECT_EQ(window->listItems->count(), count(block)); // the list was built anew
        EXPECT_EQ(window->windowTitle().toStdString(), "Corvane ZIVERIVE32 - Resource Explorer");
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(status(1), "Ready");
    }
}

// Yes refused, whatever refuses it: the box gives the reason and says where the changed model
// waits (the next hand-over writes over it), the model is still there, and the window shows the
// file as it is now.
TEST_F(HandOverTest, EveryRefusedYesSaysWhereTheChangedModelIsKept)
{
    d::VhamDescription more;
    more.models.push_back(d::ModelDescription{});
    const auto other = d::makeVham(more);
    const auto bytes = d::makeVham({});
    const std::string kept = "The changed model was not applied. It is kept in " +
                             std::string(ExchangeFile) +
                             " until the next model is handed over; save it elsewhere to keep it.";
    enum class Now
    {
        Unchanged,
        Other,   // the other program's version
        Missing, // closed in the window
    };
    struct Row
    {
        const char* what;
        // Done while the user is asked, undone after the command; gives the reason said.
        std::function<std::string(const fs::path& host, const std::string& path)> refuse;
        Now now;
    };
    std::unique_ptr<ct::LockHeldElsewhere> lock;
    std::unique_ptr<platform::test::FileSizeLimit> limit;
    const Row rows[] = {
        {"read-only",
         [](const fs::path& host, const std::string& path) {
             EXPECT_EQ(::chmod(host.c_str(), 0444), 0);
             return "Could not write " + path +
                    ": the file or its folder is read-only. The file is unchanged.";
         },
         Now::Unchanged},
        {"held by another program",
         [&](const fs::path& host, const std::string& path) {
             lock = std::make_unique<ct::LockHeldElsewhere>(host);
             EXPECT_TRUE(lock->held());
             return path + " is being changed by another program. Nothing was written.";
         },
         Now::Unchanged},
        {"no room on the disk",
         [&](const fs::path& host, const std::string& path) {
             limit = std::make_unique<platform::test::FileSizeLimit>(fs::file_size(host) / 2);
             EXPECT_TRUE(limit->set());
             return "Could not write " + path +
                    ": there is no room for it on the disk. The file is unchanged.";
         },
         Now::Unchanged},
        {"changed by another program",
         [&](const fs::path& host, const std::string& path) {
             ct::writeFile(host.string() + ".t", other);
             fs::rename(host.string() + ".t", host);
             return path + " was changed by another program since it was opened. Nothing was "
                           "written; it is read again.";
         },
         Now::Other},
        {"deleted by another program",
         [](const fs::path& host, const std::string& path) {
             fs::remove(host);
             return path + " was deleted or moved by another program since it was opened. "
                           "Nothing was written; it is closed.";
         },
         Now::Missing},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto path = writeC("MISSIONS/V.VHM", bytes);
        const auto host = *platform::toHostPath(path);
        const int block = selectModel(path, 0);
        plan("change " + std::to_string(ChangedOffset) + " " + std::to_string(ChangedValue));
        // The refusal comes about while the user is asked.
        struct AtTheQuestion : platform::ScriptedResponder
        {
            using ScriptedResponder::ScriptedResponder;
            int messageBox(QWidget* parent, const std::string& text, int style,
                           const std::string& title) override
            {
                if (title == ApplyChangesTitle)
                    reason = refuse();
                return ScriptedResponder::messageBox(parent, text, style, title);
            }
            std::function<std::string()> refuse;
            std::string reason;
        } responder([](const std::string& m) { ADD_FAILURE() << "unexpected box: " << m; });
        responder.refuse = [&] { return row.refuse(host, path); };
        responder.expectMessage(ApplyChangesTitle, ApplyChangesText, platform::vbYes);
        std::vector<std::string> said;
        responder.expectWindow([&](QWidget*) {
            said.push_back(ctx.lib.ErrHeader + ": " + ctx.lib.ErrMessage);
            return 1;
        });
        window->runCommand(Cmd::ExtrasTrellon);
        limit.reset();
        lock.reset();
        EXPECT_TRUE(responder.allAnswersUsed());
        EXPECT_EQ(said, std::vector<std::string>{"Error : " + responder.reason + " " + kept});
        // The model waits where the box says.
        EXPECT_EQ(static_cast<unsigned char>(ct::readFile(exchange())[ChangedOffset]),
                  ChangedValue);
        switch (row.now) {
        case Now::Unchanged:
            ::chmod(host.c_str(), 0644);
            EXPECT_EQ(hostBytes(path), bytes);
            EXPECT_EQ(count(block), 2);
            EXPECT_EQ(window->listItems->count(), 2);
            break;
        case Now::Other:
            EXPECT_EQ(hostBytes(path), other);
            // The window shows the new file: one model more, the model shown before selected
            // again.
            EXPECT_EQ(count(block), 3);
            EXPECT_EQ(window->listItems->count(), 3);
            EXPECT_EQ(window->HAM_Elements->selectedRow(), 0);
            break;
        case Now::Missing:
            EXPECT_FALSE(fs::exists(host));
            EXPECT_EQ(state().FileCount, 0);
            EXPECT_TRUE(treeKeys().empty());
            EXPECT_EQ(window->listItems->count(), 0);
            break;
        }
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(status(1), "Ready");
    }
}

// Another program rewrites the file while a model of it is handed over, so that the model moves
// up a row or goes. Yes is refused and the file read again; the model is chosen again only where
// it still is (an HXM record on its new row), so the hand-over tried next sends the same model,
// never the one that now stands on its old row.
TEST_F(HandOverTest, AfterARefusedYesTheNextHandOverSendsOnlyTheSameModel)
{
    const struct
    {
        const char* what;
        int gone;     // the row that the other program takes out
        int rowAfter; // where the model is chosen afterwards; -1: nowhere
    } cases[] = {
        {"the model in front of it went", 0, 0},
        {"the model went", 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = writeC("MISSIONS/LEVEL.HXM", d::makeHxm({}));
        const int block = selectModel(path, 1);
        const auto model = extracted(block, 1);
        const auto other = withoutRecord(
            hostBytes(path), state(), state().Blocks[static_cast<std::size_t>(block - 1)], c.gone);
        const auto otherFile = ct::sandboxRoot() / "other.hxm";
        ct::writeFile(otherFile, other);
        plan("keep\nreplace " + otherFile.string() + " " + platform::toHostPath(path)->string());
        boxes.responder.expectMessage(ApplyChangesTitle, ApplyChangesText, platform::vbYes);
        boxes.expectErrorBox();
        window->runCommand(Cmd::ExtrasTrellon);
        EXPECT_TRUE(boxes.responder.allAnswersUsed());
        ASSERT_EQ(boxes.errorBoxes.size(), 1u);
        EXPECT_NE(boxes.errorBoxes[0].find("It is kept in"), std::string::npos)
            << boxes.errorBoxes[0];
        boxes.errorBoxes.clear();
        EXPECT_EQ(hostBytes(path), other);
        EXPECT_EQ(window->HAM_Elements->selectedRow(), c.rowAfter);
        EXPECT_EQ(window->commandEnabled(Cmd::ExtrasTrellon), c.rowAfter >= 0);
        if (c.rowAfter >= 0) {
            plan("keep");
            boxes.responder.expectMessage(ApplyChangesTitle, ApplyChangesText, platform::vbCancel);
            window->runCommand(Cmd::ExtrasTrellon);
            EXPECT_TRUE(boxes.responder.allAnswersUsed());
            EXPECT_TRUE(ct::readFile(exchange()) == model) << "another model was handed over";
        }
        EXPECT_TRUE(boxes.errorBoxes.empty());
        window.reset();
    }
}

TEST_F(HandOverTest, AnHxmModelKeptAsItWasMovesToTheBlocksEnd)
{
    const auto path = writeC("MISSIONS/LEVEL.HXM", d::makeHxm({}));
    const int block = selectModel(path, 0);
    const auto first = extracted(block, 0);
    plan("keep");
    boxes.responder.expectMessage(ApplyChangesTitle, ApplyChangesText, platform::vbYes);
    window->runCommand(Cmd::ExtrasTrellon);
    EXPECT_EQ(extracted(block, count(block) - 1), first);
    EXPECT_NE(extracted(block, 0), first);
}

// A child that leaves no usable model behind: the engine says so and the resource file stays
// byte for byte as it was.
TEST_F(HandOverTest, YesWithABrokenExchangeFileLeavesTheResourceFileAlone)
{
    struct Row
    {
        const char* plan;
        const char* box;
    };
    const Row rows[] = {
        {"truncate 300", "Error : HMEL file is corrupt!"},
        {"truncate 0", "Error : HMEL file is corrupt!"},
        {"delete", "Error : Cannot read C:\\TEMPPOL.POL."},
    };
    const auto bytes = d::makeVham({});
    const auto path = writeC("MISSIONS/V.VHM", bytes);
    selectModel(path, 1);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.plan);
        clickRow(1);
        boxes.errorBoxes.clear();
        plan(row.plan);
        boxes.responder.expectMessage(ApplyChangesTitle, ApplyChangesText, platform::vbYes);
        boxes.expectErrorBox();
        window->runCommand(Cmd::ExtrasTrellon);
        EXPECT_EQ(boxes.errorBoxes, std::vector<std::string>{row.box});
        EXPECT_EQ(hostBytes(path), bytes);
        EXPECT_EQ(window->listItems->count(), 2);
    }
}

TEST_F(HandOverTest, NoSavesTheChangedModelElsewhereAndCancelKeepsItInTheExchangeFileOnly)
{
    const auto bytes = d::makeVham({});
    const auto path = writeC("MISSIONS/V.VHM", bytes);
    selectModel(path, 0);
    // No, then a file name: a copy of what the child left.
    plan("change " + std::to_string(ChangedOffset) + " " + std::to_string(ChangedValue));
    boxes.responder.expectMessage(ApplyChangesTitle, ApplyChangesText, platform::vbNo);
    boxes.responder.expectSave("", "C:\\SAVED\\MODEL.POL");
    fs::create_directories(ct::driveC() / "SAVED");
    window->runCommand(Cmd::ExtrasTrellon);
    const auto& saveBox = boxes.responder.boxes().back();
    EXPECT_EQ(saveBox.kind, "save");
    EXPECT_EQ(saveBox.text, PolFilter);
    EXPECT_EQ(hostBytes("C:\\SAVED\\MODEL.POL"), ct::readFile(exchange()));
    EXPECT_EQ(static_cast<unsigned char>(hostBytes("C:\\SAVED\\MODEL.POL")[ChangedOffset]),
              ChangedValue);
    EXPECT_EQ(hostBytes(path), bytes);
    // The list has no selection after it: the preview and its strip show nothing.
    EXPECT_FALSE(window->PreviewShown);
    for (const auto* label : window->LabelLT)
        EXPECT_TRUE(label->text().isEmpty());
    for (const auto* button : window->PIcon)
        EXPECT_FALSE(button->isVisibleTo(window.get()));

    // No, then Cancel in the dialog: nothing written, no message.
    fs::remove(ct::driveC() / "SAVED" / "MODEL.POL");
    // The rebuilt list has no selection: the user picks the model again.
    EXPECT_FALSE(window->commandEnabled(Cmd::ExtrasTrellon));
    clickRow(0);
    boxes.responder.expectMessage(ApplyChangesTitle, ApplyChangesText, platform::vbNo);
    boxes.responder.expectSave("", std::nullopt);
    window->runCommand(Cmd::ExtrasTrellon);
    EXPECT_FALSE(fs::exists(ct::driveC() / "SAVED" / "MODEL.POL"));
    EXPECT_EQ(hostBytes(path), bytes);

    // Cancel: the change stays in the exchange file only.
    clickRow(0);
    boxes.responder.expectMessage(ApplyChangesTitle, ApplyChangesText, platform::vbCancel);
    window->runCommand(Cmd::ExtrasTrellon);
    EXPECT_EQ(static_cast<unsigned char>(ct::readFile(exchange())[ChangedOffset]), ChangedValue);
    EXPECT_EQ(hostBytes(path), bytes);
    // Cancel leaves the list and the selection as they were.
    EXPECT_TRUE(window->commandEnabled(Cmd::ExtrasTrellon));
}

TEST_F(HandOverTest, TheSaveDialogStartsInTheElementDirectoryAndAsksBeforeReplacing)
{
    // The request itself, as the dialog service receives it.
    struct Capture : platform::ScriptedResponder
    {
        using ScriptedResponder::ScriptedResponder;
        std::optional<std::string> showFileDialog(QWidget* parent,
                                                  platform::FileDialogRequest& r) override
        {
            request = r;
            return ScriptedResponder::showFileDialog(parent, r);
        }
        platform::FileDialogRequest request;
    } capture([](const std::string& m) { ADD_FAILURE() << "unexpected box: " << m; });
    support::WriteIni(ctx.lib.KobalDir, "descent.ini", "Directories", "HMEL",
                      "C:\\CORVANE\\ELEMENTS");
    const auto path = writeC("MISSIONS/V.VHM", d::makeVham({}));
    selectModel(path, 0);
    plan("keep");
    capture.expectMessage(ApplyChangesTitle, ApplyChangesText, platform::vbNo);
    capture.expectSave("", std::nullopt);
    window->runCommand(Cmd::ExtrasTrellon);
    EXPECT_TRUE(capture.request.save);
    EXPECT_TRUE(capture.request.overwritePrompt);
    EXPECT_EQ(capture.request.filterIndex, 1);
    EXPECT_EQ(capture.request.initialDir, "C:\\CORVANE\\ELEMENTS");
}

// No with the real save dialog: it shows the element directory as a drive path, the user picks
// a folder in it by keys and types a name without extension; the copy is written there.
TEST_F(HandOverTest, NoWritesTheCopyWhereTheUserPicksItInTheSaveDialog)
{
    struct RealSaveDialog : platform::ScriptedResponder
    {
        using ScriptedResponder::ScriptedResponder;
        std::optional<std::string> showFileDialog(QWidget* parent,
                                                  platform::FileDialogRequest& r) override
        {
            platform::setDialogService(nullptr);
            auto chosen = platform::dialogs().showFileDialog(parent, r);
            platform::setDialogService(this);
            return chosen;
        }
    } responder([](const std::string& m) { ADD_FAILURE() << "unexpected box: " << m; });
    support::WriteIni(ctx.lib.KobalDir, "descent.ini", "Directories", "HMEL",
                      "C:\\CORVANE\\ELEMENTS");
    fs::create_directories(ct::driveC() / "CORVANE" / "ELEMENTS" / "Robots");
    const auto path = writeC("MISSIONS/V.VHM", d::makeVham({}));
    selectModel(path, 0);
    plan("change " + std::to_string(ChangedOffset) + " " + std::to_string(ChangedValue));
    responder.expectMessage(ApplyChangesTitle, ApplyChangesText, platform::vbNo);
    QString startFolder, pickedFolder;
    ct::whenShown<platform::CommonFileDialog>([&](platform::CommonFileDialog* dialog) {
        startFolder = dialog->FolderPath->text();
        dialog->DirList->setFocus();
        QTest::keyClicks(dialog->DirList, "ro");
        QTest::keyClick(dialog->DirList, Qt::Key_Return);
        pickedFolder = dialog->FolderPath->text();
        dialog->FileName->setFocus();
        QTest::keyClicks(dialog->FileName, "mymodel");
        QTest::keyClick(dialog->FileName, Qt::Key_Return);
    });
    window->runCommand(Cmd::ExtrasTrellon);
    EXPECT_EQ(startFolder.toUpper(), "C:\\CORVANE\\ELEMENTS");
    EXPECT_EQ(pickedFolder.toUpper(), "C:\\CORVANE\\ELEMENTS\\ROBOTS");
    const auto written = ct::driveC() / "CORVANE" / "ELEMENTS" / "Robots" / "mymodel.pol";
    ASSERT_TRUE(fs::exists(written));
    EXPECT_EQ(ct::readFile(written), ct::readFile(exchange()));
    EXPECT_EQ(static_cast<unsigned char>(ct::readFile(written)[ChangedOffset]), ChangedValue);
}

// While the child runs the window is minimised, disabled and captioned; afterwards it is as it
// was. The child says when it runs and waits for the test to let it go on.
TEST_F(HandOverTest, TheWindowWaitsMinimisedDisabledAndRecaptionedWhileTheChildRuns)
{
    const auto path = writeC("MISSIONS/V.VHM", d::makeVham({}));
    selectModel(path, 0);
    ASSERT_EQ(::mkfifo((handover() / "started").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((handover() / "go").c_str(), 0600), 0);
    const int started = ::open((handover() / "started").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(started, 0);
    plan("keep\nhandshake");

    bool seen = false;
    QSocketNotifier notifier(started, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        notifier.setEnabled(false);
        seen = true;
        EXPECT_TRUE(window->windowState() & Qt::WindowMinimized);
        EXPECT_FALSE(window->isEnabled());
        EXPECT_EQ(window->windowTitle().toStdString(), WaitingCaption);
        EXPECT_TRUE(window->busy());
        // A close request meanwhile is refused: the editor waits for its child.
        EXPECT_FALSE(window->close());
        const int go = ::open((handover() / "go").c_str(), O_WRONLY);
        ASSERT_GE(go, 0);
        EXPECT_EQ(::write(go, "go\n", 3), 3);
        ::close(go);
    });
    boxes.responder.expectMessage(ApplyChangesTitle, ApplyChangesText, platform::vbCancel);
    window->runCommand(Cmd::ExtrasTrellon);
    ::close(started);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(window->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle().toStdString(), "Corvane ZIVERIVE32 - Resource Explorer");
}

// A program that is not there, not registered or not startable: its message, nothing extracted
// and no question.
TEST_F(HandOverTest, MissingOrBrokenProgramsAreReportedAndNothingIsAsked)
{
    const auto path = writeC("MISSIONS/V.VHM", d::makeVham({}));
    selectModel(path, 0);
    const auto trellon = ct::driveC() / "CORVANE" / "TRELLON32" / "trellon32";
    const std::string kobal = ctx.lib.KobalDir;

    // The program file gone.
    fs::remove(trellon);
    boxes.expectErrorBox();
    window->runCommand(Cmd::ExtrasTrellon);
    // Either key of the program table missing.
    installProgram(trellon);
    support::WriteIni(kobal, "kobal.ini", "Moduls_EXEs", "TRELLON32", "");
    boxes.expectErrorBox();
    window->runCommand(Cmd::ExtrasTrellon);
    support::WriteIni(kobal, "kobal.ini", "Moduls_EXEs", "TRELLON32", "trellon32.exe");
    support::WriteIni(kobal, "kobal.ini", "Moduls_Dirs", "TRELLON32", "");
    boxes.expectErrorBox();
    window->runCommand(Cmd::ExtrasTrellon);
    EXPECT_EQ(boxes.errorBoxes,
              std::vector<std::string>(3, "Error : Corvane TRELLON32 is not properly installed!"));
    EXPECT_FALSE(fs::exists(exchange()));

    // A program file that cannot be run: the start fails and is said so.
    boxes.errorBoxes.clear();
    const auto glimra = ct::driveC() / "CORVANE" / "GLIMRA32" / "glimra32";
    ct::writeFile(glimra, "#!/no/such/interpreter\n");
    fs::permissions(glimra, fs::perms::owner_all);
    boxes.expectErrorBox();
    window->runCommand(Cmd::ExtrasGlimra);
    EXPECT_EQ(boxes.errorBoxes,
              std::vector<std::string>{"Error : Corvane GLIMRA32 could not be started!"});
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->windowTitle().toStdString(), "Corvane ZIVERIVE32 - Resource Explorer");
    EXPECT_FALSE(fs::exists(handover() / "args"));
}

// The program table's path is taken as one program name: a folder with a blank in its name is
// not split into a program and arguments, and the exchange file is the one argument.
TEST_F(HandOverTest, AProgramInAFolderWithABlankStartsWithTheExchangeFileAsItsArgument)
{
    const auto path = writeC("MISSIONS/V.VHM", d::makeVham({}));
    selectModel(path, 0);
    installProgram(ct::driveC() / "PROGRAM FILES" / "GLIMRA 32" / "glimra32");
    support::WriteIni(ctx.lib.KobalDir, "kobal.ini", "Moduls_Dirs", "GLIMRA32",
                      "C:\\PROGRAM FILES\\GLIMRA 32");
    fs::remove(ct::driveC() / "CORVANE" / "GLIMRA32" / "glimra32");
    // A program where the first word alone leads: split at the blank, it would run with the
    // rest of the path as its arguments.
    installProgram(ct::driveC() / "PROGRAM");
    plan("keep");
    boxes.responder.expectMessage(ApplyChangesTitle, ApplyChangesText, platform::vbCancel);
    window->runCommand(Cmd::ExtrasGlimra);
    EXPECT_EQ(recordedCommandLine(), "C:\\TEMPPOL.POL");
    EXPECT_TRUE(boxes.errorBoxes.empty());
}

// What lies at the program's path must be a program: a plain file or a folder is not installed.
TEST_F(HandOverTest, APathThatIsNoProgramCountsAsNotInstalled)
{
    const auto path = writeC("MISSIONS/V.VHM", d::makeVham({}));
    selectModel(path, 0);
    const auto trellon = ct::driveC() / "CORVANE" / "TRELLON32" / "trellon32";
    fs::permissions(trellon, fs::perms::owner_read | fs::perms::owner_write);
    boxes.expectErrorBox();
    window->runCommand(Cmd::ExtrasTrellon);
    fs::remove(trellon);
    fs::create_directories(trellon);
    boxes.expectErrorBox();
    window->runCommand(Cmd::ExtrasTrellon);
    EXPECT_EQ(boxes.errorBoxes,
              std::vector<std::string>(2, "Error : Corvane TRELLON32 is not properly installed!"));
    EXPECT_FALSE(fs::exists(exchange()));
    EXPECT_FALSE(fs::exists(handover() / "args"));
}

// When the model cannot be written to the exchange file, nothing is started on whatever lies
// there and nothing is asked.
TEST_F(HandOverTest, AnExchangeFileThatCannotBeWrittenStartsNothing)
{
    const auto bytes = d::makeVham({});
    const auto path = writeC("MISSIONS/V.VHM", bytes);
    selectModel(path, 0);
    fs::create_directories(exchange());
    plan("keep");
    boxes.expectErrorBox();
    window->runCommand(Cmd::ExtrasTrellon);
    EXPECT_EQ(boxes.errorBoxes,
              std::vector<std::string>{"Error : Could not write C:\\TEMPPOL.POL."});
    EXPECT_FALSE(fs::exists(handover() / "args"));
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(status(1), "Ready");
    EXPECT_EQ(hostBytes(path), bytes);
}

// No after a child that removed the exchange file: the copy cannot be made and is said so;
// nothing is written where the user chose.
TEST_F(HandOverTest, NoWithoutAnExchangeFileSaysTheCopyFailed)
{
    const auto bytes = d::makeVham({});
    const auto path = writeC("MISSIONS/V.VHM", bytes);
    selectModel(path, 0);
    fs::create_directories(ct::driveC() / "SAVED");
    plan("delete");
    boxes.responder.expectMessage(ApplyChangesTitle, ApplyChangesText, platform::vbNo);
    boxes.responder.expectSave("", "C:\\SAVED\\MODEL.POL");
    boxes.expectErrorBox();
    window->runCommand(Cmd::ExtrasTrellon);
    EXPECT_EQ(boxes.errorBoxes,
              std::vector<std::string>{
                  "Error : The changed model could not be saved as C:\\SAVED\\MODEL.POL."});
    EXPECT_FALSE(fs::exists(ct::driveC() / "SAVED" / "MODEL.POL"));
    EXPECT_EQ(hostBytes(path), bytes);
    EXPECT_EQ(window->listItems->count(), 2);
}

TEST_F(HandOverTest, TheProtectedGameHamIsRefusedBeforeAnythingIsWritten)
{
    selectModel(DemoHam, 0);
    boxes.expectErrorBox();
    window->runCommand(Cmd::ExtrasTrellon);
    EXPECT_EQ(boxes.errorBoxes,
              std::vector<std::string>{"Error : Deleting from DESCENT2.HAM is not supported!"});
    EXPECT_FALSE(fs::exists(exchange()));
    EXPECT_FALSE(fs::exists(handover() / "args"));
}

TEST_F(HandOverTest, WithTheProtectionOffTheGameHamTakesTheModelBackAtItsPlace)
{
    const int block = selectModel(DemoHam, 1);
    program->MultiplayerProtection = false; // as the command line's switch leaves it
    const auto before = hostBytes(DemoHam);
    plan("change " + std::to_string(ChangedOffset) + " " + std::to_string(ChangedValue));
    boxes.responder.expectMessage(ApplyChangesTitle, ApplyChangesText, platform::vbYes);
    window->runCommand(Cmd::ExtrasTrellon);
    auto expected = ct::readFile(exchange());
    expected.replace(20, 4, std::string(4, '\0'));
    EXPECT_EQ(extracted(block, 1), expected);
    EXPECT_EQ(hostBytes(DemoHam).size(), before.size());
}

TEST_F(HandOverTest, TheStandAlonePreviewGetsTheExchangeFileAndIsNotWaitedFor)
{
    const auto path = writeC("MISSIONS/V.VHM", d::makeVham({}));
    const int block = selectModel(path, 1);

    // Not configured: the message and no exchange file.
    boxes.expectErrorBox();
    window->runCommand(Cmd::ExtrasQuib);
    EXPECT_EQ(boxes.errorBoxes,
              std::vector<std::string>{
                  "Error : Quib is not properly configured in the Configurations dialog!"});
    EXPECT_FALSE(fs::exists(exchange()));

    // Configured: the stand-in runs on, and tells when it has its command line.
    const auto quib = ct::driveC() / "TOOLS" / "quib";
    installProgram(quib);
    support::WriteIni(ctx.lib.KobalDir, "descent.ini", "RAzuza", "Quib", "C:\\TOOLS\\quib");
    ASSERT_EQ(::mkfifo((handover() / "started").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((handover() / "go").c_str(), 0600), 0);
    plan("keep\nhandshake");
    window->runCommand(Cmd::ExtrasQuib);
    // The editor is back before the preview has even said it runs.
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(status(1), "Ready");
    {
        std::ifstream started(handover() / "started");
        std::string line;
        std::getline(started, line);
        EXPECT_EQ(line, "running");
    }
    std::ofstream(handover() / "go") << "go\n";
    EXPECT_EQ(recordedCommandLine(), "C:\\TEMPPOL.POL");
    EXPECT_EQ(ct::readFile(exchange()), extracted(block, 1));
}

TEST_F(HandOverTest, TheInternetItemsHandTheirPageToTheDesktopsOpener)
{
    auto& w = open({});
    // The stand-in answers to the desktop's opener name and tells each page it was given.
    const auto bin = ct::sandboxRoot() / "bin";
    installProgram(bin / "xdg-open");
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    ASSERT_EQ(::mkfifo((handover() / "started").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((handover() / "go").c_str(), 0600), 0);
    plan("keep\nhandshake");
    std::set<std::string> addresses;
    for (Cmd c : {Cmd::InternetZezaZuda, Cmd::InternetKbart, Cmd::InternetCorvane, Cmd::InternetFaq,
                  Cmd::InternetBugs, Cmd::InternetOvnet, Cmd::InternetFanzor}) {
        SCOPED_TRACE(commandId(c));
        const auto page = std::find_if(webPages().begin(), webPages().end(),
                                       [c](const WebPage& p) { return p.command == c; });
        ASSERT_NE(page, webPages().end());
        fs::remove(handover() / "args");
        EXPECT_TRUE(w.commandEnabled(c));
        w.runCommand(c);
        EXPECT_EQ(status(1), "Ready");
        {
            std::ifstream started(handover() / "started");
            std::string line;
            std::getline(started, line);
            EXPECT_EQ(line, "running");
        }
        std::ofstream(handover() / "go") << "go\n";
        EXPECT_EQ(recordedCommandLine(), page->address);
        EXPECT_EQ(std::string(page->address).rfind("https://", 0), 0u);
        addresses.insert(page->address);
    }
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(addresses.size(), 7u) << "each item opens a page of its own";
}

TEST_F(HandOverTest, TheDosEditionsArgumentNamesTheArchiveEntry)
{
    FileRecord plain{"C:\\MISSIONS\\LEVEL.HXM", "LEVEL.HXM", KindHxm, {}, "C:\\MISSIONS\\", 0, -1};
    EXPECT_EQ(ZezaZudaArgument(plain), "C:\\MISSIONS\\LEVEL.HXM");
    FileRecord entry{"C:\\MISSIONS\\DEMO.HOG", "LEVEL1.HXM", KindHxm, {},
                     "C:\\MISSIONS\\",         4242,         100};
    EXPECT_EQ(ZezaZudaArgument(entry), "C:\\MISSIONS\\DEMO.HOG..LEVEL1.HXM");
}

TEST_F(HandOverTest, TheDosEditionRunsOnTheOpenFileAndIsWaitedFor)
{
    auto& w = open({ctx.lib.DescDir + "MISSIONS\\DEMO.HOG"});
    w.HAM_Blocks_NodeClick(MakeNodeKey(1, CodeFile));
    ASSERT_GT(state().currentFile()->HogOffset, 0);
    boxes.expectErrorBox();
    w.runCommand(Cmd::FileZezaZuda);
    EXPECT_EQ(boxes.errorBoxes,
              std::vector<std::string>{"Error : VEVEDOZI/VAZ is not properly installed!"});

    installProgram(ct::driveC() / "TOOLS" / "zezazuda");
    support::WriteIni(ctx.lib.KobalDir, "kobal.ini", "Moduls_Dirs", "ZEZAZUDA", "C:\\TOOLS");
    support::WriteIni(ctx.lib.KobalDir, "kobal.ini", "Moduls_EXEs", "ZEZAZUDA", "ZEZAZUDA.EXE");
    plan("keep");
    w.runCommand(Cmd::FileZezaZuda);
    const auto* f = state().currentFile();
    EXPECT_EQ(recordedCommandLine(), f->Path + ".." + f->Name);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(HandOverTest, VornelTakesHxmFilesOnlyAndTheFileIsParsedAgainAfterwards)
{
    const auto vham = writeC("MISSIONS/V.VHM", d::makeVham({}));
    auto& w = open({vham});
    boxes.expectErrorBox();
    w.runCommand(Cmd::FileVornel);
    EXPECT_EQ(boxes.errorBoxes,
              std::vector<std::string>{"Error : VORNEL only supports HXM files."});

    boxes.errorBoxes.clear();
    const auto hxm = writeC("MISSIONS/LEVEL.HXM", d::makeHxm({}));
    program->enterSingleFile(hxm);
    w.Assistent(10);
    boxes.expectErrorBox();
    w.runCommand(Cmd::FileVornel);
    EXPECT_EQ(boxes.errorBoxes,
              std::vector<std::string>{
                  "Error : VORNEL is not properly configured in the Configurations dialog!"});

    // The stand-in edits the file as the HXM editor would: the parse afterwards sees it.
    installProgram(ct::driveC() / "TOOLS" / "vornel");
    support::WriteIni(ctx.lib.KobalDir, "descent.ini", "RAzuza", "Vornel", "C:\\TOOLS\\vornel");
    // The first robot record's replacement number (5) lies right behind the signature, the
    // version and the robot count.
    int robots = 0;
    for (int b = 1; b <= state().NumBlocks && !robots; ++b)
        if (state().Blocks[static_cast<std::size_t>(b - 1)].Count == 2 &&
            state().Blocks[static_cast<std::size_t>(b - 1)].Replacement[0] == 5)
            robots = b;
    ASSERT_GT(robots, 0);
    plan("change 12 6");
    w.runCommand(Cmd::FileVornel);
    EXPECT_EQ(recordedCommandLine(), hxm);
    EXPECT_EQ(state().Blocks[static_cast<std::size_t>(robots - 1)].Replacement[0], 6);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(HandOverTest, TheManualThatIsNotInstalledIsSaidSo)
{
    auto& w = open();
    boxes.expectErrorBox();
    MenuManual_Click(w);
    EXPECT_EQ(boxes.errorBoxes, std::vector<std::string>{"Error : Manual is not installed"});
}

// CORVANE_REAL_DATA: every resource file, copied onto drive C first, hands the first and the
// last model of each polygon-model block over to a child that changes one header byte, and Yes
// must leave the file exactly as the element pages' replace leaves it with that same changed
// element file. A child that cuts the exchange file short leaves the file as it was.
TEST_F(HandOverTest, RealFilesTakeTheirChangedModelsBackAsTheReplaceDoes)
{
    if (!std::getenv("CORVANE_REAL_DATA") || !*std::getenv("CORVANE_REAL_DATA"))
        GTEST_SKIP() << "CORVANE_REAL_DATA is not set: no real game files to check";
    open();
    program->MultiplayerProtection = false;
    auto& s = state();
    const std::string changed = "C:\\CHANGED.POL";
    for (const auto& source : ct::realDataFiles({".ham", ".hxm", ".hog"})) {
        const auto name = source.filename().string();
        const auto original = ct::readFile(source);
        ct::writeFile(ct::driveC() / "REAL" / name, original);
        const auto where = "C:\\REAL\\" + name;
        if (!program->enterFile("C:\\REAL", name))
            continue;
        const int files = s.FileCount;
        int checked = 0;
        for (int f = 1; f <= files; ++f) {
            const auto reopen = [&](const std::string& bytes) {
                ct::writeFile(*platform::toHostPath(where), bytes);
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
            bool cutShort = false;
            for (int b = 1; b <= s.NumBlocks; ++b) {
                const auto block = s.Blocks[static_cast<std::size_t>(b - 1)];
                if (block.Extension != "POL" || block.Count == 0 || block.CountOffset < 0 ||
                    block.ElementSize == VariableSize ||
                    (!hxm && block.ElementSize != PolygonHeaderSize))
                    continue; // the group is handed over through its first block
                for (const int e : std::set<int>{0, block.Count - 1}) {
                    SCOPED_TRACE(name + " file " + std::to_string(f) + " block " +
                                 std::to_string(b) + " element " + std::to_string(e));
                    const auto bytes = hostBytes(where);
                    s.CurrentBlock = static_cast<std::int16_t>(b);
                    s.CurrentElement = static_cast<std::int16_t>(e);
                    const auto handedOver = extracted(b, e);
                    plan("change " + std::to_string(ChangedOffset) + " " +
                         std::to_string(ChangedValue));
                    boxes.responder.expectMessage(ApplyChangesTitle, ApplyChangesText,
                                                  platform::vbYes);
                    LaunchModule(*window, "TRELLON32", "Corvane TRELLON32");
                    const auto applied = hostBytes(where);
                    auto saved = handedOver;
                    saved[ChangedOffset] = static_cast<char>(ChangedValue);
                    ASSERT_EQ(ct::readFile(exchange()), saved);
                    ct::writeFile(*platform::toHostPath(changed), saved);

                    reopen(bytes);
                    ASSERT_TRUE(ReplaceElement(*program, changed, b, e));
                    EXPECT_EQ(applied, hostBytes(where));
                    EXPECT_EQ(applied.size(), bytes.size());
                    reopen(bytes);

                    if (!cutShort) {
                        cutShort = true;
                        s.CurrentBlock = static_cast<std::int16_t>(b);
                        s.CurrentElement = static_cast<std::int16_t>(e);
                        plan("truncate 300");
                        boxes.responder.expectMessage(ApplyChangesTitle, ApplyChangesText,
                                                      platform::vbYes);
                        boxes.expectErrorBox();
                        LaunchModule(*window, "TRELLON32", "Corvane TRELLON32");
                        EXPECT_EQ(boxes.errorBoxes,
                                  std::vector<std::string>{"Error : HMEL file is corrupt!"});
                        boxes.errorBoxes.clear();
                        EXPECT_EQ(hostBytes(where), bytes);
                        reopen(bytes);
                    }
                    EXPECT_TRUE(boxes.errorBoxes.empty());
                    ++checked;
                }
            }
        }
        EXPECT_EQ(hostBytes(where), original);
        std::cout << name << ": " << checked << " models handed over and applied\n";
    }
}

// Sets environment variables for the children started meanwhile and puts them back.
class ChildEnvironment
{
public:
    void set(const char* name, const std::string& value)
    {
        const char* before = std::getenv(name);
        saved_.push_back({name, before != nullptr, before ? before : ""});
        setenv(name, value.c_str(), 1);
    }
    ~ChildEnvironment()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->had)
                setenv(it->name, it->value.c_str(), 1);
            else
                unsetenv(it->name);
        }
    }

private:
    struct Saved
    {
        const char* name;
        bool had;
        std::string value;
    };
    std::vector<Saved> saved_;
};

// The whole road with the real viewer: the hand-over starts the built glimra32 on the exchange
// file, its user (a style plugin that only this test's child loads) moves the current polygon's
// texture with a tool and saves, and the viewer's in-place patch is what Yes puts into the HXM
// file. The exchange file differs from the extracted model only in bytes the viewer may patch.
TEST_F(HandOverTest, TheViewerPatchesTheExchangeFileInPlaceAndYesAppliesIt)
{
    installProgram(ct::driveC() / "CORVANE" / "GLIMRA32" / "glimra32", CORVANE_GLIMRA32);
    support::WriteIni("C:\\CORVANE\\GLIMRA32\\", glimra::ViewerIniFile, "General", "Configured",
                      "1");
    d::HxmDescription description;
    description.models = {d::ModelDescription{7, 3, 0, -1, -1, d::demoRobotPol()},
                          d::ModelDescription{8, 4}};
    const auto path = writeC("MISSIONS/ROBOT.HXM", d::makeHxm(description));
    const int block = selectModel(path, 0);
    const auto handedOver = extracted(block, 0);
    {
        ChildEnvironment env;
        env.set("QT_PLUGIN_PATH", CORVANE_GLIMRA_USER_PLUGINS);
        env.set("QT_STYLE_OVERRIDE", "corvaneuser");
        // Real windows where there is an X server (the tests run under xvfb-run); the GL and X
        // libraries' own allocations are not the viewer's.
        if (std::getenv("DISPLAY")) {
            env.set("QT_QPA_PLATFORM", "xcb");
            const char* asan = std::getenv("ASAN_OPTIONS");
            env.set("ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0");
        }
        boxes.responder.expectMessage(ApplyChangesTitle, ApplyChangesText, platform::vbYes);
        window->runCommand(Cmd::ExtrasGlimra);
    }
    EXPECT_EQ(boxes.errorBoxes, std::vector<std::string>{});

    // The tool moved every corner of the first polygon right by the move step 0.1: each u grew
    // by 0.1 x 65536, rounded; v, l and every other byte are as handed over.
    auto viewer = std::make_unique<glimra::ViewerModel>();
    ASSERT_EQ(glimra::ViewerReadPolFile(*viewer, ExchangeFile).error(), "");
    const auto& polygon = viewer->ViewerPolygons[0];
    ASSERT_GT(polygon.UVLPos, 0) << "the first polygon is textured";
    ASSERT_GT(polygon.VertexCount, 0);
    auto expected = handedOver;
    for (int corner = 0; corner < polygon.VertexCount; ++corner) {
        const auto at = static_cast<std::size_t>(polygon.UVLPos + 12 * corner);
        const auto u = formats::ByteReader(expected).i32At(static_cast<std::int64_t>(at));
        formats::pokeU32(expected, at, static_cast<std::uint32_t>(u + 6554));
    }
    const auto saved = ct::readFile(exchange());
    ASSERT_EQ(saved.size(), handedOver.size());
    const auto differs = std::mismatch(saved.begin(), saved.end(), expected.begin());
    EXPECT_EQ(differs.first, saved.end())
        << "first unexpected byte at " << (differs.first - saved.begin());

    // Yes: the HXM file's record is the viewer's file, at the block's end.
    EXPECT_EQ(count(block), 2);
    EXPECT_EQ(extracted(block, 1), saved);
}
