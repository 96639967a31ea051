#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TDM;

namespace db {
class Query;
}

// "Barkod Seçimi": any number of identical labels of one product, printed with the label layout
// "rapor/Barkod.fr3" through the report engine; the layout is designed here too, with the product
// as sample data. The labels read the product as stored (dataset "frxDSUrun": KODU, ADI, KDV,
// FIYAT, BARKOD), one row per label.
class TFBarkod : public QDialog {
    Q_OBJECT
public:
    // The most labels one preview prepares. Every prepared label stays in memory until the preview
    // closes: measured with the default layout, a label takes about 2.7 KB and 60 µs to prepare,
    // so 20 000 labels hold about 55 MB and take a little over a second.
    static constexpr int MaxLabels = 20000;

    explicit TFBarkod(TDM& dm, QWidget* parent = nullptr);

    // The label layout file in the home folder.
    static QString LayoutPath();

    // Set by the opener: the product's ID, its name and its price as the card shows it.
    QLineEdit* TXTID;
    QLabel* pnlCapt;
    QLineEdit* TXTFIYAT;
    QLineEdit* TXTBasilacakAdet;
    QList<QPushButton*> AdetKeys;
    QPushButton* BtnOnIzleme;
    QPushButton* BtnTasarim;
    QPushButton* BtnVazgec;

    // "Ön İzleme": the count's labels prepared and previewed; printed from the preview.
    void OnIzlemeClick();
    // "Tasarım Yap": the layout in the designer over the product's row.
    void TasarimClick();

private:
    // The product's label row, open; none, after telling the user, when it no longer exists.
    std::unique_ptr<db::Query> labelProduct(const QString& missing);

    TDM& dm_;
};
