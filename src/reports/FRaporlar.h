#pragma once

#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDM;
namespace grid {
class GridView;
}

// "Raporlar": the installation's own SQL reports in a tree, the chosen one run into the data
// module's QSorgu and shown in a grid whose columns follow the result; a result with a TARIH
// column can be narrowed to a date range.
class TFRaporlar : public QDialog {
    Q_OBJECT
public:
    explicit TFRaporlar(TDM& dm, QWidget* parent = nullptr);

    // The main menu's "Raporlar".
    static void Open(TDM& dm, QWidget* parent = nullptr);

    QTreeWidget* lstRaporlar;
    QLabel* lblBaslik;
    grid::GridView* cxGrid;
    QWidget* PFiltre;
    QDateEdit* DBAS;
    QDateEdit* DSON;
    QPushButton* btnUygula;
    QPushButton* btnTumListe;
    QLabel* PBekleme;
    QPushButton* btnExceleAktar;
    QPushButton* bkapat;

    // Empties the tree and lists the report files of the home folder's "OzelRapor" under the
    // root "Ozel raporlar"; the folder is made when missing.
    void LoadReports();
    // The first node whose text equals text, ignoring case; nullptr when none.
    QTreeWidgetItem* FindNode(const QString& text, bool makeVisible) const;
    // Runs the report of a second-level node; the root does nothing.
    void RunReport(QTreeWidgetItem* node);
    // The grid's columns, one per field of the result, in field order.
    void BuildColumns();
    // "Uygula" and "Tüm liste" of the date filter.
    void ApplyDateFilter();
    void ShowAllRows();

private:
    void runShowingWait(const std::function<void()>& work);

    TDM& dm_;
};
