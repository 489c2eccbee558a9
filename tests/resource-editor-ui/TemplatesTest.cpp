// New files from the shipped templates, the template list's failure boxes, saving the open file
// (bare or inside an archive) as a template, and the template pages' field rules.
#include "ExplorerFixture.h"

#include "corvane/platform/Files.h"
#include "corvane/rasq/Parser.h"
#include "corvane/rasq/ui/Templates.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace corvane;
using namespace corvane::rasq::ui;
using namespace corvane::rasq::ui::test;

namespace {

// Ends in a backslash because file names are appended to it directly; the HMELTemplate entry
// written in SetUp goes without one.
constexpr const char* TemplateDir = "C:\\CORVANE\\TMPL\\";

// Gives each test its own template folder with the shipped list and the two files it names, so a
// test can rewrite, delete or extend them. Tests either fill program->newFile by hand and call one
// step, or script the page windows and let the assistant run.
class TemplatesTest : public ExplorerTest
{
protected:
    void SetUp() override
    {
        // This override hides the base set-up from the test runner, so it has to be called here,
        // before the lines that read ctx.lib.
        ExplorerTest::SetUp();
        support::WriteIni(ctx.lib.KobalDir, "descent.ini", "Directories", "HMELTemplate",
                          "C:\\CORVANE\\TMPL");
        ASSERT_TRUE(platform::createDirectories(TemplateDir));
        for (const char* name : {"template.ini", "emptyhxm.lib", "emptyvhm.lib"})
            ASSERT_TRUE(platform::copyFile(ctx.lib.DataDir + name, std::string(TemplateDir) + name))
                << name;
    }
    std::string tmplIni(const std::string& key)
    {
        return support::ReadIni(TemplateDir, "template.ini", "Templates", key);
    }
    // An unreadable file yields a marker text instead of an empty string, so a missing file is not
    // taken for an empty one.
    static std::string bytesOf(const std::string& windowsPath)
    {
        return platform::readWholeFile(windowsPath).value_or("<unreadable>");
    }
};

} // namespace

TEST_F(TemplatesTest, EachShippedTemplateMakesAFileTheEngineParsesAndTheExplorerShows)
{
    const auto list = ReadTemplateList(ctx, TemplateDir);
    ASSERT_EQ(list.size(), 2u);
    struct Expect
    {
        const char* type;
        int blocks;
    };
    // Paired with the list by position, so the order of the entries in the shipped template.ini
    // matters. The size check above keeps the index within these two rows.
    const Expect expected[] = {{"HXM", 5}, {"HAM", 9}};
    auto& w = open();
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i].file);
        EXPECT_EQ(list[i].type, expected[i].type);
        auto& v = program->newFile;
        v.TemplateFile = TemplateDir + list[i].file;
        v.NewFileExt = list[i].type;
        v.NewFileDir = "C:\\GAMES\\DESCENT2\\MISSIONS";
        v.NewFileName = "NEW" + std::to_string(i);
        // Screen 14 is entered directly with the fields filled in above, so no page window needs a
        // scripted answer. It creates the file as a plain copy of the template and opens it.
        w.Assistent(14);
        const std::string target =
            "C:\\GAMES\\DESCENT2\\MISSIONS\\NEW" + std::to_string(i) + "." + expected[i].type;
        EXPECT_EQ(bytesOf(target), bytesOf(v.TemplateFile));
        // Still 1 in the second round: the new file takes the place of the one opened in the
        // first.
        ASSERT_EQ(state().FileCount, 1);
        EXPECT_EQ(state().currentFile()->Path, target);
        EXPECT_EQ(state().NumBlocks, expected[i].blocks);
        EXPECT_EQ(state().ErrorCount, 0);
        // The explorer lists the new file's blocks.
        EXPECT_EQ(w.listItems->rowCount(), expected[i].blocks);
    }
    EXPECT_TRUE(boxes.errorBoxes.empty());
}

