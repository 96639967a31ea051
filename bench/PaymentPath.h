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

// The payment window's completion without its widgets: the same statements, through the data
// module, in the same order and the same transaction as the window's completion — the checks on
// the locked bill, the payment columns, the customer-account movement and the close. Returns
// false when the bill was refused (paid already, amounts not matching the total, unknown customer,
// pending lines).
bool CompletePayment(TDM& dm, const TBilgiler& bilgiler, const TPaymentInput& input);
