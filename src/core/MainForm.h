#pragma once

#include "CommandGuards.h"
#include "KeepAlive.h"
#include "MainFormShared.h"
#include "PaymentLinks.h"
#include "PosOdeme.h"
#include "SalesScreen.h"
#include "SatisVerisi.h"
#include "platform/hooks/Hooks.h"
#include "shared/STDTipler.h"

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class TDM;
struct TWindowPlacement;
// The sales screen's parts.
class QLineEdit;
class QListWidget;
class TLcdEkran;
class TReklamEkrani;
class TTeraziLink;
class TTeraziLog;
class TUrunGrid;
namespace grid {
class GridView;
}

// The terminal's main window: signs the user in, places itself from the INI file, hosts the
// sales screen, keeps the connection alive and opens every other window from its menu and
// command bar.
class TfMainForm : public QMainWindow, public TSalesScreen, public TfMainFormShared {
    Q_OBJECT
public:
    explicit TfMainForm(TDM& dm, QWidget* parent = nullptr);
    ~TfMainForm() override;

    // --- Life cycle -----------------------------------------------------------------------------
    // The start-up before the window is first shown: sign-in, placement, settings, keep-alive.
    // False when the sign-in failed or was closed: the program ends without showing the window.
    bool FormShow();
    // Shows the sign-in window: 10 when a user signed in, -1 otherwise.
    int Login();

    // --- Commands -------------------------------------------------------------------------------------
    // "Terk" and "Çıkış": the main window closes after the confirmation, which ends the program.
    void btnKapatClick();
    void k1Click();
    // "Parçalı Ödeme Al": checks the bill on screen and opens the payment window for it.
    void Btn_OdemeAlClick();
    // "Pos Ödeme İste": the device payment of the bill on screen.
    void BtnPavoMasaOdemeAlClick();
    void OnlineDestekClick();

    // --- State --------------------------------------------------------------------------------------
    TBilgiler Bilgiler;
    TFilteredList<TGarson> Garsonlar;
    TFilteredList<TDepartman> Departmanlar;
    // The product grid from the INI file; a value below 1 or no integer counts as the default.
    int UrunSutunSayisi = 4;
    int UrunSatirYuksekligi = 70;
    TKeepAlive TBaglantiTest;
    // Device payments through the bill-integration program.
    TPosOdeme* Pos = nullptr;

    // --- Window parts ---------------------------------------------------------------------------------
    // The bill panel: the sales screen's bill area pFis over the command bar Pln_Yan (beside it,
    // on the left, in the mirrored layout).
    QWidget* pMenu;
    QWidget* pFis;
    QWidget* Pln_Yan;
    // The pages only the program switches: TabSiparis (0, "Siparişler") and Tab_Pesin (1,
    // "Hızlı Peşin Satış"); each is an empty container with a vertical layout.
    QStackedWidget* Pln_Secenek;
    QWidget* TabSiparis;
    QWidget* Tab_Pesin;
    // The signed-in user's code followed by ".".
    QLabel* lblGarson;
    // Status bar: the signed-in user's name, the date and the time.
    QLabel* lblKullanici;
    QLabel* lblTarih;
    QLabel* lblSaat;
    QMenu* Kasiyer1;
    QPushButton* btnKapat;
    QPushButton* btnDurum;
    QPushButton* btnPosOdemeIste;
    QPushButton* btnFisListesi;
    QPushButton* btnParcaliOdeme;

    // --- Sales-screen seam ----------------------------------------------------------------------------
    TBilgiler& bilgiler() override { return Bilgiler; }
    // Kind 0 the waiter list, 1 the department list: by name the code of the last match, else
    // the name; "" when nothing matches (both lists stay empty on this terminal).
    QString Bul(int kind, bool byName, const QString& key) const override;

protected:
    // The close sequence: keep-alive stopped, data module disconnected, lists emptied.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void buildMenu();
    void buildCommandBar();
    void buildStatusBar();
    void applyPlacement(const TWindowPlacement& placement);
    void applyMirroredLayout(bool mirrored);
    void readProductGridSettings();
    void readSaleSettings();
    void showClock();
    // A menu item or button that runs open through the command wrapper after guard; disabled
    // while open is empty (the window it opens is not built yet).
    QAction* addCommand(QMenu* menu, const QString& caption, const command::Guard& guard,
                        std::function<void()> open);
    QPushButton* addButton(const QString& caption, const command::Guard& guard, std::function<void()> open);
    // Creates the window, shows it modally and frees it.
    template <typename Window> void openModal();

