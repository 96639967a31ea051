#pragma once

#include "SatisRaporSorgulari.h"

#include <QDialog>

class QDateEdit;
class QPushButton;
class QStackedWidget;
class TDM;
namespace grid {
class GridView;
}

// "Seçimli Raporlar" of the sales: the product sales of one business date by department (page 1)
// and the detailed list of every bill line (page 2). The main menu opens it on one page.
class TFSecimliRapor : public QDialog {
    Q_OBJECT
public:
    enum Page { DepartmanGunluk, DetayliSatis };

    TFSecimliRapor(TDM& dm, Page page, QWidget* parent = nullptr);

    static void Open(TDM& dm, Page page, QWidget* parent = nullptr);

    TSecimliRaporSorgu Sorgu;
    QStackedWidget* PageControl;
    // Page 1.
    QDateEdit* DTBas;
    QPushButton* btnListele;
    QPushButton* BEXCELKAYDET;
    QPushButton* btnYazdir;
    grid::GridView* GunlukGrid;
    // Page 2.
    QPushButton* AdvGlowButton2;
    QPushButton* AdvGlowButton1;
    QPushButton* AdvGlowButton3;
    grid::GridView* DetayGrid;

    // "Filtrele": the day's sales by department, the largest amount first.
    void FiltreleClick();
    // "Tüm Liste": every bill line of every date; read once while the list is open.
    void TumListeClick();
    void GunlukExcelClick();
    void GunlukYazdirClick();
    void DetayExcelClick();
    void DetayYazdirClick();

private:
    QWidget* buildDayPage();
    QWidget* buildLinesPage();
    QPushButton* closeButton(QWidget* page);

    TDM& dm_;
};
