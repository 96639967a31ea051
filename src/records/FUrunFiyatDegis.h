#pragma once

#include "UrunFiyatDegisVerisi.h"
#include "core/BillStep.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDM;
struct TBilgiler;

namespace db {
class DataSet;
}

// The price change of one bill line: the new unit price, measured against the product's own
// price, counts as a discount that the installation's limit may refuse. Saving writes the line's
// unit price and amount and clears the line's own discount.
class TFUrunFiyatDegis : public QDialog {
    Q_OBJECT
public:
    TFUrunFiyatDegis(TDM& dm, const TBilgiler& bilgiler, QWidget* parent = nullptr);

    // Reads the line of the bill, fills the window with it and shows it modally. Returns the price
    // step the window ran, or a refused one without showing the window when the bill is no longer
    // open; the caller tells a refusal and shows the bill as it now is. A line that no longer exists
    // on the open bill is told here ("Ürün kaydı bulunamadı.") and nothing is returned.
    static std::optional<TBillStep> Open(TDM& dm, const TBilgiler& bilgiler, int adisyonId, int satirId);

    // The read-only text on the left: quantity, prices, VAT and discount of the line.
    void ShowLineDetails(const db::DataSet& line);
    // SatFiyat: the line's current price into the price box.
    void SatFiyatClick();
    // "Ürün Fiyat Göster": the product's own price on that button.
    void UrunFiyatGosterClick();
    // "Kaydet": checks the new price and writes it; the window stays open after a refusal.
    void KaydetClick();

    // The bill and its line.
    int AdisyonId = 0;
    int SatirId = 0;
    QString UrunKodu;
    // The price step "Kaydet" ran, written or refused; nothing before.
    std::optional<TBillStep> Kaydedilen;

    QLabel* pnlCapt;
    QPlainTextEdit* MX1;
    QLineEdit* BirimFiyat;
    QPushButton* SatFiyat;
    QPushButton* btnUrunFiyat;
    QList<QPushButton*> keypad;
    QPushButton* btnKaydet;
    QPushButton* btnIptal;

private:
    TDM& dm_;
    const TBilgiler& bilgiler_;
    TUrunFiyatDegisVerisi verisi_;
};
