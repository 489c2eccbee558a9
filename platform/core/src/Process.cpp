/*
 * Starts host programs named by Windows paths, follows them to their end, and hands documents to
 * the desktop's opener. Both ways of starting a program go through resolveProgram, which finds the
 * executable host file. ChildProcess keeps pid, descriptor and exit status in Impl, and reap()
 * collects the status for running, wait, kill and the destructor. exitCode and crashed read only
 * what is stored, so one of those calls must first have seen the end.
 */
#include "corvane/platform/Process.h"

#include "corvane/platform/Paths.h"

#include "TextCase.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace corvane::platform {

namespace {

bool isExecutableFile(const fs::path& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// The descriptor becomes readable when the process ends, which lets wait() sleep in poll or an
// event loop. With -1, wait() falls back to checking in steps.
int openPidFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

bool looksLikeUrl(std::string_view s)
{
    // A scheme of two or more characters, so that "C:\x" stays a path.
    const auto colon = s.find(':');
    if (colon == std::string_view::npos || colon < 2)
        return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = s[i];
        const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        // A scheme must begin with a letter: in "svn+ssh:x" the '+' at index 3 passes, while
        // "1ab:x" fails at index 0.
        if (!(alpha || (i > 0 && other)))
            return false;
    }
    return true;
}

} // namespace

// For "C:\app\tool.exe" the exact file is tried first and then "C:\app\tool", so a host program
// without the suffix is found too. No value means that neither is an executable file.
std::optional<std::string> resolveProgram(std::string_view windowsProgramPath)
{
    if (windowsProgramPath.empty())
        return std::nullopt;
    if (const auto host = toHostPath(windowsProgramPath); host && isExecutableFile(*host))
        return host->string();
    constexpr std::string_view Exe = ".exe";
    if (windowsProgramPath.size() > Exe.size() &&
        equalsNoCase(windowsProgramPath.substr(windowsProgramPath.size() - Exe.size()), Exe)) {
        const auto bare = windowsProgramPath.substr(0, windowsProgramPath.size() - Exe.size());
        if (const auto host = toHostPath(bare); host && isExecutableFile(*host))
            return host->string();
    }
    return std::nullopt;
}

// A pid of -1 means nothing was started, and status holds the raw waitpid word, which counts only
// once finished is set.
struct ChildProcess::Impl
{
    pid_t pid = -1;
    int pidFd = -1;
    bool finished = false;
    int status = 0;

    // Collects the exit status when the process has ended; never blocks.
    bool reap()
    {
        // Once the status is collected the system may reuse the pid, so waitpid must not be called
        // for it again.
        if (pid <= 0 || finished)
            return finished;
        int s = 0;
        pid_t r;
        do
            r = ::waitpid(pid, &s, WNOHANG);
        while (r < 0 && errno == EINTR);
        // ECHILD means there is no such child left to collect; it counts as finished with status
        // 0, which exitCode() reports as 0. A waitpid result of 0 means still running and changes
        // nothing.
        if (r == pid || (r < 0 && errno == ECHILD)) {
            finished = true;
            status = r == pid ? s : 0;
            if (pidFd >= 0) {
                ::close(pidFd);
                pidFd = -1;
            }
        }
        return finished;
    }
};

ChildProcess::ChildProcess() : impl_(new Impl) {}

