/*
 * Drives the windows for customer movements, statements and balance lists against a real database,
 * checking what the widgets show as well as what the tables hold. A test seeds rows and rights
 * through the fixture, builds a window on the shared dm object, triggers a command by click, key
 * or direct call, then reads labels, footers and rows back. Answers to dialogs are queued in
 * ScriptedDialogs before the command that raises them, and the texts it collected are compared
 * afterwards. Balances are debit minus credit (BORC - ALACAK), and the amounts are chosen so that
 * a wrong row in a sum changes the expected figure.
 */
#include "RecordsFixture.h"
#include "platform/grid/Filter.h"
#include "platform/grid/GridView.h"
#include "records/AmountValidator.h"
#include "records/FMusteriBakiye.h"
#include "records/FMusteriDetay.h"
#include "records/FMusteriHareketIsl.h"
#include "records/MusteriHesabi.h"
#include "support/FakeSalesScreen.h"
#include "support/ScriptedDialogs.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using dialogs::ScriptedDialogs;

namespace {

// Name under which the add, edit, detail, print and list rights are granted below; the delete
// right is granted under Tanimlar instead.
const QString Musteri = QStringLiteral("Musteri");
// Exact wording matters: the statement's add and print commands and the balance list use this
// text, while its detail and delete commands each refuse with a different one.
const QString NoRight = QStringLiteral("Bu işlem için yetkiniz bulunmamaktadır.");
const QString NotOnBill = QStringLiteral("Bu hareket bir adisyona bağlı değil.");
const QString NoneChosen = QStringLiteral("Kayıt Seçmeden İşlem Yapamazsınız !");

} // namespace

class Account : public RecordsFixture {
protected:
    // The base setup runs first because the lines after it already use admin and dm. The print
    // queue is emptied since the reprint test reads that whole table without a filter.
    void SetUp() override {
        RecordsFixture::SetUp();
        admin.execScript(QStringLiteral("DELETE FROM A_YazimKuyrugu;"));
        // This department code is what the movement window is expected to show and store for a new
        // movement.
        screen.Bilgiler.DepartmanKodu = QStringLiteral("22");
        screen.Bilgiler.KullaniciKodu = QStringLiteral("1");
        // dm gets the address of the fixture's own member, so windows built on dm see the
        // department and user set above.
        dm.Screen = &screen;
    }

    // The code is inserted exactly as given, blanks included, which the tests on padded and
    // colliding codes depend on. The group matters only where a test checks the order of the
    // balance list.
    void addCustomer(const QString& kodu, const QString& unvan,
                     const QString& grup = QStringLiteral("CARI")) {
        admin.exec(QStringLiteral("INSERT INTO A_Musteri (Grup, Kodu, Unvan, TEL, MAIL) VALUES ($1, $2, $3, "
                                  "'0216', 'a@b.c')"),
                   {grup, kodu, unvan});
    }

    // Amounts are passed as text with a decimal point and cast to numeric by the server, so no
    // floating-point rounding gets in. An empty eno is stored as NULL, and acounter is not derived
    // from it: a bill movement has to pass both. The row starts with ACIKLAMA 'ilk', an empty
    // SonTarihKullanici and MODU 0, which later checks use to tell a touched row from an untouched
    // one. Returns the generated ID.
    int addMovement(const QString& kodu, const QString& tarih, const QString& borc, const QString& alacak,
                    const QString& eno = QString(), int acounter = 0) {
        return admin
            .exec(
                QStringLiteral("INSERT INTO A_MusIslem (KODU, TARIH, ACOUNTER, DEPT, ENO, BORC, ALACAK, "
                               "KULLANICI, ACIKLAMA, SonTarihKullanici, MODU) VALUES ($1, $2::timestamp, $3, "
                               "'22', NULLIF($4, ''), $5::numeric, $6::numeric, '7: VELI: 01.03.2025', "
                               "'ilk', '', 0) RETURNING ID"),
                {kodu, tarih, acounter, eno, borc, alacak})
            ->value(0, 0)
            .toInt();
    }

    // Gives the whole label text, so expected values carry the caption, the lira sign and Turkish
    // separators: a dot for thousands and a comma for decimals.
    QString balanceOf(TFMusteriDetay& statement) { return statement.LBakiye->text(); }

    FakeSalesScreen screen;
};

// --- Movement window ------------------------------------------------------------------------------

