// A failure inside one step of the window's start, refresh or end reaches the caller: no step
// drops it on the way and carries on as if it had worked.
#include "EditorFixture.h"

#include <QCloseEvent>

#include <memory>
#include <stdexcept>

using namespace corvane::trellon::ui;
using namespace corvane::trellon::ui::test;

namespace {

struct StepFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// What the failing port does; the test arms it when it wants the failure.
struct PreviewFaults
{
    int reloadsBeforeFailure = -1; // the reloads that still succeed; -1: every one does
    bool failStop = false;
};

// The recording port whose link breaks when armed.
class FailingPreview : public RecordingPreview
{
public:
    FailingPreview(Log& log, PreviewFaults& faults) : RecordingPreview(log), faults_(faults) {}
    void command(std::int16_t c, std::int16_t o1, std::int16_t o2, std::int32_t o3,
                 std::int16_t o4) override
    {
        if (c == PreviewReload && faults_.reloadsBeforeFailure >= 0 &&
            faults_.reloadsBeforeFailure-- == 0)
            throw StepFailure("the preview link broke");
        RecordingPreview::command(c, o1, o2, o3, o4);
    }
    void stop() override
    {
        if (faults_.failStop)
            throw StepFailure("the preview did not stop");
        RecordingPreview::stop();
    }

private:
    PreviewFaults& faults_;
};

class StepFailureTest : public EditorTest
{
protected:
    void startFailing(const std::string& commandLine = {})
    {
        run.state->support.programEnd = [](int code) {
            throw ProgramEnded("program ended with " + std::to_string(code));
        };
        Main(run, commandLine, std::make_unique<FailingPreview>(preview, faults));
    }
    PreviewFaults faults;
};

} // namespace

TEST_F(StepFailureTest, AFailureWhileOpeningTheCommandLineModelReachesTheStart)
{
    // The first reload pushes the new model at start; the second, the model just opened.
    faults.reloadsBeforeFailure = 1;
    EXPECT_THROW(startFailing(DemoRobot), StepFailure);
}

TEST_F(StepFailureTest, AFailureWhileRefreshingTheViewsOrThePreviewReachesTheCaller)
{
    startFailing();
    ASSERT_TRUE(run.window);
    m().PreviewLinkMode = 2; // every change is pushed to the preview
    faults.reloadsBeforeFailure = 0;
    EXPECT_THROW(form().ModelChanged(2), StepFailure);

    faults.reloadsBeforeFailure = -1;
    form().seams.initBrowser = [](ZoltMainForm&) { throw StepFailure("the browser failed"); };
    EXPECT_THROW(form().ModelChanged(0), StepFailure);
}

TEST_F(StepFailureTest, AFailureWhileStoppingThePreviewReachesTheWindowsEnd)
{
    startFailing();
    ASSERT_TRUE(run.window);
    faults.failStop = true;
    QCloseEvent close;
    EXPECT_THROW(QApplication::sendEvent(&form(), &close), StepFailure);
}
