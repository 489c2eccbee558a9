// Helper started by the process tests.
//   exit N            exits with N
//   sleep MS          sleeps, then exits with 0
//   argv FILE ARGS... writes ARGS, one a line, to FILE
//   kill              ends itself by a signal
//   signals           exits with 0 when SIGPIPE is handled by default and not blocked
// Started as "xdg-open" it writes its arguments to $CORVANE_TEST_ARGV_FILE.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

int writeArgs(const char* file, int first, int argc, char** argv)
{
    const std::string temp = std::string(file) + ".part";
    {
        std::ofstream out(temp, std::ios::binary);
        for (int i = first; i < argc; ++i)
            out << argv[i] << '\n';
        if (!out)
            return 3;
    }
    // Renamed when complete, so a test that waits for the file never reads half of it.
    return std::rename(temp.c_str(), file) == 0 ? 0 : 3;
}

} // namespace

int main(int argc, char** argv)
{
    const char* slash = std::strrchr(argv[0], '/');
    const std::string self = slash ? slash + 1 : argv[0];
    if (self == "xdg-open") {
        const char* file = std::getenv("CORVANE_TEST_ARGV_FILE");
        return file ? writeArgs(file, 1, argc, argv) : 2;
    }
    if (argc < 2)
        return 2;
    const std::string mode = argv[1];
    if (mode == "exit" && argc == 3)
        return std::atoi(argv[2]);
    if (mode == "sleep" && argc == 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
        return 0;
    }
    if (mode == "argv" && argc >= 3)
        return writeArgs(argv[2], 3, argc, argv);
    if (mode == "signals") {
        struct sigaction current
        {
        };
        sigaction(SIGPIPE, nullptr, &current);
        sigset_t blocked;
        sigprocmask(SIG_BLOCK, nullptr, &blocked);
        return (current.sa_handler == SIG_DFL && !sigismember(&blocked, SIGPIPE)) ? 0 : 1;
    }
    if (mode == "kill") {
        std::raise(SIGKILL);
        return 4;
    }
    return 2;
}