TEST_F(TemplatesTest, CreatingRefusesAnExistingFileAndAMissingFolderAndReturnsToTheDestination)
{
    auto& v = program->newFile;
    v.TemplateFile = std::string(TemplateDir) + "emptyhxm.lib";
    v.NewFileExt = "HXM";
    v.NewFileName = "LEVEL01";
    v.NewFileDir = "C:\\WORK";
    // Creation builds the path from folder, name and extension, here C:\WORK\LEVEL01.HXM, which is
    // exactly the file written here.
    const auto existing = writeC("WORK/LEVEL01.HXM", "mine");
    boxes.expectErrorBox();
    CreateFromTemplate(*program);
    // Screen 7 is the destination page, where the name or folder can be changed. The content check
    // after it shows that the refusal came before anything was written.
    EXPECT_EQ(state().AssistScreen, 7);
    EXPECT_EQ(bytesOf(existing), "mine");

    v.NewFileDir = "C:\\NOWHERE\\AT\\ALL";
    boxes.expectErrorBox();
    CreateFromTemplate(*program);
    EXPECT_EQ(state().AssistScreen, 7);
    EXPECT_EQ(state().FileCount, 0);
    EXPECT_EQ(boxes.errorBoxes,
              (std::vector<std::string>{
                  "File Creation Error: File C:\\WORK\\LEVEL01.HXM already exists!",
                  "File Creation Error: File C:\\NOWHERE\\AT\\ALL\\LEVEL01.HXM could not be "
                  "created (perhaps directory not existing?)!"}));
}

TEST_F(TemplatesTest, AMissingTemplateFileIsReportedAndLeftOutOfTheList)
{
    // The shipped list has two entries. Raising the count to 3, pointing the second at a file that
    // does not exist and adding a third puts the bad entry between two good ones.
    support::WriteIni(TemplateDir, "template.ini", "Templates", "NumTemplates", "3");
    support::WriteIni(TemplateDir, "template.ini", "Templates", "Template2", "gone.lib,Gone,HXM");
    support::WriteIni(TemplateDir, "template.ini", "Templates", "Template3",
                      "emptyvhm.lib, Third ,HAM");
    boxes.expectErrorBox();
    const auto list = ReadTemplateList(ctx, TemplateDir);
    ASSERT_EQ(list.size(), 2u);
    // Entry 3 moves up to index 1, so a position in the list need not match the number in
    // template.ini. The blanks around "Third" are trimmed.
    EXPECT_EQ(list[1].file, "emptyvhm.lib");
    EXPECT_EQ(list[1].description, "Third");
    EXPECT_EQ(list[1].type, "HAM");
    EXPECT_EQ(boxes.errorBoxes,
              (std::vector<std::string>{"Invalid template entry : Error in template.ini: "
                                        "Template-File Nr.2 could not be found!"}));
}

TEST_F(TemplatesTest, AnEntryNamingAFileOutsideTheTemplateFolderIsNoTemplate)
{
    // The file really exists one level above the template folder, so the entry is turned down for
    // its path and not for a missing file. Template2 is the one entry left.
    writeC("CORVANE/secret.lib", "x");
    support::WriteIni(TemplateDir, "template.ini", "Templates", "Template1",
                      "..\\secret.lib,Outside,HXM");
    boxes.expectErrorBox();
    EXPECT_EQ(ReadTemplateList(ctx, TemplateDir).size(), 1u);
}

TEST_F(TemplatesTest, MoreThan256EntriesAreCutWithOneBox)
{
    support::WriteIni(TemplateDir, "template.ini", "Templates", "NumTemplates", "300");
    // All the entries name the same existing file, so the box for a missing template cannot mix
    // with the one for the cut. Entries 257 to 300 are dropped together and give one box, not 44.
    for (int i = 1; i <= 300; ++i)
        support::WriteIni(TemplateDir, "template.ini", "Templates", "Template" + std::to_string(i),
                          "emptyhxm.lib,T" + std::to_string(i) + ",HXM");
    boxes.expectErrorBox();
    const auto list = ReadTemplateList(ctx, TemplateDir);
    EXPECT_EQ(list.size(), 256u);
    EXPECT_EQ(list.back().description, "T256");
    EXPECT_EQ(boxes.errorBoxes.size(), 1u);
}

