#pragma once

#include "platform/db/Query.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TDM;
namespace grid {
class GridView;
}

// "Satış Aylık Rapor": how the bills were paid, by payment kind, on three pages: the months of a
// year, the days of a month and the days of a date range; each page lists, exports and prints.
class TFKasaAylikRapor : public QDialog {
    Q_OBJECT
public:
    explicit TFKasaAylikRapor(TDM& dm, QWidget* parent = nullptr);

    // The main menu's "Seçimli Rapor Fiş Kasa Hareketleri": the window shown modally.
    static void Open(TDM& dm, QWidget* parent = nullptr);

    // One page: its query, grid and commands; number 1 to 3 names its report and dataset.
    struct Page {
        int number;
        db::Query* query;
        grid::GridView* grid;
        QPushButton* listele;
        QPushButton* excel;
        QPushButton* yazdir;
        QPushButton* kapat;
    };

    QTabWidget* PageControl;
    QSpinBox* cxtarih;
    QSpinBox* cxSpinEdit1;
    QComboBox* ComboBox1;
    QDateEdit* DTBas;
    QDateEdit* dtson;
    db::Query QRapor1;
    db::Query qRapor2;
    db::Query QRapor3;
    Page Page1;
    Page Page2;
    Page Page3;

    // "&Listele" of each page.
    void Listele1();
    void Listele2();
    void Listele3();
    // "Excel" and "Yazdır" of a page.
    void ExcelClick(const Page& page);
    void YazdirClick(const Page& page);

protected:
    void done(int result) override;

private:
    Page buildPage(int number, const QString& tab, const QString& caption, QWidget* inputs, db::Query& query,
                   const QString& firstField, const QString& printCaption);

    TDM& dm_;
};
