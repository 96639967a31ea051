#pragma once

#include "core/OdemeKaydi.h"
#include "platform/db/Money.h"

#include <QString>

class TDM;
struct TBilgiler;

// What the cashier has put in the payment window when "Ödeme Al" is touched.
struct TPaymentInput {
    int adisyonId = 0;
    db::Money nakit;
    db::Money krediKarti;
    db::Money ticket;
    db::Money cari;
    QString musteriKodu;
    QString musteriAdi;
};

// What the booking answered, and the bill's total as it found it on the server: the total the
// window shows when the amounts no longer match.
struct TPaymentResult {
    TOdemeKaydi::Sonuc Sonuc = TOdemeKaydi::AdisyonYok;
    db::Money Toplam;

    bool booked() const { return Sonuc == TOdemeKaydi::Kaydedildi; }
};

// The payment window's completion without its widgets: what the window gathers from its edits
// with their defaults for this input, booked by the window's own booking (TOdemeKaydi).
TPaymentResult CompletePayment(TDM& dm, const TBilgiler& bilgiler, const TPaymentInput& input);