TEST_F(Account, AMovementAddedFromTheStatementTakesTheCustomerAndTheTerminalsDepartment) {
    // Only the add right is granted; opening the statement in code and saving the new movement
    // have to work without any other.
    grant(Musteri, {QStringLiteral("EKLE")});
    addCustomer(QStringLiteral("M1"), QStringLiteral("Ali"));
    addMovement(QStringLiteral("M1"), QStringLiteral("2025-03-01"), QStringLiteral("100"),
                QStringLiteral("0"));
    TFMusteriDetay statement(dm);
    statement.OpenCustomer(QStringLiteral("M1"), QStringLiteral("Ali"));
    EXPECT_EQ(balanceOf(statement), QStringLiteral("Bakiye : ₺100,00"));
    ScriptedDialogs script;
    // The handler must be queued before F2 is sent, because the modal window is opened from inside
    // the key press and control comes back only once it has closed.
    script.expectModal([](QDialog& dialog) {
        auto& window = static_cast<TFMusteriHareketIsl&>(dialog);
        EXPECT_EQ(window.ModeCaption(), QStringLiteral("Yeni Kayıt"));
        EXPECT_EQ(window.TXTID->text(), QStringLiteral("0"));
        EXPECT_EQ(window.TXTKODU->text(), QStringLiteral("M1"));
        EXPECT_EQ(window.TXTDEPT->text(), QStringLiteral("22"));
        EXPECT_EQ(window.TXTTARIH->date(), QDate(2025, 3, 15));
        EXPECT_EQ(window.TXTBORC->text(), QStringLiteral("0"));
        // Typed with one decimal, the amount is shown as 40,50 after the save and stored as 40.5.
        window.TXTALACAK->setText(QStringLiteral("40,5"));
        // Longer than what is kept: 200 characters go in and the stored description is checked to
        // be 150 long.
        window.TXTACIKLAMA->setText(QString(200, u'a'));
        window.SaveCommand();
        // Saving returns the window to Show mode but leaves it open, so the handler has to close
        // it with reject().
        EXPECT_EQ(window.KayitModu, TRecordEditWindow::Show);
        EXPECT_EQ(window.TXTALACAK->text(), QStringLiteral("40,50"));
        window.reject();
    });
    QTest::keyClick(statement.GridMusIsl, Qt::Key_F2);
    EXPECT_EQ(script.texts(), QStringList(QStringLiteral("TFMusteriHareketIsl")));
    // ID DESC puts the new row first. Its date is midnight of the date shown in the box, ENO is
    // NULL (the 1), and the stamp goes into KULLANICI while SonTarihKullanici stays empty; an edit
    // fills that second column instead.
    EXPECT_EQ(
        row(QStringLiteral("SELECT KODU, TARIH, ACOUNTER, DEPT, ENO IS NULL, BORC, ALACAK, KULLANICI, "
                           "length(ACIKLAMA), SonTarihKullanici, MODU FROM A_MusIslem ORDER BY ID DESC")),
        QStringLiteral("M1|2025-03-15 00:00:00|0|22|1|0|40.5|%1|150||0").arg(Stamp));
    // 100 - 40.5 = 59.5: the statement has recalculated its balance after the movement window
    // closed, without being reopened.
    EXPECT_EQ(balanceOf(statement), QStringLiteral("Bakiye : ₺59,50"));
    EXPECT_EQ(statement.QMusIsl.recordCount(), 2);
    EXPECT_EQ(statement.CurrentText(QStringLiteral("ALACAK")), QStringLiteral("40.5"))
        << "stands on the new row";
    // Adding a movement writes no log row; in these tests edits and deletes do.
    EXPECT_TRUE(logRows().isEmpty());
}

// Covers two edits of one payment in the same window: one that changes nothing and one that
// changes amount, description and date. The timestamp has microseconds so that a save that cuts or
// rebuilds the time of day is noticed.
TEST_F(Account, AnEditLogsOnlyTheComparedColumnsAndKeepsThePaymentsDocument) {
    grant(Musteri, {QStringLiteral("YENILE")});
    const int paid =
        addMovement(QStringLiteral("M1"), QStringLiteral("2025-03-10 14:30:15.123456"),
                    QStringLiteral("125.5"), QStringLiteral("0"), QStringLiteral("125 Nolu Adisyon"), 125);
    TFMusteriHareketIsl window(dm);
    window.ShowRecord(QString::number(paid));
    EXPECT_EQ(window.TXTENO->text(), QStringLiteral("125 Nolu Adisyon"));
    EXPECT_EQ(window.TXTBORC->text(), QStringLiteral("125,50"));

    // Nothing compared changes: the new edit stamp alone writes no log row, and the moment stays
    // to the microsecond.
    window.EditCommand();
    EXPECT_EQ(window.KayitModu, TRecordEditWindow::Edit);
    window.SaveCommand();
    EXPECT_TRUE(logRows().isEmpty());
    EXPECT_EQ(row(QStringLiteral("SELECT TARIH::text, BORC FROM A_MusIslem")),
              QStringLiteral("2025-03-10 14:30:15.123456|125.5"));

    window.EditCommand();
    // The document text is changed in the box on purpose: after the save, ENO still reads 125 Nolu
    // Adisyon and the log entry does not mention it.
    window.TXTENO->setText(QStringLiteral("değişmez"));
    window.TXTBORC->setText(QStringLiteral("130"));
    window.TXTACIKLAMA->setText(QStringLiteral("düzeltme"));
    // The box supplies only the day. The stored time of day is kept, so 2025-03-10 14:30:15.123456
    // becomes 2025-03-11 14:30:15.123456.
    window.TXTTARIH->setDate(QDate(2025, 3, 11));
    window.SaveCommand();
    // One log row holds the whole edit, as old --> new pairs that each end in "/ ". Times are
    // logged to the second and amounts with a decimal comma and no padding, so 125.5 appears as
    // 125,5.
    EXPECT_EQ(logRows(),
              QStringList(QStringLiteral("DUZENLE|A_MusIslem|%1|1: ALI:|TARIH: 2025-03-10 14:30:15 --> "
                                         "2025-03-11 14:30:15/ BORC: 125,5 --> 130/ ACIKLAMA: ilk --> "
                                         "düzeltme/ ")
                              .arg(paid)));
    EXPECT_EQ(row(QStringLiteral(
                  "SELECT ENO, ACOUNTER, TARIH::text, BORC, SonTarihKullanici, MODU FROM A_MusIslem")),
              QStringLiteral("125 Nolu Adisyon|125|2025-03-11 14:30:15.123456|130|%1|0").arg(Stamp));
}

