/*
 * Builds and runs the main window of the sales terminal. The constructor makes the panels, menus
 * and status bar; FormShow then logs the user in and applies what depends on that user or on the
 * INI file. Bilgiler carries the user's code and rights from Login to the guards, the cashier menu
 * and the data module. addCommand and addButton pair a guard with an action and disable an entry
 * that has nothing to open. Leaving by button or menu asks first and then closes through
 * closeEvent, where the keep-alive stops before the connection goes down.
 */
#include "MainForm.h"

#include "DMUnit.h"
#include "FAcikAdisyonlar.h"
#include "FAyarlar.h"
#include "FLogin.h"
#include "FProgTarih.h"
#include "FYazicilar.h"
#include "TeraziLink.h"
#include "TouchKeyboard.h"
#include "WindowPlacement.h"
#include "WindowRegistry.h"
#include "platform/command/Command.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/MenuState.h"
#include "platform/dialogs/ScreenFit.h"
#include "platform/dialogs/TouchStyle.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

namespace {

const QString Monitor = QStringLiteral("Monitor");

// An INI number of the product grid: below 1 or no integer counts as the default.
int positiveOr(const QString& text, int fallback) {
    // With a fallback of 4, "6" gives 6, while "0", "-3", "abc" and an empty text give 4.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= 1 ? value : fallback;
}

// A window of the layers above the core, registered by the program: disabled when it is not.
std::function<void()> registered(TDM& dm, QWidget* parent, const QString& name) {
    // The name is looked up once, while the menu or bar is being built. A window therefore has to
    // be registered before the main window is constructed; registered later, its entry stays
    // disabled.
    TWindowOpener open = RegisteredWindow(name);
    if (!open)
        return {};
    // The opener is copied into the closure, but dm is held by reference and must outlive the
    // command.
    return [&dm, parent, open] { open(dm, parent); };
}

// The body of a command whose window may not be built yet: its guard is in place all the same.
std::function<void()> unlessAwaited(std::function<void()> open) {
    // Calling an empty std::function throws std::bad_function_call, so the test turns a missing
    // window into a command that does nothing.
    return [open = std::move(open)] {
        if (open)
            open();
    };
}

// Translates between the two fields of a list item: a name gives its code, a code gives its name.
// The loop does not stop at the first hit, so among duplicates the last one wins; without a match
// the result is an empty string.
template <typename T> QString lookUp(const TFilteredList<T>& list, bool byName, const QString& key) {
    typename TFilteredList<T>::TFilteredEnumerator items(
        &list, [byName, &key](const T& item) { return (byName ? item.Adi : item.Kodu) == key; });
    QString found;
    while (items.MoveNext())
        found = byName ? items.GetCurrent().Kodu : items.GetCurrent().Adi;
    return found;
}

} // namespace

TfMainForm::TfMainForm(TDM& dm, QWidget* parent)
    : QMainWindow(parent)
    , TBaglantiTest(dm)
    , dm_(dm) {
    setObjectName(QStringLiteral("fMainForm"));
    setWindowTitle(QStringLiteral("Korvalis Tezgo 2025"));
    resize(1280, 1024);
    buildWindow();
    buildMenu();
    buildStatusBar();
    buildSalesScreen();
    wirePayment();
    // Set last, so the data module gets to know the screen only once it is completely built.
    dm_.Screen = this;
}

TfMainForm::~TfMainForm() {
    // Another screen may have taken the place meanwhile; its pointer must not be wiped by this
    // one's end.
    if (dm_.Screen == this)
        dm_.Screen = nullptr;
}

// --- Window -------------------------------------------------------------------------------------

