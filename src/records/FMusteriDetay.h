#pragma once

#include "RecordListWindow.h"
#include "platform/db/Money.h"
#include "platform/db/Query.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
namespace grid {
class GridView;
}

// The customer statement: the account movements of one customer with the balance, narrowed to
// a date range, added, shown, deleted, printed and exported; the bill behind a movement is sent
// to the printer again.
class TFMusteriDetay : public TRecordListWindow {
    Q_OBJECT
public:
    explicit TFMusteriDetay(TDM& dm, QWidget* parent = nullptr);
    ~TFMusteriDetay() override;

    // Every movement of the customer, with its title as the heading, its code and its balance.
    void OpenCustomer(const QString& kodu, const QString& unvan);

    // The balance of every row loaded, whatever the grid's filter shows.
    db::Money CalcBalance() const;

    // "Tarih Aralığı": the customer's movements between the two pickers' days.
    void BtnTarihAcikClick();
    // "F2 Yeni Kayıt": a new movement of the customer; the balance follows.
    void Btn_EkleClick();
    // "Seçili Kayıtı Sil"; the balance follows.
    void DeleteClick();
    // "Seçili Ads. Detayı Yazdır": the bill behind the current movement, queued for its printer.
    void AdvGlowButton6Click();

    // The department a new movement is written under: the terminal's.
    QString DepartmanKodu;

    db::Query QMusIsl;
    QGroupBox* Baslik;
    QLabel* lkodu;
    QLabel* LBakiye;
    QDateEdit* dtBas;
    QDateEdit* dtSon;
    grid::GridView* GridMusIsl;
    QPushButton* Btn_Ekle;
    QPushButton* Btn_Detay;
    QPushButton* BtnTarihAcik;
    QPushButton* Btn_Yazdir;
    QPushButton* AdvGlowButton6;
    QPushButton* Btn_Kapat;
    QMenu* GridMenu;

protected:
    std::unique_ptr<TRecordEditWindow> CreateEditor() override;
    void PrepareNewRecord(TRecordEditWindow& editor) override;

private:
    void buildMenu();
    void showBalance();
};
