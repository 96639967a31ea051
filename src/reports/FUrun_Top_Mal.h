#pragma once

#include "SatisRaporSorgulari.h"

#include <QDialog>

class QDateEdit;
class QPushButton;
class TDM;
namespace grid {
class GridView;
}

// "Ürün Satış Maliyet Toplamı": the products sold in a business-date range with their VAT parts
// and cost, per day and department.
class TFUrun_Top_Mal : public QDialog {
    Q_OBJECT
public:
    explicit TFUrun_Top_Mal(TDM& dm, QWidget* parent = nullptr);

    static void Open(TDM& dm, QWidget* parent = nullptr);

    TUrunToplamSorgu Sorgu;
    QDateEdit* DtBas;
    QDateEdit* DtBitis;
    QPushButton* AdvGlowButton2;
    QPushButton* AdvGlowButton3;
    QPushButton* Btn_Yazdir;
    QPushButton* Btn_Kapat;
    grid::GridView* K_;

    // "Listele": a refused range is told; a failed query is logged and told, the grid left empty.
    void ListeleClick();
    // "Liste > Excel" and "F12 Yazdır".
    void ExcelClick();
    void YazdirClick();

private:
    TDM& dm_;
};
