#include "corvane/platform/DdeChannel.h"
#include "corvane/platform/Files.h"
#include "corvane/platform/TextCase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// Wire format: an execute (client to server) is 'X', a 32-bit sequence number (little end
// first), one byte of length and that many bytes; its answer (server to client) is 'A'
// (positive) or 'N' (negative) and the execute's sequence number. The number lets a client
// drop the late answer of a command it gave up waiting for.

namespace corvane::platform {

namespace {

// Only letters, digits, '-' and '_' reach the file name; anything else becomes '_'.
std::string fileSafe(std::string_view s)
{
    std::string out = asciiLowered(s);
    for (char& c : out) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok)
            c = '_';
    }
    return out;
}

constexpr qint64 ExecuteHeadBytes = 6;
constexpr qint64 AnswerBytes = 5;

void putSequence(char* at, std::uint32_t sequence)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<char>((sequence >> (8 * i)) & 0xFF);
}

std::uint32_t sequenceAt(const char* at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t{static_cast<unsigned char>(at[i])} << (8 * i);
    return v;
}

bool peerIsUs(QLocalSocket* socket)
{
    const auto fd = socket->socketDescriptor();
    if (fd < 0)
        return false;
    struct ucred cred
    {
    };
    socklen_t len = sizeof cred;
    if (::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::getuid();
}

// Sockets and links that servers of this name left behind when their process died without
// ending them ("<name>.<pid>.<n>", "<name>.link.<pid>.<n>").
void removeLeftovers(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    const std::string folder = path.substr(0, slash);
    const std::string prefix = path.substr(slash + 1) + ".";
    QDir dir(QString::fromStdString(folder));
    for (const QString& entry : dir.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const std::string name = entry.toStdString();
        if (name.rfind(prefix, 0) != 0)
            continue;
        std::string rest = name.substr(prefix.size());
        if (rest.rfind("link.", 0) == 0)
            rest = rest.substr(5);
        // Exactly "<pid>.<n>": a longer rest belongs to a name with a window handle.
        const auto dot = rest.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size() ||
            rest.find('.', dot + 1) != std::string::npos ||
            rest.find_first_not_of("0123456789.") != std::string::npos)
            continue;
        const long pid = std::strtol(rest.substr(0, dot).c_str(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            ::unlink((folder + "/" + name).c_str());
    }
}

} // namespace

std::string ddeRuntimeFolder()
{
    // The runtime folder itself is the user's and is never changed: our own private folder
    // goes inside it, when it is the user's and nobody else can swap entries in it.
    std::string base;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        struct stat st
        {
        };
        const bool usable = ::stat(run, &st) == 0 && S_ISDIR(st.st_mode) &&
                            st.st_uid == ::getuid() &&
                            ((st.st_mode & 022) == 0 || (st.st_mode & S_ISVTX) != 0);
        if (usable)
            base = run;
    }
    const std::string folder =
        base.empty() ? "/tmp/corvane-dde-" + std::to_string(::getuid()) : base + "/corvane-dde";
    return makePrivateHostFolder(folder) ? folder : std::string();
}

std::string ddeSocketPath(std::string_view service, std::string_view topic,
                          std::uint64_t clientHandle)
{
    const std::string folder = ddeRuntimeFolder();
    if (folder.empty())
        return {};
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "." + std::string.
    std::string path = folder;
    path += '/';
    path += fileSafe(service);
    path += '.';
    path += fileSafe(topic);
    if (clientHandle != 0) {
        // A window handle names a window of one X display; another display (a second desktop, a
        // test's own X server) has windows of the same numbers and must not reach this one.
        if (const char* display = std::getenv("DISPLAY"); display && *display) {
            path += '.';
            path += fileSafe(display);
        }
        path += '.';
        path += std::to_string(clientHandle);
    }
    return path;
}

DdeServer::DdeServer(std::string service, std::string topic, std::uint64_t clientHandle,
                     QObject* parent)
    : QObject(parent), service_(std::move(service)), topic_(std::move(topic)), handle_(clientHandle)
{
}

DdeServer::~DdeServer()
{
    releaseName();
    if (server_) {
        server_->close();
        server_.reset();
    }
}

// The server listens on a socket of its own (the name plus process and a count) and the name is
// a link to it, replaced in one step by a newer server of the same name. So a server that ends
// removes only what is still its own, never the socket of the server that took the name over.
bool DdeServer::start()
{
    stop();
    path_ = ddeSocketPath(service_, topic_, handle_);
    if (path_.empty())
        return false;
    removeLeftovers(path_);
    static int count = 0;
    std::string suffix = ".";
    suffix += std::to_string(::getpid());
    suffix += '.';
    suffix += std::to_string(++count);
    ownPath_ = path_ + suffix;
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    const QString own = QString::fromStdString(ownPath_);
    QLocalServer::removeServer(own);
    if (!server_->listen(own)) {
        server_.reset();
        return false;
    }
    const std::string target = ownPath_.substr(ownPath_.find_last_of('/') + 1);
    const std::string link = path_ + ".link" + suffix;
    ::unlink(link.c_str());
    if (::symlink(target.c_str(), link.c_str()) != 0 ||
        ::rename(link.c_str(), path_.c_str()) != 0) {
        ::unlink(link.c_str());
        server_->close();
        server_.reset();
        return false;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, this,
                     &DdeServer::onNewConnection);
    return true;
}

