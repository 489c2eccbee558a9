#pragma once
// Our stand-in for DDE between two suite programs: a server registers a service and topic as a
// local socket in a folder that only the user can open, and a client sends it execute strings.
// The server carries each one out on its event loop and answers with a positive or a negative
// acknowledgement; the client waits for it with a time-out, so commands take effect in the
// order they were sent. Names compare without case. Where two servers of one service run at
// once (two embedded model previews), the name also carries the client's window handle.
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QLocalServer;
class QLocalSocket;

namespace corvane::platform {

// Execute strings longer than this are refused by the client and cut by the server.
inline constexpr std::size_t DdeMaxExecuteBytes = 255;

// The per-user folder of the channels: $XDG_RUNTIME_DIR/corvane-dde when the runtime folder is
// the user's and others cannot swap entries in it, else /tmp/corvane-dde-<uid>; created with
// mode 0700. The runtime folder itself is never changed. Empty when ours cannot be made private
// (another owner, or not a folder).
std::string ddeRuntimeFolder();

// The socket of service|topic, plus the window handle when one is given (0 = the plain name).
std::string ddeSocketPath(std::string_view service, std::string_view topic,
                          std::uint64_t clientHandle = 0);

class DdeServer : public QObject
{
    Q_OBJECT
public:
    // The handler gets the execute text (cut at its first zero byte) and answers true for a
    // positive acknowledgement.
    using ExecuteHandler = std::function<bool(const std::string& text)>;

    DdeServer(std::string service, std::string topic, std::uint64_t clientHandle = 0,
              QObject* parent = nullptr);
    ~DdeServer() override;

    void setExecuteHandler(ExecuteHandler handler) { handler_ = std::move(handler); }

    // Registers the name. A name left behind by an ended server is taken over; so is one that
    // another live server holds (the newest server of a name receives the new links, and an
    // older one that ends leaves the name alone). False when the folder is not private or the
    // socket cannot be made.
    bool start();
    void stop();
    // Gives the name up and accepts no new links; links already open go on (the answer to a
    // command that ends the server still reaches its client).
    void stopListening();
    bool listening() const;
    const std::string& socketPath() const { return path_; }
    int connectionCount() const;

private:
    void onNewConnection();
    void releaseName();
    void onReadyRead(QLocalSocket* socket);

    std::string service_;
    std::string topic_;
    std::uint64_t handle_;
    std::string path_;    // the name clients use: a link to ownPath_
    std::string ownPath_; // this server's own socket
    std::unique_ptr<QLocalServer> server_;
    ExecuteHandler handler_;
};

enum class DdeAck
{
    Positive,
    Negative,
    Timeout, // no answer in time, or the link broke
    NoLink,
};

class DdeClient
{
public:
    DdeClient();
    ~DdeClient();
    DdeClient(const DdeClient&) = delete;
    DdeClient& operator=(const DdeClient&) = delete;

    // Opens the link to service|topic (with the window handle, when not 0). With waitMs > 0 it
    // tries again until the server answers or the time is up. True when the link is open.
    bool connect(std::string_view service, std::string_view topic, std::uint64_t clientHandle = 0,
                 int waitMs = 0);
    bool connected() const;
    void disconnect();

    // Sends one execute string and waits for its acknowledgement. A late answer to an earlier
    // execute that timed out is dropped, never taken for this one's.
    DdeAck execute(std::string_view text, int timeoutMs = 5000);

private:
    std::unique_ptr<QLocalSocket> socket_;
    std::uint32_t sequence_ = 0; // of the last execute sent, so each answer finds its command
};

} // namespace corvane::platform
