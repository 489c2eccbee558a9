/*
 * Runs the assistant's dispatcher, RunAssistant, with scripted pages in place of windows and
 * checks the chain of screen codes. A page step answers by writing the next code to AssistScreen,
 * here taken from pageTransition, and the chain ends when a page leaves no new code. ScriptedPages
 * records what was shown, while BoxScript and the harness's reporter collect the boxes.
 */
#include "BoxScript.h"
#include "UiHarness.h"

#include "corvane/rasq/ui/Assistant.h"

#include <functional>
#include <set>

using namespace corvane::rasq::ui;
using namespace corvane::rasq::ui::test;
namespace testing_ = corvane::testing;

namespace {

// Pages that record what was shown and act as a script says.
class ScriptedPages : public AssistantPages
{
public:
    explicit ScriptedPages(RasqProgram& p) : AssistantPages(p.context), program(p) {}
    void showWelcome() override { act("Welcome"); }
    void showOpenMode() override { act("GetOpenMode"); }
    void showOpenFile(const std::string& pattern) override { act("OpenRasq " + pattern); }
    bool assistAdd() override
    {
        act("AssistAdd");
        return addResult;
    }

    // The step is copied out and taken off the script before it runs, since erasing the front
    // destroys the stored function. When the script is empty the page does nothing, which stands
    // for a page closed without a choice.
    void act(const std::string& what)
    {
        shown.push_back(what);
        if (!script.empty()) {
            auto step = script.front();
            script.erase(script.begin());
            step();
        }
    }

    RasqProgram& program;
    std::vector<std::string> shown;
    std::vector<std::function<void()>> script;
    // What assistAdd reports: true makes the dispatcher order the parse next.
    bool addResult = false;
};

} // namespace

TEST(Assistant, ScreenTableNamesEveryValidCodeOnce)
{
    // insert() reports false in second for a code already in the set, so a code listed twice fails
    // here, while the comparison below finds one too many or missing.
    std::set<int> codes;
    for (const auto& e : screenTable())
        EXPECT_TRUE(codes.insert(e.code).second) << e.code;
    const std::set<int> valid = {0,  1,  2,  3,  4,  6,  7,  9,  10, 11,
                                 12, 13, 14, 15, 20, 21, 22, 23, 24};
    EXPECT_EQ(codes, valid);
    EXPECT_FALSE(screenEntry(5));
    EXPECT_FALSE(screenEntry(-1));
    EXPECT_FALSE(screenEntry(25));
}

TEST(Assistant, PageButtonsOrderTheCodesOfTheTransitionTable)
{
    struct Row
    {
        std::int16_t page;
        PageEvent event;
        PageChoice choice;
        std::int16_t to;
    };
    // Each row asks pageTransition for one button of one page. The choice matters where Next can
    // lead to different pages: from page 2, BareFile gives 3 and Archive gives 4.
    const Row rows[] = {
        {1, PageEvent::Next, PageChoice::OpenExisting, 2},
        {1, PageEvent::Next, PageChoice::CreateNew, 6},
        {1, PageEvent::Finish, PageChoice::OpenGameHam, 10},
        {1, PageEvent::Cancel, PageChoice::None, 0},
        {2, PageEvent::Next, PageChoice::BareFile, 3},
        {2, PageEvent::Next, PageChoice::Archive, 4},
        {2, PageEvent::Back, PageChoice::None, 1},
        {3, PageEvent::Back, PageChoice::None, 2},
        {4, PageEvent::Finish, PageChoice::None, 10},
        {7, PageEvent::Back, PageChoice::None, 6},
    };
    for (const auto& r : rows)
        EXPECT_EQ(pageTransition(r.page, r.event, r.choice), r.to) << r.page;
}

TEST(Assistant, StartedWithZeroReturnsAtOnce)
{
    Harness h;
    ScriptedPages pages(h.program);
    RunAssistant(h.program, pages, 0);
    EXPECT_TRUE(pages.shown.empty());
}

TEST(Assistant, AnInvalidCodeEndsTheProgramWithTheInternalErrorBox)
{
    Harness h;
    BoxScript boxes(h.program.context);
    boxes.expectErrorBox();
    ScriptedPages pages(h.program);
    // BoxScript turns the program's end into a ProgramEnded exception, so the test can go on and
    // look at the box and error code left behind.
    EXPECT_THROW(RunAssistant(h.program, pages, 5), ProgramEnded);
    ASSERT_EQ(boxes.errorBoxes.size(), 1u);
    EXPECT_EQ(boxes.errorBoxes[0],
              "Internal error: Internal Error: Unknown assistent screen 5 ordered.");
    EXPECT_EQ(h.program.context.lib.ErrCode, "SYS0001");
}

TEST(Assistant, APageClosedWithoutChoosingEndsTheChain)
{
    Harness h;
    ScriptedPages pages(h.program);
    RunAssistant(h.program, pages, 1);
    EXPECT_EQ(pages.shown, std::vector<std::string>{"Welcome"});
}