TEST_F(TemplatesTest, NoTemplateListEndsTheAssistantWithItsBox)
{
    platform::deleteFile(std::string(TemplateDir) + "template.ini");
    // Set to the template list's screen so that the change to 0, which ends the assistant, can be
    // seen.
    state().AssistScreen = 6;
    boxes.expectErrorBox();
    EXPECT_FALSE(templatesPresent(*program));
    EXPECT_EQ(state().AssistScreen, 0);
    ASSERT_EQ(boxes.errorBoxes.size(), 1u);
    // rfind() with position 0 can match only at the very start, so this tests the beginning of the
    // message and leaves the rest open.
    EXPECT_EQ(
        boxes.errorBoxes[0].rfind("Templates not found : Template.ini could not be found.", 0), 0u);
}

TEST_F(TemplatesTest, SavingAPlainFileCopiesItAndListsItUnderTheNextNumber)
{
    const std::string hxm = demo::makeHxm({});
    const std::string vham = demo::makeVham({});
    struct Case
    {
        const char* file;
        const std::string* bytes;
        const char* name;
        const char* type;
    };
    const Case cases[] = {{"WORK/A.HXM", &hxm, "MYHXM", "HXM"},
                          {"WORK/B.HAM", &vham, "MYVHAM", "HAM"}};
    // Starts at the two shipped entries: the first case is saved as Template3, the second as
    // Template4, which makes the four entries counted at the end.
    int n = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        program->enterSingleFile(writeC(c.file, *c.bytes));
        rasq::InitRasq(state(), *state().currentFile());
        ASSERT_GT(state().NumBlocks, 0);
        // For saving, this field holds a bare name, and SaveTemplate adds the folder and ".LIB".
        // For creating a file, the same field holds the full path of the template.
        program->newFile.TemplateFile = c.name;
        program->newFile.TemplateDesc = "My own";
        SaveTemplate(*program);
        ++n;
        EXPECT_EQ(state().AssistScreen, 0);
        EXPECT_EQ(bytesOf(std::string(TemplateDir) + c.name + ".LIB"), *c.bytes);
        EXPECT_EQ(tmplIni("NumTemplates"), std::to_string(n));
        EXPECT_EQ(tmplIni("Template" + std::to_string(n)),
                  std::string(c.name) + ".LIB,My own," + c.type);
    }
    EXPECT_EQ(ReadTemplateList(ctx, TemplateDir).size(), 4u);
}

TEST_F(TemplatesTest, SavingAnArchiveEntryCopiesThatEntryAlone)
{
    const std::string hxm = demo::makeHxm({});
    // The wanted entry lies between two others, so a wrong start or length in the copy would bring
    // in bytes of a neighbour.
    const std::string hog =
        demo::makeHog({{"README.TXT", "hello"}, {"LEVEL01.HXM", hxm}, {"X.TXT", "tail"}});
    writeC("WORK/M.HOG", hog);
    ASSERT_TRUE(program->enterFile("C:\\WORK\\", "M.HOG"));
    rasq::InitRasq(state(), *state().currentFile());
    ASSERT_GT(state().NumBlocks, 0);
    platform::deleteFile(std::string(TemplateDir) + "template.ini"); // no NumTemplates yet
    program->newFile.TemplateFile = "FROMHOG";
    program->newFile.TemplateDesc = "From the archive";
    SaveTemplate(*program);
    EXPECT_EQ(bytesOf(std::string(TemplateDir) + "FROMHOG.LIB"), hxm);
    EXPECT_EQ(tmplIni("NumTemplates"), "1");
    EXPECT_EQ(tmplIni("Template1"), "FROMHOG.LIB,From the archive,HXM");
}

TEST_F(TemplatesTest, SavingOverAnExistingTemplateIsRefusedAndTheListStays)
{
    program->enterSingleFile(writeC("WORK/A.HXM", demo::makeHxm({})));
    rasq::InitRasq(state(), *state().currentFile());
    ASSERT_GT(state().NumBlocks, 0);
    // The folder holds this file as emptyhxm.lib in small letters; the clash must be found all the
    // same, since Windows names ignore case.
    program->newFile.TemplateFile = "EMPTYHXM";
    boxes.expectErrorBox();
    SaveTemplate(*program);
    // A refused save ends on screen 9, whereas a successful one ends on 0. The count in
    // template.ini stays at 2.
    EXPECT_EQ(state().AssistScreen, 9);
    EXPECT_EQ(tmplIni("NumTemplates"), "2");
    ASSERT_EQ(boxes.errorBoxes.size(), 1u);
    EXPECT_EQ(boxes.errorBoxes[0],
              "File Creation Error : File C:\\CORVANE\\TMPL\\EMPTYHXM.LIB already exists!");
}

