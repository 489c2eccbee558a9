#pragma once
// Starting other programs. A program is named by a Windows path; "X.exe" that does not exist
// resolves to "X" beside it when that is executable. Arguments go to the program as they are,
// never through a shell. A program's own command line is its arguments joined by single blanks,
// so a caller that means "the whole command line" passes it as one argument.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::platform {

// The host executable that a Windows program path stands for, or nullopt.
std::optional<std::string> resolveProgram(std::string_view windowsProgramPath);

struct RunResult
{
    bool started = false; // false: the program could not be found or started
    int exitCode = -1;    // valid when started and it exited normally
    bool crashed = false;
};

// Starts the program and waits for its end while the caller's event loop keeps running (windows
// stay responsive; no busy loop).
RunResult runAndWait(std::string_view windowsProgramPath, const std::vector<std::string>& args);

// Starts the program without waiting; returns its process id, or nullopt when it did not start.
std::optional<long long> startDetached(std::string_view windowsProgramPath,
                                       const std::vector<std::string>& args);

// A started program that the caller can poll or wait for.
class ChildProcess
{
public:
    ChildProcess();
    ~ChildProcess(); // a program still running goes on running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool start(std::string_view windowsProgramPath, const std::vector<std::string>& args);
    bool running() const;
    // Waits, keeping the event loop running, up to timeoutMs (-1 = no limit). True when ended.
    bool wait(int timeoutMs = -1);
    int exitCode() const; // -1 while running or when it did not exit normally
    bool crashed() const; // ended by a signal
    long long processId() const;
    void kill();

private:
    struct Impl;
    Impl* impl_;
};

// Opens a document or web address with the desktop's handler (xdg-open). A Windows path is
// turned into its host path first. False when the handler could not be started.
bool openDocument(std::string_view pathOrUrl);

// The program's own command line as a Windows program receives it: the arguments after the
// program name joined by single blanks.
std::string commandLine(int argc, char** argv);

// Processes pending events once (the suite's "yield to the message loop").
void processEvents();

} // namespace corvane::platform
