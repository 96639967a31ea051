#pragma once

#include "BillLinesQuery.h"
#include "BillStep.h"
#include "RowSet.h"
#include "platform/db/Money.h"
#include "platform/db/Query.h"

#include <QList>
#include <optional>

class TDM;
struct TBilgiler;

// One product button of the sales screen.
struct TUrun {
    QString Kodu;
    QString Adi;
    db::Money Fiyat;
    // VAT rate in percent.
    db::Money Kdv;
    // Sold by weight: no product column says so, so it is false for every product.
    bool Terazili = false;
};

// A product group of the sales screen.
struct TUrunGrubu {
    QString Kodu;
    QString Adi;
};

// What Enter in the barcode box found: the code looked for, the quantity it stands for and the
// product, when there is one.
struct TOkunanUrun {
    QString Kod;
    db::Money Adet;
    std::optional<TUrun> Urun;
};

// The sales screen's database work without its widgets: the open quick-sale bills, the info row,
// totals and lines of a bill, the product groups and buttons, the barcode lookup and a new line.
// The main window shows what it reads; the benchmark runs the same statements without a window.
class TSatisVerisi {
public:
    // A bill's amounts as the sales-amount and total edits show them.
    struct Tutarlar {
        db::Money SatisTutari;
        db::Money Toplam;
        db::Money IndirimToplami;
    };

    explicit TSatisVerisi(TDM& dm);

    // The quick-sale list's rows: the open quick-sale bills, newest first.
    TRowSet HizliSatislar;
    // The bill-lines grid's rows.
    TBillLinesQuery Satirlar;

    // The sale settings of the AYAR table into bilgiler; the bill's department becomes the
    // quick-sale department.
    void ReadSaleSettings(TBilgiler& bilgiler);
    void LoadQuickSales();
    // The info-panel template of the INI file filled with the bill's values; "Hizli satis" for no
    // bill (an ID of 0 or less).
    QString BillInfo(int adisyonId);
    // The template's placeholders replaced by the bill's values, HTML-escaped.
    static QString FillBillInfo(const QString& sablon, const db::DataSet& bill);
    // Nothing for no bill.
    std::optional<Tutarlar> BillTotals(int adisyonId);
    // The bill's lines into Satirlar; closed for no bill. The lines shown stay when those of the
    // same bill cannot be read again.
    void LoadBillLines(int adisyonId);
    QList<TUrunGrubu> Groups();
    // The group's products shown on buttons, in their order.
    QList<TUrun> GroupProducts(const QString& grupKodu);
    // A product barcode, or a scale label: "2", one digit not read, the product code, the grams
    // and a check digit. The text is trimmed and not empty.
    TOkunanUrun FindScanned(const QString& scanned);
    // The sale steps on the bill on screen, each one unit of work on the server that writes only
    // while the bill is open and answers with the bill's new totals.
    // A line from a product button, the keypad, a barcode or a scale label.
    TBillStep AddLine(const QString& garsonKodu, const TUrun& urun, db::Money adet);
    // "Artir", "Azalt", "0,5": the line's quantity changed by fark; lines brought to zero or below
    // leave the bill.
    TBillStep ChangeQuantity(int adisyonId, int satirId, db::Money fark);
    // "Satır Sil".
    TBillStep DeleteLine(int adisyonId, int satirId);
    // "Fişi Sil": an open quick-sale bill without lines and amounts goes; false when the bill was
    // not such a bill (any more).
    bool DeleteEmptyBill(int adisyonId, const QString& departmanKodu);
    // A quick bill waiting for its payment (MODU 1) taken up for more orders, while it is open.
    void ResumeWaitingBill(int adisyonId);
    // "Parçalı Ödeme Al" where unsent lines need no asking: every line of the open bill counts as
    // printed and sent.
    TBillStep MarkLinesSent(int adisyonId);

private:
    TDM& dm_;
};
