/*
 * Opens a serial port, applies its settings, and sends and receives raw bytes. open() must succeed
 * before write(); incoming data is announced by readyRead() and fetched with readAll(). open() and
 * write() clear the previous error, return false on failure and leave a readable message in
 * error_, which setError() builds from the port's own error code. Errors while reading in the
 * background have no caller to return to and are only logged.
 */
#include "SerialLink.h"

#include <QDebug>
#include <QRegularExpression>
#include <QThread>

namespace device {

namespace {

QString describe(QSerialPort::SerialPortError error) {
    switch (error) {
    case QSerialPort::NoError:
        return {};
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("Port bulunamadı");
    case QSerialPort::PermissionError:
        return QStringLiteral("Porta erişim izni yok ya da port başka bir programda açık");
    case QSerialPort::OpenError:
        return QStringLiteral("Port zaten açık");
    case QSerialPort::NotOpenError:
        return QStringLiteral("Port açık değil");
    case QSerialPort::WriteError:
        return QStringLiteral("Porta yazılamadı");
    case QSerialPort::ReadError:
        return QStringLiteral("Porttan okunamadı");
    case QSerialPort::ResourceError:
        return QStringLiteral("Port bağlantısı kesildi");
    case QSerialPort::UnsupportedOperationError:
        return QStringLiteral("Port bu ayarı desteklemiyor");
    case QSerialPort::TimeoutError:
        return QStringLiteral("Port zaman aşımına uğradı");
    case QSerialPort::UnknownError:
        break;
    }
    return QStringLiteral("Bilinmeyen port hatası");
}

} // namespace

SerialLink::SerialLink(const QString& portName, const SerialSettings& settings, QObject* parent)
    : QObject(parent)
    , portName_(portName)
    , settings_(settings) {
    port_.setPortName(systemLocation(portName));
    // Limits how much unread data the port object holds if nobody calls readAll().
    port_.setReadBufferSize(ReadBufferSize);
    connect(&port_, &QSerialPort::readyRead, this, &SerialLink::readyRead);
    // Errors of open() and write() go back to the caller; those of the background reading only here.
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error == QSerialPort::ReadError || error == QSerialPort::ResourceError)
            qWarning().noquote() << portName_ << describe(error) << port_.errorString();
    });
}

SerialLink::~SerialLink() {
    close();
}

// Windows numbers its ports from 1 and Linux from 0, so "COM3" becomes "/dev/ttyS2". Other names
// are returned unchanged.
QString SerialLink::systemLocation(const QString& portName) {
    static const QRegularExpression windowsName(QStringLiteral("^COM([1-9][0-9]*)$"),
                                                QRegularExpression::CaseInsensitiveOption);
    const auto m = windowsName.match(portName.trimmed());
    if (!m.hasMatch())
        return portName;
    return QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toInt() - 1);
}

bool SerialLink::open() {
    error_.clear();
    port_.clearError();
    if (!port_.open(QIODevice::ReadWrite)) {
        setError(QStringLiteral("açılamadı"));
        return false;
    }
    if (!port_.setBaudRate(settings_.baudRate) || !port_.setDataBits(settings_.dataBits) ||
        !port_.setParity(settings_.parity) || !port_.setStopBits(settings_.stopBits) ||
        !port_.setFlowControl(settings_.flowControl)) {
        // The message has to be made before close(), while the port still holds the error of the
        // refused setting. Closing then lets a later open() start afresh instead of finding the
        // port already open.
        setError(QStringLiteral("ayarlanamadı"));
        port_.close();
        return false;
    }
    // A line without modem-control signals (a pseudo-terminal, some adapters) refuses DTR and
    // RTS; the data still flows, so that is no reason to give the port up.
    if (!port_.setDataTerminalReady(settings_.dataTerminalReady) ||
        !port_.setRequestToSend(settings_.requestToSend))
        port_.clearError();
    return true;
}

// Sleeps on the calling thread between attempts: three attempts 500 ms apart add up to 1000 ms of
// waiting, as none follows the last. `failed` runs after each failed attempt, the last included,
// and must hold a function. With no attempts it returns false without calling it.
bool SerialLink::openWithRetries(int attempts, std::chrono::milliseconds wait,
                                 const std::function<void(int, const QString&)>& failed) {
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (open())
            return true;
        failed(attempt, error_);
        if (attempt < attempts)
            QThread::msleep(static_cast<unsigned long>(wait.count()));
    }
    return false;
}

void SerialLink::close() {
    if (port_.isOpen())
        port_.close();
}

// True means that the port accepted the bytes and reported no error, not that the device has
// received them.
bool SerialLink::write(const QByteArray& bytes) {
    error_.clear();
    port_.clearError();
    if (!port_.isOpen()) {
        error_ = describe(QSerialPort::NotOpenError) + QStringLiteral(": ") + portName_;
        return false;
    }
    // write() returns the number of bytes accepted, or -1 on failure, so one comparison catches
    // both cases.
    if (port_.write(bytes) != bytes.size()) {
        setError(QStringLiteral("yazılamadı"));
        return false;
    }
    // Hands over what the driver takes at once; an error raised by this shows up only in the check
    // below.
    port_.flush();
    if (port_.error() != QSerialPort::NoError) {
        setError(QStringLiteral("yazılamadı"));
        return false;
    }
    return true;
}

// Returns whatever has arrived so far, which may be part of a message or several together, so the
// caller has to join and split them.
QByteArray SerialLink::readAll() {
    return port_.readAll();
}

void SerialLink::setError(const QString& action) {
    // describe() has no words for NoError, so a failure without a code is reported as unknown.
    const QSerialPort::SerialPortError code =
        port_.error() == QSerialPort::NoError ? QSerialPort::UnknownError : port_.error();
    error_ = QStringLiteral("%1 %2: %3").arg(portName_, action, describe(code));
    // Cleared only after the code and text have been used, so that the next operation does not
    // find an old error.
    port_.clearError();
}

} // namespace device
