#pragma once

#include "ReportText.h"
#include "platform/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>

class TDM;

// Which bills the product reports count, by their invoice flag.
enum class TInvoicedBills {
    All,      // no condition: Shift held while the invoiced-only view is on
    Flagged,  // FATURALI 0 or 1 (a bill without the flag is left out)
    Invoiced, // FATURALI = 1 only
};

// A code and a name of the department and group lists.
struct TKodAdi {
    QString KODU;
    QString ADI;
};

// One product of the product reports, summed over its lines.
struct TUrunSatis {
    QString URUNGRUBU;
    QString URUNADI;
    db::Money SATISADETI;
    db::Money SATISTUTARI;
};

// The payments of one business day.
struct TGunOdeme {
    QDate Tarih;
    db::Money NAKIT;
    db::Money KKARTI;
    db::Money TICKET;
    db::Money OTEL;
    db::Money CARI;
    db::Money GENELTOPLAM;
};

// What the product reports are asked for: business dates from Bas to Son, both included, and
// the chosen department and group (code "00": all of them).
struct TUrunRaporSecimi {
    QDate Bas;
    QDate Son;
    QString DeptCode;
    QString DeptName;
    QString GroupCode;
    QString GroupName;
    TInvoicedBills Invoiced = TInvoicedBills::Flagged;
};

// The statements of the product selection reports and the lines they write.
class TUrunSecimliSorgu {
public:
    explicit TUrunSecimliSorgu(TDM& dm)
        : dm_(dm) {}

    // The departments that take bills, with "00" "Tüm Liste", "20" "Paket Satis" and "22" "Hizli
    // Satis"; the product groups with "00" "Tüm Ürün Grupları"; both by code.
    QList<TKodAdi> Departments() const;
    QList<TKodAdi> Groups() const;
    // The products sold in the selection, by group and name; lines of products without a group
    // (and bills without lines) come first with an empty group.
    QList<TUrunSatis> ProductSales(const TUrunRaporSecimi& secim) const;
    // The payment columns of every bill of the dates, summed per business day in date order.
    QList<TGunOdeme> DailyPayments(const QDate& bas, const QDate& son) const;

    // "Tarih Aralığı Toplamlı Ürün Satış Adedi ve Tutarı" and "… Adedi".
    static QList<TReportLine> ProductReport(const TUrunRaporSecimi& secim, const QList<TUrunSatis>& rows,
                                            bool withAmount);
    // "Tarih Aralığı Gün Toplamlı Adisyon Kasa Raporu".
    static QList<TReportLine> DailyPaymentReport(const QDate& bas, const QDate& son,
                                                 const QList<TGunOdeme>& days);

private:
    QList<TKodAdi> codesAndNames(const QString& sql) const;

    TDM& dm_;
};
