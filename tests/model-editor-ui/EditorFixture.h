#pragma once
// The editor started in-process on a sandbox laid out by set-up with the demo installation,
// with a preview port that records what it is told instead of starting quib.
#include "corvane/platform/StatusBar.h"
#include "corvane/support/Procedures.h"
#include "corvane/testing/Sandbox.h"
#include "corvane/testing/SuiteSandbox.h"
#include "corvane/testing/UiTest.h"
#include "corvane/trellon/ui/TrellonMain.h"
#include "corvane/trellon/ui/ZoltMainForm.h"

#include <QApplication>

#include <stdexcept>
#include <string>
#include <vector>

namespace corvane::trellon::ui::test {

struct RecordedCommand
{
    int command, o1, o2, o3, o4;
};

class RecordingPreview : public PreviewPort
{
public:
    struct Log
    {
        std::vector<std::string> starts;
        std::vector<RecordedCommand> commands;
        bool linked = false;
        int stops = 0;
        int count(int command) const
        {
            int n = 0;
            for (const auto& c : commands)
                n += c.command == command;
            return n;
        }
    };
    explicit RecordingPreview(Log& log) : log_(log) {}
    void start(const std::string& handle) override
    {
        log_.starts.push_back(handle);
        log_.linked = true;
    }
    void stop() override
    {
        ++log_.stops;
        log_.linked = false;
    }
    bool linked() const override { return log_.linked; }
    void command(std::int16_t c, std::int16_t o1, std::int16_t o2, std::int32_t o3,
                 std::int16_t o4) override
    {
        log_.commands.push_back({c, o1, o2, o3, o4});
    }

private:
    Log& log_;
};

// The program's end, as the tests see it.
struct ProgramEnded : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

inline constexpr const char* ModuleDir = "C:\\CORVANE\\TRELLON32\\";
inline constexpr const char* DemoRobot = "C:\\CORVANE\\ELEMENTS\\ROBOT.POL";

class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(corvane::testing::installSuite().ok);
        setIni("General", "Configured", "3");
    }
    void TearDown() override
    {
        if (run.window) {
            run.window->hide();
            run.window->m().Modified = false;
        }
    }
    static void setIni(const char* section, const char* key, const char* value)
    {
        support::WriteIni(ModuleDir, "trellon32.ini", section, key, value);
    }
    // Starts the editor with the command line.
    void start(const std::string& commandLine = {})
    {
        run.state->support.programEnd = [](int code) {
            throw ProgramEnded("program ended with " + std::to_string(code));
        };
        Main(run, commandLine, std::make_unique<RecordingPreview>(preview));
        QApplication::processEvents();
    }
    ZoltMainForm& form() { return *run.window; }
    model::ModelTables& m() { return run.window->m(); }
    // A new model of a unit square: points 0..3 at (0,0), (1,0), (1,1), (0,1) and polygon 0 on
    // them, all in submodel 0; the caller gives the polygon its texture and coordinates.
    model::ModelPolygon& unitSquare()
    {
        auto& t = m();
        model::NewModel(t);
        t.PointCount = 4;
        const double xy[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int p = 0; p < 4; ++p)
            t.ModelPoints[static_cast<std::size_t>(p)] = {xy[p][0], xy[p][1], 0};
        t.PolygonCount = 1;
        auto& q = t.ModelPolygons[0];
        q.VertexCount = 4;
        for (int c = 0; c < 4; ++c)
            q.Vertex[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(c);
        return q;
    }
    std::string status() const { return run.window->MainStatus->text(2).toStdString(); }
    bool statusHasPicture(const QPixmap& p) const
    {
        return run.window->MainStatus->picture(2).toImage() == p.toImage();
    }

    TrellonRun run;
    RecordingPreview::Log preview;
};

} // namespace corvane::trellon::ui::test
