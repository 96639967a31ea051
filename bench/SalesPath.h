#pragma once

#include "core/SalesScreen.h"
#include "core/SatisVerisi.h"

#include <QList>

class TDM;

// The sales screen without its widgets: the main window's sales-screen data (TSatisVerisi) run in
// the order the window runs it (quick-sale list, bill on screen with its info panel, totals and
// lines, product groups and buttons, a line from a product button or the barcode box). What the
// window would show is kept in plain members. A bill closed meanwhile on another terminal is
// answered as the window answers it; any other state the window would answer with a message is a
// fault of the benchmark's own data and stops the run.
class TSalesPath : public TSalesScreen {
public:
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
    // A line step as the screen saw it: the line written on the bill, or nothing written because
    // the bill had been closed meanwhile (the bill is then shown as it now is).
    struct Line {
        bool Acik = false;
        int AdisyonId = 0;
        int SatirId = 0;
        QString UrunKodu;
        db::Money Adet;
    };
    // A line on the bill on screen, its totals recomputed and the lines reloaded.
    Line AddLineToBill(const TUrun& urun, db::Money adet);
    // Enter in the barcode box: a plain barcode or a 13-character scale label.
    Line ScanBarcode(const QString& text);
    // A touch on a product button with a quantity typed before.
    Line TouchProduct(int index, db::Money adet);

    // The IDs of the quick-sale list as last loaded, newest first.
    QList<int> quickSaleIds() const;
    const QList<TUrunGrubu>& groups() const { return groups_; }
    const QList<TUrun>& products() const { return products_; }
    db::Money toplam() const { return toplam_; }
    int lineCount() const { return satis_.Satirlar.recordCount(); }

private:
    TDM& dm_;
    TSatisVerisi satis_;
    TBilgiler bilgiler_;
    QString infoText_;
    QList<TUrunGrubu> groups_;
    QList<TUrun> products_;
    db::Money toplam_;
};
