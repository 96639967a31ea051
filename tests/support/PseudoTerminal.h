#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>

// A pseudo-terminal standing in for a serial device: the code under test opens slavePath() as its
// port; the test plays the device on the master side. Reads and writes keep the Qt event loop
// running, so the port's own notifications are delivered meanwhile.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const QString& slavePath() const { return slavePath_; }

    // Sends bytes as the device.
    void write(const QByteArray& bytes);
    // What the code under test sent: waits until count bytes have come or the time is up.
    QByteArray read(qsizetype count, std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

private:
    int master_ = -1;
    QString slavePath_;
};
