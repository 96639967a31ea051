#pragma once

#include "platform/db/Query.h"

#include <QDate>

// The statements of the sales reports over the bills: product cost totals, deleted bills,
// department sales by day, the detailed line list and the sales analysis. Sums are exact.

// Per business day, department and product (invoiced and other bills apart): the quantity, the
// unit prices, the amount with and without VAT, the VAT part and the cost.
class TUrunToplamSorgu {
public:
    explicit TUrunToplamSorgu(db::Connection& conn);
    db::Query QUrunToplam;
    // The lines whose business date lies from start to end, both included.
    void Open(const QDate& start, const QDate& end);
};

// The bills deleted on one day with their deleted lines, and the archive tables whole for layouts.
class TSilinenFisSorgu {
public:
    explicit TSilinenFisSorgu(db::Connection& conn);
    db::Query RAPOR;
    db::Query QSilRapor;
    db::Query QSilAdsSatir;
    db::Query qSILADSIADE;
    void Open(const QDate& day);
};

// Product sales of one business date by department, and every bill line with its bill.
class TSecimliRaporSorgu {
public:
    explicit TSecimliRaporSorgu(db::Connection& conn);
    db::Query QGunlukToplam;
    db::Query QDetayliSatis;
    void OpenDay(const QDate& day);
    // Every line of every bill (a bill without lines as one row), oldest first.
    void OpenAllLines();
};

// The bills of a business-date range summed by department and day, then a "GENEL TOPLAM" row.
class TDurumSorgu {
public:
    explicit TDurumSorgu(db::Connection& conn);
    db::Query QDurumRaporu;
    // invoicedOnly: only bills with FATURALI = 1.
    void Open(const QDate& start, const QDate& end, bool invoicedOnly);
};
