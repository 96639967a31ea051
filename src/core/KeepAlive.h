#pragma once

#include "platform/db/Heartbeat.h"

#include <QObject>
#include <QThread>
#include <atomic>

class TDM;

// Keeps the data module's connection alive without ever holding the screen. A worker thread asks
// the server "SELECT 1" on a link of its own, on ticks of its own a second after each check, with
// short time-outs for the connect and for the reply: dropped packets, and a server that takes them
// but never answers, are found out in seconds. Each check stamps the heartbeat that the terminal's
// connections share, from the worker itself: so a statement of the screen's link that waits while
// the server has answered no check for CheckTimeoutSeconds is given up even while the screen's
// thread is held, and a command after it fails at once with the connection message.
//
// The verdict of each check is taken on the screen's thread: what came in on the screen's idle
// link is read without waiting, which finds a link the server ended; a lost link is closed without
// waiting on its socket, and the rights go with it. As soon as a check is answered, the screen's
// link is connected again and reconnected() says so; the windows keep showing what they read
// meanwhile. One check at a time; no messages.
class TKeepAlive : public QObject {
    Q_OBJECT
public:
    static constexpr int IntervalMs = 1000;
    // Seconds the check's connect may take, and again its reply; the heartbeat's limit.
    static constexpr int CheckTimeoutSeconds = 3;

    explicit TKeepAlive(TDM& dm, QObject* parent = nullptr);
    ~TKeepAlive() override;

    // Shares the heartbeat with the data module's connections and starts the worker's ticks.
    void start();
    // Stops the ticks and ends the check's own link; a check still under way is ignored.
    void stop();
    bool isActive() const { return active_; }
    // A check is under way on the worker thread, or its verdict not yet taken.
    bool checkRunning() const { return pending_ > 0; }

    // A check at once, besides the worker's ticks, unless one is under way.
    void Tick();

signals:
    // The link is up again, with the session settings of a new connect.
    void reconnected();

private:
    class Checker;

    void checked(bool answered);
    // Closes the screen's link; the rights are read again on the next one.
    void dropLink();
    // Connects the screen's link again from TDM.ConnStr and reopens the shared lists.
    void Reconnect();

    TDM& dm_;
    db::Heartbeat heartbeat_{std::chrono::seconds(CheckTimeoutSeconds)};
    QThread worker_;
    // Lives on the worker thread.
    Checker* checker_;
    // Checks begun whose verdict the screen's thread has not taken.
    std::atomic<int> pending_{0};
    bool active_ = false;
    bool stopped_ = false;
};
