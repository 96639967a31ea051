/*
 * Sends GET requests without blocking and reports each outcome through finished(). The requests
 * run on the event loop of the object's thread, so that loop must be running.
 */
#include "HttpNotifier.h"

#include <QDebug>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace device {

HttpNotifier::HttpNotifier(std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent)
    , timeout_(timeout) {}

void HttpNotifier::get(const QUrl& url) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tezgo"));
    // Forces a real request, since an answer from a cache would never reach the helper
    // application.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(int(timeout_.count()));
    QNetworkReply* reply = manager_.get(request);
    // Drops the body as it arrives, so a long answer does not pile up in memory.
    connect(reply, &QNetworkReply::readyRead, reply, [reply] { reply->readAll(); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        // The reply is still emitting this signal, so it may only be deleted later.
        reply->deleteLater();
        const QString error = reply->error() == QNetworkReply::NoError ? QString() : reply->errorString();
        if (error.isEmpty())
            qDebug().noquote() << "HTTP isteği tamamlandı:" << url.toString();
        else
            qDebug().noquote() << "HTTP isteği başarısız:" << url.toString() << error;
        emit finished(url, error);
    });
}

} // namespace device