// An ID of 0 is also what the window shows for a record not saved yet, so a stored row with that
// ID has to be turned away from editing. It is refused silently, even though the edit right is
// granted.
TEST_F(Account, AMovementWithIdZeroCannotBeEdited) {
    grant(Musteri, {QStringLiteral("YENILE")});
    // Inserted by hand because addMovement lets the database assign the ID.
    admin.exec(QStringLiteral("INSERT INTO A_MusIslem (ID, KODU, TARIH, BORC, ALACAK, MODU) VALUES (0, 'M1', "
                              "'2025-03-01', 5, 0, 0)"));
    TFMusteriHareketIsl window(dm);
    window.ShowRecord(QStringLiteral("0"));
    ASSERT_EQ(window.TXTID->text(), QStringLiteral("0"));
    ScriptedDialogs script; // nothing is shown
    window.EditCommand();
    EXPECT_EQ(window.KayitModu, TRecordEditWindow::Show);
    // MODU is read back to show that the refused edit did not mark the row either.
    EXPECT_EQ(row(QStringLiteral("SELECT MODU FROM A_MusIslem")), QStringLiteral("0"));
}

// What the box shows after the keys is what the save stores.
TEST_F(Account, ATypedAmountIsStoredAsTheBoxShowsIt) {
    TFMusteriHareketIsl window(dm);
    window.show();
    // The validator is taken from the box itself, so its hints are those a user would cause by
    // typing. The cast gives null if another kind is installed, and the assertion then stops the
    // test before the pointer is used in connect.
    const auto* validator = qobject_cast<const TAmountValidator*>(window.TXTBORC->validator());
    ASSERT_NE(validator, nullptr);
    const QString separator = TAmountValidator::SecondSeparatorHint;
    const QString decimals = QStringLiteral("Virgülden sonra en çok 2 basamak yazılabilir.");
    const QString whole = QStringLiteral("En çok 14 tam basamak yazılabilir.");
    // For each input: what remains in the box, what is stored, and the hints in order. 17 digits
    // keep the first 14 and give three hints. Hints are not simply one per rejected key: of the
    // seven keys in "1.250,5" the first four give 1,25, the last three change nothing, and two
    // hints are expected. An empty box is stored as 0.
    const struct Case {
        const char* typed;
        const char* shown;
        const char* stored;
        QStringList hints;
    } cases[] = {
        {"12.50", "12,50", "12.5", {}}, // the numeric keypad's dot
        {"0.05", "0,05", "0.05", {}},
        {"12,5", "12,5", "12.5", {}},
        {"12,5.", "12,5", "12.5", {separator}},
        {"1.2.3", "1,23", "1.23", {separator}},
        {"1.250,5", "1,25", "1.25", {decimals, decimals}}, // no group separators
        {"12345678901234567", "12345678901234", "12345678901234", {whole, whole, whole}},
        {"-5", "-5", "-5", {}},
        {"", "", "0", {}},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh record, because the previous save left the window in Show mode
        // on the row it had just written.
        window.NewRecord();
        window.TXTKODU->setText(QStringLiteral("M1"));
        // A new record starts with "0" in this box; clearing it makes the text depend on the typed
        // keys alone.
        window.TXTBORC->clear();
        QStringList hints;
        // The lambda writes to a list that lives for one pass of the loop, so the connection must
        // be cut before that pass ends. Cutting it ahead of the save also limits the count to
        // hints raised while typing.
        const auto hinted = QObject::connect(validator, &TAmountValidator::refused,
                                             [&hints](const QString& hint) { hints << hint; });
        QTest::keyClicks(window.TXTBORC, QString::fromUtf8(c.typed));
        QObject::disconnect(hinted);
        EXPECT_EQ(window.TXTBORC->text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(hints, c.hints) << c.typed;
        window.SaveCommand();
        // The newest ID is the row just saved. Read without a cast, the amount comes back without
        // trailing zeros, so 12,50 in the box is expected as 12.5.
        EXPECT_EQ(row(QStringLiteral("SELECT BORC FROM A_MusIslem ORDER BY ID DESC LIMIT 1")),
                  QString::fromUtf8(c.stored))
            << c.typed;
    }
}

// Checks the limit at save time, where text has reached the box without being typed: once for a
// new record, then for rows whose stored amount is already too long.
TEST_F(Account, AnAmountThatCannotBeStoredIsRefusedNeverSavedAsZero) {
    grant(Musteri, {QStringLiteral("YENILE")});
    const QString refusal =
        QStringLiteral("\"%1\" tutar olarak kaydedilemez: en çok 14 tam basamak ve virgülden "
                       "sonra 2 basamak yazılabilir.");
    TFMusteriHareketIsl window(dm);
    window.NewRecord();
    window.TXTKODU->setText(QStringLiteral("M1"));
    window.TXTBORC->setText(QStringLiteral("123456789012345")); // set from code: no key checks it
    {
        ScriptedDialogs script;
        script.expectInfo();
        window.SaveCommand();
        EXPECT_EQ(script.texts(),
                  QStringList(dialogs::toHtml(refusal.arg(QStringLiteral("123456789012345")))));
    }
    // After the refusal the window is still in New mode with nothing inserted, so the entry can be
    // corrected and saved.
    EXPECT_EQ(window.KayitModu, TRecordEditWindow::New);
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM A_MusIslem")), QStringLiteral("0"));

    // More whole digits than an amount holds fit the column: another program stored them. The box
    // and the refusal show the stored number itself, and the row stays as it was.
    const struct {
        const char* stored;
        const char* shown;
        bool refused;
    } cases[] = {
        {"1234567890123456.78", "1234567890123456,78", true},
        {"-1234567890123456.78", "-1234567890123456,78", true},
        {"1234567890123456.50", "1234567890123456,50", true},
        {"123456789012345.67", "123456789012345,67", true},
        {"12345678901234.56", "12345678901234,56", false},
    };
    for (const auto& c : cases) {
        const int id = addMovement(QStringLiteral("M1"), QStringLiteral("2025-03-01"),
                                   QString::fromLatin1(c.stored), QStringLiteral("0"));
        const QString shown = QString::fromLatin1(c.shown);
        // After a refused case the window is still in Edit mode, and ShowRecord is expected to
        // load the next row from there.
        window.ShowRecord(QString::number(id));
        EXPECT_EQ(window.TXTBORC->text(), shown) << c.stored;
        // The amount is not touched between edit and save; the stored value alone is enough to
        // cause the refusal.
        window.EditCommand();
        ASSERT_EQ(window.KayitModu, TRecordEditWindow::Edit);
        ScriptedDialogs script;
        if (c.refused)
            script.expectInfo();
        window.SaveCommand();
        EXPECT_EQ(script.texts(),
                  c.refused ? QStringList(dialogs::toHtml(refusal.arg(shown))) : QStringList())
            << c.stored;
        EXPECT_EQ(window.KayitModu, c.refused ? TRecordEditWindow::Edit : TRecordEditWindow::Show)
            << c.stored;
        EXPECT_EQ(window.TXTBORC->text(), shown) << c.stored;
        // A save stamps the row; a refused one leaves it as it was.
        EXPECT_EQ(
            row(QStringLiteral("SELECT BORC::text, SonTarihKullanici = '' FROM A_MusIslem WHERE ID = $1"),
                {id}),
            QString::fromLatin1(c.stored) + (c.refused ? QStringLiteral("|1") : QStringLiteral("|0")))
            << c.stored;
    }
}

// --- Statement ------------------------------------------------------------------------------------

TEST_F(Account, TheBalanceFollowsAddsAndDeletesDownToZero) {
    // Deleting is governed by the Tanimlar rights, not by the Musteri rights used for the other
    // commands.
    grant(QStringLiteral("Tanimlar"), {QStringLiteral("SIL")});
    addCustomer(QStringLiteral("M1"), QStringLiteral("Ali"));
    addMovement(QStringLiteral("M1"), QStringLiteral("2025-03-01"), QStringLiteral("100"),
                QStringLiteral("0"));
    addMovement(QStringLiteral("M1"), QStringLiteral("2025-03-02"), QStringLiteral("0"),
                QStringLiteral("250.75"));
    // Belongs to another customer; if it leaked into the sum, the balance would be off by 999.
    addMovement(QStringLiteral("M2"), QStringLiteral("2025-03-02"), QStringLiteral("999"),
                QStringLiteral("0"));
    TFMusteriDetay statement(dm);
    statement.OpenCustomer(QStringLiteral("M1"), QStringLiteral("Ali"));
    // 100 - 250.75 = -150.75, with the minus sign in front of the currency sign.
    EXPECT_EQ(balanceOf(statement), QStringLiteral("Bakiye : -₺150,75"));
    EXPECT_EQ(statement.Baslik->title(), QStringLiteral("Ali"));
    EXPECT_EQ(statement.lkodu->text(), QStringLiteral("M1"));
    const QString question = QStringLiteral("Kayit Silme Geri dönüşü yoktur\r\nSilinsin mi?");
    // Deletes from the latest movement backwards: without the credit of 250.75 the balance is 100,
    // and without the debit of 100 it is 0. An empty statement still shows a formatted zero.
    for (const char* after : {"Bakiye : ₺100,00", "Bakiye : ₺0,00"}) {
        // Moves to the last row on each pass, so the deletion order does not depend on where the
        // cursor lands after a delete.
        statement.QMusIsl.last();
        ScriptedDialogs script;
        script.expectConfirm(true);
        statement.DeleteClick();
        EXPECT_EQ(script.texts(), QStringList(question));
        EXPECT_EQ(balanceOf(statement), QString::fromUtf8(after));
    }
    EXPECT_EQ(statement.QMusIsl.recordCount(), 0);
    EXPECT_EQ(logRows().size(), 2);
    // With no row left, the command must give a plain message instead of asking for confirmation;
    // the right is granted, so the empty list is the reason.
    ScriptedDialogs script;
    script.expectInfo();
    statement.DeleteClick();
    EXPECT_EQ(script.texts(), QStringList(QStringLiteral("Kayit Yok")));
}

// The debits are different powers of ten, so the digits of a balance tell which rows were counted.
// The rows just outside the range are one second before its first day and exactly at midnight
// after its last. The movement of the 12th is inserted before that of the 11th, so the list must
// be ordered by date and not by ID.
TEST_F(Account, TheDateRangeTakesWholeDays) {
    addMovement(QStringLiteral("M1"), QStringLiteral("2025-03-09 23:59:59"), QStringLiteral("1"),
                QStringLiteral("0"));
    addMovement(QStringLiteral("M1"), QStringLiteral("2025-03-10 00:00:00"), QStringLiteral("10"),
                QStringLiteral("0"));
    addMovement(QStringLiteral("M1"), QStringLiteral("2025-03-12 23:59:59"), QStringLiteral("100"),
                QStringLiteral("0"));
    addMovement(QStringLiteral("M1"), QStringLiteral("2025-03-11 08:00"), QStringLiteral("0"),
                QStringLiteral("5"));
    addMovement(QStringLiteral("M1"), QStringLiteral("2025-03-13 00:00:00"), QStringLiteral("1000"),
                QStringLiteral("0"));
    addMovement(QStringLiteral("M2"), QStringLiteral("2025-03-11"), QStringLiteral("10000"),
                QStringLiteral("0"));
    TFMusteriDetay statement(dm);
    EXPECT_EQ(statement.dtBas->date(), QDate(2025, 3, 15));
    EXPECT_EQ(statement.dtSon->date(), QDate(2025, 3, 15));
    // Both date boxes already hold 15 March, yet opening applies no range: 1 + 10 + 100 - 5 + 1000
    // = 1106. The dates count only once the button is clicked.
    statement.OpenCustomer(QStringLiteral("M1"), QStringLiteral("Ali"));
    EXPECT_EQ(balanceOf(statement), QStringLiteral("Bakiye : ₺1.106,00"));
    statement.dtBas->setDate(QDate(2025, 3, 10));
    statement.dtSon->setDate(QDate(2025, 3, 12));
    statement.BtnTarihAcik->click();
    QStringList dates;
    for (statement.QMusIsl.first(); !statement.QMusIsl.eof(); statement.QMusIsl.next())
        dates << statement.QMusIsl.text(QStringLiteral("TARIH"));
    EXPECT_EQ(dates,
              QStringList({QStringLiteral("2025-03-10 00:00:00"), QStringLiteral("2025-03-11 08:00:00"),
                           QStringLiteral("2025-03-12 23:59:59")}));
    // 10 + 100 - 5 = 105: the last day is included up to 23:59:59, and the label now follows the
    // range.
    EXPECT_EQ(balanceOf(statement), QStringLiteral("Bakiye : ₺105,00"));
}

// Footer totals describe the rows visible in the grid, while the balance describes the loaded
// movements; a grid filter must change only the first.
TEST_F(Account, TheFooterFollowsTheGridFilterButTheBalanceDoesNot) {
    addMovement(QStringLiteral("M1"), QStringLiteral("2025-03-01"), QStringLiteral("100"),
                QStringLiteral("0"), QStringLiteral("7 Nolu Adisyon"), 7);
    addMovement(QStringLiteral("M1"), QStringLiteral("2025-03-02"), QStringLiteral("50"),
                QStringLiteral("20"));
    TFMusteriDetay statement(dm);
    statement.OpenCustomer(QStringLiteral("M1"), QStringLiteral("Ali"));
    EXPECT_EQ(statement.GridMusIsl->footerText(QStringLiteral("BORC")), QStringLiteral("150,00"));
    grid::Filter filter;
    // Leaves only the bill movement, since the second row has the default ACOUNTER of 0.
    filter.add({QStringLiteral("ACOUNTER"), grid::Condition::Op::Equal, 7});
    statement.GridMusIsl->setFilter(filter);
    EXPECT_EQ(statement.GridMusIsl->footerText(QStringLiteral("BORC")), QStringLiteral("100,00"));
    EXPECT_EQ(statement.GridMusIsl->footerText(QStringLiteral("ALACAK")), QStringLiteral("0,00"));
    // The footer under ID counts rows instead of adding up the numbers.
    EXPECT_EQ(statement.GridMusIsl->footerText(QStringLiteral("ID")), QStringLiteral("1"));
    // 100 + 50 - 20 = 130, although the filter hides the second movement.
    EXPECT_EQ(statement.CalcBalance(), db::Money::fromInt(130));
}

// An amount too long for the movement window must still be displayed digit for digit here,
// although its total is not given as a number.
TEST_F(Account, TheStatementShowsAStoredAmountBeyondTheTerminalsAmountsExactly) {
    addMovement(QStringLiteral("M1"), QStringLiteral("2025-03-01"), QStringLiteral("1234567890123456.78"),
                QStringLiteral("0"));
    TFMusteriDetay statement(dm);
    statement.OpenCustomer(QStringLiteral("M1"), QStringLiteral("Ali"));
    const QAbstractItemModel* cells = statement.GridMusIsl->table()->model();
    QStringList shown;
    // Searches the display text of each cell in the first row, so the test does not depend on the
    // position of the amount column.
    for (int column = 0; column < cells->columnCount(); ++column)
        shown << cells->index(0, column).data().toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("1.234.567.890.123.456,78"))) << shown.join(u'|').toStdString();
    // The footer shows a message in place of a total, even though the sum consists of this one
    // amount.
    EXPECT_EQ(statement.GridMusIsl->footerText(QStringLiteral("BORC")), QStringLiteral("Toplam çok büyük"));
}

