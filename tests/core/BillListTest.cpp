/*
 * Tests the bill list window against a PostgreSQL test database, from listing and filtering to
 * deleting, reopening, reprinting, refunding, export and layout. SetUp empties the tables and
 * fixes the clock; a test then inserts bills through admin, opens the window on dm, queues answers
 * for the coming dialogs in script and clicks. Results are checked in the grid, in the texts shown
 * and in the tables. The window shows rows as it last read them, and some tests change a bill
 * behind it to see that the database decides.
 */
#include "core/DMUnit.h"
#include "core/FAcikAdisyonlar.h"
#include "core/FSifreGir.h"
#include "core/PosOdeme.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridView.h"
#include "platform/ini/Home.h"
#include "support/FakeKartelon.h"
#include "support/FakeSalesScreen.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// googletest finds this by argument-dependent lookup, which searches the namespace of QString, the
// global one. Inside the unnamed namespace below it would not be found, and failures would not
// show plain text.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

using Window = std::unique_ptr<TFAcikAdisyonlar>;

// The business date of the tests. Closing times, the lines' PTARIH and expected texts repeat it as
// 2025-03-15, so it cannot be changed here alone.
const QDate Today(2025, 3, 15);

// Clicks the button without typing a password. The cast throws std::bad_cast if the dialog that
// came up is not the password prompt.
void acceptPassword(QDialog& prompt) {
    dynamic_cast<TFSifreGir&>(prompt).btnOnayla->click();
}

// modifiers is the keyboard state as the platform reports it with the event: for the Shift key
// itself the state before it, which QKeyEvent turns into the state after it.
void sendKey(QWidget* target, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // sendEvent delivers the event before it returns and takes no ownership, so the event can live
    // on the stack.
    QKeyEvent event(type, key, modifiers);
    QApplication::sendEvent(target, &event);
}

// Searches depth first and compares the whole text, so an entry in a submenu is found without
// naming the submenu. Gives nullptr when there is no match; the callers use the result at once, so
// a changed menu text has to be changed in the tests too.
QAction* menuAction(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction* inner = menuAction(action->menu(), text))
                return inner;
    }
    return nullptr;
}

} // namespace

class BillList : public ::testing::Test {
protected:
    void SetUp() override {
        admin.setConnInfo(TestDatabase::conninfo());
        // The database outlives a test, so leftovers of an earlier one would show up in the lists.
        // The product U2 and the department 99 are used by tests but get no row here, which makes
        // them codes without a name.
        admin.execScript(QStringLiteral(
            "DELETE FROM A_Adisyon; DELETE FROM A_AdsSatir; DELETE FROM A_AdsIade; DELETE FROM A_SilAdisyon; "
            "DELETE FROM A_SilAdsSatir; DELETE FROM A_SilAdsIade; DELETE FROM A_YazimKuyrugu; DELETE FROM "
            "AYAR; "
            "DELETE FROM korvalis.\"user\"; DELETE FROM korvalis.yetki; DELETE FROM DEPARTMAN; DELETE FROM "
            "URUN; "
            "DELETE FROM PosCihazlar; "
            "INSERT INTO korvalis.\"user\" (KODU, ADI) VALUES ('7', 'Ayşe'); "
            "INSERT INTO DEPARTMAN (KODU, ADI) VALUES ('10', 'Salon'), ('22', 'Hizli Satis'); "
            "INSERT INTO URUN (KODU, ADI) VALUES ('U1', 'Çay');"));
        // A layout saved by one test would otherwise hide columns in the next, and old log lines
        // would spoil the count of refund attempts.
        for (const char* file : {"Tezgo.ini", "Tezgo.log", "AcikAdsListe.grid"})
            QFile::remove(ini::homePath(QLatin1String(file)));
        // The filter is static, so it outlives the window and the test that set it.
        TFAcikAdisyonlar::InvoicedFilter.clear();
        dm.Conn.setConnInfo(TestDatabase::conninfo());
        dm.Connect(true);
        dm.Screen = &screen;
        // With the clock fixed, the date fields of a new window start at Today whatever the real
        // date is.
        dm.Clock = [] { return QDateTime(Today, QTime(14, 30)); };
        // The user code is kept twice, here and in the screen's Bilgiler. The export test changes
        // this one alone.
        dm.UserCode = QStringLiteral("7");
        screen.Bilgiler.KullaniciKodu = QStringLiteral("7");
        screen.Bilgiler.KasaYetkisi = true;
    }

