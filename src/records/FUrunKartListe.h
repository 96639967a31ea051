#pragma once

#include "RecordListWindow.h"
#include "platform/db/Query.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
namespace grid {
class GridView;
}

// The product list: every product with its group's name, found by code and name, sorted by
// code, name or group; the way into the product card, the product groups and a product's
// movements; products deleted while nothing refers to them; printed and exported.
class TfUrunKartListe : public TRecordListWindow {
    Q_OBJECT
public:
    explicit TfUrunKartListe(TDM& dm, QWidget* parent = nullptr);

    // The main menu's product list: every product by group and code, shown maximised and modally.
    static void Open(TDM& dm, QWidget* parent = nullptr);

    // The search boxes changed, or Enter in the name box: the list reloaded with their conditions;
    // the grid's filter row keeps filtering what comes back.
    void ApplyFilter();
    // "Tüm Liste": every product, whatever the boxes hold.
    void TumListeClick();
    // "Hareketleri": the movements of the current product.
    void HareketleriClick();
    // "Ürün Grup Listesi".
    void UrunGrupListesiClick();

    db::Query QUrunList;
    QLineEdit* txtKodu;
    QLineEdit* txtAdi;
    QComboBox* cbSirala;
    grid::GridView* GRID;
    QPushButton* BTN_YENI;
    QPushButton* BTN_GOSTER;
    QPushButton* BTN_HAREKET;
    QPushButton* BTN_TUMLISTE;
    QPushButton* BTN_GRUP;
    QPushButton* BTN_EXCEL;
    QPushButton* BTN_YAZDIR;
    QPushButton* BTN_KAPAT;
    QMenu* GridMenu;

protected:
    std::unique_ptr<TRecordEditWindow> CreateEditor() override;
    void PrepareShowRecord(TRecordEditWindow& editor) override;
    void DeleteRecord(const QString& id) override;
};