    TDM& dm_;
    QBoxLayout* mainLayout_ = nullptr;
    QBoxLayout* menuLayout_ = nullptr;
    QBoxLayout* commandLayout_ = nullptr;
    QTimer clock_;

    // ===== Sales screen: defined in MainFormSales.cpp =====================================================
    // The bill on screen is Bilgiler.AdisyonId, an open quick-sale bill; the product groups and
    // buttons, the keypad and the barcode box are in MainFormProducts.cpp, the scale and the
    // customer displays in MainFormDevices.cpp.
public:
    // --- The bill on screen and the quick-sale list ------------------------------------------------
    void ShowBill(const QString& adisyonIdText, const QString& departmanKodu) override;
    // The bill on screen exists, is still open and no device run works on it; otherwise the user
    // has been told why (and the bill is shown as it now is).
    bool PaketSatisYaDaNormalAdisyonVarMi();
    // A bill is on screen and no device run works on it (told); whether it is still open is left
    // to the step that writes it.
    bool billTakesChanges();
    // Page 0 "Siparişler", page 1 "Hızlı Peşin Satış".
    void RefreshSalesScreen(int page);
    // Reloads the open quick-sale bills; the bill on screen stays on screen when it is still
    // listed (found by its ID), otherwise the first bill, or none, is shown.
    void LoadQuickSales();
    void LoadBillLines();
    void ShowBillTotals();
    // The bill on screen's amounts into its row of the quick-sale list.
    void RefreshQuickSaleRow(const TSatisVerisi::Tutarlar& tutarlar);
    // The info-panel template with its placeholders replaced by the bill's values, HTML-escaped.
    static QString FillBillInfo(const QString& sablon, const db::DataSet& bill);
    // A bill that waits for payment (MODU = 1): pay it, take orders again, or neither.
    void OpenWaitingQuickBill(int adisyonId);

    // "Yeni  Satiş", "Yeni Sipariş Ekle" (also a double click on the list), "Fişi Sil".
    void BtnYeniHizliClick();
    void BtnHizliSiparisClick();
    void BTN_SilClick();
    // "Artir" (tag 0), "Azalt" (1) and "0,5" (2) on the focused bill line.
    void AdisyonDetayIslem(int tag);
    // "Satır Sil".
    void BtnSilClick();
    void GridHizliFocusedRecordChanged();

    // --- Product groups, product buttons, keypad and barcode ------------------------------------------
    void LoadGroups();
    void LoadGroupProducts(const QString& grupKodu);
    void lst_UrunGrupItemClick(int index);
    // A touch on a product button: adds the product with the quantity edit's quantity.
    void lstUrunClickCell(int row, int column);
    // A keypad key ("0,5", "1" to "9", "Adet Onayla"): adds the selected product at once.
    void Btn1Click(const QString& keyCaption);
    // Adds a line to the bill on screen; SatirEklendi tells whether it did.
    void AddLineToBill(const QString& urunKodu, const QString& urunAdi, db::Money adet, db::Money birimFiyat,
                       db::Money kdvOran);
    const TUrun* SelectedUrun() const;
    // "Fiyat Değiştir" for the focused bill line.
    void Btn_FiyatYazClick();
    // The input focus left the order page: quantity "0", barcode box empty.
    void TabSiparisExit();
    // Enter in the barcode box: a product barcode, or a scale label with code and weight.
    void LabeledEdit1KeyPress();
    bool SatirEklendi = false;