    // A bill of the business date with a total of 10; closed when ksaati is given.
    int bill(const char* masano, const char* depkodu = "22", QDate ptarih = Today,
             const char* ksaati = nullptr, int faturali = 0) {
        // A Null KSAATI leaves the bill open. TARIH is noon of the business date, and the note
        // 'not' is what later checks look for to prove a bill was left unchanged.
        return int(admin
                       .exec(QStringLiteral(
                                 "INSERT INTO A_Adisyon (DEPKODU, MASANO, PTARIH, TARIH, KSAATI, "
                                 "GARSONKODU, TOPLAM, FATURALI, ACIKLAMA) VALUES ($1, $2, CAST($3 AS date), "
                                 "CAST($3 AS date) + time '12:00', CAST($4 AS timestamp), "
                                 "7, 10, $5, 'not') RETURNING ID"),
                             {QString::fromLatin1(depkodu), QString::fromLatin1(masano), ptarih,
                              ksaati ? db::Value(QString::fromLatin1(ksaati)) : db::Value(), faturali})
                       ->value(0, 0)
                       .toInt64());
    }

    // A table name cannot be a bound parameter, so it is put into the text with arg(); the values
    // stay bound. The unit price is 5, so a quantity of 2 gives a TUTAR of 10.
    void line(int fisId, const char* table, const char* urunKodu, int adet) {
        admin.exec(
            QStringLiteral("INSERT INTO %1 (FISID, URUNKODU, ADET, BIRIMFIYAT, TUTAR, GARSONKODU, SIP, "
                           "PTARIH) VALUES ($1, $2, CAST($3 AS numeric), 5, 5 * CAST($3 AS numeric), 7, 1, "
                           "'2025-03-15')")
                .arg(QLatin1String(table)),
            {fisId, QString::fromLatin1(urunKodu), adet});
    }

    // Expects a query with one parameter, the bill's ID. The marker <yok> tells a missing row from
    // a Null or empty value, which both come back as an empty string.
    QString column(const QString& sql, int id) {
        auto result = admin.exec(sql, {id});
        return result->rowCount() ? result->value(0, 0).toString() : QStringLiteral("<yok>");
    }

    // FormShow is called directly, so the lists load without the window appearing on screen.
    Window open() {
        auto window = std::make_unique<TFAcikAdisyonlar>(dm, screen.Bilgiler);
        window->FormShow();
        return window;
    }

    // Takes the rows from top to bottom as the grid has them, so comparing the result checks the
    // order as well as the bills.
    static QList<int> listed(const TFAcikAdisyonlar& window) {
        QList<int> ids;
        const grid::GridController& rows = window.GRIDDBTV1->controller();
        for (int row = 0; row < rows.rowCount(); ++row)
            ids << rows.value(row, QStringLiteral("ID")).toInt();
        return ids;
    }

    // indexOf gives -1 for a bill that is not listed, and the check on the key then reports it.
    // The ASSERT leaves this helper, not the test.
    static void select(TFAcikAdisyonlar& window, int id) {
        window.GRIDDBTV1->controller().setCurrentRow(int(listed(window).indexOf(id)));
        ASSERT_EQ(window.GRIDDBTV1->currentKey().toInt(), id);
    }

    // The bill must be in the current list. Afterwards the lines page T2 is in front, with the
    // bill still the current row for the commands that follow.
    static void showLines(TFAcikAdisyonlar& window, int id) {
        select(window, id);
        window.btnFisDetayi->click();
        ASSERT_EQ(window.PC->currentWidget(), window.T2);
    }

    // Both dates are set before the click because the button starts the query.
    static void listDates(TFAcikAdisyonlar& window, QDate bas, QDate son) {
        window.dtBas->setDate(bas);
        window.dtSon->setDate(son);
        window.BtnTarihHepsi->click();
    }

    db::Connection admin;
    dialogs::ScriptedDialogs script;
    // dm.Screen points to this object, so it is declared before dm and destroyed after it.
    FakeSalesScreen screen;
    TDM dm;
};

