/*
 * Requests a fixed local address when the flag is false; an empty setting counts as on.
 */
#include "ReklamEkrani.h"

TReklamEkrani::TReklamEkrani(quint16 port)
    : url_(QStringLiteral("http://localhost:%1/KorvResim").arg(port)) {}

void TReklamEkrani::NotifyAdDisplay(bool flag, const QString& reklamUygulamasi) {
    if (reklamUygulamasi.trimmed() == u"0" || flag)
        return;
    http_.get(url_);
}