TEST(Assistant, OpenChainGoesThroughThePagesAndParsesTheEnteredFile)
{
    Harness h;
    testing_::writeFile(Harness::dir() / "A.HXM", corvane::demo::makeHxm({}));
    ScriptedPages pages(h.program);
    auto& s = h.state();
    // The codes run 1, 2, 3, back to 2, 3 again and then to the parse. The last step must enter
    // the file before it orders Finish, because the parse does nothing without a current file.
    pages.script = {
        [&] { s.AssistScreen = pageTransition(1, PageEvent::Next, PageChoice::OpenExisting); },
        [&] { s.AssistScreen = pageTransition(2, PageEvent::Next, PageChoice::BareFile); },
        [&] { s.AssistScreen = pageTransition(3, PageEvent::Back); },
        [&] { s.AssistScreen = pageTransition(2, PageEvent::Next, PageChoice::BareFile); },
        [&] {
            ASSERT_TRUE(h.program.enterFile(Harness::dir().string(), "A.HXM"));
            s.AssistScreen = pageTransition(3, PageEvent::Finish);
        },
    };
    RunAssistant(h.program, pages, 1);
    EXPECT_EQ(pages.shown,
              (std::vector<std::string>{"Welcome", "GetOpenMode", "OpenRasq *.hxm;*.ham",
                                        "GetOpenMode", "OpenRasq *.hxm;*.ham"}));
    EXPECT_EQ(s.FileCount, 1);
    EXPECT_EQ(s.Files[0].Kind, corvane::rasq::KindHxm);
    EXPECT_GT(s.NumBlocks, 0);
}

TEST(Assistant, ARefusedFileLeavesWhatWasOpenBeforeAndReturnsToTheWelcomePage)
{
    Harness h;
    BoxScript boxes(h.program.context);
    ASSERT_TRUE(h.open("GOOD.HXM", corvane::demo::makeHxm({})));
    testing_::writeFile(Harness::dir() / "BAD.HXM", "not a resource file at all");
    ScriptedPages pages(h.program);
    auto& s = h.state();
    // Entered by a page, then parsed by code 10: refused, back to the welcome page (closed).
    ASSERT_TRUE(h.program.enterFile(Harness::dir().string(), "BAD.HXM"));
    RunAssistant(h.program, pages, 10);
    EXPECT_EQ(h.reporter.boxes,
              std::vector<std::string>{
                  "Invalid HAM/HXM file: HAM/HXM file is invalid or not supported."});
    EXPECT_EQ(pages.shown, std::vector<std::string>{"Welcome"});
    // The refused file must not stay in the table: one file is left, and it is the good one and
    // current.
    EXPECT_EQ(s.FileCount, 1);
    EXPECT_EQ(s.Files[0].Name, "GOOD.HXM");
    EXPECT_EQ(s.CurrentFile, 1);
}

TEST(Assistant, StepsOnTheCurrentFileDoNothingWhileNoFileIsCurrent)
{
    // A fresh harness has no file open, so each of these codes must end without a page or a box.
    for (std::int16_t code : {10, 11, 12, 13}) {
        Harness h;
        ScriptedPages pages(h.program);
        RunAssistant(h.program, pages, code);
        EXPECT_TRUE(pages.shown.empty()) << code;
        EXPECT_TRUE(h.reporter.boxes.empty()) << code;
    }
    // An archive with several files: no entry is current at its top level.
    Harness h;
    ASSERT_TRUE(h.open("D.HOG", corvane::demo::makeHog({{"A.HXM", corvane::demo::makeHxm({})},
                                                        {"B.HXM", corvane::demo::makeHxm({})}})));
    // Zero means no current file, since files count from 1. addResult is true so that an assistAdd
    // called by mistake would go on to a parse, and its name in shown would fail the test.
    h.state().CurrentFile = 0;
    ScriptedPages pages(h.program);
    pages.addResult = true;
    RunAssistant(h.program, pages, 12);
    EXPECT_TRUE(pages.shown.empty());
}

TEST(Assistant, AStepThatSucceedsOrdersTheParse)
{
    Harness h;
    ASSERT_TRUE(h.open("A.HXM", corvane::demo::makeHxm({})));
    h.state().NumBlocks = 0; // only a new parse brings the blocks back
    ScriptedPages pages(h.program);
    pages.addResult = true;
    RunAssistant(h.program, pages, 12);
    EXPECT_EQ(pages.shown, std::vector<std::string>{"AssistAdd"});
    EXPECT_GT(h.state().NumBlocks, 0);
}

TEST(Assistant, StepsOfWindowsStillToComeSayTheyAreNotThereYet)
{
    Harness h;
    BoxScript boxes(h.program.context);
    boxes.expectErrorBox();
    ScriptedPages pages(h.program);
    RunAssistant(h.program, pages, 6);
    EXPECT_EQ(boxes.errorBoxes,
              std::vector<std::string>{"Alpha/Beta version: Not yet implemented!"});
}
