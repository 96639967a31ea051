#pragma once

#include "SatisRaporSorgulari.h"

#include <QDialog>

class QDateEdit;
class QPushButton;
class TDM;
namespace grid {
class GridView;
}

// "Satış Analizi": the bills of a business-date range summed by department and day, with a grand
// total row; invoiced bills only while the setting asks for it and Shift is not held.
class TFDurum : public QDialog {
    Q_OBJECT
public:
    explicit TFDurum(TDM& dm, QWidget* parent = nullptr);

    // Maximised, modal; the main window's "Durum" asks the cash-register right first.
    static void Open(TDM& dm, QWidget* parent = nullptr);

    // The invoiced-only condition: " FATURALI=1 " or " 1=1 ". Program-wide.
    static QString InvoicedFilter;
    static inline const QString Invoiced = QStringLiteral(" FATURALI=1 ");
    static inline const QString AllBills = QStringLiteral(" 1=1 ");

    TDurumSorgu Sorgu;
    QDateEdit* DTBaslangic;
    QDateEdit* DTSon;
    QPushButton* Btn_Listele;
    QPushButton* btn_Excel;
    QPushButton* btn_Yazdir;
    QPushButton* btn_Kapat;
    grid::GridView* GRID;

    void FiltreleClick();
    void ExcelClick();
    void YazdirClick();

private:
    TDM& dm_;
};
