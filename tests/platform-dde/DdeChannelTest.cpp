#include "corvane/platform/DdeChannel.h"
#include "corvane/testing/DdeServerThread.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::platform {
namespace {

namespace fs = std::filesystem;

using ServerThread = corvane::testing::DdeServerThread;

TEST(DdeChannel, NamesIgnoreCaseAndCarryTheClientHandle)
{
    const std::string folder = ddeRuntimeFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(ddeSocketPath("Quib", "QuibCtl"), ddeSocketPath("QUIB", "quibctl"));
    EXPECT_EQ(ddeSocketPath("Quib", "QuibCtl"), folder + "/quib.quibctl");
    EXPECT_EQ(ddeSocketPath("../x", "a/b"), folder + "/___x.a_b") << "no path escapes";
}

// A client's window handle is a window of its X display: the same number on another display
// names another channel.
TEST(DdeChannel, AClientHandleIsQualifiedByItsDisplay)
{
    const char* was = std::getenv("DISPLAY");
    const std::string saved = was ? was : "";
    const std::string folder = ddeRuntimeFolder();
    ::setenv("DISPLAY", ":7", 1);
    const auto seven = ddeSocketPath("Quib", "QuibCtl", 4194305);
    ::setenv("DISPLAY", ":8.0", 1);
    const auto eight = ddeSocketPath("Quib", "QuibCtl", 4194305);
    const auto noHandle = ddeSocketPath("Quib", "QuibCtl");
    ::unsetenv("DISPLAY");
    const auto none = ddeSocketPath("Quib", "QuibCtl", 4194305);
    if (was)
        ::setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(seven, folder + "/quib.quibctl._7.4194305");
    EXPECT_EQ(eight, folder + "/quib.quibctl._8_0.4194305");
    EXPECT_EQ(noHandle, folder + "/quib.quibctl");
    EXPECT_EQ(none, folder + "/quib.quibctl.4194305");
}

// The user's runtime folder is the user's: whatever its permissions, we make our own private
// folder inside it and never change the user's.
TEST(DdeChannel, RuntimeFolderOfTheUserIsLeftAsItIs)
{
    const fs::path run = std::getenv("XDG_RUNTIME_DIR");
    for (const mode_t mode : {0700u, 0711u, 0755u, 01777u}) {
        SCOPED_TRACE(mode);
        fs::remove_all(run / "corvane-dde");
        ASSERT_EQ(::chmod(run.c_str(), mode), 0);
        const std::string folder = ddeRuntimeFolder();
        struct stat st
        {
        };
        ASSERT_EQ(::stat(run.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        ASSERT_EQ(folder, (run / "corvane-dde").string());
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    // A runtime folder that others may write into without the sticky bit could have our
    // folder swapped under us: the channels go elsewhere, and the folder stays as it is.
    ASSERT_EQ(::chmod(run.c_str(), 0777), 0);
    const std::string folder = ddeRuntimeFolder();
    struct stat st
    {
    };
    ASSERT_EQ(::stat(run.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0777u);
    EXPECT_EQ(folder.rfind(run.string(), 0), std::string::npos);
    ::chmod(run.c_str(), 0700);
}

TEST(DdeChannel, RuntimeFolderIsPrivateToTheUser)
{
    const fs::path run = std::getenv("XDG_RUNTIME_DIR");
    fs::create_directories(run / "corvane-dde");
    fs::permissions(run / "corvane-dde", fs::perms::all);
    const std::string folder = ddeRuntimeFolder();
    ASSERT_EQ(folder, (run / "corvane-dde").string());
    struct stat st
    {
    };
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());

    // A file where the folder should be is not taken for it.
    fs::remove_all(run / "corvane-dde");
    std::ofstream(run / "corvane-dde") << "x";
    EXPECT_EQ(ddeRuntimeFolder(), "");
    EXPECT_EQ(ddeSocketPath("Quib", "QuibCtl"), "");
    DdeServer server("Quib", "QuibCtl");
    EXPECT_FALSE(server.start());
    fs::remove(run / "corvane-dde");
}

TEST(DdeChannel, ExecutesAreAnsweredInOrderWithTheHandlersAcknowledgement)
{
    ServerThread server("Quib", "QuibCtl");
    ASSERT_TRUE(server.started());
    DdeClient client;
    ASSERT_TRUE(client.connect("quib", "Quibctl"));
    EXPECT_EQ(client.execute("111 1 0 0 0"), DdeAck::Positive);
    EXPECT_EQ(client.execute("129 1 4 0 0"), DdeAck::Positive);
    server.answer(false);
    EXPECT_EQ(client.execute("999 0 0 0 0"), DdeAck::Negative);
    EXPECT_EQ(client.execute(std::string("118\0garbage", 11)), DdeAck::Negative);
    EXPECT_EQ(server.received(),
              (std::vector<std::string>{"111 1 0 0 0", "129 1 4 0 0", "999 0 0 0 0", "118"}));
}

TEST(DdeChannel, OverlongExecutesAreRefusedByTheClient)
{
    ServerThread server("Quib", "QuibCtl");
    DdeClient client;
    ASSERT_TRUE(client.connect("Quib", "QuibCtl"));
    EXPECT_EQ(client.execute(std::string(DdeMaxExecuteBytes + 1, '1')), DdeAck::Negative);
    EXPECT_EQ(client.execute(std::string(DdeMaxExecuteBytes, '1')), DdeAck::Positive);
    EXPECT_EQ(server.received().size(), 1u);
}

TEST(DdeChannel, EachHandleReachesItsOwnServer)
{
    ServerThread first("Quib", "QuibCtl", 11);
    ServerThread second("Quib", "QuibCtl", 22);
    DdeClient a;
    DdeClient b;
    ASSERT_TRUE(a.connect("Quib", "QuibCtl", 11));
    ASSERT_TRUE(b.connect("Quib", "QuibCtl", 22));
    a.execute("127 0 0 0 0");
    b.execute("101 0 0 0 0");
    EXPECT_EQ(first.received(), std::vector<std::string>{"127 0 0 0 0"});
    EXPECT_EQ(second.received(), std::vector<std::string>{"101 0 0 0 0"});
    DdeClient plain;
    EXPECT_FALSE(plain.connect("Quib", "QuibCtl")) << "nobody serves the plain name";
}

TEST(DdeChannel, ClientWaitsForALateServerWithinItsTime)
{
    ServerThread late("Quib", "QuibCtl", 0, 400);
    DdeClient client;
    EXPECT_FALSE(client.connect("Quib", "QuibCtl", 0, 0));
    EXPECT_TRUE(client.connect("Quib", "QuibCtl", 0, 5000));
    EXPECT_EQ(client.execute("113 0 0 0 0"), DdeAck::Positive);

    DdeClient nobody;
    EXPECT_FALSE(nobody.connect("Nobody", "Here", 0, 300));
    EXPECT_EQ(nobody.execute("1 2 3 4 5"), DdeAck::NoLink);
}

TEST(DdeChannel, SlowAnswerTimesOut)
{
    ServerThread server("Quib", "QuibCtl");
    server.delay(800);
    DdeClient client;
    ASSERT_TRUE(client.connect("Quib", "QuibCtl"));
    EXPECT_EQ(client.execute("127 0 0 0 0", 100), DdeAck::Timeout);
}

// The late answer of a command that timed out must not be taken for the next command's: each
// answer belongs to its command, and the link goes on in step.
TEST(DdeChannel, ALateAnswerIsNotTakenForTheNextCommands)
{
    ServerThread server("Quib", "QuibCtl");
    DdeClient client;
    ASSERT_TRUE(client.connect("Quib", "QuibCtl"));
    server.delay(600);
    EXPECT_EQ(client.execute("127 0 0 0 0", 100), DdeAck::Timeout);
    server.delay(0);
    server.answer(false);
    EXPECT_EQ(client.execute("101 0 0 0 0"), DdeAck::Negative);
    EXPECT_EQ(server.received(), (std::vector<std::string>{"127 0 0 0 0", "101 0 0 0 0"}))
        << "the answer came before its command was carried out";
    server.answer(true);
    EXPECT_EQ(client.execute("113 0 0 0 0"), DdeAck::Positive);
    server.answer(false);
    EXPECT_EQ(client.execute("114 0 0 0 0"), DdeAck::Negative);
}

TEST(DdeChannel, NewestServerOfANameReceivesNewLinks)
{
    ServerThread old("Quib", "QuibCtl");
    ServerThread newer("Quib", "QuibCtl");
    ASSERT_TRUE(newer.started());
    DdeClient client;
    ASSERT_TRUE(client.connect("Quib", "QuibCtl"));
    client.execute("106 0 0 0 0");
    EXPECT_TRUE(old.received().empty());
    EXPECT_EQ(newer.received().size(), 1u);
}

TEST(DdeChannel, AnOlderServerThatEndsLeavesTheNameToTheNewer)
{
    auto old = std::make_unique<ServerThread>("Quib", "QuibCtl");
    ServerThread newer("Quib", "QuibCtl");
    old.reset();
    DdeClient client;
    ASSERT_TRUE(client.connect("Quib", "QuibCtl"));
    EXPECT_EQ(client.execute("127 0 0 0 0"), DdeAck::Positive);
    EXPECT_EQ(newer.received().size(), 1u);
}

TEST(DdeChannel, LeftoversOfDeadServersAreRemovedAtStart)
{
    const fs::path folder = ddeRuntimeFolder();
    // A process id above the kernel's limit (4194304) never runs.
    for (const char* name :
         {"quib.quibctl.9999999.1", "quib.quibctl.link.9999999.2", "quib.quibctl.1.1",
          "other.topic.9999999.1", "quib.quibctl.9999999.1.1"})
        std::ofstream(folder / name) << "x";
    ServerThread server("Quib", "QuibCtl");
    ASSERT_TRUE(server.started());
    EXPECT_FALSE(fs::exists(folder / "quib.quibctl.9999999.1"));
    EXPECT_FALSE(fs::exists(folder / "quib.quibctl.link.9999999.2"));
    EXPECT_TRUE(fs::exists(folder / "quib.quibctl.1.1")) << "process 1 lives";
    EXPECT_TRUE(fs::exists(folder / "other.topic.9999999.1")) << "another name";
    EXPECT_TRUE(fs::exists(folder / "quib.quibctl.9999999.1.1"))
        << "the socket of a server named with window handle 9999999";
}

TEST(DdeChannel, StopListeningGivesTheNameUpButKeepsOpenLinks)
{
    QThread thread;
    thread.start();
    DdeServer* server = nullptr;
    QObject context;
    context.moveToThread(&thread);
    QMetaObject::invokeMethod(
        &context,
        [&] {
            server = new DdeServer("Quib", "QuibCtl");
            server->setExecuteHandler([&](const std::string&) {
                server->stopListening();
                return true;
            });
            server->start();
        },
        Qt::BlockingQueuedConnection);
    DdeClient client;
    ASSERT_TRUE(client.connect("Quib", "QuibCtl"));
    EXPECT_EQ(client.execute("101 0 0 0 0"), DdeAck::Positive) << "the answer still arrives";
    DdeClient late;
    EXPECT_FALSE(late.connect("Quib", "QuibCtl")) << "the name is free";
    QMetaObject::invokeMethod(
        server, [&] { delete server; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
}

// Raw socket access for malformed frames and other users.
int rawConnect(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What the server sends back before it closes: the bytes, or "" when it closes at once.
std::string answerTo(int fd, const std::string& bytes)
{
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        return "write failed";
    timeval tv{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    char buf[16];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

TEST(DdeChannel, MalformedFramesCloseTheLink)
{
    ServerThread server("Quib", "QuibCtl");
    const int fd = rawConnect(server.path());
    ASSERT_GE(fd, 0);
    EXPECT_EQ(answerTo(fd, "Q\x03"
                           "abc"),
              "");
    ::close(fd);
    EXPECT_TRUE(server.received().empty());

    const int good = rawConnect(server.path());
    EXPECT_EQ(answerTo(good, std::string("X\x07\0\0\0\x05"
                                         "113 0",
                                         11)),
              std::string("A\x07\0\0\0", 5));
    ::close(good);
}

TEST(DdeChannel, OtherUsersAreRefused)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs to run as root to act as another user";
    ServerThread server("Quib", "QuibCtl");
    // Open the way for the other user, as a careless set-up might: the peer check still holds.
    const fs::path folder = ddeRuntimeFolder();
    for (const fs::path& p : {folder, folder.parent_path(), folder.parent_path().parent_path()})
        ::chmod(p.c_str(), 0755);
    ::chmod(server.path().c_str(), 0777);
    // Everything the child needs is made before the fork: a child of a threaded process may
    // only make plain system calls (the server thread may hold the allocator's lock).
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(server.path().size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, server.path().c_str(), server.path().size() + 1);
    static constexpr char command[] = "X\x01\0\0\0\x05"
                                      "101 0";
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            ::_exit(4);
        // The server may refuse and close before the command is even written: that is a
        // refusal too, not a broken pipe that kills the child.
        if (::send(fd, command, sizeof command - 1, MSG_NOSIGNAL) !=
            static_cast<ssize_t>(sizeof command - 1))
            ::_exit(errno == EPIPE || errno == ECONNRESET ? 0 : 5);
        // A refusal closes the link at once; the limit only keeps a stalled server from
        // hanging the test, and is far above any load.
        timeval tv{30, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        char buf[16];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            ::_exit(6);
        ::_exit(n > 0 ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: the other user's command was answered; 3: no other user; 4: no connection; "
           "5: the command could not be sent; 6: the link was neither answered nor closed";
    EXPECT_TRUE(server.received().empty());
}

} // namespace
} // namespace corvane::platform
