#pragma once
// A fresh resource-editor program state on the sandbox, reading the project's own data files,
// with a reporter that records every box; small resource files written into a work folder.
#include "corvane/demo/ResourceFileWriter.h"
#include "corvane/rasq/Hog.h"
#include "corvane/rasq/Parser.h"
#include "corvane/rasq/ui/RasqProgram.h"
#include "corvane/testing/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace corvane::rasq::ui::test {

class RecordingReporter : public Reporter
{
public:
    void showError(const platform::UserMessage& e) override
    {
        boxes.push_back(e.header + ": " + e.message);
    }
    void fatalError(const platform::UserMessage& e) override
    {
        boxes.push_back("fatal " + e.header + ": " + e.message);
    }
    std::vector<std::string> boxes;
};

struct Harness
{
    Harness() : program(context, reporter, std::string(CORVANE_RESOURCES_DIR) + "/")
    {
        EXPECT_TRUE(initBlockTypesChecked(program.state()));
    }
    RasqState& state() { return program.state(); }

    static std::filesystem::path dir()
    {
        auto d = testing::sandboxRoot() / "work";
        std::filesystem::create_directories(d);
        return d;
    }
    // Writes the file, enters it and parses it.
    bool open(const std::string& name, const std::string& bytes)
    {
        testing::writeFile(dir() / name, bytes);
        if (!program.enterFile(dir().string(), name))
            return false;
        InitRasq(state(), *state().currentFile());
        return true;
    }
    int blockOf(const char* kind) const
    {
        const auto& s = program.state();
        for (int i = 1; i <= s.NumBlocks; ++i)
            if (s.BlockNames[static_cast<std::size_t>(i - 1)] == kind)
                return i;
        return 0;
    }

    RecordingReporter reporter;
    support::SupportContext context;
    RasqProgram program;
};

} // namespace corvane::rasq::ui::test