// ACOUNTER stays 125 throughout and only ENO varies, so the refusals show that the document text
// decides whether a bill can be reprinted. A bare 125 and a negative number are both turned down.
TEST_F(Account, ABillIsReprintedOnlyFromAMovementOfThatBill) {
    grant(Musteri, {QStringLiteral("YAZDIR")});
    addMovement(QStringLiteral("M1"), QStringLiteral("2025-03-01"), QStringLiteral("100"),
                QStringLiteral("0"), QStringLiteral("125 Nolu Adisyon"), 125);
    const struct Case {
        const char* eno; // "": none
        bool queued;
    } cases[] = {{"125 Nolu Adisyon", true},
                 {"", false},
                 {"Fatura 12", false},
                 {"-1 Nolu Adisyon", false},
                 {"125", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eno);
        admin.exec(QStringLiteral("DELETE FROM A_YazimKuyrugu"));
        // No WHERE is needed, as the table holds a single movement. The update comes before the
        // statement is opened, so the statement loads the new text.
        admin.exec(QStringLiteral("UPDATE A_MusIslem SET ENO = NULLIF($1, '')"), {QString::fromUtf8(c.eno)});
        TFMusteriDetay statement(dm);
        statement.OpenCustomer(QStringLiteral("M1"), QStringLiteral("Ali"));
        ScriptedDialogs script;
        if (!c.queued)
            script.expectInfo();
        statement.AdvGlowButton6->click();
        EXPECT_EQ(script.texts(), c.queued ? QStringList() : QStringList(NotOnBill));
        // string_agg over an empty queue gives NULL, which is compared with an empty string. A
        // bill queued twice would read 125:1,125:1 and fail.
        EXPECT_EQ(row(QStringLiteral("SELECT string_agg(AdisyonID || ':' || Tur, ',') FROM A_YazimKuyrugu")),
                  c.queued ? QStringLiteral("125:1") : QString());
    }
}

