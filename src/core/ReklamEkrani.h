#pragma once

#include "platform/device/HttpNotifier.h"

#include <QString>

// The local advertising application, told by an HTTP request to this machine that the payment
// flow begins. The request runs in the background: the screen never waits for it, and its
// errors are only logged.
class TReklamEkrani {
public:
    static constexpr quint16 Port = 14530;

    // port: where the application listens (another one only in tests).
    explicit TReklamEkrani(quint16 port = Port);

    // reklamUygulamasi is [Entegrasyon] "Harici ekran reklam uygulamasi": any value but "0"
    // switches the notification on. flag True asks for nothing.
    void NotifyAdDisplay(bool flag, const QString& reklamUygulamasi);

    const QUrl& Url() const { return url_; }
    device::HttpNotifier& Http() { return http_; }

private:
    QUrl url_;
    device::HttpNotifier http_;
};
