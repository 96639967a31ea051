#pragma once

#include <QStringList>

// Drops every packet to and from a port of the loopback interface while it lives, as a pulled
// network cable would: nothing is refused, nothing arrives. Made of two iptables rules, which the
// destructor removes on every path; needs root. Never for the shared server's own port: cut a
// TcpForwarder's port instead.
class DroppedPackets {
public:
    explicit DroppedPackets(quint16 port);
    ~DroppedPackets();
    DroppedPackets(const DroppedPackets&) = delete;
    DroppedPackets& operator=(const DroppedPackets&) = delete;

    // Whether rules can be made here (the tests run as root).
    static bool possible();

private:
    void removeRules();

    QList<QStringList> rules_;
};