void TfMainForm::buildWindow() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    pMenu = new QWidget(central);
    pMenu->setObjectName(QStringLiteral("pMenu"));
    pFis = new QWidget(pMenu);
    pFis->setObjectName(QStringLiteral("pFis"));
    auto* fisLayout = new QVBoxLayout(pFis);
    fisLayout->setContentsMargins(0, 0, 0, 0);
    lblGarson = new QLabel(pFis);
    lblGarson->setObjectName(QStringLiteral("lblGarson"));
    lblGarson->setFont(dialogs::touch::font(14, true));
    fisLayout->addWidget(lblGarson);
    fisLayout->addStretch();
    // Has to run at this point: it creates Pln_Yan as a child of pMenu, and the layout below adds
    // Pln_Yan.
    buildCommandBar();
    // Kept in a member, like the main and the command layout, because applyMirroredLayout turns
    // its direction later.
    menuLayout_ = new QBoxLayout(QBoxLayout::TopToBottom, pMenu);
    menuLayout_->setContentsMargins(0, 0, 0, 0);
    menuLayout_->addWidget(pFis, 1);
    menuLayout_->addWidget(Pln_Yan);

    Pln_Secenek = new QStackedWidget(central);
    Pln_Secenek->setObjectName(QStringLiteral("Pln_Secenek"));
    TabSiparis = new QWidget(Pln_Secenek);
    TabSiparis->setObjectName(QStringLiteral("TabSiparis"));
    Tab_Pesin = new QWidget(Pln_Secenek);
    Tab_Pesin->setObjectName(QStringLiteral("Tab_Pesin"));
    // The first page added becomes the current one of a QStackedWidget, so the window starts on
    // TabSiparis.
    for (QWidget* page : {TabSiparis, Tab_Pesin}) {
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        Pln_Secenek->addWidget(page);
    }

    mainLayout_ = new QBoxLayout(QBoxLayout::LeftToRight, central);
    // Stretch 2 against 3 gives the bill panel about two fifths of the width: roughly 512 of 1280
    // pixels, margins and minimum sizes aside.
    mainLayout_->addWidget(pMenu, 2);
    mainLayout_->addWidget(Pln_Secenek, 3);
}

void TfMainForm::buildCommandBar() {
    Pln_Yan = new QWidget(pMenu);
    Pln_Yan->setObjectName(QStringLiteral("Pln_Yan"));
    commandLayout_ = new QBoxLayout(QBoxLayout::LeftToRight, Pln_Yan);
    commandLayout_->setContentsMargins(0, 0, 0, 0);
    // These guards are made in the constructor, before Login has had Bilgiler filled. A command
    // given none has no condition of its own.
    const command::Guard none, cash = guards::cash(Bilgiler);
    btnKapat = addButton(QStringLiteral("Terk"), none, [this] { btnKapatClick(); });
    btnDurum = addButton(QStringLiteral("Durum"), cash, registered(dm_, this, QStringLiteral("TFDurum")));
    btnPosOdemeIste =
        addButton(QStringLiteral("Pos Ödeme İste"), none, [this] { BtnPavoMasaOdemeAlClick(); });
    btnFisListesi = addButton(QStringLiteral("Fiş Listesi"), none, [this] { RefreshSalesScreen(1); });
    btnParcaliOdeme = addButton(QStringLiteral("Parçalı Ödeme Al"), cash, [this] { Btn_OdemeAlClick(); });
}

