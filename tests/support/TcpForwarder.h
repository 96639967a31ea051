#pragma once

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
    // Silent: connections are still taken and read, but nothing is passed on either way, as with
    // a server that hangs. A connection taken while silent stays silent.
    void setSilent(bool silent);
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
};
