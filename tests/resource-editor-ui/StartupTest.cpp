// The start-up's configuration steps on a sandbox laid out by set-up with the demo installation.
#include "BoxScript.h"

#include "corvane/rasq/ui/RasqMain.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/PreviewLink.h"
#include "corvane/support/Procedures.h"
#include "corvane/testing/Sandbox.h"
#include "corvane/testing/SuiteSandbox.h"

using namespace corvane;
using namespace corvane::rasq::ui;
using namespace corvane::rasq::ui::test;

namespace {

// Each test starts from a freshly installed suite, writes the ini entries it cares about and calls
// run(), which plays one start-up on them and keeps the results in the fields for the checks.
class StartupChecksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(corvane::testing::installSuite().ok);
        setIdentity(ctx.lib);
        // Records the page number that the start-up passes on. An empty list after run() means
        // that no first-run page was asked for.
        seams.MarkConfigured = [this](int page) { firstRunPages.push_back(page); };
    }
    void setDescent(const char* section, const char* key, const char* value)
    {
        support::WriteIni("C:\\CORVANE\\", "descent.ini", section, key, value);
    }
    void run()
    {
        // The program lives only until run() returns, so the flags and the data directory are
        // copied out below. The two lists are appended to, not replaced, and keep the entries of
        // an earlier run.
        RasqProgram program{ctx, std::string()};
        StartupChecks(
            program, [this](const std::string& s) { statuses.push_back(s); }, seams);
        welcome = program.WelcomeAtStart;
        pathling = program.PathlingAtStart;
        dataDir = program.state().DataDir;
    }

    // Must stay above boxes, whose initializer takes it: members are built in the order of their
    // declaration.
    support::SupportContext ctx;
    BoxScript boxes{ctx};
    StartupSeams seams;
    std::vector<int> firstRunPages;
    std::vector<std::string> statuses;
    bool welcome = false;
    bool pathling = false;
    std::string dataDir;
};

} // namespace

TEST_F(StartupChecksTest, StepsShowTheirStatusInOrderAndReadTheStartFlags)
{
    setDescent("Directories", "HMEL", "C:\\CORVANE\\ELEMENTS");
    setDescent("Directories", "HMELTemplate", "C:\\CORVANE\\TEMPLATES");
    setDescent("Configured", "RASQED32", "1");
    // The two flags get different values, so a mix-up of the welcome and Pathling entries would
    // show in the checks below.
    support::WriteIni("C:\\CORVANE\\RASQED32\\", "rasqed32.ini", "Startup", "StartWelcome", "0");
    support::WriteIni("C:\\CORVANE\\RASQED32\\", "rasqed32.ini", "Startup", "StartPathling", "");
    run();
    EXPECT_TRUE(firstRunPages.empty());
    EXPECT_EQ(statuses,
              (std::vector<std::string>{"Starting Kobal", "Starting Descent-Support",
                                        "Starting First-Time-Start Check", "Starting Pathling help",
                                        "Starting Welcome assistent"}));
    EXPECT_FALSE(welcome);
    EXPECT_TRUE(pathling); // empty: shown
    EXPECT_EQ(dataDir, ctx.lib.DataDir);
    EXPECT_EQ(ctx.lib.DescDir, "C:\\GAMES\\DESCENT2\\");
    // The preview's settings were not configured: reset to their defaults.
    EXPECT_EQ(support::ReadIni(ctx.lib.KobalDir, "kobal.ini", "QUIB", "Configured"), "1");
}

TEST_F(StartupChecksTest, FirstRunPagesStartAtPageTwoWithoutTheMarkAndAtPageOneWithoutADirectory)
{
    setDescent("Directories", "HMEL", "C:\\CORVANE\\ELEMENTS");
    setDescent("Directories", "HMELTemplate", "C:\\CORVANE\\TEMPLATES");
    setDescent("Configured", "RASQED32", "");
    run();
    EXPECT_EQ(firstRunPages, std::vector<int>{2});
    // Without this the second run would leave {2, 1} instead of {1}.
    firstRunPages.clear();
    // The mark is set again, so the empty template directory is the one thing left that can ask
    // for a page.
    setDescent("Configured", "RASQED32", "1");
    setDescent("Directories", "HMELTemplate", "");
    run();
    EXPECT_EQ(firstRunPages, std::vector<int>{1});
}
