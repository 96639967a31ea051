#pragma once

#include "platform/db/Money.h"
#include "platform/db/Query.h"

#include <functional>
#include <initializer_list>
#include <utility>

// The answer of a sale step run on the server: a function that locks the bill while it is still
// open, writes, recomputes the totals with up_AdisyonTutarHesapla and commits with the caller's
// unit of work. A closed (or deleted) bill is never written: Acik is false, and the window answers
// with its TBillRefusal.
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

    // Runs "SELECT * FROM function(:NAME, ...)", every value bound by its name. When the bill's lock
    // is not had within the session's lock wait limit (another session holds it, perhaps one cut
    // off), throws InUseMessage and nothing is written.
    static TBillStep Run(db::Connection& conn, const QString& call, Params params);

    static const QString ClosedMessage;
    static const QString GoneMessage;
    // A payment asked for a bill closed meanwhile: its payment was taken.
    static const QString PaidMessage;
    static const QString InUseMessage;
};

// What a window does with its bill when a step was refused because the bill is no longer open.
// Whether another terminal closed it or deleted it is decided here, once, after the refusal: a bill
// still stored was closed, the window shows it as it now is and closedMessage is told; a bill no
// longer stored was deleted, the window leaves it and GoneMessage is told.
struct TBillRefusal {
    // Either may be empty: the window then has nothing to do.
    std::function<void()> ShowAsItNowIs;
    std::function<void()> Leave;

    void Tell(db::Connection& conn, int adisyonId,
              const QString& closedMessage = TBillStep::ClosedMessage) const;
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
