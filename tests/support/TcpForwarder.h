#pragma once

#include <QSemaphore>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

// A TCP forwarder for tests that cut the terminal's link to the server without touching the
// server's own port, which other test binaries share. It listens on a free port of 127.0.0.1 and
// passes every connection on to the server's port, in a thread of its own, so that it keeps
// relaying while the test's thread waits on a link. A test cuts the link by dropping the packets
// of port() (DroppedPackets) or by making the forwarder silent.
//
//     TcpForwarder forwarder(TestDatabase::conninfo());
//     dm.ConnStr = forwarder.conninfo();
//     DroppedPackets cable(forwarder.port());   // pulled until it goes out of scope
class TcpForwarder {
public:
    // Forwards to the host and port that the connection string names (TCP only).
    explicit TcpForwarder(const QString& serverConninfo);
    ~TcpForwarder();
    TcpForwarder(const TcpForwarder&) = delete;
    TcpForwarder& operator=(const TcpForwarder&) = delete;

    quint16 port() const { return port_; }
    // The server's connection string through the forwarder: its port is the forwarder's, and the
    // password comes from a copy of the password file's lines for the server's port.
    QString conninfo() const;
    // Silent: the forwarder stands still, as a server whose processes are stopped (SIGSTOP) while
    // its kernel still answers: connections and bytes are taken by the kernel, but none is
    // accepted, read, passed on or answered either way. When it goes on, everything that came
    // meanwhile is passed on in order, ends of connections included, as such a server does when
    // it resumes. It goes on by itself after LongestSilenceMs, so that a test whose link waits
    // without end fails instead of hanging.
    void setSilent(bool silent);
    static constexpr int LongestSilenceMs = 60000;
    // Connections taken so far.
    int connections() const;

private:
    class Relay;

    QString serverConninfo_;
    QByteArray serverPort_;
    QThread thread_;
    Relay* relay_;
    quint16 port_ = 0;
    QTemporaryDir passDir_;
    bool silent_ = false;
    // The relay's thread has stopped; it goes on once resumed_ is released.
    QSemaphore halted_;
    QSemaphore resumed_;
};
