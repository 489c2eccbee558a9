// Stands in for trellon32 and glimra32 in the hand-over tests. Started exactly as they are, with
// the exchange file as its whole command line, it records that command line and does to the file
// what the test's plan says. The plan lives in the sandbox ($CORVANE_ROOT/handover/plan), one
// word and its numbers:
//   keep                      leave the file as it is (the user closed without saving)
//   change <offset> <byte>    write one byte in place, as the viewer patches
//   truncate <length>         cut the file short (a crashed save)
//   delete                    remove the file
// A second line "handshake" makes it tell the test that it runs (a line into the FIFO
// handover/started) and wait until the test lets it go on (a line from handover/go).
// A second line "replace <from> <to>" (host paths) makes it also put a copy of one file in the
// place of another, as another program changing the open resource file meanwhile would.
#include "corvane/platform/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

int fail(const std::string& why)
{
    std::cerr << "hand-over child: " << why << "\n";
    return 3;
}

} // namespace

int main(int argc, char** argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    const fs::path dir = corvane::platform::sandboxRoot() / "handover";
    {
        std::ofstream args(dir / "args", std::ios::binary | std::ios::trunc);
        args << commandLine;
    }
    std::ifstream planFile(dir / "plan");
    std::string action, second;
    std::getline(planFile, action);
    std::getline(planFile, second);

    if (second == "handshake") {
        {
            std::ofstream started(dir / "started");
            started << "running\n";
        }
        std::ifstream go(dir / "go");
        std::string line;
        std::getline(go, line);
    }

    std::istringstream secondWords(second);
    std::string secondWord;
    secondWords >> secondWord;
    if (secondWord == "replace") {
        std::string from, to;
        secondWords >> from >> to;
        std::error_code ec;
        const fs::path temp = to + ".t";
        fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
        if (!ec)
            fs::rename(temp, to, ec);
        if (ec)
            return fail("cannot replace " + to);
    }

    const auto host = corvane::platform::toHostPath(commandLine);
    if (!host)
        return fail("no such path " + commandLine);
    std::istringstream words(action);
    std::string word;
    words >> word;
    if (word == "keep")
        return 0;
    if (word == "delete")
        return fs::remove(*host) ? 0 : fail("cannot delete");
    if (word == "truncate") {
        std::uintmax_t length = 0;
        words >> length;
        std::error_code ec;
        fs::resize_file(*host, length, ec);
        return ec ? fail("cannot truncate") : 0;
    }
    if (word == "change") {
        long offset = 0;
        int value = 0;
        words >> offset >> value;
        std::fstream f(*host, std::ios::binary | std::ios::in | std::ios::out);
        if (!f)
            return fail("cannot open");
        f.seekp(offset);
        f.put(static_cast<char>(value));
        return f ? 0 : fail("cannot write");
    }
    return fail("unknown plan '" + action + "'");
}
