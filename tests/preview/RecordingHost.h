/*
 * Stands in for the preview's window: each host call is counted, appended to a list or stored in a
 * field, and nothing is shown, moved or closed. A test passes it where a QuibHost is wanted and
 * reads the public fields afterwards. No method resets anything, so one object adds up the calls
 * of several commands.
 */
#pragma once
// A QuibHost that records what the preview asked of its window.
#include "corvane/preview/Commands.h"

#include <string>
#include <vector>

namespace corvane::preview {

class RecordingHost : public QuibHost
{
public:
    int repaints = 0;
    int projections = 0;
    int scenes = 0;
    int drops = 0;
    std::vector<bool> spins;
    std::vector<std::vector<int>> places;
    std::vector<bool> topmost;
    std::vector<platform::UserMessage> boxes;
    std::string fatalMessage;
    // Starts at -1 so that a recorded exit code of 0 still differs from no call at all.
    int fatalCode = -1;
    bool exited = false;

    void repaint() override { ++repaints; }
    void projectionChanged() override { ++projections; }
    void sceneChanged() override { ++scenes; }
    void dropScene() override { ++drops; }
    void spinTimer(bool on) override { spins.push_back(on); }
    void placeWindow(int x, int y, int w, int h) override { places.push_back({x, y, w, h}); }
    void setTopmost(bool on) override { topmost.push_back(on); }
    void messageBox(const platform::UserMessage& box) override { boxes.push_back(box); }
    // Returns to its caller, and a second call overwrites the first message and code.
    void fatal(const std::string& message, int code) override
    {
        fatalMessage = message;
        fatalCode = code;
    }
    void exitProgram() override { exited = true; }
};

} // namespace corvane::preview
