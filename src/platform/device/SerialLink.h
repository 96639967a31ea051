#pragma once

#include <QObject>
#include <QSerialPort>
#include <chrono>
#include <functional>

namespace device {

// Line settings of a serial device.
struct SerialSettings {
    qint32 baudRate = 9600;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    QSerialPort::FlowControl flowControl = QSerialPort::NoFlowControl;
    bool dataTerminalReady = false;
    bool requestToSend = false;
};

// A serial port with fixed line settings. Received bytes are announced by readyRead() on the
// thread that owns the link and stay in the link until read; at most ReadBufferSize bytes are
// held, the rest waits in the operating system's port. Errors are Turkish texts.
class SerialLink : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 ReadBufferSize = 4096;

    SerialLink(const QString& portName, const SerialSettings& settings, QObject* parent = nullptr);
    ~SerialLink() override;

    // The device path of a port name: a Windows name "COMn" is "/dev/ttyS(n-1)"; a path or any
    // other name is used as it is.
    static QString systemLocation(const QString& portName);

    const QString& portName() const { return portName_; }
    bool isOpen() const { return port_.isOpen(); }

    // One attempt to open the port for reading and writing; false with errorText() on failure.
    bool open();
    // Up to attempts tries. After each failed one, failed(attempt, error) runs; then, unless it
    // was the last, the calling thread sleeps for wait (devices that are still starting need it).
    bool openWithRetries(int attempts, std::chrono::milliseconds wait,
                         const std::function<void(int attempt, const QString& error)>& failed);
    void close();

    // Hands the bytes to the port at once; false with errorText() when they cannot be written.
    bool write(const QByteArray& bytes);
    QByteArray readAll();

    const QString& errorText() const { return error_; }

signals:
    void readyRead();

private:
    void setError(const QString& action);

    QString portName_;
    SerialSettings settings_;
    QSerialPort port_;
    QString error_;
};

} // namespace device
