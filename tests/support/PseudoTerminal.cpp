/*
 * Holds the master side of a pseudo-terminal and moves bytes through it without blocking. Both
 * write and read turn the event loop between attempts, so a port living in this thread can react,
 * and both give up at a deadline.
 */
#include "PseudoTerminal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <stdlib.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal() {
    // O_NONBLOCK makes a full or empty terminal return at once, where a blocking call would stall
    // the event loop the other side depends on.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        throw std::runtime_error("pseudo-terminal not available");
    slavePath_ = QString::fromLocal8Bit(ptsname(master_));
}

PseudoTerminal::~PseudoTerminal() {
    ::close(master_);
}

void PseudoTerminal::write(const QByteArray& bytes) {
    qsizetype done = 0;
    const QDeadlineTimer deadline(5000);
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno != EAGAIN) {
            throw std::runtime_error("pseudo-terminal write failed");
        } else {
            if (deadline.hasExpired())
                throw std::runtime_error("pseudo-terminal write timed out");
            // The reader drains the terminal in the event loop.
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
    }
}

// The result can be longer than count, as up to 256 bytes are taken at once, or shorter when time
// runs out.
QByteArray PseudoTerminal::read(qsizetype count, std::chrono::milliseconds timeout) {
    QByteArray got;
    const QDeadlineTimer deadline(timeout);
    char buffer[256];
    while (got.size() < count && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, n);
        else
            QThread::msleep(1);
    }
    return got;
}
