#pragma once

#include "platform/db/Money.h"
#include "platform/db/Query.h"

#include <initializer_list>
#include <utility>

// The answer of a sale step run on the server: a function that locks the bill while it is still
// open, writes, recomputes the totals with up_AdisyonTutarHesapla and commits with the caller's
// unit of work. A closed (or deleted) bill is never written: Acik is false, and the window tells
// ClosedMessage and shows the bill as it now is, or tells GoneMessage and leaves a deleted bill.
struct TBillStep {
    using Params = std::initializer_list<std::pair<QString, db::Value>>;

    // The bill was open and the step was written.
    bool Acik = false;
    // The line the step wrote or changed; 0 for none (or a line that is gone).
    int SatirId = 0;
    db::Money STOPLAM;
    db::Money INDORAN;
    db::Money INDTOPLAM;
    db::Money TOPLAM;

    // Runs "SELECT * FROM function(:NAME, ...)", every value bound by its name.
    static TBillStep Run(db::Connection& conn, const QString& call, Params params);

    // Read after a refusal: whether the bill is still there (closed) or gone (deleted).
    static bool BillExists(db::Connection& conn, int adisyonId);

    static const QString ClosedMessage;
    static const QString GoneMessage;
};

// The customer written into a bill: the chosen one, or the retail sale (no code).
struct TBillCustomer {
    QString Kodu;
    QString Adi;
    QString Unvan;
    QString Adres;
    QString Vd;
    QString VdNo;
};
