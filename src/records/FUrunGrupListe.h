#pragma once

#include "RecordListWindow.h"
#include "platform/db/Query.h"

class QMenu;
class QPushButton;
namespace grid {
class GridView;
}

// The product groups by code: added, shown and edited in TfUrunGrupIsl, deleted while no product
// and no group property refers to them, printed and exported.
class TFUrunGrupListe : public TRecordListWindow {
    Q_OBJECT
public:
    explicit TFUrunGrupListe(TDM& dm, QWidget* parent = nullptr);

    // The product list's "Ürün Grup Listesi": every group, shown modally.
    static void Open(TDM& dm, QWidget* parent = nullptr);

    // "Tüm Liste": every group by code.
    void TumListeClick();

    db::Query QUGRUP;
    grid::GridView* GRID;
    QPushButton* BTN_YENI;
    QPushButton* BTN_GOSTER;
    QPushButton* BTN_TUMLISTE;
    QPushButton* BTN_YAZDIR;
    QPushButton* BTN_KAPAT;
    QMenu* GridMenu;

protected:
    std::unique_ptr<TRecordEditWindow> CreateEditor() override;
};
