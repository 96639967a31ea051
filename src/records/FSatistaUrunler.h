#pragma once

#include "RecordListWindow.h"
#include "platform/db/Query.h"

class QLineEdit;
class QPushButton;
namespace grid {
class GridView;
}

// "Satıştaki Ürünler": products listed by the user's choice or search, each with the check box
// GOSTER that puts it on the sales screen's product buttons or takes it off, switched right in
// the grid.
class TFSatistaUrunler : public TRecordListWindow {
    Q_OBJECT
public:
    explicit TFSatistaUrunler(TDM& dm, QWidget* parent = nullptr);

    // The main menu's "Satıştaki Ürünler": an empty list, shown modally.
    static void Open(TDM& dm, QWidget* parent = nullptr);

    void TumListeClick();
    void SatistakilerClick();
    void OlmayanlarClick();
    // The name box changed.
    void AdAraChange();
    // Enter in the barcode box.
    void BarkodEnter();

    db::Query QAdsIsl;
    grid::GridView* GRID;
    QLineEdit* txtAdAra;
    QLineEdit* txtBarkod;
    QPushButton* BTN_TUMLISTE;
    QPushButton* BTN_SATISTAKILER;
    QPushButton* BTN_OLMAYANLAR;
    QPushButton* BTN_YAZDIR;
    QPushButton* BTN_EXCEL;
    QPushButton* BTN_KAPAT;
};