void DdeServer::releaseName()
{
    if (ownPath_.empty())
        return;
    char target[4096];
    const ssize_t n = ::readlink(path_.c_str(), target, sizeof target - 1);
    const std::string mine = ownPath_.substr(ownPath_.find_last_of('/') + 1);
    if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == mine)
        ::unlink(path_.c_str());
}

void DdeServer::stopListening()
{
    releaseName();
    if (server_)
        server_->close(); // links already open go on
}

void DdeServer::stop()
{
    if (!server_)
        return;
    releaseName();
    for (auto* s : server_->findChildren<QLocalSocket*>())
        s->abort();
    server_->close();
    // Later: stop() may run inside a handler, below a signal of one of the server's sockets.
    server_.release()->deleteLater();
}

bool DdeServer::listening() const
{
    return server_ && server_->isListening();
}

int DdeServer::connectionCount() const
{
    if (!server_)
        return 0;
    int n = 0;
    for (auto* s : server_->findChildren<QLocalSocket*>())
        n += s->state() == QLocalSocket::ConnectedState ? 1 : 0;
    return n;
}

void DdeServer::onNewConnection()
{
    while (server_ && server_->hasPendingConnections()) {
        QLocalSocket* socket = server_->nextPendingConnection();
        if (!peerIsUs(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        QObject::connect(socket, &QLocalSocket::readyRead, this,
                         [this, socket] { onReadyRead(socket); });
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void DdeServer::onReadyRead(QLocalSocket* socket)
{
    // One execute at a time: a handler that opens a modal box lets the event loop run, and a
    // second command must wait for the answer to the first.
    if (socket->property("busy").toBool())
        return;
    while (socket->bytesAvailable() >= ExecuteHeadBytes) {
        char head[ExecuteHeadBytes];
        socket->peek(head, ExecuteHeadBytes);
        if (head[0] != 'X') {
            socket->abort();
            return;
        }
        const auto length = static_cast<unsigned char>(head[5]);
        if (socket->bytesAvailable() < ExecuteHeadBytes + length)
            return;
        socket->read(head, ExecuteHeadBytes);
        const QByteArray payload = socket->read(length);
        std::string text(payload.constData(), static_cast<std::size_t>(payload.size()));
        if (const auto zero = text.find('\0'); zero != std::string::npos)
            text.resize(zero);
        socket->setProperty("busy", true);
        QPointer<QLocalSocket> guard(socket);
        const bool ok = handler_ ? handler_(text) : false;
        // The handler may have stopped the server or the peer may have gone meanwhile.
        if (!guard)
            return;
        socket->setProperty("busy", false);
        if (socket->state() != QLocalSocket::ConnectedState)
            return;
        char answer[AnswerBytes] = {ok ? 'A' : 'N'};
        std::copy(head + 1, head + 5, answer + 1);
        socket->write(answer, AnswerBytes);
        socket->flush();
    }
}

DdeClient::DdeClient() = default;

DdeClient::~DdeClient()
{
    disconnect();
}

bool DdeClient::connect(std::string_view service, std::string_view topic,
                        std::uint64_t clientHandle, int waitMs)
{
    disconnect();
    const std::string path = ddeSocketPath(service, topic, clientHandle);
    if (path.empty())
        return false;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(QString::fromStdString(path));
        if (socket->waitForConnected(std::max(0, std::min(1000, waitMs)))) {
            socket_ = std::move(socket);
            return true;
        }
        if (clock.elapsed() >= waitMs)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
}

bool DdeClient::connected() const
{
    return socket_ && socket_->state() == QLocalSocket::ConnectedState;
}

void DdeClient::disconnect()
{
    if (socket_) {
        socket_->abort();
        socket_.reset();
    }
}

DdeAck DdeClient::execute(std::string_view text, int timeoutMs)
{
    if (!connected())
        return DdeAck::NoLink;
    if (text.size() > DdeMaxExecuteBytes)
        return DdeAck::Negative;
    const std::uint32_t sequence = ++sequence_;
    char head[ExecuteHeadBytes] = {'X'};
    putSequence(head + 1, sequence);
    head[5] = static_cast<char>(text.size());
    QByteArray frame(head, ExecuteHeadBytes);
    frame.append(text.data(), static_cast<qsizetype>(text.size()));
    socket_->write(frame);
    if (!socket_->waitForBytesWritten(timeoutMs) && socket_->bytesToWrite() > 0)
        return DdeAck::Timeout;
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        while (socket_->bytesAvailable() < AnswerBytes) {
            if (socket_->state() != QLocalSocket::ConnectedState || deadline.hasExpired())
                return DdeAck::Timeout;
            socket_->waitForReadyRead(
                static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        }
        char answer[AnswerBytes];
        socket_->read(answer, AnswerBytes);
        if (answer[0] != 'A' && answer[0] != 'N') {
            // Out of step for good: the link is of no more use.
            disconnect();
            return DdeAck::Timeout;
        }
        // Answers come in the order of their commands: one of an earlier number is the late
        // answer of a command that timed out, and is dropped.
        if (sequenceAt(answer + 1) == sequence)
            return answer[0] == 'A' ? DdeAck::Positive : DdeAck::Negative;
    }
}

} // namespace corvane::platform