void TfMainForm::buildMenu() {
    menuBar()->setFont(dialogs::touch::font(13, true));
    const auto right = [this](const char* form, const char* name) {
        return guards::right(dm_, QString::fromLatin1(form), QString::fromLatin1(name));
    };
    const command::Guard none, cash = guards::cash(Bilgiler), admin = guards::admin(dm_);

    QMenu* tanimlar = menuBar()->addMenu(QStringLiteral("Tanımlar"));
    QMenu* sistem = tanimlar->addMenu(QStringLiteral("Sistem İşlemleri"));
    addCommand(sistem, QStringLiteral("Modul Ayarları"), admin, [this] { TFAyarlar::Open(dm_); });
    addCommand(sistem, QStringLiteral("Yazıcı Ayarları"), admin, [this] { openModal<TFYazicilar>(); });
    addCommand(sistem, QStringLiteral("Log Listesi"), right("Tanimlar", "LISTE"),
               registered(dm_, this, QStringLiteral("TFLogListe")));
    addCommand(sistem, QStringLiteral("Program Tarihi"), admin, [this] { openModal<TFProgTarih>(); });
    addCommand(sistem, QStringLiteral("Departman Tanımları"), right("Tanimlar", "LISTE"),
               registered(dm_, this, QStringLiteral("TFMasaSalonList")));
    addCommand(tanimlar, QStringLiteral("Ürün Grup Özellik Tanımları"), right("Urun", "LISTE"),
               registered(dm_, this, QStringLiteral("TfUrunKartListe")));

    Kasiyer1 = menuBar()->addMenu(QStringLiteral("Kasiyer"));
    Kasiyer1->setObjectName(QStringLiteral("Kasiyer1"));
    // Off until somebody has logged in; Login switches the whole menu according to KasaYetkisi.
    Kasiyer1->menuAction()->setEnabled(false);
    addCommand(Kasiyer1, QStringLiteral("Müşteri  Bakiye / İşlemleri"), none,
               registered(dm_, this, QStringLiteral("TFMusteriBakiye")));
    addCommand(Kasiyer1, QStringLiteral("Müşteri Listesi"), none,
               registered(dm_, this, QStringLiteral("TFMusteriListe")));
    addCommand(Kasiyer1, QStringLiteral("Fiş Detay Listesi"), cash,
               [this] { TFAcikAdisyonlar::Open(dm_, Bilgiler); });
    addCommand(Kasiyer1, QStringLiteral("Satıştaki Ürünler"), right("Urun", "LISTE"),
               registered(dm_, this, QStringLiteral("TFSatistaUrunler")));
    addCommand(Kasiyer1, QStringLiteral("Kapalı Fiş Değişikliği"), none,
               registered(dm_, this, QStringLiteral("TfFisListe")));
    QMenu* raporlar = Kasiyer1->addMenu(QStringLiteral("Raporlar"));
    addCommand(raporlar, QStringLiteral("Detaylı Ürün Satış Analizi  (Adisyon)"), none,
               registered(dm_, this, QStringLiteral("TFSecimliRapor.Detay")));
    addCommand(raporlar, QStringLiteral("Departman Günlük Toplamli Ürün Satıcı ( Adisyon)"), none,
               registered(dm_, this, QStringLiteral("TFSecimliRapor.Departman")));
    addCommand(raporlar, QStringLiteral("Gün Bazında Ürün Satış ve Maliyet Toplamları"),
               right("Rapor", "RAPOR"), registered(dm_, this, QStringLiteral("TFUrun_Top_Mal")));
    addCommand(raporlar, QStringLiteral("Silinen Fişler"), admin,
               registered(dm_, this, QStringLiteral("TFIadeRap")));
    addCommand(raporlar, QStringLiteral("Seçimli Rapor Fiş Kasa Hareketleri"), none,
               registered(dm_, this, QStringLiteral("TFKasaAylikRapor")));
    addCommand(raporlar, QStringLiteral("Seçimli Ürün Raporları"), right("Rapor", "RAPOR"),
               registered(dm_, this, QStringLiteral("TFUrunSecimliRapor")));
    QMenu* kullaniciRaporlari = Kasiyer1->addMenu(QStringLiteral("Kullanıcı Raporları"));
    addCommand(kullaniciRaporlari, QStringLiteral("Raporlar"), right("Rapor", "LISTE"),
               registered(dm_, this, QStringLiteral("TFRaporlar")));
    // The bill on screen is recomputed on the server; the screen is not reloaded.
    addCommand(Kasiyer1, QStringLiteral("Tutar Hesapla"), none, [this] { dm_.RecalcBill(); });
    addCommand(Kasiyer1, QStringLiteral("X Raporu PosRaporlu"), cash,
               registered(dm_, this, QStringLiteral("TFXRaporSecimli")));

    menuBar()->addAction(QStringLiteral("Online Destek"), this,
                         command::slot(this, &TfMainForm::OnlineDestekClick));
    menuBar()->addAction(QStringLiteral("Çıkış"), this, command::slot(this, &TfMainForm::k1Click));
    // Runs after all menus have been added, because findChildren also reaches the nested ones and
    // gives them the font.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        menu->setFont(dialogs::touch::font(13));
    dialogs::menus::disableWhenEmpty(*menuBar());
}