ChildProcess::~ChildProcess()
{
    // A started program outlives the handle to it, as on Windows; someone still has to collect
    // its exit status so that it does not linger as a zombie.
    if (impl_->pid > 0 && !impl_->reap()) {
        const pid_t pid = impl_->pid;
        // The thread takes the pid by value because impl_ is deleted while it may still be
        // waiting.
        std::thread([pid] {
            int s = 0;
            while (::waitpid(pid, &s, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
    if (impl_->pidFd >= 0)
        ::close(impl_->pidFd);
    delete impl_;
}

bool ChildProcess::start(std::string_view windowsProgramPath, const std::vector<std::string>& args)
{
    // A successful reap() has closed pidFd, so overwriting Impl below loses no descriptor. If a
    // later step fails, pid stays -1 and wait() returns true at once.
    if (impl_->pid > 0 && !impl_->reap())
        return false; // still running the previous program
    *impl_ = Impl{};
    const auto program = resolveProgram(windowsProgramPath);
    if (!program)
        return false;
    std::vector<std::string> argvText;
    argvText.reserve(args.size() + 1);
    argvText.push_back(*program);
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // Pointers are taken only once argvText is complete, since growing it could move the strings
    // and leave them dangling.
    for (auto& a : argvText)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // The program starts with default signal handling and nothing blocked, whatever this
    // process changed for itself.
    posix_spawnattr_t attr;
    if (::posix_spawnattr_init(&attr) != 0)
        return false;
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attr, &none);
    ::posix_spawnattr_setsigdefault(&attr, &all);
    ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    // posix_spawn reports a failed exec as an error, and no shell ever sees the arguments.
    const int spawned = ::posix_spawn(&pid, program->c_str(), nullptr, &attr, argv.data(), environ);
    ::posix_spawnattr_destroy(&attr);
    if (spawned != 0)
        return false;
    impl_->pid = pid;
    impl_->pidFd = openPidFd(pid);
    return true;
}

bool ChildProcess::running() const
{
    return impl_->pid > 0 && !impl_->reap();
}

// True means the process has ended or none was started; false means it was not seen to end in
// time. A timeout of 0 only checks, and a negative one sets no limit.
bool ChildProcess::wait(int timeoutMs)
{
    if (impl_->pid <= 0)
        return true;
    if (impl_->reap())
        return true;
    if (timeoutMs == 0)
        return false;

    if (QCoreApplication::instance() && impl_->pidFd >= 0) {
        // The caller's windows keep working: a local loop ends when the process does.
        QEventLoop loop;
        QSocketNotifier notifier(impl_->pidFd, QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        QTimer timer;
        if (timeoutMs > 0) {
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
            timer.start(timeoutMs);
        }
        loop.exec();
        notifier.setEnabled(false);
        // The timer ends the loop as well, so only reap() can tell whether the process did.
        return impl_->reap();
    }
    if (impl_->pidFd >= 0) {
        pollfd p{impl_->pidFd, POLLIN, 0};
        int r;
        do
            r = ::poll(&p, 1, timeoutMs);
        while (r < 0 && errno == EINTR);
        return impl_->reap();
    }
    // No process descriptor (old kernel): wait in small steps.
    for (int waited = 0; timeoutMs < 0 || waited < timeoutMs; waited += 10) {
        if (impl_->reap())
            return true;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        else
            ::usleep(10000);
    }
    return impl_->reap();
}

int ChildProcess::exitCode() const
{
    // Still running, never started and ended by a signal all give -1; crashed() tells the last one
    // apart.
    if (!impl_->finished || !WIFEXITED(impl_->status))
        return -1;
    return WEXITSTATUS(impl_->status);
}

bool ChildProcess::crashed() const
{
    // This includes a process that kill() ended, since SIGKILL is a signal too.
    return impl_->finished && WIFSIGNALED(impl_->status);
}

long long ChildProcess::processId() const
{
    return impl_->pid;
}

// Returns after the blocking waitpid has collected the child, so no zombie stays and the stored
// status can be read at once. The reap() comes first so that no signal goes to a pid already given
// back.
void ChildProcess::kill()
{
    if (impl_->pid <= 0 || impl_->reap())
        return;
    ::kill(impl_->pid, SIGKILL);
    int s = 0;
    pid_t r;
    do
        r = ::waitpid(impl_->pid, &s, 0);
    while (r < 0 && errno == EINTR);
    impl_->finished = true;
    impl_->status = r == impl_->pid ? s : 0;
    if (impl_->pidFd >= 0) {
        ::close(impl_->pidFd);
        impl_->pidFd = -1;
    }
}

RunResult runAndWait(std::string_view windowsProgramPath, const std::vector<std::string>& args)
{
    RunResult result;
    ChildProcess child;
    if (!child.start(windowsProgramPath, args))
        return result;
    result.started = true;
    // With -1 there is no time limit. Under a Qt application events may still be handled
    // meanwhile, so the caller's other code can run before this returns.
    child.wait(-1);
    result.exitCode = child.exitCode();
    result.crashed = child.crashed();
    return result;
}

std::optional<long long> startDetached(std::string_view windowsProgramPath,
                                       const std::vector<std::string>& args)
{
    const auto program = resolveProgram(windowsProgramPath);
    if (!program)
        return std::nullopt;
    QStringList arguments;
    for (const auto& a : args)
        arguments << QString::fromStdString(a);
    qint64 pid = 0;
    // The detached program is not a child of this process, so its exit status cannot be collected
    // here; the caller gets only the pid.
    if (!QProcess::startDetached(QString::fromStdString(*program), arguments, QString(), &pid))
        return std::nullopt;
    return pid;
}

// True means that xdg-open was started, not that the document was opened.
bool openDocument(std::string_view pathOrUrl)
{
    if (pathOrUrl.empty())
        return false;
    std::string target;
    if (pathOrUrl.front() != '/' && looksLikeUrl(pathOrUrl)) {
        target = std::string(pathOrUrl);
    } else {
        const auto host = toHostPath(pathOrUrl);
        if (!host)
            return false;
        target = host->string();
    }
    const QString handler = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (handler.isEmpty())
        return false;
    return QProcess::startDetached(handler, {QString::fromStdString(target)});
}

// Skips the program name and joins the rest with single spaces, adding no quotes: {"p", "a", "b"}
// gives "a b".
std::string commandLine(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i])
            break;
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

void processEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace corvane::platform
