#pragma once

#include "BillLinesQuery.h"
#include "OdemeKaydi.h"
#include "platform/db/Money.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDM;
struct TBilgiler;

namespace grid {
class GridView;
}

// The payment window of one bill: its lines and totals, the whole bill on one payment kind or
// split over five, receipt or invoice, a line's price, the bill's discount, the device payment
// and the completion, which books the payment and closes the bill. It works on its own bill
// (AdisyonId) throughout, whatever bill the sales screen shows meanwhile.
class TFOdemeAl : public QDialog {
    Q_OBJECT
public:
    // The payment kinds, in the order of their buttons, edits and tags.
    enum Kind {
        Nakit = TOdemeKaydi::Nakit,
        KrediKarti = TOdemeKaydi::KrediKarti,
        Ticket = TOdemeKaydi::Ticket,
        Oda = TOdemeKaydi::Oda,
        Cari = TOdemeKaydi::Cari,
        KindCount = TOdemeKaydi::TurSayisi
    };

    TFOdemeAl(TDM& dm, TBilgiler& bilgiler, QWidget* parent = nullptr);

    // "Parçalı Ödeme Al": the window for the bill, filled, shown modally and freed. QDialog::Accepted
    // after a completed payment or a queued bill slip.
    static int Open(TDM& dm, TBilgiler& bilgiler, int adisyonId, QWidget* parent = nullptr);

    // --- Loading ------------------------------------------------------------------------------------
    void SetBillId(int adisyonId);
    // The bill's lines into the grid, the first one focused.
    void LoadLines();
    // The bill's columns into the window; a missing bill is told and changes nothing.
    void LoadBill(const QString& adisyonIdText);
    // The customer chosen for the bill: code, name, invoice title, tax office and number from
    // A_Musteri. False, with nothing changed, when no customer has that code.
    bool SetCustomer(const QString& kodu);

    // --- Commands -------------------------------------------------------------------------------------
    // A kind button: the bill's whole total on that kind, the other four kinds 0.
    void PayAllByKind(Kind kind);
    // The small buttons beside cash and customer account: the rest of the total on that kind.
    void RestToCash();
    void RestToAccount();
    // "Sıfırla": every payment of the bill back to 0.
    void SifirlaClick();
    // The receipt/invoice switch.
    void FaturaYapClick();
    // "Fiyat Değiştir" for the focused line.
    void FiyatYazClick();
    // "POS Ödeme İste ": the bill goes to the fiscal device from the main window.
    void PavoClick();
    // The discounts: by rate, by amount, and their cancel.
    void OranIndirimClick();
    void TutarIndirimClick();
    void IndirimIptalClick();
    // "O&deme Al" (tag 0) and "Hesap Fişi Yazdır" (tag 2).
    void btnYazdirClick(int tag);
    // Checks the amounts and books the payment, the customer-account movement, the production slip
    // of pending lines, the room-account transfer and the close in one transaction. False leaves
    // the bill as it was, only its totals recomputed.
    bool CompletePayment();
    // The bill slip after a completed payment, as the INI key says: none, asked, or queued.
    void SendSlipAfterPayment();
    // The customer area: retail sale, customer list, e-bill slip.
    void CariSilClick();
    void CariSecClick();
    void AdisyonYazClick();
    // "Yazdırı Düzenle": the bill, made a receipt, on one of its print layouts.
    void YazdiriDuzenleClick();
    // What the window does when a command, its own or one of a window it opened, was refused
    // because the bill is no longer open: a closed bill is shown as it now is, a deleted one left.
    TBillRefusal BillRefusal();

    int AdisyonId = 0;

    // --- Window parts -----------------------------------------------------------------------------------
    QLineEdit* TxATID;
    QPushButton* btnKapat;
    grid::GridView* OdemeAdsDetayData;
    QPushButton* BtnIndirIptalEt;
    QPushButton* Btn_FiyatYaz;
    QLineEdit* TxtSatisTutar;
    QLineEdit* TXTTOPLAM;
    QGroupBox* grpIndirim;
    QComboBox* cmbIndirim;
    QLineEdit* txtIndirimTutar;
    QPushButton* BtnOranIndirim;
    QPushButton* btnindirim;
    std::array<QPushButton*, KindCount> kindButtons;
    std::array<QLineEdit*, KindCount> amountEdits;
    QLineEdit* txtNakit;
    QLineEdit* txtKrediKarti;
    QLineEdit* txtTicket;
    QLineEdit* txtoda;
    QLineEdit* txtcari;
    QPushButton* BtnNakitKalan;
    QPushButton* BtnCariKalan;
    QLineEdit* TxAACIKLAMA;
    QLineEdit* TXTFaturaETTN;
    QLineEdit* TxtALAN;
    QLineEdit* txtFaturaNo;
    QCheckBox* TxAFISLI;
    QCheckBox* TxAFATURALI;
    QPushButton* Btn_FaturaYap;
    QPushButton* Btn_Pavo;
    QPushButton* BtnSifirla;
    QPushButton* BtnHesapFis;
    QPushButton* btnYazdir;
    QList<QPushButton*> keypad;
    // The customer area: a collapsible panel whose controls stay hidden.
    QToolButton* pnlMusteriBaslik;
    QWidget* pnlMusteri;
    QLineEdit* TxAMUSTERIKODU;
    QLineEdit* TxAMUSTERIADI;
    QLineEdit* TxAFUNVANI;
    QLineEdit* TxAFVD;
    QLineEdit* TxtFVDNO;
    QLineEdit* TxASonTarihKullanici;
    QComboBox* TxATICKETTURU;
    QComboBox* TxATUR;
    QPushButton* BtnCariSil;
    QPushButton* Btn_CariSec;
    QPushButton* BtnAdisyonYaz;

protected:
    // The settings read when the window is shown: the discount group, the device button.
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    // The amount keys of the discount boxes and the check of the tax or ID number.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    QWidget* buildAmounts();
    QWidget* buildCustomerArea();
    void showSwitchCaption();
    void notifyAdDisplay(bool flag);
    // A discount step's bill and lines into the window.
    void showDiscount(const TBillStep& step);
    // True for a step written; a refused one is told and the bill shown as it now is.
    bool stepWritten(const TBillStep& step);
    // The one way a command tells that the window's bill is no longer open (BillRefusal).
    void showBillNoLongerOpen(const QString& closedMessage);
    // After a reconnect (connected): the bill and its lines read again, the same line (by its ID)
    // focused.
    void reloadAfterReconnect(bool connected);
    // The amount in an edit; nothing when its text is no amount (empty counts as 0).
    static std::optional<db::Money> amountOf(const QLineEdit* edit);
    // What the completion writes, read from the window; nothing after a refused check (already
    // told).
    std::optional<TOdemeKaydi::Odeme> checkedPayment();
    // Books it; a refusal is told and shown in the window.
    bool bookPayment(const TOdemeKaydi::Odeme& payment);

    TDM& dm_;
    TBilgiler& bilgiler_;
    TOdemeKaydi kaydi_;
    TBillLinesQuery lines_;
};