void TfMainForm::buildStatusBar() {
    const auto panel = [this](const QString& text) {
        auto* label = new QLabel(text, statusBar());
        label->setFont(dialogs::touch::font(11));
        label->setContentsMargins(8, 0, 8, 0);
        return label;
    };
    statusBar()->addWidget(panel(QStringLiteral("Sirket Kodu")));
    statusBar()->addWidget(panel(QStringLiteral("Kullanici")));
    lblKullanici = panel(QString());
    lblKullanici->setObjectName(QStringLiteral("lblKullanici"));
    statusBar()->addWidget(lblKullanici, 1);
    lblTarih = panel(QString());
    lblSaat = panel(QString());
    // Permanent widgets sit at the right end and are not covered by temporary status messages.
    statusBar()->addPermanentWidget(lblTarih);
    statusBar()->addPermanentWidget(lblSaat);
    clock_.setInterval(1000);
    connect(&clock_, &QTimer::timeout, this, command::slot(this, &TfMainForm::showClock));
    // Called once by hand, since the timer fires for the first time only after a full second.
    showClock();
    clock_.start();
}

void TfMainForm::showClock() {
    // One reading serves both labels; with two, midnight could fall between them and show the old
    // date beside 00:00:00.
    const QDateTime now = QDateTime::currentDateTime();
    lblTarih->setText(now.toString(QStringLiteral("dd.MM.yyyy")));
    lblSaat->setText(now.toString(QStringLiteral("hh:mm:ss")));
}

// --- Life cycle -----------------------------------------------------------------------------------

bool TfMainForm::FormShow() {
    // Only the sign of the result counts: -1 ends the start-up here, before any placement,
    // keep-alive or setting has been applied, and false tells the caller so.
    if (Login() < 0)
        return false;
    const QList<QScreen*> screens = QGuiApplication::screens();
    QList<QRect> monitors;
    for (const QScreen* screen : screens)
        monitors.append(screen->geometry());
    // The rectangles are listed in the order of QGuiApplication::screens(), the same list that
    // applyPlacement indexes with the chosen monitor number.
    applyPlacement(TWindowPlacement::FromIni(monitors));
    applyMirroredLayout(TDM::IniRead(Monitor, QStringLiteral("Sag Menu modu"), QStringLiteral("0")) == u"1");
    Kasiyer1->menuAction()->setEnabled(Bilgiler.KasaYetkisi);
    // Connected before the keep-alive starts, so that no reconnect can pass unnoticed.
    connect(&TBaglantiTest, &TKeepAlive::reconnected, this,
            command::slot(this, &TfMainForm::reloadAfterReconnect));
    TBaglantiTest.start();
    if (TDM::IniRead(Monitor, QStringLiteral("Sanal Klavye"), QStringLiteral("0")) == u"1")
        StartTouchKeyboard();
    // Code 7 with the name Kasa gives "7: Kasa:". Both values go into one arg() call, so a percent
    // sign followed by a digit in the code is not taken for a placeholder.
    dm_.UserStamp = QStringLiteral("%1: %2:").arg(Bilgiler.KullaniciKodu, Bilgiler.KullaniciAdi);
    dm_.UserCode = Bilgiler.KullaniciKodu;
    dm_.IsAdmin = Bilgiler.SysAdmin;
    lblKullanici->setText(Bilgiler.KullaniciAdi);
    // Both groups of settings are read before RefreshSalesScreen draws the sales screen for the
    // first time.
    readProductGridSettings();
    readSaleSettings();
    ApplyScaleSwitch();
    RefreshSalesScreen(1);
    return true;
}