// No right is granted, so the four commands must each stop at a message. The texts are compared in
// click order because the wording differs between commands.
TEST_F(Account, TheStatementsCommandsAskTheirRightsFirst) {
    addMovement(QStringLiteral("M1"), QStringLiteral("2025-03-01"), QStringLiteral("100"),
                QStringLiteral("0"));
    TFMusteriDetay statement(dm);
    statement.OpenCustomer(QStringLiteral("M1"), QStringLiteral("Ali"));
    ScriptedDialogs script;
    script.expectInfo().expectInfo().expectInfo().expectInfo();
    statement.Btn_Detay->click();
    statement.DeleteClick();
    statement.Btn_Ekle->click();
    statement.AdvGlowButton6->click();
    EXPECT_EQ(script.texts(), QStringList({QStringLiteral("Yetkiniz Yok"), QStringLiteral("Yetkiniz yok."),
                                           NoRight, NoRight}));
    // The delete was refused before anything was removed.
    EXPECT_EQ(statement.QMusIsl.recordCount(), 1);
}

// --- Balances -------------------------------------------------------------------------------------

TEST_F(Account, TheBalancesSumEachCustomersMovements) {
    addCustomer(QStringLiteral("M1"), QStringLiteral("Zeynep"), QStringLiteral("A"));
    addCustomer(QStringLiteral("M2"), QStringLiteral("Berk"), QStringLiteral("A"));
    addCustomer(QStringLiteral("M3"), QStringLiteral("Cem"), QStringLiteral("B"));
    // Has no movements and must not appear in the list.
    addCustomer(QStringLiteral("M4"), QStringLiteral("Hareketsiz"), QStringLiteral("A"));
    addMovement(QStringLiteral("M1"), QStringLiteral("2025-03-01"), QStringLiteral("100.10"),
                QStringLiteral("0"));
    addMovement(QStringLiteral("M1"), QStringLiteral("2025-03-02"), QStringLiteral("0.20"),
                QStringLiteral("30"));
    addMovement(QStringLiteral("M2"), QStringLiteral("2025-03-01"), QStringLiteral("75.5"),
                QStringLiteral("0"));
    // Brings this customer's balance to exactly zero; the row must still be listed, because
    // movements exist.
    addMovement(QStringLiteral("M2"), QStringLiteral("2025-03-03"), QStringLiteral("0"),
                QStringLiteral("75.5"));
    addMovement(QStringLiteral("M3"), QStringLiteral("2025-03-01"), QStringLiteral("0"),
                QStringLiteral("12.34"));
    // The codes X9 and X8 have no customer. Both must end up in one row with blank group, code and
    // name: debit 5 + 7 = 12, credit 1, balance 11.
    addMovement(QStringLiteral("X9"), QStringLiteral("2025-03-01"), QStringLiteral("5"), QStringLiteral("0"));
    addMovement(QStringLiteral("X8"), QStringLiteral("2025-03-01"), QStringLiteral("7"), QStringLiteral("1"));

    TFMusteriBakiye window(dm);
    window.LoadBalances();
    QStringList listed;
    for (window.QMusBakiye.first(); !window.QMusBakiye.eof(); window.QMusBakiye.next())
        listed << QStringList{window.QMusBakiye.text(QStringLiteral("GRUP")),
                              window.QMusBakiye.text(QStringLiteral("KODU")),
                              window.QMusBakiye.text(QStringLiteral("UNVAN")),
                              window.QMusBakiye.money(QStringLiteral("TBORC")).toPlainString(),
                              window.QMusBakiye.money(QStringLiteral("TALACAK")).toPlainString(),
                              window.QMusBakiye.money(QStringLiteral("BAKIYE")).toPlainString()}
                      .join(u'|');
    // The same sums read independently: per customer code, and the codes without a customer.
    const auto expected = admin.exec(QStringLiteral(
        "SELECT COALESCE(c.Grup, '') || '|' || COALESCE(c.Kodu, '') || '|' || COALESCE(c.Unvan, '') || '|' "
        "|| "
        "trim_scale(m.b) || '|' || trim_scale(m.a) || '|' || trim_scale(m.b - m.a) FROM "
        "(SELECT CASE WHEN EXISTS (SELECT 1 FROM A_Musteri x WHERE x.Kodu = i.KODU) THEN i.KODU END AS k, "
        "sum(BORC) AS b, sum(ALACAK) AS a FROM A_MusIslem i GROUP BY 1) m "
        "LEFT JOIN A_Musteri c ON c.Kodu = m.k ORDER BY c.Grup, c.Unvan"));
    // In the query above, a code without a customer becomes NULL before grouping, which merges
    // such movements, and the left join keeps that group. COALESCE is needed because joining text
    // with NULL would make the whole line NULL.
    QStringList sums;
    for (int r = 0; r < expected->rowCount(); ++r)
        sums << expected->value(r, 0).toString();
    EXPECT_EQ(listed, sums);
    // Fixed figures beside the query, so a mistake shared by both sums would still show. The order
    // is by group and then name, which puts Berk before Zeynep despite their codes; the row
    // without a customer comes last, as PostgreSQL sorts NULL after other values.
    EXPECT_EQ(listed, QStringList({QStringLiteral("A|M2|Berk|75.5|75.5|0"),
                                   QStringLiteral("A|M1|Zeynep|100.3|30|70.3"),
                                   QStringLiteral("B|M3|Cem|0|12.34|-12.34"), QStringLiteral("|||12|1|11")}));
    // 0 + 70.30 - 12.34 + 11 = 68.96, so movements without a customer count in the total.
    EXPECT_EQ(window.GridBakiye->footerText(QStringLiteral("BAKIYE")), QStringLiteral("68,96"));
    // Counts the listed rows, including the one whose code is blank.
    EXPECT_EQ(window.GridBakiye->footerText(QStringLiteral("KODU")), QStringLiteral("4"));
}

