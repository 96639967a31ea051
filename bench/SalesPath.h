#pragma once

#include "core/SalesScreen.h"
#include "platform/db/Query.h"

#include <QList>
#include <QString>
#include <utility>

class TDM;

// The sales screen's database work without its widgets: the same statements, through the data
// module, in the same order as the main window's sales screen runs them (quick-sale list, bill
// on screen with its info panel, totals and lines, product groups and buttons, a line from a
// product button or the barcode box). What the window would show is kept in plain members.
class TSalesPath : public TSalesScreen {
public:
    struct Product {
        QString kodu;
        QString adi;
        db::Money fiyat;
        db::Money kdv;
    };
    explicit TSalesPath(TDM& dm);

    // --- The window's seam --------------------------------------------------------------------
    TBilgiler& bilgiler() override { return bilgiler_; }
    void ShowBill(const QString& adisyonIdText, const QString& departmanKodu) override;
    bool LcdAktif() const override { return false; }
    void LcdYeniAdisyon() override {}
    QString Bul(int, bool, const QString&) const override { return {}; }

    // --- Sign-in and start-up -------------------------------------------------------------------
    // The sign-in window's work: the user list, the password check and the user's two flags.
    void SignIn(const QString& kodu, const QString& sifre);
    // The main window's sale settings and the quick-sale page: list, bill on screen, groups.
    void ReadSaleSettings();
    void RefreshSalesScreen();

    // --- Sales screen -----------------------------------------------------------------------------
    void LoadQuickSales();
    void LoadGroups();
    void LoadGroupProducts(const QString& grupKodu);
    void ShowBillTotals();
    void LoadBillLines();
    // A line on the bill on screen, its totals recomputed and the lines reloaded.
    void AddLineToBill(const QString& urunKodu, const QString& urunAdi, db::Money adet, db::Money birimFiyat,
                       db::Money kdvOran);
    // Enter in the barcode box: a plain barcode or a 13-character scale label.
    void ScanBarcode(const QString& text);
    // A touch on a product button with a quantity typed before.
    void TouchProduct(int index, db::Money adet);

    const QStringList& groupCodes() const { return groupCodes_; }
    const QList<Product>& products() const { return products_; }
    db::Money toplam() const { return toplam_; }
    int lineCount() const { return lines_.recordCount(); }

private:
    TDM& dm_;
    TBilgiler bilgiler_;
    QString infoText_;
    QStringList groupCodes_;
    QList<Product> products_;
    // The bill-lines grid's rows.
    db::Query lines_;
    QList<int> quickSaleIds_;
    db::Money toplam_;
    // The sales-amount and total edits.
    std::pair<QString, QString> totalTexts_;
};