// Returns 10 after an accepted login and -1 otherwise. When ConnectAndFill fails, the login window
// is not shown at all. The menu state and the waiter label are set only on success, so a failed
// login leaves them as they were.
int TfMainForm::Login() {
    TFLogin login(dm_, Bilgiler);
    if (!login.ConnectAndFill() || dialogs::service().execModal(login) != QDialog::Accepted)
        return -1;
    Kasiyer1->menuAction()->setEnabled(Bilgiler.KasaYetkisi);
    lblGarson->setText(Bilgiler.KullaniciKodu + u'.');
    return 10;
}

void TfMainForm::applyPlacement(const TWindowPlacement& placement) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    // A number outside the connected screens is ignored: with two screens, 0 and 1 are used, while
    // 2 leaves the window on the screen it has.
    if (placement.monitor >= 0 && placement.monitor < screens.size())
        setScreen(screens[placement.monitor]);
    // Changing a window flag hides a window that is already visible, so the window has to be shown
    // after this call.
    setWindowFlag(Qt::FramelessWindowHint, placement.frameless);
    // A dimension that is not given keeps its current value: from 1280 x 1024, a width of 800
    // alone leads to 800 x 1024.
    if (placement.width || placement.height)
        resize(placement.width.value_or(width()), placement.height.value_or(height()));
    // Left and top place the whole window, title bar included: taken for the client part they
    // would push the title bar off the top of the screen.
    if (placement.left || placement.top)
        dialogs::screen::placeFrame(*this, {placement.left.value_or(frameGeometry().left()),
                                            placement.top.value_or(frameGeometry().top())});
    // Adds the maximized bit to the state and keeps the other bits.
    if (placement.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    if (!placement.message.isEmpty())
        dialogs::service().message(placement.message);
}