// The customer and the two movements carry three different spellings of one code, none equal to
// another, so only a comparison that ignores outer blanks brings them together: 100 - 30 = 70.
TEST_F(Account, MovementsBelongToTheirCustomerWhateverBlanksTheCodesCarry) {
    addCustomer(QStringLiteral(" M1 "), QStringLiteral("Ali"));
    addMovement(QStringLiteral("M1"), QStringLiteral("2025-03-01"), QStringLiteral("100"),
                QStringLiteral("0"));
    addMovement(QStringLiteral(" M1"), QStringLiteral("2025-03-02"), QStringLiteral("0"),
                QStringLiteral("30"));
    TFMusteriDetay statement(dm);
    statement.OpenCustomer(QStringLiteral(" M1 "), QStringLiteral("Ali"));
    EXPECT_EQ(statement.QMusIsl.recordCount(), 2);
    EXPECT_EQ(balanceOf(statement), QStringLiteral("Bakiye : ₺70,00"));

    TFMusteriBakiye balances(dm);
    balances.LoadBalances();
    // A single row means that neither movement fell into the group without a customer.
    ASSERT_EQ(balances.QMusBakiye.recordCount(), 1);
    EXPECT_EQ(balances.QMusBakiye.text(QStringLiteral("UNVAN")), QStringLiteral("Ali"));
    EXPECT_EQ(balances.QMusBakiye.money(QStringLiteral("BAKIYE")).toPlainString(), QStringLiteral("70"));
}