TEST_F(TemplatesTest, ACopyThatFailsWritesNoEntry)
{
    program->enterSingleFile(writeC("WORK/A.HXM", demo::makeHxm({})));
    rasq::InitRasq(state(), *state().currentFile());
    ASSERT_GT(state().NumBlocks, 0);
    // Removed after parsing, so the program still holds the file's blocks while the copy finds
    // nothing to read. The list may be changed only once the copy has succeeded, or it would name
    // a file that is not there.
    std::filesystem::remove(corvane::testing::driveC() / "WORK" / "A.HXM");
    program->newFile.TemplateFile = "LOST";
    boxes.expectErrorBox();
    SaveTemplate(*program);
    EXPECT_FALSE(support::FileExists(std::string(TemplateDir) + "LOST.LIB"));
    EXPECT_EQ(tmplIni("NumTemplates"), "2");
    EXPECT_EQ(tmplIni("Template3"), "");
}

TEST_F(TemplatesTest, PageFieldsEnableTheirButtonOnlyForValidEntries)
{
    SaveTmpl save(*program);
    struct Case
    {
        const char* desc;
        const char* name;
        bool next;
    };
    // A template.ini entry is file, description and type parted by commas, so a comma in the
    // description would shift the fields. The name must be filled and hold neither a dot nor a
    // blank, as ".LIB" is added to it.
    const Case cases[] = {{"Robots", "MYROB", true},   {"", "MYROB", false},
                          {"A, B", "MYROB", false},    {"Robots", "MY.ROB", false},
                          {"Robots", "MY ROB", false}, {"Robots", "", false}};
    for (const auto& c : cases) {
        save.TmplDesc->setText(c.desc);
        save.TmplFName->setText(c.name);
        EXPECT_EQ(save.ButtonNext->isEnabled(), c.next) << c.desc << "|" << c.name;
    }
    // A comma is refused with a word why.
    save.show();
    save.TmplDesc->clear();
    save.TmplDesc->setFocus();
    QTest::keyClicks(save.TmplDesc, "A,");
    // isVisible() is true only within a window that is shown, which is why the page is shown for
    // this part and hidden again afterwards.
    EXPECT_TRUE(save.LabelHint->isVisible());
    EXPECT_NE(save.LabelHint->text().indexOf("comma"), -1);
    QTest::keyClick(save.TmplDesc, Qt::Key_Backspace);
    EXPECT_FALSE(save.LabelHint->isVisible());
    save.hide();
    // Ten letters are cut to the first eight, also when the text is set by code instead of typed.
    save.TmplFName->setText("ABCDEFGHIJ");
    EXPECT_EQ(save.TmplFName->text(), "ABCDEFGH");

    // Set before the page is built, because the page shows it, with a dot in front, as the fixed
    // extension.
    program->newFile.NewFileExt = "HXM";
    NewHDest dest(*program);
    EXPECT_EQ(dest.LabelExt->text(), ".HXM");
    EXPECT_EQ(dest.Text1Dir->text(), "C:\\GAMES\\DESCENT2\\MISSIONS");
    EXPECT_FALSE(dest.ButtonNext->isEnabled());
    dest.TextFName->setText("LEVEL01");
    EXPECT_TRUE(dest.ButtonNext->isEnabled());
    // The typed name reaches program->newFile with the edit itself, without a click on Next.
    EXPECT_EQ(program->newFile.NewFileName, "LEVEL01");
    // The name is still valid here, so it is the folder alone that disables Next.
    dest.Text1Dir->setText("NOTAPATH");
    EXPECT_FALSE(dest.ButtonNext->isEnabled());
    EXPECT_FALSE(dest.Option2->isEnabled());
}

