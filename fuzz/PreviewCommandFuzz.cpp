// The preview's control channel on hostile command texts: each line of the input is one
// execute, carried out in turn on one preview state without a window.
#include "FuzzSupport.h"

#include "corvane/preview/Commands.h"
#include "corvane/preview/QuibState.h"

#include <memory>

using namespace corvane::preview;

namespace {

class NoWindow : public QuibHost
{
public:
    void repaint() override {}
    void projectionChanged() override {}
    void sceneChanged() override {}
    void dropScene() override {}
    void spinTimer(bool) override {}
    void placeWindow(int, int, int, int) override {}
    void setTopmost(bool) override {}
    void messageBox(const corvane::platform::UserMessage&) override {}
    void fatal(const std::string&, int) override {}
    void exitProgram() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    corvane::fuzz::scratch(); // the sandbox of any file a command reads
    auto state = std::make_unique<QuibState>();
    NoWindow host;
    ChangeSize(*state, 400, 400);
    std::string_view rest = corvane::fuzz::text(data, size);
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        parsePreviewCommand(line);
        DdeExecute(*state, host, line);
        TimerTick(*state, host);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return 0;
}