// Another program may store "K1" and "K1 " side by side: the exact code decides, and a code that
// matches neither exactly counts once, for the customer stored trimmed.
TEST_F(Account, EachMovementCountsForOneCustomerWhenCodesCollide) {
    addCustomer(QStringLiteral("K1"), QStringLiteral("Ayşe"));
    addCustomer(QStringLiteral("K1 "), QStringLiteral("Bora"));
    addMovement(QStringLiteral("K1"), QStringLiteral("2025-03-01"), QStringLiteral("100"),
                QStringLiteral("0"));
    addMovement(QStringLiteral("K1 "), QStringLiteral("2025-03-02"), QStringLiteral("30"),
                QStringLiteral("0"));
    // Matches neither stored code exactly, so it goes to the trimmed K1: 100 + 5 - 1 = 104.
    // Matching on trimmed codes alone would credit it to both customers.
    addMovement(QStringLiteral(" K1"), QStringLiteral("2025-03-03"), QStringLiteral("5"),
                QStringLiteral("1"));

    TFMusteriBakiye balances(dm);
    balances.LoadBalances();
    QStringList listed;
    for (balances.QMusBakiye.first(); !balances.QMusBakiye.eof(); balances.QMusBakiye.next())
        listed << balances.QMusBakiye.text(QStringLiteral("UNVAN")) + u'|' +
                      balances.QMusBakiye.money(QStringLiteral("BAKIYE")).toPlainString();
    EXPECT_EQ(listed, QStringList({QStringLiteral("Ayşe|104"), QStringLiteral("Bora|30")}));
    // The plain sum over the table is 104 + 30 = 134, which shows that no movement was lost or
    // counted twice in the list.
    EXPECT_EQ(row(QStringLiteral("SELECT SUM(BORC - ALACAK) FROM A_MusIslem")), QStringLiteral("134"));
    EXPECT_EQ(balances.GridBakiye->footerText(QStringLiteral("BAKIYE")), QStringLiteral("134,00"))
        << "the footer is the sum of the movements";

    // The dates identify the movements each statement lists, so a right balance made up of wrong
    // rows would still fail.
    const struct Case {
        const char* kodu;
        const char* dates;
        const char* balance;
    } cases[] = {{"K1", "01.03.2025 03.03.2025", "Bakiye : ₺104,00"},
                 {"K1 ", "02.03.2025", "Bakiye : ₺30,00"}};
    for (const Case& c : cases) {
        TFMusteriDetay statement(dm);
        statement.OpenCustomer(QString::fromUtf8(c.kodu), QString());
        QStringList dates;
        for (statement.QMusIsl.first(); !statement.QMusIsl.eof(); statement.QMusIsl.next())
            dates << statement.QMusIsl.value(QStringLiteral("TARIH"))
                         .toDate()
                         .toString(QStringLiteral("dd.MM.yyyy"));
        EXPECT_EQ(dates.join(u' '), QString::fromUtf8(c.dates)) << c.kodu;
        EXPECT_EQ(balanceOf(statement), QString::fromUtf8(c.balance)) << c.kodu;
        // The range covers all three movements, so the balance must stay the same. This checks
        // that the rule for choosing the customer also holds when the statement is reloaded by
        // date.
        statement.dtBas->setDate(QDate(2025, 3, 1));
        statement.dtSon->setDate(QDate(2025, 3, 31));
        statement.BtnTarihAcikClick();
        EXPECT_EQ(balanceOf(statement), QString::fromUtf8(c.balance)) << "date range of " << c.kodu;
    }

    // A movement added from a statement counts for that statement's customer.
    grant(Musteri, {QStringLiteral("EKLE")});
    // The new movement must be stored under the code with its trailing blank. Were it trimmed on
    // the way, the 7 would go to Ayşe and this balance would stay at 30 instead of reaching 37.
    TFMusteriDetay statement(dm);
    statement.OpenCustomer(QStringLiteral("K1 "), QStringLiteral("Bora"));
    ScriptedDialogs script;
    script.expectModal([](QDialog& dialog) {
        auto& window = static_cast<TFMusteriHareketIsl&>(dialog);
        window.TXTBORC->setText(QStringLiteral("7"));
        window.SaveCommand();
        window.reject();
    });
    statement.Btn_EkleClick();
    EXPECT_EQ(balanceOf(statement), QStringLiteral("Bakiye : ₺37,00"));
}

