#pragma once

#include "KeepAlive.h"
#include "SalesScreen.h"
#include "shared/STDTipler.h"

#include <QMainWindow>
#include <QTimer>
#include <functional>

class QAction;
class QBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class TDM;
struct TWindowPlacement;

// What a command asks before it opens its window; a refusal is told to the user.
struct TGuard {
    enum Kind { None, Right, Cash, Admin };
    Kind kind = None;
    QString form;
    QString right;

    static TGuard none() { return {}; }
    // TDM::HasRight(form, right).
    static TGuard rightOn(const QString& form, const QString& right) { return {Right, form, right}; }
    // The cash-register right of the signed-in user.
    static TGuard cash() { return {Cash, {}, {}}; }
    // The administrator password.
    static TGuard admin() { return {Admin, {}, {}}; }
};

// The terminal's main window: signs the user in, places itself from the INI file, hosts the
// sales screen, keeps the connection alive and opens every other window from its menu and
// command bar.
class TfMainForm : public QMainWindow, public TSalesScreen {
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

    // --- Shared with other windows ------------------------------------------------------------------
    // An on-screen key on a text control: "Sil" empties it, any other caption is appended.
    // Controls without a text to type into are left alone.
    static void TouchKey(QWidget* control, const QString& keyCaption);
    // An error no command caught: written to the daily error log and shown with its message.
    static void HataAyiklaException(const QString& message);

    // --- Commands -------------------------------------------------------------------------------------
    // Asks what the guard asks; a refused right or a missing cash right is told to the user.
    bool Permits(const TGuard& guard);
    // "Terk" and "Çıkış": the main window closes after the confirmation, which ends the program.
    void btnKapatClick();
    void k1Click();
    void OnlineDestekClick();

    // --- State --------------------------------------------------------------------------------------
    TBilgiler Bilgiler;
    TFilteredList<TGarson> Garsonlar;
    TFilteredList<TDepartman> Departmanlar;
    // The product grid from the INI file; a value below 1 or no integer counts as the default.
    int UrunSutunSayisi = 4;
    int UrunSatirYuksekligi = 70;
    TKeepAlive TBaglantiTest;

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
    void startOnScreenKeyboard();
    void showClock();
    // A menu item or button that runs guard and then open; disabled while open is empty (the
    // window it opens is not built yet).
    QAction* addCommand(QMenu* menu, const QString& caption, const TGuard& guard, std::function<void()> open);
    QPushButton* addButton(const QString& caption, const TGuard& guard, std::function<void()> open);
    std::function<void()> guarded(const TGuard& guard, std::function<void()> open);
    // Creates the window, shows it modally and frees it.
    template <typename Window> void openModal();

    TDM& dm_;
    QBoxLayout* mainLayout_ = nullptr;
    QBoxLayout* menuLayout_ = nullptr;
    QBoxLayout* commandLayout_ = nullptr;
    QTimer clock_;

    // ===== Sales screen: defined in MainFormSales.cpp =====================================================
public:
    void ShowBill(const QString& adisyonIdText, const QString& departmanKodu) override;
    bool LcdAktif() const override;
    void LcdYeniAdisyon() override;
    // Page 0 "Siparişler", page 1 "Hızlı Peşin Satış".
    void RefreshSalesScreen(int page);
};

extern TfMainForm* fMainForm;
