#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <chrono>

namespace device {

// Fire-and-forget HTTP GET requests to local helper applications. get() returns at once; the
// answer is read and dropped, and the outcome is only logged and announced by finished(). A
// request that sees no progress for the time-out is abandoned.
class HttpNotifier : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DefaultTimeout{2000};

    explicit HttpNotifier(std::chrono::milliseconds timeout = DefaultTimeout, QObject* parent = nullptr);

    void get(const QUrl& url);

signals:
    // error is empty when the request succeeded.
    void finished(const QUrl& url, const QString& error);

private:
    QNetworkAccessManager manager_;
    std::chrono::milliseconds timeout_;
};

} // namespace device