void TfMainForm::applyMirroredLayout(bool mirrored) {
    // Mirrored: the bill panel on the right, its command bar upright on its left edge.
    mainLayout_->setDirection(mirrored ? QBoxLayout::RightToLeft : QBoxLayout::LeftToRight);
    menuLayout_->setDirection(mirrored ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom);
    commandLayout_->setDirection(mirrored ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void TfMainForm::readProductGridSettings() {
    // The default stands here twice for two cases: IniRead returns it when the key is missing,
    // positiveOr when the stored text is unusable.
    UrunSutunSayisi =
        positiveOr(TDM::IniRead(Monitor, QStringLiteral("Urun sutun sayisi"), QStringLiteral("4")), 4);
    UrunSatirYuksekligi =
        positiveOr(TDM::IniRead(Monitor, QStringLiteral("Urun satir yuksekligi"), QStringLiteral("70")), 70);
}

void TfMainForm::readSaleSettings() {
    satis_.ReadSaleSettings(Bilgiler);
}

// quit() has already asked and set quitConfirmed_ before it calls close(), so the question does
// not come twice. Reading the flag also clears it: one confirmation is good for one close, and a
// later request asks again.
void TfMainForm::closeEvent(QCloseEvent* event) {
    // A close request of the window manager (Alt+F4, the title bar) asks as "Çıkış" does.
    if (!std::exchange(quitConfirmed_, false) &&
        !confirmQuit(QStringLiteral("Çıkmak istediğinizden emin misiniz ?"))) {
        event->ignore();
        return;
    }
    // Stopped before the connection is closed: TKeepAlive ignores the verdict of a check still
    // under way once it is stopped, and so cannot reconnect the link that Connect(false) ends.
    TBaglantiTest.stop();
    Terazi->ClosePort();
    dm_.Connect(false);
    Garsonlar.clear();
    Departmanlar.clear();
    event->accept();
}

// --- Shared with other windows ------------------------------------------------------------------

void TfMainFormShared::TouchKey(QWidget* control, const QString& keyCaption) {
    // "Sil" empties the whole field, not just its last character; another caption is appended, so
    // "12" and the key "3" give "123".
    const auto apply = [&keyCaption](const QString& text) {
        return keyCaption == u"Sil" ? QString() : text + keyCaption;
    };
    // An editable combo box is handled through its inner line edit. A control of another kind, a
    // fixed combo box or a null pointer matches none of the casts and is left alone.
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable())
        control = combo->lineEdit();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(apply(edit->text()));
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        memo->setPlainText(apply(memo->toPlainText()));
}

void TfMainFormShared::HataAyiklaException(const QString& message) {
    command::report(message, message);
}

// Kind 0 searches the waiters and 1 the departments. Another kind gives an empty string, just as
// an unknown key does, so the caller cannot tell the two apart.
QString TfMainForm::Bul(int kind, bool byName, const QString& key) const {
    switch (kind) {
    case 0:
        return lookUp(Garsonlar, byName, key);
    case 1:
        return lookUp(Departmanlar, byName, key);
    default:
        return {};
    }
}

// --- Commands -------------------------------------------------------------------------------------

QAction* TfMainForm::addCommand(QMenu* menu, const QString& caption, const command::Guard& guard,
                                std::function<void()> open) {
    QAction* action = menu->addAction(caption);
    // Must come before the connect below, which moves open away; after that its state no longer
    // says whether there was a window.
    action->setEnabled(bool(open));
    connect(action, &QAction::triggered, this, command::slot(guard, unlessAwaited(std::move(open))));
    return action;
}

QPushButton* TfMainForm::addButton(const QString& caption, const command::Guard& guard,
                                   std::function<void()> open) {
    auto* button = new QPushButton(caption, Pln_Yan);
    button->setFont(dialogs::touch::font(13, true));
    // At least as wide as its caption: the layout never cuts a command's text.
    button->setMinimumHeight(60);
    // Without focus on click, the field the user was typing in keeps it when a command button is
    // touched.
    button->setFocusPolicy(Qt::NoFocus);
    button->setEnabled(bool(open));
    connect(button, &QPushButton::clicked, this, command::slot(guard, unlessAwaited(std::move(open))));
    // Appended in the order of the calls, so the sequence in buildCommandBar is the sequence on
    // the bar.
    commandLayout_->addWidget(button);
    return button;
}

// The window lives on the stack and is destroyed as soon as it has closed, which is when
// TFYazicilar closes its data set. The dialog result is not used: such a window has to save its
// own work.
template <typename Window> void TfMainForm::openModal() {
    Window window(dm_);
    dialogs::service().execModal(window);
}

namespace {
// A device run still under way would lose its result with the program: the cashier says so first.
bool quitDespiteDeviceRun() {
    // With no device run under way this is true at once, without a question.
    return !TPosOdeme::AnyRunning() ||
           TDM::Confirm(QStringLiteral("Ödeme cihazında süren bir işlem var. Yine de çıkılsın mı?"));
}
} // namespace

bool TfMainForm::confirmQuit(const QString& question) {
    // The device question comes first, and a "no" there ends the matter without asking the second.
    // During a device run the cashier therefore has to agree twice.
    return quitDespiteDeviceRun() && TDM::Confirm(question);
}

void TfMainForm::quit(const QString& question) {
    if (!confirmQuit(question))
        return;
    // Set directly before close(), whose closeEvent consumes it.
    quitConfirmed_ = true;
    close();
}

void TfMainForm::btnKapatClick() {
    quit(QStringLiteral("Çıkmak istediğinizden emin misiniz ?"));
}

void TfMainForm::k1Click() {
    quit(QStringLiteral("Cikmak istediginizden emin misiniz?"));
}

void TfMainForm::OnlineDestekClick() {
    const QString address =
        dm_.GetSetting(QStringLiteral("Sistem"), QStringLiteral("Online Destek Adresi"), QString());
    // fromUserInput completes a bare host name with the http scheme, so the setting may be written
    // without one; a local path becomes a file URL and is turned down by the scheme test below.
    const QUrl url = QUrl::fromUserInput(address);
    // Only a web page is opened: the address is a setting anyone with the settings window can change.
    if (address.isEmpty() || !url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) {
        TDM::Info(QStringLiteral("Online destek adresi tanımlı değil."));
        return;
    }
    QDesktopServices::openUrl(url);
}
