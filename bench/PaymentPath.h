#pragma once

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

// The payment window's completion without its widgets: what the window gathers from its edits
// with their defaults for this input, booked by the window's own booking (TOdemeKaydi). Returns
// false when the bill was refused.
bool CompletePayment(TDM& dm, const TBilgiler& bilgiler, const TPaymentInput& input);