// The apostrophe in code and name would break any SQL built by pasting in the text, and it must
// arrive unchanged in the statement's title and code label.
TEST_F(Account, TheStatementOpensForTheCustomerUnderTheCursor) {
    grant(Musteri, {QStringLiteral("DETAY"), QStringLiteral("YAZDIR")});
    addCustomer(QStringLiteral("O'K"), QStringLiteral("O'Kelly"));
    addMovement(QStringLiteral("O'K"), QStringLiteral("2025-03-01"), QStringLiteral("40"),
                QStringLiteral("0"));
    addMovement(QStringLiteral("O'K"), QStringLiteral("2025-03-02"), QStringLiteral("0"),
                QStringLiteral("15"));
    addMovement(QStringLiteral("YOK"), QStringLiteral("2025-03-02"), QStringLiteral("3"),
                QStringLiteral("0"));
    QStringList printed;
    // Takes the place of the print chooser while this object lives and records report name and row
    // count. It captures the list by reference, so the list is declared before it.
    const hooks::Install<TRecordListWindow::PrintChooser> chooser(
        [&](const TRecordListWindow::PrintRequest& request) {
            printed << request.reportName + u'/' + QString::number(request.view.recordCount());
        });
    TFMusteriBakiye window(dm);
    window.LoadBalances();
    ASSERT_EQ(window.QMusBakiye.recordCount(), 2);
    // Stands on O'K; the row of movements without a customer sorts last.
    window.QMusBakiye.first();
    ScriptedDialogs script;
    // Only one window is scripted although the detail button is clicked twice; the single entry in
    // the collected texts proves that the second click opened nothing.
    script.expectModal([](QDialog& dialog) {
        auto& statement = static_cast<TFMusteriDetay&>(dialog);
        EXPECT_EQ(statement.Baslik->title(), QStringLiteral("O'Kelly"));
        EXPECT_EQ(statement.lkodu->text(), QStringLiteral("O'K"));
        EXPECT_EQ(statement.LBakiye->text(), QStringLiteral("Bakiye : ₺25,00"));
        EXPECT_EQ(statement.QMusIsl.recordCount(), 2);
        dialog.reject();
    });
    window.Btn_detay->click();
    // F12 in the grid prints the list, and the recorded count of 2 shows that the request covers
    // both rows and not just the current one.
    QTest::keyClick(window.GridBakiye, Qt::Key_F12);
    // The row of movements without a customer: nothing happens.
    window.QMusBakiye.last();
    window.Btn_detay->click();
    window.Btn_Yazdir->click();
    EXPECT_EQ(script.texts(), QStringList(QStringLiteral("TFMusteriDetay")));
    EXPECT_EQ(printed, QStringList(QStringLiteral("Müşteri Bakiye Listesi/2")));
}

// Goes through the three buttons twice on an empty list, first without rights and then with them,
// to fix the order of the checks: the right comes before the question of whether there is a row.
TEST_F(Account, AnEmptyBalanceListRefusesWithItsMessage) {
    TFMusteriBakiye window(dm);
    window.LoadBalances();
    {
        ScriptedDialogs script;
        script.expectInfo().expectInfo().expectInfo();
        window.Btn_detay->click();
        window.Btn_YazdirClick();
        window.Btn_Listele->click();
        EXPECT_EQ(script.texts(), QStringList(3, NoRight));
    }
    grant(Musteri, {QStringLiteral("DETAY"), QStringLiteral("YAZDIR"), QStringLiteral("LISTE")});
    // Rights have already been asked for in this test, so the dataset is closed to make the next
    // check see the new grants.
    dm.QYetki.close();
    ScriptedDialogs script;
    script.expectInfo().expectInfo();
    window.Btn_detay->click();
    window.Btn_YazdirClick();
    // Only two messages are expected for three commands: with its right granted, the list button
    // raises none on an empty list.
    window.Btn_Listele->click();
    EXPECT_EQ(script.texts(), QStringList(2, NoneChosen));
}
