#pragma once

#include "RecordListWindow.h"
#include "platform/db/Query.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
namespace grid {
class GridView;
}

// The stock movements of one product (or of every product), of all dates or of a range of days,
// sorted by date or by product code; printed, exported and with a stored grid layout.
class TFUrunDetay : public TRecordListWindow {
    Q_OBJECT
public:
    explicit TFUrunDetay(TDM& dm, QWidget* parent = nullptr);

    // The product list's "Hareketleri": the product's movements of all dates by date, shown modally.
    static void Open(TDM& dm, const QString& kodu, const QString& adi, QWidget* parent = nullptr);

    // The product whose movements are listed; empty lists every product's.
    QString UrunKodu;

    // "Tüm Liste" and "Tarih Filtrele".
    void TumListeClick();
    void TarihFiltreleClick();

    db::Query QURUNHAR;
    QLabel* P_BASLIK;
    QDateEdit* dtbas;
    QDateEdit* dtson;
    QComboBox* cbSirala;
    grid::GridView* GRID;
    QPushButton* BTN_TUMLISTE;
    QPushButton* BTN_TARIH;
    QPushButton* BTN_EXCEL;
    QPushButton* BTN_YAZDIR;
    QPushButton* BTN_KAPAT;
    QMenu* GridMenu;

protected:
    // A tap on the window outside the grid opens the grid's menu.
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void reloadWith(const QString& heading, const std::function<void(db::Query&)>& open);
};