TEST_F(BillList, OpensOnTheOpenBillsByTableNumberOrderedByDepartmentAndTable) {
    const int quick = bill("HIZLI");
    bill("Z5", "10", Today, "2025-03-15 10:00");
    // The table number decides, not the closing time: ZH is listed although it has a KSAATI, while
    // Z12 has none and is left out like Z5. The bill of a week ago is listed as well, so the
    // business date plays no part.
    const int zh = bill("ZH", "10", Today, "2025-03-15 10:00");
    bill("Z12");
    const int table7 = bill("7", "10");
    const int noDepartment = bill("3", "99");
    const int lastWeek = bill("HIZLI", "22", Today.addDays(-7));

    Window window = open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Fiş Listesi"));
    EXPECT_EQ(window->PC->currentWidget(), window->T1);
    EXPECT_EQ(window->dtBas->date(), Today);
    EXPECT_EQ(window->dtSon->date(), Today);
    // The bill of department 99 is listed although DEPARTMAN has no such code. Within department
    // 10, table 7 comes before ZH.
    EXPECT_EQ(listed(*window), QList<int>({noDepartment, quick, lastWeek, table7, zh}));
    select(*window, quick);
    EXPECT_EQ(window->QAdsAcik.text(QStringLiteral("GARSON")), QStringLiteral("Ayşe"));
    EXPECT_EQ(window->QAdsAcik.text(QStringLiteral("DEPT")), QStringLiteral("Hizli Satis"));
    // The footer counts the listed bills in one column and adds up their totals in another: 5
    // bills of 10 make 50,00.
    EXPECT_EQ(window->GRIDDBTV1->footerText(QStringLiteral("DEPKODU")), QStringLiteral("5"));
    EXPECT_EQ(window->GRIDDBTV1->footerText(QStringLiteral("TOPLAM")), QStringLiteral("50,00"));
    EXPECT_FALSE(window->BTN_YAZDIR->isEnabled());

    // The menu command opens it modally; Esc closes it, and closing closes its queries.
    script.expectModal([&](QDialog& shown) {
        auto& list = dynamic_cast<TFAcikAdisyonlar&>(shown);
        EXPECT_EQ(listed(list).size(), 5);
        EXPECT_TRUE(list.windowState().testFlag(Qt::WindowMaximized));
        QTest::keyClick(&list, Qt::Key_Escape);
        EXPECT_FALSE(list.QAdsAcik.isOpen());
    });
    TFAcikAdisyonlar::Open(dm, screen.Bilgiler);
}

TEST_F(BillList, ADateQueryListsOpenAndClosedBillsOfTheBusinessDates) {
    const int before = bill("Z1", "22", Today.addDays(-1), "2025-03-14 20:00");
    const int open15 = bill("HIZLI");
    const int closed15 = bill("Z2", "22", Today, "2025-03-15 13:00");
    bill("Z3", "22", Today.addDays(1), "2025-03-16 09:00");
    Window window = open();
    ASSERT_EQ(listed(*window), QList<int>({open15}));

    script.expectMessage();
    // The start is one day after the end. The query must be refused with the list and its label
    // left as they were.
    listDates(*window, Today.addDays(1), Today);
    EXPECT_EQ(script.texts().last(), QStringLiteral("Başlangıç tarihi bitiş tarihinden büyük olamaz."));
    EXPECT_EQ(listed(*window), QList<int>({open15}));
    EXPECT_TRUE(window->lblsecenek->text().isEmpty());

    // This filter lets only Z2 through and would hide open15. The date query has to clear it, or
    // its result would look incomplete.
    grid::Filter filter;
    filter.add({.field = QStringLiteral("MASANO"), .value = QStringLiteral("Z2")});
    window->GRIDDBTV1->setFilter(filter);
    // With the same day at both ends the bills of that day are listed, so both ends belong to the
    // range.
    listDates(*window, Today, Today);
    EXPECT_EQ(listed(*window), QList<int>({open15, closed15}));
    EXPECT_TRUE(window->GRIDDBTV1->filter().isEmpty());
    EXPECT_FALSE(window->GRIDDBTV1->isHidden());
    EXPECT_EQ(window->lblsecenek->text(), QStringLiteral("2025-03-15 - 2025-03-15 Tüm Adisyon Listesi"));

    listDates(*window, Today.addDays(-1), Today);
    // The expected order here is not by table number: HIZLI stands between Z1 and Z2.
    EXPECT_EQ(listed(*window), QList<int>({before, open15, closed15}));
}

