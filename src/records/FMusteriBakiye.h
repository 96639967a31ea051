#pragma once

#include "RecordListWindow.h"
#include "platform/db/Query.h"

class QMenu;
class QPushButton;
namespace grid {
class GridView;
}

// The customer balances: per customer with account movements the sums of its debits and
// credits and the balance; the statement of the customer under the cursor opens from it.
class TFMusteriBakiye : public TRecordListWindow {
    Q_OBJECT
public:
    explicit TFMusteriBakiye(TDM& dm, QWidget* parent = nullptr);
    ~TFMusteriBakiye() override;

    // The main menu's "Müşteri  Bakiye / İşlemleri".
    static void Open(TDM& dm, QWidget* parent = nullptr);

    // Loads the balances.
    void LoadBalances();
    // "Tüm Liste": the balances again, after the right to list customers.
    void Btn_ListeleClick();
    // "Hareketleri": the statement of the customer under the cursor.
    void Btn_detayClick();
    // "F12 Yazdır".
    void Btn_YazdirClick();

    db::Query QMusBakiye;
    grid::GridView* GridBakiye;
    QPushButton* Btn_Listele;
    QPushButton* Btn_detay;
    QPushButton* Btn_Yazdir;
    QPushButton* Btn_Kapat;
    QMenu* GridMenu;

private:
    // The customer under the cursor, after the right: none (the user told why, or the row of
    // movements without a customer).
    bool customerChosen(const char* right);
    void buildMenu();
};