// A name the file cannot be created under brings the destination page back with what was typed.
TEST_F(TemplatesTest, TheDestinationPageKeepsTheTypedNameAndFolderAfterAnError)
{
    auto& w = open();
    const auto existing = writeC("WORK/LEVEL01.HXM", "mine");
    // Queues the answer for one showing of the template list, so it is called again before the
    // second run of the chain.
    const auto firstTemplate = [this] {
        boxes.responder.expectWindow("NewRasq", [](QWidget* page) {
            auto* p = qobject_cast<NewRasq*>(page);
            p->TemplateList->setCurrentRow(0);
            QTest::mouseClick(p->ButtonNext, Qt::LeftButton);
            return 1;
        });
    };
    firstTemplate();
    boxes.responder.expectWindow("NewHDest", [](QWidget* page) {
        auto* p = qobject_cast<NewHDest*>(page);
        p->TextFName->setFocus();
        QTest::keyClicks(p->TextFName, "LEVEL01");
        // The folder field comes filled with the MISSIONS folder; selecting it all makes the typed
        // path replace it instead of being added to it.
        p->Text1Dir->selectAll();
        QTest::keyClicks(p->Text1Dir, "C:\\WORK");
        QTest::mouseClick(p->ButtonNext, Qt::LeftButton);
        return 1;
    });
    boxes.expectErrorBox();
    // The second answer for the same page: after the error box the chain goes back to the
    // destination. Cancel then ends the run, which would otherwise meet the same existing file
    // again.
    boxes.responder.expectWindow("NewHDest", [](QWidget* page) {
        auto* p = qobject_cast<NewHDest*>(page);
        EXPECT_EQ(p->TextFName->text(), "LEVEL01");
        EXPECT_EQ(p->Text1Dir->text(), "C:\\WORK");
        EXPECT_TRUE(p->ButtonNext->isEnabled());
        QTest::mouseClick(p->ButtonCancel, Qt::LeftButton);
        return 0;
    });
    // The answers must be queued before this call, which runs through the pages and the box before
    // it returns.
    w.Assistent(6);
    // Shows that the destination page did come up twice; had the chain stopped at the error box,
    // the second answer and its checks would be left over.
    EXPECT_TRUE(boxes.responder.allAnswersUsed());
    ASSERT_EQ(boxes.errorBoxes.size(), 1u);
    EXPECT_NE(boxes.errorBoxes[0].find("already exists"), std::string::npos);
    EXPECT_EQ(bytesOf(existing), "mine");
    // A new run of the chain starts empty again.
    firstTemplate();
    boxes.responder.expectWindow("NewHDest", [](QWidget* page) {
        auto* p = qobject_cast<NewHDest*>(page);
        // Cancel has dropped "LEVEL01" and C:\WORK: what was typed lasts through an error but not
        // into a new run.
        EXPECT_EQ(p->TextFName->text(), "");
        EXPECT_EQ(p->Text1Dir->text(), "C:\\GAMES\\DESCENT2\\MISSIONS");
        QTest::mouseClick(p->ButtonCancel, Qt::LeftButton);
        return 0;
    });
    w.Assistent(6);
}

TEST_F(TemplatesTest, TheNewFileChainRunsFromTheTemplateListToTheOpenFile)
{
    auto& w = open();
    boxes.responder.expectWindow("NewRasq", [](QWidget* page) {
        auto* p = qobject_cast<NewRasq*>(page);
        p->TemplateList->setCurrentRow(0);
        p->ButtonNext->click();
        return 1;
    });
    boxes.responder.expectWindow("NewHDest", [](QWidget* page) {
        auto* p = qobject_cast<NewHDest*>(page);
        // The folder is left as the page offers it, which is why the file is looked for in
        // MISSIONS below.
        p->TextFName->setText("LEVEL07");
        p->ButtonNext->click();
        return 1;
    });
    w.Assistent(6);
    EXPECT_TRUE(support::FileExists("C:\\GAMES\\DESCENT2\\MISSIONS\\LEVEL07.HXM"));
    ASSERT_EQ(state().FileCount, 1);
    EXPECT_EQ(state().currentFile()->Name, "LEVEL07.HXM");
    // Five blocks is the count of the shipped HXM template, the first in the list, so the new file
    // was parsed as well as created.
    EXPECT_EQ(state().NumBlocks, 5);
}
