#pragma once

#include <QDialog>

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

    // Reads the line, fills the window with it and shows it modally; a line that no longer
    // exists is told to the user ("Ürün kaydı bulunamadı."). The caller recomputes and reloads
    // the bill afterwards, whatever the window's result.
    static void Open(TDM& dm, const TBilgiler& bilgiler, int satirId);

    // The read-only text on the left: quantity, prices, VAT and discount of the line.
    void ShowLineDetails(const db::DataSet& line);
    // SatFiyat: the line's current price into the price box.
    void SatFiyatClick();
    // "Ürün Fiyat Göster": the product's own price on that button.
    void UrunFiyatGosterClick();
    // "Kaydet": checks the new price and writes it; the window stays open after a refusal.
    void KaydetClick();

    int SatirId = 0;
    QString UrunKodu;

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
};
