/*
 * Deletes elements through the explorer and its confirmation page, on the demo installation's own
 * archive and game HAM, and compares the file's bytes before and after. DeleteTest keeps a copy of
 * the archive in SetUp and writes it back in TearDown, since the archive outlives a single test.
 * The tests select an element, then answer the page by script or call AssistConfirmDelete and
 * AssistDelete directly, and check that a refusal changes nothing.
 */
#include "ExplorerFixture.h"

#include "corvane/rasq/ui/ElementPages.h"
#include "corvane/rasq/ui/NodeKeys.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace corvane;
using namespace corvane::rasq::ui;
using namespace corvane::rasq::ui::test;

namespace {

const std::string DemoHog = "C:\\GAMES\\DESCENT2\\MISSIONS\\DEMO.HOG";
const std::string DemoHam = "C:\\GAMES\\DESCENT2\\DESCENT2.HAM";

std::string bytesOf(const std::string& windowsPath)
{
    const auto host = platform::toHostPath(windowsPath);
    std::ifstream in(host.value(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// How the page is answered: with ButtonNext, with Cancel, by closing the window, or not at all
// because no page is expected.
enum class Answer
{
    Yes,
    Cancel,
    Frame,
    NoPage
};

} // namespace

class DeleteTest : public ExplorerTest
{
protected:
    // The demo installation outlives the test: its archive goes back as it was.
    void SetUp() override
    {
        ExplorerTest::SetUp();
        original_ = bytesOf(DemoHog);
    }
    void TearDown() override
    {
        ExplorerTest::TearDown();
        restore();
    }
    void restore()
    {
        // Opening for output truncates the file, and the temporary stream is flushed and closed at
        // the end of the statement, so the next read sees the whole copy.
        std::ofstream(platform::toHostPath(DemoHog).value(), std::ios::binary) << original_;
    }
    std::string original_;

    // The archive's HXM file, its first block's first element selected.
    RasqMainForm& selectFirstElement()
    {
        auto& w = open({DemoHog});
        w.HAM_Elements->selectRow(0);
        w.HAM_Elements_DblClick();
        w.HAM_Blocks_NodeClick("Root01!Block1");
        w.HIcon_Click(11);
        clickRow(0);
        return w;
    }
};

TEST_F(DeleteTest, TheConfirmationPageDecidesWhetherTheElementGoes)
{
    struct Case
    {
        Answer answer;
        const char* confirmSetting; // nullptr: no setting
        bool deleted;
    };
    // The cases without a setting come first, because a value written to the ini file stays for
    // the cases after it. Only "0" skips the page here; "yes please" still asks.
    const Case cases[] = {
        {Answer::Yes, nullptr, true},      {Answer::Cancel, nullptr, false},
        {Answer::Frame, "1", false},       {Answer::NoPage, "0", true},
        {Answer::Yes, "yes please", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // The old window goes before the archive is rewritten, so that each case opens a new one
        // on the restored file.
        window.reset();
        restore();
        if (c.confirmSetting)
            support::WriteIni(ctx.lib.ModuleDir, "rasqed32.ini", "General", "ConfirmateDelete",
                              c.confirmSetting);
        auto& w = selectFirstElement();
        ASSERT_EQ(state().CurrentBlock, 1);
        ASSERT_TRUE(w.commandEnabled(Cmd::ElementDelete));
        const auto before = bytesOf(DemoHog);
        const int count = state().Blocks[0].Count;
        // With no window announced for NoPage, a page that opens all the same is reported as an
        // unexpected box.
        if (c.answer != Answer::NoPage)
            boxes.responder.expectWindow([&c](QWidget* shown) {
                auto* page = qobject_cast<HMDelete*>(shown);
                EXPECT_TRUE(page);
                if (!page)
                    return 0;
                EXPECT_EQ(page->windowTitle(), "Delete Element");
                EXPECT_EQ(page->LabelText->text(), "Are you sure you want to delete this element?");
                EXPECT_FALSE(page->ButtonBack->isEnabled());
                if (c.answer == Answer::Yes)
                    QTest::mouseClick(page->ButtonNext, Qt::LeftButton);
                else if (c.answer == Answer::Cancel)
                    QTest::mouseClick(page->ButtonCancel, Qt::LeftButton);
                else
                    page->close();
                return page->result();
            });
        w.HIcon_Click(7);
        EXPECT_TRUE(boxes.responder.allAnswersUsed());
        const auto after = bytesOf(DemoHog);
        if (c.deleted) {
            EXPECT_LT(after.size(), before.size());
            EXPECT_EQ(state().Blocks[0].Count, count - 1); // parsed again
            EXPECT_EQ(w.listItems->count(), count - 1);
        } else {
            EXPECT_EQ(after, before);
            EXPECT_EQ(state().Blocks[0].Count, count);
        }
    }
}

TEST_F(DeleteTest, TheGameHamIsRefusedUnderProtectionAndLeftAlone)
{
    auto& w = open({DemoHam});
    ASSERT_TRUE(program->MultiplayerProtection);
    w.HAM_Blocks_NodeClick(MakeNodeKey(1, 1));
    w.HIcon_Click(11);
    clickRow(0);
    const auto before = bytesOf(DemoHam);
    boxes.expectErrorBox();
    EXPECT_FALSE(AssistConfirmDelete(*program, &w));
    ASSERT_EQ(boxes.errorBoxes.size(), 1u);
    EXPECT_NE(boxes.errorBoxes[0].find("Deleting from DESCENT2.HAM is not supported!"),
              std::string::npos);
    // AssistDelete must refuse by itself too, for it can be run without the confirmation step
    // before it.
    boxes.expectErrorBox();
    EXPECT_FALSE(AssistDelete(*program));
    EXPECT_EQ(bytesOf(DemoHam), before);
}

TEST_F(DeleteTest, AFailedDeleteReportsAndOrdersNoParse)
{
    selectFirstElement();
    const auto before = bytesOf(DemoHog);
    // Elements count from 0, so Count is the first index outside the block: with two elements the
    // valid ones are 0 and 1.
    state().CurrentElement = state().Blocks[0].Count; // one past the block's end
    boxes.expectErrorBox();
    EXPECT_FALSE(AssistDelete(*program));
    EXPECT_EQ(boxes.errorBoxes.size(), 1u);
    EXPECT_EQ(bytesOf(DemoHog), before);
}
