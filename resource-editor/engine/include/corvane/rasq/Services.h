#pragma once
// What the engine needs from the program around it, kept narrow so that the engine links no
// windows: the error box and status line (Reporter), the ini reader for its data files, and the
// mapping of the suite's stored paths to files on this host.
#include "corvane/platform/UserMessage.h"

#include <functional>
#include <string>
#include <string_view>

namespace corvane::rasq {

class Reporter
{
public:
    virtual ~Reporter() = default;
    // The library's modal error box.
    virtual void showError(const platform::UserMessage& error) = 0;
    // The fatal form: the program ends after the box. The engine stops the operation itself.
    virtual void fatalError(const platform::UserMessage& error) = 0;
    virtual void beep() {}
    virtual void status(const std::string& /*text*/) {}
    virtual void repaint() {}
    virtual void breathe() {}
};

// A Reporter that drops everything (benchmarks, tools).
class SilentReporter : public Reporter
{
public:
    void showError(const platform::UserMessage&) override {}
    void fatalError(const platform::UserMessage&) override {}
};

// Value of key in section of the ini-format file dir + file; empty when missing or "$".
class IniReader
{
public:
    virtual ~IniReader() = default;
    virtual std::string ReadIni(std::string_view dir, std::string_view file,
                                std::string_view section, std::string_view key) = 0;
    // Entry line n (from 1) of section of the sectioned text file dir + file (ham.prv), as
    // support::GetSectionEntry reads it; empty when there is none.
    virtual std::string SectionEntry(std::string_view dir, std::string_view file,
                                     std::string_view section, int n);
};

// Turns a stored path (as the file table keeps it) into a path this host can open.
using PathResolver = std::function<std::string(std::string_view)>;

// Host paths pass through with backslashes turned into slashes.
std::string plainHostPath(std::string_view path);

} // namespace corvane::rasq
