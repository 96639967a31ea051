#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <memory>

class QThread;
class TDM;

// Keeps the data module's connection alive: once a second a "SELECT 1" on the open link; when
// it fails, the link is closed and a reconnect is tried. The windows keep the rows they show;
// only the rights are dropped with the link, so that they are read again. Whether the server
// takes connections is first found out on a worker thread, with the connect time-out, so that the
// window stays responsive while the server is down; only then does the main thread connect
// again. One attempt at a time; no messages.
class TKeepAlive : public QObject {
    Q_OBJECT
public:
    static constexpr int IntervalMs = 1000;
    static constexpr int ProbeTimeoutSeconds = 3;

    explicit TKeepAlive(TDM& dm, QObject* parent = nullptr);
    ~TKeepAlive() override;

    void start() { timer_.start(); }
    void stop() { timer_.stop(); }
    bool isActive() const { return timer_.isActive(); }
    // A reconnect attempt is under way.
    bool attemptRunning() const { return probe_ != nullptr; }

    // One tick: test the link, and reconnect when it is down.
    void Tick();
    // Closes the link and starts a reconnect attempt unless one is running.
    void Reconnect();

signals:
    // The link is up again, with the session settings of a new connect.
    void reconnected();

private:
    void probeFinished();

    TDM& dm_;
    QTimer timer_;
    QThread* probe_ = nullptr;
    std::shared_ptr<std::atomic<bool>> reachable_;
};
