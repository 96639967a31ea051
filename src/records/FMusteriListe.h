#pragma once

#include "RecordListWindow.h"
#include "core/BillStep.h"
#include "platform/db/Query.h"

#include <optional>

class QLineEdit;
class TFOdemeAl;
class QMenu;
class QPushButton;
namespace grid {
class CardView;
}

// The customer chosen for a bill: what the payment window keeps of it.
struct TSecilenMusteri {
    QString Kodu;
    QString Unvan;
    QString VD;
    QString VDNO;
};

// The customer list: the customers as cards, found by title or code, added, shown, deleted,
// exported; and the chooser that puts a customer on a bill.
class TFMusteriListe : public TRecordListWindow {
    Q_OBJECT
public:
    explicit TFMusteriListe(TDM& dm, QWidget* parent = nullptr);

    // The main menu's "Müşteri Listesi": the list alone, without the choose button.
    static void Open(TDM& dm, QWidget* parent = nullptr);
    // The payment window's "Müşteri Listesi": the list as a chooser for the bill. A choice writes
    // the customer's address, code, title and tax office and number into the bill at once and
    // closes the list; none when the list was closed without a choice. A bill no longer open is
    // told and the list closed; refusal is what the opener then does with its bill.
    static std::optional<TSecilenMusteri> ChooseForBill(TDM& dm, int adisyonId, QWidget* parent = nullptr,
                                                        TBillRefusal refusal = {});
    // The chooser for the payment window: the chosen customer is written into the bill and shown in
    // the window; one the window cannot find is told. A bill no longer open is answered by the
    // window (TFOdemeAl::BillRefusal).
    static void ChooseForPayment(TDM& dm, TFOdemeAl& window, int adisyonId);

    // What choosing a customer does: "OdemeAl", "MainPaketCariSec", "Fatura"; empty: list only.
    QString Mode;
    // The bill that receives the chosen customer; 0 when none.
    int AdisyonId = 0;
    // The code of the customer last chosen.
    QString SecilenKodu;
    // The customer last written into the bill in mode "OdemeAl".
    std::optional<TSecilenMusteri> Secilen;
    // What the opener does with its bill when the choice was refused because the bill is no longer
    // open.
    TBillRefusal BillRefusal;

    db::Query QMusteriListe;
    grid::CardView* K_;
    QLineEdit* Edit1;
    QPushButton* btn_Klavye;
    QPushButton* btn_Liste;
    QPushButton* btn_Paket;
    QPushButton* Btn_Ekle;
    QPushButton* BTN_GOSTER;
    QPushButton* BTN_SEC;
    QPushButton* BTN_YAZDIR;
    QPushButton* btn_kapat;
    QMenu* GridMenu;

    // "Tüm Liste" and "Paket Müşteriler": every customer by title.
    void TumListeClick();
    // The search field's text changed: the customers whose title or code is like it.
    void Edit1Change();
    // "F6 Seç Kapat".
    void BTN_SECClick();

protected:
    std::unique_ptr<TRecordEditWindow> CreateEditor() override;
    void PrepareNewRecord(TRecordEditWindow& editor) override;

private:
    void buildMenu();
    // The chosen customer into the bill; a bill no longer open closes the list and is told.
    bool writeIntoBill();
};
