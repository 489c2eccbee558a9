#pragma once
// The far end of a DDE channel on a thread of its own, as the preview is a process of its own:
// the client's wait for an answer blocks only the client. It records every command it is sent.
// Header only: the tests that use it link the platform library themselves.
#include "corvane/platform/DdeChannel.h"

#include <QObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace corvane::testing {

class DdeServerThread
{
public:
    // startDelayMs > 0 starts the server that long after the thread came up.
    DdeServerThread(std::string service, std::string topic, std::uint64_t handle = 0,
                    int startDelayMs = 0)
    {
        thread_.start();
        QObject context;
        context.moveToThread(&thread_);
        QMetaObject::invokeMethod(
            &context,
            [&, service, topic, handle, startDelayMs] {
                server_ = new platform::DdeServer(service, topic, handle);
                server_->setExecuteHandler([this](const std::string& text) {
                    // The answer is the one set when the command arrived, so a slow command
                    // keeps its own answer while the test sets the next one.
                    const bool answer = answer_.load();
                    if (delayMs_ > 0)
                        QThread::msleep(static_cast<unsigned long>(delayMs_));
                    std::lock_guard lock(mutex_);
                    received_.push_back(text);
                    return answer;
                });
                if (startDelayMs == 0)
                    started_ = server_->start();
                else
                    QTimer::singleShot(startDelayMs, server_,
                                       [this] { started_ = server_->start(); });
            },
            Qt::BlockingQueuedConnection);
    }
    ~DdeServerThread()
    {
        QMetaObject::invokeMethod(
            server_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    DdeServerThread(const DdeServerThread&) = delete;
    DdeServerThread& operator=(const DdeServerThread&) = delete;

    bool started() const { return started_; }
    std::vector<std::string> received()
    {
        std::lock_guard lock(mutex_);
        return received_;
    }
    // The answer to every command arriving from now on (positive by default), and how long each
    // one takes.
    void answer(bool positive) { answer_ = positive; }
    void delay(int ms) { delayMs_ = ms; }
    std::string path() const { return server_->socketPath(); }

private:
    QThread thread_;
    platform::DdeServer* server_ = nullptr;
    std::atomic<bool> started_{false};
    std::atomic<bool> answer_{true};
    std::atomic<int> delayMs_{0};
    std::mutex mutex_;
    std::vector<std::string> received_;
};

} // namespace corvane::testing
