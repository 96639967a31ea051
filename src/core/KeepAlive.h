#pragma once

#include <QObject>
#include <QThread>
#include <QTimer>

class TDM;
namespace db {
class Connection;
}

// Keeps the data module's connection alive without ever holding the screen. Once a second what
// came in on the screen's idle link is read without waiting, which finds a link the server ended,
// and a worker thread asks the server "SELECT 1" on a link of its own, with short time-outs for
// the connect and for the reply: dropped packets, and a server that takes them but never answers,
// are found out in seconds as well.
//
// A lost link is closed without waiting on its socket, and the rights go with it. While the server
// does not answer the worker's check, the terminal's connections count it as unreachable: a
// command then fails at once with the connection message instead of connecting on the screen's
// thread. As soon as the check is answered, the screen's link is connected again and reconnected()
// says so; the windows keep showing what they read meanwhile. One check at a time; no messages.
class TKeepAlive : public QObject {
    Q_OBJECT
public:
    static constexpr int IntervalMs = 1000;
    // Seconds the check's connect may take, and again its reply.
    static constexpr int CheckTimeoutSeconds = 3;

    explicit TKeepAlive(TDM& dm, QObject* parent = nullptr);
    ~TKeepAlive() override;

    void start();
    // Stops the ticks and ends the check's own link; a check still under way is ignored.
    void stop();
    bool isActive() const { return timer_.isActive(); }
    // A check is under way on the worker thread.
    bool checkRunning() const { return checking_; }

    // One tick: reads the screen's link and starts a check.
    void Tick();

signals:
    // The link is up again, with the session settings of a new connect.
    void reconnected();

private:
    void checked(bool answered);
    // Closes the screen's link; the rights are read again on the next one.
    void dropLink();
    void setUnreachable(bool unreachable);
    // Connects the screen's link again from TDM.ConnStr and reopens the shared lists.
    void Reconnect();

    TDM& dm_;
    QTimer timer_;
    QThread worker_;
    // The check's own link; lives on the worker thread.
    db::Connection* checkLink_;
    bool checking_ = false;
    bool stopped_ = false;
};
