#pragma once

#include "platform/db/Query.h"
#include "records/RecordListWindow.h"

class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
namespace grid {
class GridView;
}

// "Fişleri Listesi": bill headers found by ID, by business date or as closed bills whose payments
// do not add up; "Göster" opens the payment correction of a closed one.
class TfFisListe : public TRecordListWindow {
    Q_OBJECT
public:
    explicit TfFisListe(TDM& dm, QWidget* parent = nullptr);

    // The main menu's "Kapalı Fiş Değişikliği": the list shown modally, empty until a search.
    static void Open(TDM& dm, QWidget* parent = nullptr);

    static inline const QString LayoutFile = QStringLiteral("FisListe.grid");

    db::Query QAdsFisDegis;
    grid::GridView* k_;
    QLineEdit* txtIsim;
    QDateEdit* dtBas;
    QPushButton* Btn_BuGun;
    QPushButton* Btn_OnOdemeAds;
    QPushButton* BTNGOSTER;
    QPushButton* bkapat;
    QMenu* GridMenu;

    // The ID search, on every change of its text.
    void txtIsimChange();
    // "Prg. Tarih Göster": the bills of the picker's business date.
    void Btn_BuGunClick();
    // "Ön Ödemeli Fişler".
    void Btn_OnOdemeAdsClick();

protected:
    bool ShowAllowed() override;
    std::unique_ptr<TRecordEditWindow> CreateEditor() override;
    void done(int result) override;
};
