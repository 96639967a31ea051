#pragma once

#include "SatisRaporSorgulari.h"

#include <QDialog>

class QDateEdit;
class QPushButton;
class TDM;
namespace grid {
class GridView;
}

// "Seçimli Raporlar" of the deleted bills: the bills deleted on one day with their deleted lines,
// the deleter and the reason.
class TFIadeRap : public QDialog {
    Q_OBJECT
public:
    explicit TFIadeRap(TDM& dm, QWidget* parent = nullptr);

    // Maximised, modal; the main menu asks the administrator password first.
    static void Open(TDM& dm, QWidget* parent = nullptr);

    TSilinenFisSorgu Sorgu;
    QDateEdit* DTBas;
    QPushButton* AdvGlowButton2;
    QPushButton* AdvGlowButton3;
    QPushButton* AdvGlowButton4;
    QPushButton* BTN_kapat;
    grid::GridView* GRID;

    void ListeleClick();
    void ExcelClick();
    // The layouts read the day's list as "Rapor" and the archive tables whole.
    void YazdirClick();

private:
    TDM& dm_;
};
