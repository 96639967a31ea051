#pragma once

#include "LogListeSorgu.h"
#include "records/RecordListWindow.h"

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace grid {
class GridView;
}

// "Log Listesi": the change log, loaded whole or for a date range and narrowed by four search
// fields, with the full change text of the current row beside the grid; printed and exported as
// the record lists are.
class TFLogListe : public TRecordListWindow {
    Q_OBJECT
public:
    explicit TFLogListe(TDM& dm, QWidget* parent = nullptr);
    ~TFLogListe() override;

    // The main menu's "Log Listesi": opens empty, maximized, with both dates on today.
    static void Open(TDM& dm, QWidget* parent = nullptr);

    TLogListeSorgu Sorgu;
    grid::GridView* GRID;
    QPlainTextEdit* MemoDegisiklik;
    QLineEdit* ARA_ID;
    QLineEdit* ARA_AD;
    QLineEdit* ARA_ODANO;
    QLineEdit* Edit1;
    QPushButton* BtnGoster;
    QPushButton* BtnTarih;
    QDateEdit* DBAS;
    QDateEdit* DSON;
    QPushButton* BTNEXCEL;
    QPushButton* BtnYazdir;
    QPushButton* BtnKapat;

    // "Tüm &Liste": every row, the grid's filter cleared.
    void BtnGosterClick();
    // "Tarih Aralığı": the rows of the chosen days, the range also kept as the grid's filter on
    // TARIH so that it stays in force while the search fields reload the rows.
    void BtnTarihClick();
    // Any search field changed: the rows reloaded with every search text; the grid's filter stays.
    void Search();
    // "Yazdır": the list's print, the grid hidden meanwhile.
    void BtnYazdirClick();

private:
    void showCurrentChange();
};