    // --- Scale and customer displays ----------------------------------------------------------------
    bool LcdAktif() const override;
    void LcdYeniAdisyon() override;
    // The advertising application is told that the payment flow begins (flag false).
    void NotifyAdDisplay(bool flag);
    // The scale on portName ("COM3" as installed), its signals wired to the screen.
    void AttachScale(const QString& portName);
    // After sign-in: the scale panel and its log are shown only when a scale is configured.
    void ApplyScaleSwitch();
    TTeraziLink* Terazi = nullptr;
    std::shared_ptr<TLcdEkran> Lcd;
    std::shared_ptr<TReklamEkrani> Reklam;

    // --- Window parts ---------------------------------------------------------------------------------
    QLabel* pnlMasaBilgileri;
    QLabel* StatusBar1;
    grid::GridView* AdisyonDetayData;
    QLineEdit* TXTSatisTutar;
    QLineEdit* txtTutar;
    QPushButton* BtnYeniHizli;
    QPushButton* BtnArtir;
    QPushButton* BtnAzalt;
    QPushButton* BtnYarim;
    QPushButton* BtnSil;
    QPushButton* Btn_FiyatYaz;
    QWidget* PnlTerazi;
    QPushButton* btnPortAc;
    QPushButton* BtnTeraziSifirla;
    TTeraziLog* Memo1;
    grid::GridView* GridHizli;
    QPushButton* BtnHizliSiparis;
    QPushButton* BTN_Sil;
    QListWidget* lst_UrunGrup;
    TUrunGrid* lstUrun;
    QLineEdit* LabeledEdit1;
    QLineEdit* TAdet;
    QList<QPushButton*> keypad;

private:
    void buildSalesScreen();
    // The device run (MainFormPayment.cpp).
    void wirePayment();
    // The payment window's device payment: its bill becomes the bill on screen first.
    void DevicePayment(int adisyonId);
    QWidget* buildBillPanel();
    QWidget* buildScalePanel();
    void buildQuickSalePage();
    // Every way out asks the same: the device-run question, then question.
    bool confirmQuit(const QString& question);
    void quit(const QString& question);
    void buildOrderPage();
    QPushButton* salesButton(const QString& caption, const QString& name, QWidget* parent);
    // The hidden line ID of the focused bill line, after the checks the line commands make:
    // nothing without a bill or while the device works on it, "Kayit secin" without a focused
    // line; a bill without lines is passed over silently unless askWithoutLines.
    std::optional<int> focusedLineId(bool askWithoutLines);
    // Reloads the bill's lines and amounts and focuses the line at row again.
    void afterLineChange(std::optional<int> row);
    // A sale step's lines and amounts on screen (not the quick-sale list's row), the line at row
    // focused again; a refused step is told and the bill shown as it now is (false).
    bool showStep(const TBillStep& step, std::optional<int> row);
    // The one way a command tells that the bill on screen is no longer open: a closed bill is shown
    // as it now is, a deleted one leaves the screen (the quick-sale list is read again); then the
    // reason is told, once.
    void showBillNoLongerOpen();
    void focusLine(std::optional<int> row);
    // After the keep-alive's reconnect: the quick-sale list and the bill on screen read again.
    void reloadAfterReconnect();
    // The sales-amount and total edits; zeros for no bill.
    void showTotals(const std::optional<TSatisVerisi::Tutarlar>& tutarlar);
    // The keypad's pause after a line: the quantity shows zero and the scale is zeroed meanwhile.
    void settleAfterKeypadLine();
    // Shows a bill that is already open instead of a new one; false when there is none.
    bool showEmptyQuickSale();

    TSatisVerisi satis_{dm_};
    bool loadingQuickSales_ = false;
    // The cashier has answered the exit questions: the close that follows asks nothing more.
    bool quitConfirmed_ = false;
    // The payment window's links to this window, for as long as it lives (MainFormPayment.cpp).
    hooks::Install<TPaymentAdDisplay> adDisplayLink_{[this](bool flag) { NotifyAdDisplay(flag); }};
    hooks::Install<TPaymentDevice> devicePaymentLink_{[this](int adisyonId) { DevicePayment(adisyonId); }};
};
