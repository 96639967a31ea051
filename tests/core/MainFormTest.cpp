/*
 * Tests the main window against a real database and INI file, from the sign-in dialog to the
 * closing question. Most tests write their INI keys or database rows first, then call start(),
 * which queues the answer to the sign-in dialog and runs FormShow(), and only then look at the
 * form. Dialogs are answered by a ScriptedDialogs object, so each answer has to be queued before
 * the call that opens the dialog. Window placement is also checked without a form, from made-up
 * monitor rectangles. The last tests end the database session from a second connection and watch
 * the keep-alive bring it back.
 */
#include "core/MainForm.h"

#include "SignInFixture.h"
#include "core/FLogin.h"
#include "core/FSifreGir.h"
#include "core/WindowPlacement.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using dialogs::ScriptedDialogs;

namespace {

// Drives the sign-in window: picks the user by code, types the password and presses "Giriş".
std::function<void(QDialog&)> signIn(const QString& kodu, const QString& password) {
    // Both strings are captured by value because the function runs later, when the dialog opens.
    // The cast to a reference throws if a dialog other than the sign-in window comes up.
    return [kodu, password](QDialog& window) {
        auto& login = dynamic_cast<TFLogin&>(window);
        // The user code is kept in the item's UserRole data, apart from the visible text. A code
        // that is not in the list leaves the current row as it was.
        for (int i = 0; i < login.List_GarsonSec->count(); ++i)
            if (login.List_GarsonSec->item(i)->data(Qt::UserRole).toString() == kodu)
                login.List_GarsonSec->setCurrentRow(i);
        login.txtPass->setText(password);
        QTest::mouseClick(login.btnGiris, Qt::LeftButton);
    };
}

// Finds the first command with this caption at any depth below the window. Actions that open a
// submenu are passed over, so a menu title with the same caption is not taken for the command.
// Null tells the guard test to look for a button instead.
QAction* menuAction(QWidget& window, const QString& caption) {
    for (QAction* action : window.findChildren<QAction*>())
        if (action->text() == caption && !action->menu())
            return action;
    return nullptr;
}

QPushButton* button(QWidget& window, const QString& caption) {
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Joins all files of the log folder, so that a test needs to know neither the file's name nor its
// date. A file that cannot be opened adds nothing.
QString dailyLog() {
    QString text;
    for (const QFileInfo& file : QDir(ini::homePath(QStringLiteral("logs"))).entryInfoList(QDir::Files)) {
        QFile f(file.filePath());
        if (f.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(f.readAll());
    }
    return text;
}

} // namespace

// Signs in one of two opposite users: "2" is expected to have the cash right but not to be an
// administrator, "8" the reverse and with an empty password. Tests that need other INI keys write
// them before start(), since FormShow() reads them.
class MainWindow : public SignInFixture {
protected:
    void SetUp() override {
        SignInFixture::SetUp();
        addUser("2", "Kasiyer Ayşe", "1234", 1, 0);
        addUser("8", "Garson Veli", "", 0, 1);
    }

    // Signs the user in through the start-up; the INI's placement is the normal window.
    void start(const QString& kodu, const QString& password) {
        TDM::IniWrite(QStringLiteral("Monitor"), QStringLiteral("Kiosk modu"), QStringLiteral("0"));
        ScriptedDialogs script;
        // Queued before FormShow(), which returns only after the sign-in is over. The script lives
        // only as long as start(), so a test makes its own for later dialogs.
        script.expectModal(signIn(kodu, password));
        ASSERT_TRUE(form.FormShow());
    }

    // Built together with the fixture, before SetUp() adds the users and before a test writes its
    // keys. What is written afterwards still counts because the form takes it up in FormShow().
    TfMainForm form{dm};
};

TEST_F(MainWindow, StartUpSignsInAndReadsTheSettings) {
    TDM::IniWrite(QStringLiteral("Monitor"), QStringLiteral("Urun sutun sayisi"), QStringLiteral("0"));
    TDM::IniWrite(QStringLiteral("Monitor"), QStringLiteral("Urun satir yuksekligi"), QStringLiteral("55"));
    // Inserted before the start so that the stored 7 can be told from a default; both
    // HizliSatisDepartmani and DepartmanKodu have to take it over.
    admin.exec(QStringLiteral("INSERT INTO AYAR (Bolum, Modul, Ayar, Deger) VALUES ('POS Genel', 'POS', "
                              "'Hizli Satis Departmani', '7')"));
    start(QStringLiteral("2"), QStringLiteral("1234"));

    EXPECT_EQ(form.Bilgiler.KullaniciKodu, QStringLiteral("2"));
    EXPECT_EQ(dm.UserStamp, QStringLiteral("2: Kasiyer Ayşe:"));
    EXPECT_EQ(dm.UserCode, QStringLiteral("2"));
    EXPECT_FALSE(dm.IsAdmin);
    EXPECT_EQ(form.lblGarson->text(), QStringLiteral("2."));
    EXPECT_EQ(form.lblKullanici->text(), QStringLiteral("Kasiyer Ayşe"));
    EXPECT_TRUE(form.Kasiyer1->menuAction()->isEnabled());
    EXPECT_TRUE(form.TBaglantiTest.isActive());
    EXPECT_EQ(form.UrunSutunSayisi, 4) << "a value below 1 counts as the default";
    EXPECT_EQ(form.UrunSatirYuksekligi, 55);
    EXPECT_EQ(form.Bilgiler.HizliSatisDepartmani, QStringLiteral("7"));
    EXPECT_EQ(form.Bilgiler.DepartmanKodu, QStringLiteral("7"));
    EXPECT_EQ(form.Bilgiler.IndirimYuzdesi, QStringLiteral("10"));
    EXPECT_EQ(form.Bilgiler.IndirimKurali, QStringLiteral("0"));
    EXPECT_EQ(form.Bilgiler.Terazivar, QStringLiteral("1"));
    // One of the four rows is the department inserted above; the other three must be there once
    // the start-up is over.
    EXPECT_EQ(dm.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM AYAR WHERE Modul = 'POS'")), 4);
    EXPECT_EQ(form.Pln_Secenek->currentWidget(), form.Tab_Pesin);
    // Follows from start(), which writes "Kiosk modu" as 0; the last row of the placement table
    // below expects the same.
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    // The test never wrote this key. The fallback "?" would show that it is absent, so reading "0"
    // proves that the start-up stored its default.
    EXPECT_EQ(TDM::IniRead(QStringLiteral("Monitor"), QStringLiteral("Sag Menu modu"), QStringLiteral("?")),
              QStringLiteral("0"))
        << "keys read are written back";

    form.show();
    ScriptedDialogs script;
    script.expectConfirm(true);
    form.close();
    EXPECT_FALSE(dm.Conn.isConnected());
    EXPECT_FALSE(form.TBaglantiTest.isActive());
}

// Being an administrator does not open the cashier menu; that depends on the cash right alone,
// which user "8" lacks.
TEST_F(MainWindow, UserWithoutCashRightHasNoCashierMenu) {
    start(QStringLiteral("8"), QString());
    EXPECT_TRUE(dm.IsAdmin);
    EXPECT_FALSE(form.Kasiyer1->menuAction()->isEnabled());
}

TEST_F(MainWindow, ClosedSignInEndsTheProgram) {
    ScriptedDialogs script;
    script.expectModal(
        [](QDialog& window) { QTest::mouseClick(dynamic_cast<TFLogin&>(window).btnKapat, Qt::LeftButton); });
    EXPECT_FALSE(form.FormShow());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(MainWindow, MirroredLayoutPutsTheBillPanelRight) {
    TDM::IniWrite(QStringLiteral("Monitor"), QStringLiteral("Sag Menu modu"), QStringLiteral("1"));
    start(QStringLiteral("2"), QStringLiteral("1234"));
    // start() leaves the window maximized, so that state is cleared first for the size of 1200 by
    // 800 to take effect. Positions are compared only once the window is exposed and its layout
    // has run.
    form.setWindowState(Qt::WindowNoState);
    form.resize(1200, 800);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_GT(form.pMenu->x(), form.Pln_Secenek->x());
    EXPECT_LT(form.Pln_Yan->x(), form.pFis->x()) << "the command bar stands on the left of the bill area";
    EXPECT_GT(form.btnDurum->y(), form.btnKapat->y()) << "its buttons are stacked";
}

TEST_F(MainWindow, PlacementFollowsTheMonitorKeys) {
    const QString monitorKey = QStringLiteral("Calisilan Monitor: (0: SOL, 1:SAG)");
    const QRect left(0, 0, 1920, 1080), right(1920, 0, 1280, 1024);
    // One INI content and the placement it must give. In the second row the width "geniş" is no
    // number: left and top are kept, width and height stay unset, a message is given, and the
    // title bar key, though 1, has no effect.
    struct Case {
        QMap<QString, QString> keys;
        QList<QRect> monitors;
        // An empty value means that the placement leaves this side of the window alone.
        QList<std::optional<int>> bounds; // left, top, width, height
        bool frameless;
        bool maximized;
        bool message;
        // The monitor key as it must stand in the INI afterwards, compared only for kiosk rows.
        // With key "1" and a single monitor the window goes to 0, 0 and the key is put back to
        // "0"; with two monitors it goes to 1920, 0 and the key stays "1".
        QString monitorAfter;
    } cases[] = {
        {{{"Ozel Pencere modu", "1"},
          {"OzelSol", "10"},
          {"OzelUst", "20"},
          {"OzelEn", "800"},
          {"OzelBoy", "600"}},
         {left},
         {10, 20, 800, 600},
         true,
         false,
         false,
         "0"},
        {{{"Ozel Pencere modu", "1"},
          {"OzelSol", "10"},
          {"OzelUst", "20"},
          {"OzelEn", "geniş"},
          {"Pencere Basligini Gizle", "1"}},
         {left},
         {10, 20, std::nullopt, std::nullopt},
         false,
         false,
         true,
         "0"},
        {{{"Ozel Pencere modu", "1"}, {"Pencere Basligini Gizle", "0"}},
         {left},
         {0, 0, 1280, 1024},
         false,
         false,
         false,
         "0"},
        {{{monitorKey, "1"}}, {left}, {0, 0, 1920, 1080}, true, false, false, "0"},
        {{{monitorKey, "1"}}, {left, right}, {1920, 0, 1280, 1024}, true, false, false, "1"},
        {{{monitorKey, "sağ"}}, {left, right}, {0, 0, 1920, 1080}, true, false, false, "0"},
        {{{monitorKey, "-1"}}, {left, right}, {0, 0, 1920, 1080}, true, false, false, "0"},
        {{{"Kiosk modu", "0"}},
         {left},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         false,
         true,
         false,
         "0"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // Each case starts from no INI at all, otherwise keys of the case before, or defaults
        // written back by its reads, would decide this one.
        QFile::remove(ini::programIniPath());
        for (auto k = c.keys.begin(); k != c.keys.end(); ++k)
            TDM::IniWrite(QStringLiteral("Monitor"), k.key(), k.value());
        const TWindowPlacement p = TWindowPlacement::FromIni(c.monitors);
        EXPECT_EQ(QList<std::optional<int>>({p.left, p.top, p.width, p.height}), c.bounds) << "case " << i;
        EXPECT_EQ(p.frameless, c.frameless) << "case " << i;
        EXPECT_EQ(p.maximized, c.maximized) << "case " << i;
        EXPECT_EQ(p.message.isEmpty(), !c.message) << "case " << i;
        // Kiosk is the default: a missing key gives an empty string, which is neither "1" nor "0",
        // so a row with only the monitor key counts as kiosk.
        const bool kiosk =
            c.keys.value(QStringLiteral("Ozel Pencere modu")) != u"1" && c.keys.value("Kiosk modu") != u"0";
        if (kiosk) {
            EXPECT_EQ(TDM::IniRead(QStringLiteral("Monitor"), monitorKey, QStringLiteral("?")),
                      c.monitorAfter)
                << "case " << i;
        }
        ++i;
    }
}

// Left and top place the whole window: its title bar stays on the screen, also when a bad width
// stops the placement half-way.
TEST_F(MainWindow, ThePlacedWindowKeepsItsTitleBarOnTheScreen) {
    const struct {
        const char* left;
        const char* top;
        const char* width;
        bool good;
    } cases[] = {{"0", "0", "geniş", false}, {"10", "20", "800", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const QMap<QString, QString> keys{
            {"Ozel Pencere modu", "1"}, {"Pencere Basligini Gizle", "0"},       {"OzelSol", c.left},
            {"OzelUst", c.top},         {"OzelEn", QString::fromUtf8(c.width)}, {"OzelBoy", "600"}};
        for (auto k = keys.begin(); k != keys.end(); ++k)
            TDM::IniWrite(QStringLiteral("Monitor"), k.key(), k.value());
        // Each case signs in on a new form, so nothing of the earlier placement is left; the
        // fixture's own form is not started here.
        TfMainForm placed(dm);
        ScriptedDialogs script;
        script.expectModal(signIn(QStringLiteral("2"), QStringLiteral("1234")));
        if (!c.good)
            script.expectMessage();
        ASSERT_TRUE(placed.FormShow());
        placed.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&placed));
        // frameGeometry() includes the title bar, while geometry() would leave it out and could
        // pass with the bar above the screen's edge.
        EXPECT_GE(placed.frameGeometry().top(), placed.screen()->geometry().top()) << "the title bar";
        // A bad width ends the placement before the height is applied, so the window keeps 1024
        // although the INI asks for 600.
        EXPECT_EQ(placed.height(), c.good ? 600 : 1024);
        EXPECT_FALSE(placed.windowFlags() & Qt::FramelessWindowHint);
        // Hidden rather than closed, because closing asks for a confirmation and no answer is
        // queued.
        placed.hide();
    }
}

TEST_F(MainWindow, GuardsRefuseWithTheirMessage) {
    admin.exec(QStringLiteral(
        "INSERT INTO korvalis.yetki (MODUL, KODU, FORM, LISTE, RAPOR) VALUES ('A', '8', 'Urun', 0, 1)"));
    start(QStringLiteral("8"), QString());
    const QString noRight = QStringLiteral("Bu işlem için yetkiniz bulunmamaktadır.");
    const QString noCash = QStringLiteral("Kasa yetkiniz bulunmamaktadir.");
    // For a password prompt the script's texts are expected to hold this name instead of a
    // message, so one table serves both kinds of refusal.
    const QString prompt = QStringLiteral("TFSifreGir");
    struct Case {
        const char* caption;
        QString shown;
    } cases[] = {
        {"Log Listesi", noRight},
        {"Departman Tanımları", noRight},
        {"Ürün Grup Özellik Tanımları", noRight},
        {"Satıştaki Ürünler", noRight},
        {"Gün Bazında Ürün Satış ve Maliyet Toplamları", noRight},
        {"Seçimli Ürün Raporları", noRight},
        {"Raporlar", noRight},
        {"Fiş Detay Listesi", noCash},
        {"X Raporu PosRaporlu", noCash},
        {"Durum", noCash},
        {"Modul Ayarları", prompt},
        {"Yazıcı Ayarları", prompt},
        {"Program Tarihi", prompt},
        {"Silinen Fişler", prompt},
    };
    for (const Case& c : cases) {
        const QString caption = QString::fromUtf8(c.caption);
        ScriptedDialogs script;
        // Rejecting the prompt leaves the guarded command unopened. A new script for each case
        // keeps texts() to this one dialog.
        if (c.shown == prompt)
            script.expectModal([](QDialog& window) { window.reject(); });
        else
            script.expectInfo();
        // Items whose windows come later are disabled; their guard is in place all the same.
        if (QAction* action = menuAction(form, caption)) {
            // trigger() does nothing on a disabled action, so without this the guard would not
            // run.
            action->setEnabled(true);
            action->trigger();
        } else {
            QPushButton* b = button(form, caption);
            ASSERT_NE(b, nullptr) << c.caption;
            b->setEnabled(true);
            b->click();
        }
        // Comparing the whole list also catches a second dialog after the refusal.
        EXPECT_EQ(script.texts(), QStringList{c.shown}) << c.caption;
    }
}

TEST_F(MainWindow, ExitAsksFirst) {
    start(QStringLiteral("2"), QStringLiteral("1234"));
    form.show();
    // "No" comes first: the window must survive all three ways out. With "yes" each way hides it,
    // so it is shown again before the next.
    for (const bool yes : {false, true}) {
        for (const int way : {0, 1, 2}) {
            if (!form.isVisible())
                form.show();
            ScriptedDialogs script;
            script.expectConfirm(yes);
            if (way == 0)
                form.btnKapat->click();
            else if (way == 1)
                menuAction(form, QStringLiteral("Çıkış"))->trigger();
            else
                form.close(); // a close request of the window manager (Alt+F4)
            // The menu command asks with its own text, spelled without Turkish letters; the button
            // and the window manager's request share the other.
            EXPECT_EQ(script.texts(),
                      QStringList{way == 1 ? QStringLiteral("Cikmak istediginizden emin misiniz?")
                                           : QStringLiteral("Çıkmak istediğinizden emin misiniz ?")});
            EXPECT_EQ(form.isVisible(), !yes);
        }
    }
}

TEST_F(MainWindow, UncaughtErrorIsLoggedAndShown) {
    ScriptedDialogs script;
    script.expectInfo();
    TfMainForm::HataAyiklaException(QStringLiteral("rapor sorgusu açılamadı <x>"));
    // The message has its angle brackets escaped so that they are shown as text and not taken as
    // markup, while the log keeps them as they came.
    EXPECT_EQ(script.texts(), QStringList{"rapor sorgusu açılamadı &lt;x&gt;"});
    EXPECT_TRUE(dailyLog().contains(QStringLiteral("[Uygulama] Hata: rapor sorgusu açılamadı <x>")));
}

// Kind 0 searches Garsonlar and kind 1 Departmanlar; another kind finds nothing. By name it
// returns the code, otherwise the name. "Ali" stands under 1 and 3, so the last one, "3", is
// returned; "ali" finds nothing because case counts.
TEST_F(MainWindow, BulLooksUpTheLastMatch) {
    form.Garsonlar = {};
    form.Garsonlar.append({QStringLiteral("1"), QStringLiteral("Ali")});
    form.Garsonlar.append({QStringLiteral("2"), QStringLiteral("Veli")});
    form.Garsonlar.append({QStringLiteral("3"), QStringLiteral("Ali")});
    form.Departmanlar.append({QStringLiteral("22"), QStringLiteral("Hızlı")});
    struct Case {
        int kind;
        bool byName;
        const char* key;
        const char* found;
    } cases[] = {
        {0, true, "Ali", "3"},     {0, false, "2", "Veli"},  {0, true, "ali", ""}, {0, false, "9", ""},
        {1, false, "22", "Hızlı"}, {1, true, "Hızlı", "22"}, {2, true, "Ali", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(form.Bul(c.kind, c.byName, QString::fromUtf8(c.key)), QString::fromUtf8(c.found)) << c.key;
}

TEST_F(MainWindow, KeepAliveReconnectsWithDayFirstDates) {
    start(QStringLiteral("2"), QStringLiteral("1234"));
    ScriptedDialogs script; // no message may appear
    // The server process number identifies the session: the same number means the link was kept, a
    // new one that it was made again.
    const auto backend = [this] { return dm.ScalarInt(QStringLiteral("SELECT pg_backend_pid()")); };
    const int before = backend();
    // Asked only to get QYetki open, so that its being closed after the reconnect proves
    // something.
    EXPECT_FALSE(dm.HasRight(QStringLiteral("Rapor"), QStringLiteral("RAPOR")));
    ASSERT_TRUE(dm.QYetki.isOpen());
    QSignalSpy reconnected(&form.TBaglantiTest, &TKeepAlive::reconnected);
    // Tick() only starts the check, so the test waits for its end before it can say that no
    // reconnect took place.
    form.TBaglantiTest.Tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.TBaglantiTest.checkRunning(); }, 5000));
    EXPECT_EQ(reconnected.count(), 0) << "a live link needs nothing";
    EXPECT_EQ(backend(), before);

    // The ticks go on: the next one after the server ended the session finds it.
    admin.exec(QStringLiteral("SELECT pg_terminate_backend($1)"), {before});
    ASSERT_TRUE(reconnected.wait(5000));
    EXPECT_TRUE(dm.Conn.isConnected());
    EXPECT_FALSE(dm.QYetki.isOpen()) << "rights are read again after a reconnect";
    EXPECT_NE(backend(), before);
    // Read day first this is 5 March, month first it would be 3 May. The setting belongs to a
    // session, so the new one needs it again.
    EXPECT_EQ(dm.ScalarVar(QStringLiteral("SELECT CAST('05.03.2025' AS date)")).toDate(), QDate(2025, 3, 5));
}

TEST_F(MainWindow, KeepAliveStaysResponsiveWhileTheServerDoesNotAnswer) {
    start(QStringLiteral("2"), QStringLiteral("1234"));
    // Ticked by hand: the form's own timer would start a second attempt as soon as one ends.
    form.TBaglantiTest.stop();
    ScriptedDialogs script;
    // A server that takes the connection and never answers: each attempt lasts its time-out.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    int attempts = 0;
    // The sockets are taken but never answered, and stay open until the server object goes, so the
    // attempt can end only by its own time-out.
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = silent.nextPendingConnection()) {
            ++attempts;
            socket->setParent(&silent);
        }
    });
    const QString good = dm.ConnStr;
    // Changed before the session is ended, so that the reconnect goes to the silent server and not
    // to the real one.
    dm.ConnStr = QStringLiteral("host=127.0.0.1 port=%1 dbname=x user=tezgo").arg(silent.serverPort());
    admin.exec(QStringLiteral("SELECT pg_terminate_backend($1)"),
               {dm.ScalarInt(QStringLiteral("SELECT pg_backend_pid()"))});

    QElapsedTimer clock;
    clock.start();
    form.TBaglantiTest.Tick();
    EXPECT_LT(clock.elapsed(), 1000) << "the tick does not wait for the server";
    ASSERT_TRUE(form.TBaglantiTest.checkRunning());
    // Five more ticks within about a second, all while the first attempt should still be waiting;
    // the count of 1 below shows that they start nothing.
    for (int i = 0; i < 5; ++i) {
        QTest::qWait(200);
        form.TBaglantiTest.Tick();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.TBaglantiTest.checkRunning(); }, 10000));
    EXPECT_EQ(attempts, 1) << "one attempt at a time";
    EXPECT_FALSE(dm.Conn.isConnected());
    EXPECT_TRUE(dm.Conn.serverUnreachable());

    dm.ConnStr = good;
    QSignalSpy reconnected(&form.TBaglantiTest, &TKeepAlive::reconnected);
    // The timer was stopped above, so the recovery needs this tick by hand.
    form.TBaglantiTest.Tick();
    ASSERT_TRUE(reconnected.wait(5000));
    EXPECT_TRUE(dm.Conn.isConnected());
}
