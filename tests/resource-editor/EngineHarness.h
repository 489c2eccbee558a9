#pragma once
// A fresh engine state on the sandbox, reading the project's own data files, with a reporter
// that records every box, beep and status text.
#include "corvane/demo/ResourceFileWriter.h"
#include "corvane/rasq/ElementFiles.h"
#include "corvane/rasq/Hog.h"
#include "corvane/rasq/IniText.h"
#include "corvane/rasq/Parser.h"
#include "corvane/rasq/RasqState.h"
#include "corvane/testing/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvane::rasq::test {

struct Box
{
    std::string header;
    std::string message;
    std::string code;
    bool fatal = false;
    bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Box& b)
{
    return os << (b.fatal ? "fatal " : "") << '[' << b.header << "] [" << b.message << "] ["
              << b.code << ']';
}

class RecordingReporter : public Reporter
{
public:
    void showError(const platform::UserMessage& e) override
    {
        boxes.push_back({e.header, e.message, e.code, false});
        if (onBox)
            onBox(boxes.back());
    }
    void fatalError(const platform::UserMessage& e) override
    {
        boxes.push_back({e.header, e.message, e.code, true});
    }
    void beep() override { ++beeps; }
    void status(const std::string& text) override { statuses.push_back(text); }

    std::vector<Box> boxes;
    // Runs while a box waits for the user.
    std::function<void(const Box&)> onBox;
    std::vector<std::string> statuses;
    int beeps = 0;
};

inline const Box InvalidBox{"Invalid HAM/HXM file", "HAM/HXM file is invalid or not supported.", "",
                            false};
// The refusal of a HAM whose version is not read, naming the file and the version that is.
inline Box hamVersionBox(const std::string& name, std::int32_t version)
{
    return {"HAM version not supported",
            name + " is a HAM file of version " + std::to_string(version) +
                (version == 2 ? " (the shareware demo's)" : "") +
                ", which is not supported. Only HAM files of version 3, that of the registered "
                "game, can be opened.",
            "", false};
}
inline Box editorBox(const std::string& message)
{
    return {"Error ", message, "xxx", false};
}

class Engine
{
public:
    explicit Engine(std::string dataDir = std::string(CORVANE_RESOURCES_DIR))
        : state(makeRasqState(reporter, ini, std::move(dataDir)))
    {
    }
    // Builds the block-type table from the data files; false when ham.lst is broken.
    bool init() { return initBlockTypesChecked(*state); }

    // A work folder inside the sandbox.
    static std::filesystem::path dir()
    {
        auto d = testing::sandboxRoot() / "work";
        std::filesystem::create_directories(d);
        return d;
    }
    // Writes bytes as a file of the work folder, lists it and parses the current entry.
    bool open(const std::string& name, const std::string& bytes)
    {
        testing::writeFile(dir() / name, bytes);
        return reopen(name);
    }
    bool reopen(const std::string& name)
    {
        if (!LoadFile(*state, dir().string(), name))
            return false;
        InitRasq(*state, *state->currentFile());
        return true;
    }
    // Parses the current entry again.
    void reparse() { InitRasq(*state, *state->currentFile()); }
    FileRecord& file() { return *state->currentFile(); }
    // 1-based index of the n-th block (from 1) of a kind, or 0.
    int blockOf(const char* kind, int nth = 1) const
    {
        for (int i = 1; i <= state->NumBlocks; ++i)
            if (state->BlockNames[static_cast<std::size_t>(i - 1)] == kind && --nth == 0)
                return i;
        return 0;
    }
    const BlockRecord& block(int i) const { return state->Blocks[static_cast<std::size_t>(i - 1)]; }

    RecordingReporter reporter;
    IniFileReader ini;
    std::unique_ptr<RasqState> state;
};

} // namespace corvane::rasq::test