TEST_F(BillList, InvoicedOnlyViewIsLiftedWhileShiftIsHeld) {
    const int invoiced = bill("HIZLI", "22", Today, nullptr, 1);
    const int plain = bill("HIZLI");
    // Stored before the window opens, since that is when the setting is read.
    dm.SetSetting(QStringLiteral("X Raporu"), QStringLiteral("Faturalı rapor"), QStringLiteral("1"));
    Window window = open();
    EXPECT_EQ(listed(*window), QList<int>({invoiced}));
    // Kept for later, to check that releasing Shift puts back exactly this text.
    const QString limited = TFAcikAdisyonlar::InvoicedFilter;
    ASSERT_FALSE(limited.isEmpty());

    // Shift reaches the window from whichever control has the focus.
    QWidget* focus = window->GRIDDBTV1->table();
    sendKey(focus, QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    // Another key pressed and released while Shift is down must not end the Shift view.
    sendKey(focus, QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier);
    sendKey(focus, QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier);
    // A key changes the filter but does not read the list again; the new filter shows after the
    // next query.
    window->BtnTarihHepsi->click();
    EXPECT_EQ(listed(*window), QList<int>({invoiced, plain}));
    sendKey(focus, QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    window->BtnTarihHepsi->click();
    EXPECT_EQ(listed(*window), QList<int>({invoiced}));

    // The setting is read when the window opens, and a key never reaches the server: not even with
    // a session the server has ended, or a setting changed since.
    dm.SetSetting(QStringLiteral("X Raporu"), QStringLiteral("Faturalı rapor"), QStringLiteral("0"));
    // dm asks for the number of its own server session and admin ends that session. A query sent
    // over dm by the key handler would now fail and be noticed below.
    admin.exec(QStringLiteral("SELECT pg_terminate_backend($1)"),
               {dm.ScalarInt(QStringLiteral("SELECT pg_backend_pid()"))});
    EXPECT_NO_THROW(sendKey(focus, QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier));
    EXPECT_EQ(TFAcikAdisyonlar::InvoicedFilter, QString());
    EXPECT_NO_THROW(sendKey(focus, QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier));
    EXPECT_EQ(TFAcikAdisyonlar::InvoicedFilter, limited);
    EXPECT_TRUE(script.texts().isEmpty());

    // A window opened without the setting: Shift changes nothing.
    dm.Conn.closeLink();
    Window unlimited = open();
    EXPECT_EQ(listed(*unlimited), QList<int>({invoiced, plain}));
    // The first window still exists, so the keys have to be aimed at the table of the new one.
    focus = unlimited->GRIDDBTV1->table();
    sendKey(focus, QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    sendKey(focus, QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    unlimited->BtnTarihHepsi->click();
    EXPECT_EQ(listed(*unlimited), QList<int>({invoiced, plain}));
}

TEST_F(BillList, LinesPageShowsOrderedAndReturnedLinesEveryLineOnARow) {
    const int id = bill("HIZLI");
    line(id, "A_AdsSatir", "U1", 1);
    line(id, "A_AdsSatir", "U1", 1);
    line(id, "A_AdsSatir", "U2", 2);
    line(id, "A_AdsIade", "U1", 1);
    Window window = open();
    // Walks the window's own detail query, which the two buttons below fill from ordered or
    // returned lines, and so leaves it past its last row.
    const auto products = [&] {
        QStringList texts;
        for (window->QAdsAcikDetay.first(); !window->QAdsAcikDetay.eof(); window->QAdsAcikDetay.next())
            texts << window->QAdsAcikDetay.text(QStringLiteral("URUNKODU")) + u'/' +
                         window->QAdsAcikDetay.text(QStringLiteral("URUNADI")) + u'/' +
                         window->QAdsAcikDetay.text(QStringLiteral("GARSONADI"));
        return texts;
    };

    showLines(*window, id);
    EXPECT_TRUE(window->btnSiparisEdilen->isChecked());
    // The two equal lines of U1 stay two rows instead of being summed. U2 has no product row, so
    // its name is empty, but the line is still shown.
    EXPECT_EQ(products(), QStringList({"U1/Çay/Ayşe", "U1/Çay/Ayşe", "U2//Ayşe"}));
    window->btnIadeEdilen->click();
    EXPECT_EQ(products(), QStringList({"U1/Çay/Ayşe"}));
    window->btnSiparisEdilen->click();
    EXPECT_EQ(window->DETAYDBTV1->recordCount(), 3);
    window->btnT1eDon->click();
    EXPECT_EQ(window->PC->currentWidget(), window->T1);
}

TEST_F(BillList, CommandsOnAnEmptyListSayThereIsNoRow) {
    Window window = open();
    // Reopening asks for the password before it looks for a current row, so its message is the
    // fourth dialog. In texts() a modal window appears under its class name.
    script.expectInfo().expectInfo().expectModal(acceptPassword).expectInfo();
    window->btnFisDetayi->click();
    menuAction(window->GridMenu, QStringLiteral("Fiş Yazdır (Adisyon Fişi)"))->trigger();
    window->BTN_KapaliAdisyonGeriAl->click();
    EXPECT_EQ(script.texts(), QStringList({"Secili Kayit YokKayit Yok", "Secili Kayit YokKayit Yok",
                                           "TFSifreGir", "Secili Kayit YokKayit Yok"}));
    EXPECT_EQ(window->PC->currentWidget(), window->T1);
    // The print command must stop at its message and queue nothing.
    EXPECT_EQ(admin.exec(QStringLiteral("SELECT COUNT(*) FROM A_YazimKuyrugu"))->value(0, 0).toInt(), 0);
}

TEST_F(BillList, DeleteArchivesTheBillWithItsReasonAndTheSignedInUser) {
    const int empty = bill("HIZLI");
    const int withLines = bill("HIZLI");
    line(withLines, "A_AdsSatir", "U1", 1);
    line(withLines, "A_AdsSatir", "U1", 1);
    const int returnedOnly = bill("HIZLI");
    line(returnedOnly, "A_AdsIade", "U1", 1);
    const int goneMeanwhile = bill("HIZLI");
    Window window = open();
    const QString archived =
        QStringLiteral("SELECT ACIKLAMA || '|' || SILEN FROM A_SilAdisyon WHERE ID = $1");
    const QString note = QStringLiteral("SELECT ACIKLAMA FROM A_Adisyon WHERE ID = $1");

    // No lines: no password, and a cancelled reason box deletes with an empty reason.
    showLines(*window, empty);
    // std::nullopt stands for the cancelled reason box. Cancelling it does not stop the deletion;
    // refusing the question before it does.
    script.expectConfirm(true).expectInput(std::nullopt).expectInfo();
    window->btnFisSil->click();
    EXPECT_EQ(script.texts(), QStringList({"Adisyonu silmek istediginizden emin misiniz?",
                                           "Adisyon silinme nedenini giriniz", "Adisyon silindi"}));
    EXPECT_EQ(script.shown()[1].caption, QStringLiteral("Adisyon sil"));
    // An empty reason is archived as an empty text. With a Null the joined value would be Null and
    // come back without the |7.
    EXPECT_EQ(column(archived, empty), QStringLiteral("|7"));
    EXPECT_EQ(column(note, empty), QStringLiteral("<yok>"));
    EXPECT_EQ(window->PC->currentWidget(), window->T1);
    EXPECT_FALSE(listed(*window).contains(empty));

    showLines(*window, withLines);
    // A bill with lines asks for the password first, then the question, then the reason. The order
    // of the queued answers follows that.
    script.expectModal(acceptPassword)
        .expectConfirm(true)
        .expectInput(QStringLiteral("Yanlış giriş"))
        .expectInfo();
    window->btnFisSil->click();
    EXPECT_EQ(column(archived, withLines), QStringLiteral("Yanlış giriş|7"));
    // Both lines must be archived, and with the user who deleted them, just like the bill itself.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM A_SilAdsSatir WHERE FISID = $1 AND SILEN = '7'"),
                     withLines),
              QStringLiteral("2"));

    // A returned line alone also asks for the password; refusing it or the question keeps the bill.
    showLines(*window, returnedOnly);
    // Nothing else is queued, since refusing the password must end the command before the
    // question.
    script.expectModal([](QDialog& prompt) { prompt.reject(); });
    window->btnFisSil->click();
    script.expectModal(acceptPassword).expectConfirm(false);
    window->btnFisSil->click();
    EXPECT_EQ(column(note, returnedOnly), QStringLiteral("not"));

    // A bill deleted elsewhere meanwhile: nothing archived, the reason not kept.
    showLines(*window, goneMeanwhile);
    // The window has already read this bill, so the deletion starts as usual and finds out at the
    // database that the bill is gone.
    admin.exec(QStringLiteral("DELETE FROM A_Adisyon WHERE ID = $1"), {goneMeanwhile});
    script.expectConfirm(true).expectInput(QStringLiteral("neden")).expectInfo();
    window->btnFisSil->click();
    EXPECT_EQ(script.texts().last(), QStringLiteral("Adisyon silinirken bir hata oluştu"));
    EXPECT_EQ(column(archived, goneMeanwhile), QStringLiteral("<yok>"));
    // The list has been read again after the failure, so the bill deleted elsewhere is no longer
    // in it.
    EXPECT_EQ(listed(*window), QList<int>({returnedOnly}));
}

TEST_F(BillList, AFailedArchiveKeepsNeitherTheReasonNorTheDeletion) {
    const int id = bill("HIZLI");
    // The archive refuses the bill.
    admin.execScript(QStringLiteral("CREATE FUNCTION test_fail_archive() RETURNS trigger LANGUAGE plpgsql AS "
                                    "$$ BEGIN RAISE EXCEPTION 'arşiv dolu'; END $$; "
                                    "CREATE TRIGGER test_fail_archive BEFORE INSERT ON A_SilAdisyon "
                                    "FOR EACH ROW EXECUTE FUNCTION test_fail_archive();"));
    // Runs even when an ASSERT ends the test early; a trigger left behind would make every later
    // deletion in this database fail. It is declared before the window and so runs after the
    // window is destroyed.
    const auto dropTrigger = qScopeGuard([&] {
        admin.execScript(QStringLiteral(
            "DROP TRIGGER test_fail_archive ON A_SilAdisyon; DROP FUNCTION test_fail_archive();"));
    });
    Window window = open();
    showLines(*window, id);
    script.expectConfirm(true).expectInput(QStringLiteral("neden"));
    // Calls the handler directly, since Qt does not support exceptions passing through its signal
    // delivery, as they would after a click.
    EXPECT_THROW(window->btnFisSilClick(), db::DbError);
    // The old note shows that a reason written before the failure was rolled back with the
    // deletion.
    EXPECT_EQ(column(QStringLiteral("SELECT ACIKLAMA FROM A_Adisyon WHERE ID = $1"), id),
              QStringLiteral("not"));
    // PostgreSQL refuses further statements in a failed transaction until it is rolled back, so
    // one left open would block the connection.
    EXPECT_FALSE(dm.Conn.inTransaction());
}

TEST_F(BillList, ABillWithADeviceRunUnderWayIsNotDeleted) {
    FakeKartelon kartelon;
    admin.exec(
        QStringLiteral("INSERT INTO PosCihazlar (PavoCihazNo, CihazAdi, Aktif) VALUES ('PAV1', 'Kasa', 1)"));
    const int id = bill("HIZLI");
    Window window = open();
    TPosOdeme pos(dm);
    kartelon.hold(true);
    kartelon.exitWith(30);
    pos.BtnPavoMasaOdemeAlClick(id, screen.Bilgiler);
    // The run must have started before the deletion is tried, or there would be nothing to refuse
    // it for.
    ASSERT_TRUE(kartelon.waitForRuns(1));

    showLines(*window, id);
    // One message is all that is expected: the refusal comes before the password, the question and
    // the reason.
    script.expectInfo();
    window->btnFisSil->click();
    EXPECT_EQ(script.texts().last(), TPosOdeme::BusyMessage(id));

    // The end of the run brings up its own message, so the answer is queued before the program is
    // let go.
    script.expectInfo();
    kartelon.hold(false);
    // Waits for the run to finish before pos and kartelon are destroyed at the end of the test.
    // AnyRunning is static and covers runs of any bill.
    ASSERT_TRUE(QTest::qWaitFor([] { return !TPosOdeme::AnyRunning(); }, 20000));
    EXPECT_EQ(column(QStringLiteral("SELECT MASANO FROM A_Adisyon WHERE ID = $1"), id),
              QStringLiteral("HIZLI"));
}

TEST_F(BillList, ReopenTakesBackOnlyABillTheDatabaseHoldsClosed) {
    // Reopening needs both the leading Z and a closing time. Bill noZ has the time but no Z, and
    // the bill HIZLI has neither. Taking off one Z turns Z12 into 12 and ZHIZLI into HIZLI.
    const int z12 = bill("Z12", "10", Today, "2025-03-15 11:00");
    const int quick = bill("ZHIZLI", "22", Today, "2025-03-15 11:00");
    const int noZ = bill("5", "10", Today, "2025-03-15 11:00");
    const int open = bill("HIZLI");
    const int reopenedElsewhere = bill("Z9", "10", Today, "2025-03-15 11:00");
    const int kept = bill("Z4", "10", Today, "2025-03-15 11:00");
    // The local variable open hides the fixture's method, hence this->.
    Window window = this->open();
    listDates(*window, Today, Today);
    // Changed after the list was read: the window still shows Z9 with a closing time, while the
    // database already holds 9 without one.
    admin.exec(QStringLiteral("UPDATE A_Adisyon SET MASANO = '9', KSAATI = NULL WHERE ID = $1"),
               {reopenedElsewhere});
    // KSAATI is Null on an open bill, and without COALESCE the whole joined text would be Null.
    const QString state =
        QStringLiteral("SELECT MASANO || '|' || COALESCE(CAST(KSAATI AS text), '') || '|' || "
                       "ACIKLAMA FROM A_Adisyon WHERE ID = $1");

    const struct {
        int id;
        const char* after;
    } reopened[] = {
        {z12, "12||Kapalı Adisyon Geri Alındı"},
        {quick, "HIZLI||Kapalı Adisyon Geri Alındı"},
    };
    for (const auto& c : reopened) {
        showLines(*window, c.id);
        script.expectModal(acceptPassword).expectConfirm(true);
        window->BTN_KapaliAdisyonGeriAl->click();
        EXPECT_EQ(column(state, c.id), QString::fromUtf8(c.after));
        EXPECT_EQ(window->PC->currentWidget(), window->T1);
        // The list has been read again by now, and the reopened bill must still be the current
        // row.
        EXPECT_EQ(window->GRIDDBTV1->currentKey().toInt(), c.id);
    }

    const struct {
        int id;
        const char* unchanged;
    } refused[] = {
        {noZ, "5|2025-03-15 11:00:00|not"},
        {open, "HIZLI||not"},
        {reopenedElsewhere, "9||not"},
    };
    for (const auto& c : refused) {
        showLines(*window, c.id);
        // The password is asked before the bill is examined, so a refused bill brings up the
        // prompt and then the message, but no question.
        script.expectModal(acceptPassword).expectInfo();
        window->BTN_KapaliAdisyonGeriAl->click();
        EXPECT_EQ(script.texts().last(), QStringLiteral("Adisyona İşlem Yapılamaz"));
        EXPECT_EQ(column(state, c.id), QString::fromUtf8(c.unchanged));
    }

    showLines(*window, kept);
    // First the password is refused, then the question. Both must leave the table number, the
    // closing time and the note as they were.
    script.expectModal([](QDialog& prompt) { prompt.reject(); });
    window->BTN_KapaliAdisyonGeriAl->click();
    script.expectModal(acceptPassword).expectConfirm(false);
    window->BTN_KapaliAdisyonGeriAl->click();
    EXPECT_EQ(column(state, kept), QStringLiteral("Z4|2025-03-15 11:00:00|not"));
}

TEST_F(BillList, ReprintQueuesABillSlipForTheCurrentRow) {
    bill("HIZLI");
    const int closed = bill("Z3", "10", Today, "2025-03-15 11:00");
    Window window = open();
    // The closed bill Z3 is not in the opening list, so the date query has to bring it in before
    // it can be selected.
    listDates(*window, Today, Today);
    select(*window, closed);
    menuAction(window->GridMenu, QStringLiteral("Fiş Yazdır (Adisyon Fişi)"))->trigger();
    auto queued = admin.exec(QStringLiteral("SELECT AdisyonID, GarsonKodu, Tur FROM A_YazimKuyrugu"));
    ASSERT_EQ(queued->rowCount(), 1);
    EXPECT_EQ(queued->value(0, 0).toInt(), closed);
    // The bill has waiter 7, but the queued slip carries no waiter code. A Null would also read as
    // an empty string here.
    EXPECT_EQ(queued->value(0, 1).toString(), QString());
    EXPECT_EQ(queued->value(0, 2).toInt(), 1);
}

TEST_F(BillList, RefundButtonNeedsTheCashRightAndTheIntegrationSwitch) {
    const struct {
        bool kasa;
        const char* integration; // nullptr leaves the key to its default
        bool shown;
    } cases[] = {{true, "1", true}, {false, "1", false}, {true, "0", false}, {true, nullptr, false}};
    for (const auto& c : cases) {
        // Removes the value written for the case before, which the last case would otherwise still
        // read.
        QFile::remove(ini::homePath(QStringLiteral("Tezgo.ini")));
        if (c.integration)
            TDM::IniWrite(QStringLiteral("Odeme"), QStringLiteral("Pavo Iyade Entegrasyonu"),
                          QLatin1String(c.integration));
        screen.Bilgiler.KasaYetkisi = c.kasa;
        // The window is not on screen, so isVisible() would be false for every button. isHidden()
        // tells whether this one was hidden itself.
        EXPECT_EQ(!open()->BtnPavoIade->isHidden(), c.shown)
            << c.kasa << " " << (c.integration ? c.integration : "");
    }
}

TEST_F(BillList, RefundRunsTheProgramForTheBillAndItsDevice) {
    FakeKartelon kartelon;
    const int notSent = bill("HIZLI");
    const int blankDevice = bill("HIZLI");
    const int sent = bill("HIZLI");
    // The device number is made of blanks and must count as missing. The bill below has blanks
    // around PAV1, and the program must get the number without them.
    admin.exec(QStringLiteral("UPDATE A_Adisyon SET ETTN = 'E-1', OKCCihazNo = '   ' WHERE ID = $1"),
               {blankDevice});
    admin.exec(QStringLiteral("UPDATE A_Adisyon SET ETTN = 'E-2', OKCCihazNo = ' PAV1 ' WHERE ID = $1"),
               {sent});
    kartelon.runSql(QStringLiteral("UPDATE A_Adisyon SET ACIKLAMA = 'IADE' WHERE ID = :id;"));
    Window window = open();

    const struct {
        int id;
        const char* code; // "" names a program that does not exist
        const char* message;
    } cases[] = {
        {notSent, "0", "Adisyon cihaza gönderilmemiş."},
        {blankDevice, "0", "İade işlemi için cihaz bilgisi bulunamadı."},
        {sent, "", "İade başarısız. (Kod -1)"},
        {sent, "44", "İade başarısız. (Kod 44)"},
        {sent, "0", "İade işlemi tamamlandı."},
    };
    for (const auto& c : cases) {
        // For an empty code the program path leads nowhere, so it cannot start; that case is
        // reported as code -1.
        FakeKartelon::useProgram(*c.code ? QStringLiteral(TEZGO_FAKE_KARTELON)
                                         : QStringLiteral("/nonexistent/Kartelon.exe"));
        kartelon.exitWith(QLatin1String(c.code));
        select(*window, c.id);
        script.expectInfo();
        window->BtnPavoIade->click();
        EXPECT_EQ(script.texts().last(), QString::fromUtf8(c.message)) << c.id << " " << c.code;
    }
    // Three refunds were tried for this bill but two runs are recorded, because the missing
    // program never started. The log counts all three, so an attempt is logged even when no run
    // follows.
    EXPECT_EQ(kartelon.runs(), QList<QStringList>({{QString::number(sent), "PAV1", "iade"},
                                                   {QString::number(sent), "PAV1", "iade"}}));
    // After a refund the list shows what the program wrote, on the same bill.
    EXPECT_EQ(window->GRIDDBTV1->currentKey().toInt(), sent);
    EXPECT_EQ(window->QAdsAcik.text(QStringLiteral("ACIKLAMA")), QStringLiteral("IADE"));
    QFile log(ini::homePath(QStringLiteral("Tezgo.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll())
                  .count(QStringLiteral("-Iade denemesi: AdisyonID=%1, Cihaz=PAV1\n").arg(sent)),
              3);

    // Taken away while the window is open: the click checks the right again instead of relying on
    // the button having been shown.
    screen.Bilgiler.KasaYetkisi = false;
    script.expectInfo();
    window->BtnPavoIade->click();
    EXPECT_EQ(script.texts().last(), QStringLiteral("Kasa yetkiniz bulunmamaktadir."));
}

TEST_F(BillList, ExcelNeedsThePrintRightAndTheLayoutIsStoredAndRestored) {
    bill("HIZLI");
    admin.exec(QStringLiteral(
        "INSERT INTO korvalis.yetki (MODUL, KODU, FORM, YAZDIR) VALUES ('A', '7', 'Urun', 1)"));
    Window window = open();
    // User 8 has no row in yetki. The window is already open, so the right is checked when the
    // command is used.
    dm.UserCode = QStringLiteral("8");
    script.expectInfo();
    menuAction(window->GridMenu, QStringLiteral("Liste > Ecxel Aktar"))->trigger();
    EXPECT_EQ(script.texts().last(), QStringLiteral("Bu işlem için yetkiniz bulunmamaktadır."));

    dm.UserCode = QStringLiteral("7");
    // The folder and the exported file are removed when this object goes out of scope.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fisler.xlsx"));
    script.expectSaveFile(path);
    menuAction(window->GridMenu, QStringLiteral("Liste > Ecxel Aktar"))->trigger();
    EXPECT_TRUE(QFile::exists(path));

    // The hidden column is the mark to look for: a new window that lacks MASANO must have read the
    // saved layout.
    window->GRIDDBTV1->setColumnVisible(QStringLiteral("MASANO"), false);
    menuAction(window->GridMenu, QStringLiteral("Listeyi Kaydet"))->trigger();
    const auto shownFields = [](const TFAcikAdisyonlar& w) {
        QStringList fields;
        for (const grid::Column& c : w.GRIDDBTV1->shownColumns())
            fields << c.field;
        return fields;
    };
    EXPECT_FALSE(shownFields(*open()).contains(QStringLiteral("MASANO")));

    // A layout file that cannot be read is told, and the list opens with its design layout.
    QFile broken(ini::homePath(TFAcikAdisyonlar::LayoutFile));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("bozuk");
    broken.close();
    // Queued before open(), because the message comes up while the new window is loading.
    script.expectInfo();
    EXPECT_TRUE(shownFields(*open()).contains(QStringLiteral("MASANO")));
}

TEST_F(BillList, EBillAndDeviceCellsAreMarked) {
    const int id = bill("HIZLI");
    admin.exec(QStringLiteral("UPDATE A_Adisyon SET ALAN = 'EA-1', OKCCihazNo = ' ' WHERE ID = $1"), {id});
    Window window = open();
    QAbstractItemModel* model = window->GRIDDBTV1->table()->model();
    // Uses the position in columns() as the model's column and looks at row 0, the one bill of
    // this test. An unknown field gives an invalid value, the same as an unmarked cell, so the
    // names must match exactly.
    const auto background = [&](const char* field) {
        const QList<grid::Column>& columns = window->GRIDDBTV1->columns();
        for (int c = 0; c < columns.size(); ++c)
            if (columns[c].field == QLatin1String(field))
                return model->data(model->index(0, c), Qt::BackgroundRole);
        return QVariant();
    };
    EXPECT_EQ(background("ALAN").value<QColor>(), QColor(0, 128, 0));
    // The cell holds a single blank, which must count as no device, just as it does for the
    // refund.
    EXPECT_FALSE(background("OKCCihazNo").isValid()) << "blanks only";
}
