// The closed-receipt list and the payment correction: the three searches, the way into the
// correction, the move buttons, the save's checks, its change-log row and the bill's account
// movement, and a bill another terminal reopens, changes or deletes while it is being corrected.
#include "ReportsFixture.h"
#include "core/AdisyonListesiSorgu.h"
#include "core/FSifreGir.h"
#include "reports/FFisIsl.h"
#include "reports/FFisListe.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

using db::Money;

namespace {

// Messages reach the dialog service as HTML: line breaks as <br>.
const QString Refused = toHtml(QStringLiteral("İşlem Onaylanmadı Nedeni :\r\n"));

} // namespace

// Seeds what the correction needs and reads its effects straight from the tables. Bills are
// inserted by SQL through admin, the window is driven by its buttons, and payment() and
// movements() return the stored columns joined by "|", so one string comparison covers the whole
// result.
class ReceiptCorrection : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        grant(QStringLiteral("Tanimlar"), {QStringLiteral("SEC"), QStringLiteral("YENILE")});
        // The password is stored as a salted crypt hash, so a test has to type the plain 4321 into
        // the prompt; any other text, such as 1111, takes the refused path.
        admin.exec(
            QStringLiteral("INSERT INTO gizli.YONETICI (SIFRESI) VALUES (crypt('4321', gen_salt('bf')))"));
        addCustomer(QStringLiteral("M1"), QStringLiteral("Bora Yazılım"));
    }

    // A bill closed on 15 March: its sales total, the payment columns and the customer.
    int bill(int id, const char* stoplam, const char* nakit, const char* kart, const char* cari = "0",
             const char* musteri = "", bool closed = true) {
        // The CASE has no ELSE, so an open bill gets a NULL KSAATI, and an empty customer code
        // becomes NULL. $4 fills both STOPLAM and TOPLAM, so they start equal. For example,
        // bill(40, "100", "80", "0", "20", "M1") totals 100, paid as 80 cash and 20 on account.
        // The 'eski' stamp shows up later as the old value in the change log.
        admin.exec(
            QStringLiteral("INSERT INTO A_Adisyon (ID, DEPKODU, MASANO, PTARIH, TARIH, ASAATI, KSAATI, "
                           "STOPLAM, TOPLAM, ONAKIT, OKK, MUSTERIBAKIYE, MUSTERIKODU, SonTarihKullanici) "
                           "VALUES ($1, '22', $2, '2025-03-15', '2025-03-15 12:00', '2025-03-15 12:00', "
                           "CASE WHEN $3 THEN TIMESTAMP '2025-03-15 12:30' END, $4::numeric, $4::numeric, "
                           "$5::numeric, $6::numeric, $7::numeric, NULLIF($8, ''), 'eski')"),
            {id, closed ? QStringLiteral("ZHIZLI") : QStringLiteral("HIZLI"), closed,
             QString::fromUtf8(stoplam), QString::fromUtf8(nakit), QString::fromUtf8(kart),
             QString::fromUtf8(cari), QString::fromUtf8(musteri)});
        return id;
    }

    // The correction window on a bill, in edit mode.
    std::unique_ptr<TfFisIsl> editing(int id) {
        // Setting the password flag directly skips the prompt that the list shows. Without it
        // BtnDuzelt stays disabled, and click() on a disabled button does nothing, so the mode
        // check below would fail.
        auto window = std::make_unique<TfFisIsl>(dm);
        window->SetPasswordOk(true);
        window->ShowRecord(QString::number(id));
        window->BtnDuzelt->click();
        EXPECT_EQ(window->KayitModu, TRecordEditWindow::Edit);
        return window;
    }

    // Keeps the order of the rows, so comparing with a literal list checks the sorting as well as
    // the matches.
    static QList<int> ids(const db::Query& list) {
        QList<int> result;
        for (int row = 0; row < list.recordCount(); ++row)
            result << list.rawValue(row, list.fieldIndex(QStringLiteral("ID"))).toInt();
        return result;
    }

    // The result reads cash|card|account|total|note; a bill of 30 paid in cash without a note
    // gives "30|0|0|30|", where the empty end is the NULL note.
    QString payment(int id) {
        return row(QStringLiteral(
                       "SELECT ONAKIT, OKK, MUSTERIBAKIYE, TOPLAM, ACIKLAMA FROM A_Adisyon WHERE ID = $1"),
                   {id});
    }

    // Without rows, string_agg yields NULL, which reads as empty, so no movement gives "0|". One
    // movement of 20 gives "1|M1:20.00"; the two decimals come from SQL turning BORC into text
    // inside the concatenation.
    QString movements(int id) {
        return row(
            QStringLiteral("SELECT COUNT(*), string_agg(KODU || ':' || BORC, ',') FROM A_MusIslem WHERE "
                           "ACOUNTER = $1"),
            {id});
    }
};

TEST_F(ReceiptCorrection, SearchesByIdBusinessDateAndUnbalancedPayment) {
    // The IDs hold "12" at the start, at the end and as the whole number, so a search that matched
    // just one of these would miss a row; 7 does not match at all.
    for (const int id : {12, 112, 120, 1200, 7})
        bill(id, "30", "30", "0");
    bill(300, "30", "10", "0");                // closed, 20 short
    bill(301, "30", "0", "0", "0", "", false); // open: not in the unbalanced list
    // Only PTARIH moves to the 14th while TARIH stays on the 15th, so the day search below finds 7
    // and 300 only if it goes by the business date.
    admin.exec(QStringLiteral("UPDATE A_Adisyon SET PTARIH = '2025-03-14' WHERE ID IN (7, 300)"));

    TfFisListe list(dm);
    EXPECT_FALSE(list.QAdsFisDegis.isOpen()); // nothing is loaded when the list opens
    list.txtIsim->setText(QStringLiteral("12"));
    EXPECT_EQ(ids(list.QAdsFisDegis), QList<int>({1200, 120, 112, 12}));
    // An empty text matches every bill, open ones included, with the highest ID first.
    list.txtIsim->setText(QString());
    EXPECT_EQ(ids(list.QAdsFisDegis), QList<int>({1200, 301, 300, 120, 112, 12, 7}));
    // The typed % acts as a wildcard: no ID contains that character, yet each ID with a 0 in it is
    // found, even 301, where the 0 is in the middle.
    list.txtIsim->setText(QStringLiteral("%0"));
    EXPECT_EQ(ids(list.QAdsFisDegis), QList<int>({1200, 301, 300, 120}));

    list.dtBas->setDate(QDate(2025, 3, 14));
    list.Btn_BuGun->click();
    EXPECT_EQ(ids(list.QAdsFisDegis), QList<int>({300, 7}));
    // Bill 7 has the same business date but is paid in full, 30 of 30, so it drops out; 300 stays
    // with 10 of 30.
    list.Btn_OnOdemeAds->click();
    EXPECT_EQ(ids(list.QAdsFisDegis), QList<int>({300}));
}

TEST_F(ReceiptCorrection, ShowRefusesOpenBillsAndOpensReadOnlyWithoutThePassword) {
    bill(5, "30", "0", "0", "0", "", false);
    bill(6, "30", "0", "30");
    TfFisListe list(dm);
    list.txtIsim->setText(QStringLiteral("5"));
    {
        ScriptedDialogs script;
        script.expectInfo();
        list.BTNGOSTER->click();
        EXPECT_EQ(script.texts(), QStringList({"Açık Adisyon Fiş İşlem İçin Uygun değil"}));
    }
    list.txtIsim->setText(QStringLiteral("99"));
    {
        ScriptedDialogs script; // no rows: nothing happens
        list.BTNGOSTER->click();
    }
    list.txtIsim->setText(QStringLiteral("6"));
    // A wrong password does not keep the window from opening. Both rounds end in the same window
    // on bill 6, and only the password flag and the edit button differ.
    for (const auto& [typed, passes] : {std::pair{"1111", false}, std::pair{"4321", true}}) {
        ScriptedDialogs script;
        // The dialogs are scripted in the order they appear: the prompt, then a message if the
        // password was wrong, then the correction window. Each handler runs inside the click on
        // BTNGOSTER below.
        script.expectModal([typed = typed](QDialog& prompt) {
            auto& password = dynamic_cast<TFSifreGir&>(prompt);
            password.txtPass->setText(QString::fromUtf8(typed));
            password.btnOnayla->click();
        });
        if (!passes)
            script.expectInfo();
        script.expectModal([passes = passes](QDialog& window) {
            auto& correction = dynamic_cast<TfFisIsl&>(window);
            EXPECT_EQ(correction.PasswordOk, passes);
            EXPECT_EQ(correction.BtnDuzelt->isEnabled(), passes);
            // Saving is disabled even with the right password, because the window opens in show
            // mode and BtnDuzelt has to be pressed first.
            EXPECT_FALSE(correction.BtnKaydet->isEnabled());
            EXPECT_EQ(correction.ModeCaption(), QStringLiteral("Göster"));
            EXPECT_EQ(correction.TXTOKK->text(), QStringLiteral("30,00"));
            // The fixture empties A_AdsSatir and bill() adds no lines, so the detail list has
            // nothing to show.
            EXPECT_EQ(correction.QAdsFisDetay.recordCount(), 0);
            // Ends the modal window, so that the click on BTNGOSTER can return.
            correction.reject();
        });
        list.BTNGOSTER->click();
        // Nothing left in the script means that each dialog announced for this round did appear.
        EXPECT_EQ(script.pending(), 0u);
    }
}

TEST_F(ReceiptCorrection, MoveButtonsBothWaysAndOnZero) {
    bill(8, "30", "10", "20");
    const auto window = editing(8);
    window->Btn_KartNakitYap->click();
    // The card amount replaces the cash amount, it is not added to it.
    EXPECT_EQ(window->TXTONAKIT->text() + u'|' + window->TXTOKK->text(), QStringLiteral("20,00|0,00"));
    {
        ScriptedDialogs script;
        script.expectInfo().expectInfo();
        // The first move left the card at 0, so there is nothing to move, and the amounts stay as
        // they were. This direction reports an empty source with the same text as the other one.
        window->Btn_KartNakitYap->click();
        // The move replaced 10 cash and 20 card with 20 cash and 0 card, so the payment is now 20
        // against a total of 30 and the save refuses it.
        window->BtnKaydet->click();
        EXPECT_EQ(script.texts(), QStringList({Refused + "Nakit Tutar Yok.",
                                               Refused + "Ödeme miktarı adisyon tutarını karşılamıyor."}));
    }
    EXPECT_EQ(window->KayitModu, TRecordEditWindow::Edit);
    // Typing 30 makes the payment whole again; the move then takes cash to 0 and card from 0 to
    // 30.
    window->TXTONAKIT->setText(QStringLiteral("30"));
    window->Btn_NakKartYap->click();
    EXPECT_EQ(window->TXTONAKIT->text() + u'|' + window->TXTOKK->text(), QStringLiteral("0,00|30,00"));
    // With cash already at 0 from the move, both boxes are now empty of money, and the cash button
    // has to refuse as well.
    window->TXTOKK->setText(QStringLiteral("0"));
    {
        ScriptedDialogs script;
        script.expectInfo();
        window->Btn_NakKartYap->click();
        EXPECT_EQ(script.texts(), QStringList({Refused + "Nakit Tutar Yok."}));
    }
}

TEST_F(ReceiptCorrection, SaveRefusals) {
    struct Case {
        const char* what;
        const char* nakit;
        const char* cari;
        const char* toplam;
        QString message;
    };
    // Each case breaks one rule and keeps the others. 10 + 20 covers 30, but the bill has no
    // customer; 5 falls short of 30; a payment of 30 covers the typed total of 25, but the bill's
    // own sum is 30.
    const QList<Case> cases = {
        {"account amount without a customer", "10", "20", "30", Refused + "Müşteri Cari Hasap Uyuşmazlığı"},
        {"payment short of the total", "5", "0", "30",
         Refused + "Ödeme miktarı adisyon tutarını karşılamıyor."},
        {"total unlike the bill's sums", "30", "0", "25", Refused + "Fiş toplamı tutmuyor."},
    };
    bill(9, "30", "30", "0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window per case loads the stored bill again, so the refused values of one case do
        // not leak into the next.
        const auto window = editing(9);
        window->TXTONAKIT->setText(QString::fromUtf8(c.nakit));
        window->TXTMUSTERIBAKIYE->setText(QString::fromUtf8(c.cari));
        window->TXTTOPLAM->setText(QString::fromUtf8(c.toplam));
        ScriptedDialogs script;
        script.expectInfo();
        window->BtnKaydet->click();
        EXPECT_EQ(script.texts(), QStringList({c.message}));
        EXPECT_EQ(window->KayitModu, TRecordEditWindow::Edit);
        // The stored bill still has its first values: a refusal comes before anything is written.
        EXPECT_EQ(payment(9), QStringLiteral("30|0|0|30|"));
        window->KayitModu = TRecordEditWindow::Show; // closes without the question
    }
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_F(ReceiptCorrection, SaveLogsInColumnOrderAndEndsTheWindowsWork) {
    bill(10, "10", "10", "0");
    TfFisListe list(dm);
    list.txtIsim->setText(QStringLiteral("10"));
    const auto window = editing(10);
    // Links the window to the list's dataset, so that a save also refreshes the row shown there.
    // The list is declared before the window and so is destroyed after it, which keeps the pointer
    // valid.
    window->ListDataSet = &list.QAdsFisDegis;
    window->Btn_NakKartYap->click();
    window->TXTACIKLAMA->setText(QStringLiteral("Kartla ödendi"));
    window->BtnKaydet->click();
    EXPECT_EQ(payment(10), QStringLiteral("0|10|0|10|Kartla ödendi"));
    // Each changed column adds a piece "name: old --> new/ ", with OKK ahead of ONAKIT; the
    // unchanged account amount and total add none. The old note was empty, which leaves two spaces
    // after its colon.
    EXPECT_EQ(logRows(),
              QStringList({"DUZENLE|A_Adisyon|10|1: ALI:|OKK: 0 --> 10/ ONAKIT: 10 --> 0/ ACIKLAMA:  --> "
                           "Kartla ödendi/ SonTarihKullanici: eski --> " +
                           Stamp + "/ "}));
    // Shown again, never saved twice; the list shows the new values.
    EXPECT_EQ(window->ModeCaption(), QStringLiteral("Göster"));
    for (QPushButton* button :
         {window->BtnKaydet, window->BtnDuzelt, window->Btn_KartNakitYap, window->Btn_NakKartYap})
        EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(list.QAdsFisDegis.text(QStringLiteral("OKK")), QStringLiteral("10"));

    // A second correction on the same day changes nothing but still renews the stamp? The stamp is
    // already today's: nothing is logged.
    const auto again = editing(10);
    // Saves without touching a box: every value, the stamp included, equals the stored one, so the
    // log keeps its single row.
    again->BtnKaydet->click();
    EXPECT_EQ(logRows().size(), 1);
}

TEST_F(ReceiptCorrection, AccountAmountMovesTheBillsMovementInTheSameSave) {
    struct Case {
        const char* what;
        const char* before; // account amount on the bill
        bool hasMovement;
        const char* after;    // corrected account amount
        const char* movement; // COUNT|KODU:BORC afterwards
        const char* logged;   // its piece of the change text
        const char* paid;     // ONAKIT|OKK|MUSTERIBAKIYE|TOPLAM|ACIKLAMA afterwards
        const char* shown;    // cash and account boxes after the save
    };
    const QList<Case> cases = {
        {"changed", "20", true, "30", "1|M1:30.00", "A_MusIslem BORC: 20 --> 30/ ", "70|0|30|100|",
         "70,00|30,00"},
        {"written when there was none", "20", false, "30", "1|M1:30.00", "A_MusIslem BORC:  --> 30/ ",
         "70|0|30|100|", "70,00|30,00"},
        {"removed at zero", "20", true, "0", "0|", "A_MusIslem BORC: 20 --> / ", "100|0|0|100|",
         "100,00|0,00"},
    };
    int id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is emptied for each case because the checks below expect exactly one row and
        // read it by index.
        admin.exec(QStringLiteral("DELETE FROM LOG"));
        const Money before = *Money::parse(QString::fromUtf8(c.before));
        // Cash is whatever the account leaves of 100, so an account amount of 20 gives 80 cash and
        // a balanced bill. The temporary byte array behind constData() lives until the call
        // returns.
        bill(++id, "100", QString::number(100 - before.toDouble()).toLatin1().constData(), "0", c.before,
             "M1");
        // Without this row the bill holds 20 on account but has no movement, so the save has to
        // insert one instead of updating it.
        if (c.hasMovement)
            admin.exec(
                QStringLiteral("INSERT INTO A_MusIslem (KODU, TARIH, ACOUNTER, BORC, ALACAK) VALUES ('M1', "
                               "'2025-03-15', $1, $2::numeric, 0)"),
                {id, QString::fromUtf8(c.before)});
        const auto window = editing(id);
        const Money after = *Money::parse(QString::fromUtf8(c.after));
        window->TXTMUSTERIBAKIYE->setText(after.toEditText());
        // Cash takes the opposite change, so the payment still adds up to 100 and passes the
        // save's checks: 30 on account leaves 70, and 0 leaves 100.
        window->TXTONAKIT->setText((Money::fromInt(100) - after).toEditText());
        window->BtnKaydet->click();
        // The payment, its movement and the change-log row are written together.
        EXPECT_EQ(payment(id), QString::fromUtf8(c.paid));
        // At an account amount of 0 the movement row is deleted, not kept with a zero, hence "0|".
        EXPECT_EQ(movements(id), QString::fromUtf8(c.movement));
        // A fatal check, since the next line reads element 0 and must not run on an empty list.
        ASSERT_EQ(logRows().size(), 1);
        // The movement's piece stands last, after the pieces for the bill's own columns; the
        // leading "/ " is the end of the piece before it.
        EXPECT_TRUE(logRows()[0].endsWith(QStringLiteral("/ ") + QString::fromUtf8(c.logged)))
            << logRows()[0].toStdString();
        // The customer's balance follows the bill.
        EXPECT_EQ(row(QStringLiteral(
                          "SELECT COALESCE(SUM(BORC), 0) = (SELECT MUSTERIBAKIYE FROM A_Adisyon WHERE ID = "
                          "$1) FROM A_MusIslem WHERE ACOUNTER = $1"),
                      {id}),
                  QStringLiteral("1"));
        // The window shows the bill as saved, in its own amount format.
        EXPECT_EQ(window->TXTONAKIT->text() + u'|' + window->TXTMUSTERIBAKIYE->text(),
                  QString::fromUtf8(c.shown));
    }
}

TEST_F(ReceiptCorrection, FailedSaveRollsBackAndStaysInEditMode) {
    bill(40, "100", "80", "0", "20", "M1");
    // This movement of 20 meets the BORC < 25 check added next, which PostgreSQL tests against
    // existing rows; the corrected 30 does not, so the failure comes during the save.
    admin.exec(QStringLiteral(
        "INSERT INTO A_MusIslem (KODU, TARIH, ACOUNTER, BORC, ALACAK) VALUES ('M1', '2025-03-15', "
        "40, 20, 0)"));
    // The movement's write fails after the log text was made and before the bill is written.
    admin.exec(QStringLiteral("ALTER TABLE A_MusIslem ADD CONSTRAINT test_borc CHECK (BORC < 25)"));
    const auto window = editing(40);
    window->TXTMUSTERIBAKIYE->setText(QStringLiteral("30"));
    window->TXTONAKIT->setText(QStringLiteral("70"));
    {
        ScriptedDialogs script;
        script.expectInfo();
        window->BtnKaydet->click();
    }
    // Dropped before the second save below, which writes the same 30 and has to succeed.
    admin.exec(QStringLiteral("ALTER TABLE A_MusIslem DROP CONSTRAINT test_borc"));
    EXPECT_EQ(window->KayitModu, TRecordEditWindow::Edit);
    EXPECT_EQ(payment(40), QStringLiteral("80|0|20|100|"));
    EXPECT_EQ(movements(40), QStringLiteral("1|M1:20.00"));
    EXPECT_TRUE(logRows().isEmpty());
    // Nothing is typed again: the window stayed in edit mode with its values, so the same click
    // now stores 70 cash and 30 on account.
    window->BtnKaydet->click();
    EXPECT_EQ(payment(40), QStringLiteral("70|0|30|100|"));
}

TEST_F(ReceiptCorrection, NeverOverwritesABillReopenedOrChangedOnAnotherTerminal) {
    // A second data module with its own connection to the same database plays the other terminal,
    // so its changes are committed apart from the window's work.
    TDM other;
    other.Conn.setConnInfo(TestDatabase::conninfo());
    other.Connect(true);
    struct Case {
        const char* what;
        bool closedAgain;
        const char* cari; // the correction's account share; cash is the rest of 80
        QString message;
    };
    const QList<Case> cases = {
        {"reopened and split to card", false, "0", TFisDuzeltme::ReopenedMessage},
        {"reopened while the correction puts a share on the account", false, "30",
         TFisDuzeltme::ReopenedMessage},
        {"reopened, split and closed again", true, "0", TFisDuzeltme::ChangedMessage},
    };
    // The whole row as one text, so a later comparison notices a change in any column, not just in
    // the payment.
    const QString stored = QStringLiteral("SELECT a::text FROM A_Adisyon a WHERE ID = $1");
    int id = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bill has a customer although nothing is on account, so the case that puts 30 there
        // is not refused for a missing customer.
        bill(++id, "80", "80", "0", "0", "M1");
        const auto window = editing(id);
        // The other terminal reopens the bill from its bill list and takes it all by card.
        ASSERT_TRUE(TAdisyonListesiSorgu::Reopen(other, id));
        other.ExecPos(QStringLiteral("UPDATE A_Adisyon SET ONAKIT = 0, OKK = 80 WHERE ID = :ID"), {id});
        // Sets KSAATI and puts the Z back in front of MASANO, so the bill is closed once more but
        // no longer holds the payment the window loaded.
        if (c.closedAgain)
            other.ExecPos(
                QStringLiteral("UPDATE A_Adisyon SET KSAATI = LOCALTIMESTAMP, MASANO = 'Z' || MASANO "
                               "WHERE ID = :ID"),
                {id});
        // Taken after the other terminal's last write and before the save, so it is the state the
        // save must leave alone.
        const QString theirs = row(stored, {id});
        const Money cari = *Money::parse(QString::fromUtf8(c.cari));
        window->TXTMUSTERIBAKIYE->setText(cari.toEditText());
        // The typed amounts add up to 80, as 50 + 30 or 80 + 0, so the window's own checks pass
        // and the refusal can come only from the bill's changed state.
        window->TXTONAKIT->setText((Money::fromInt(80) - cari).toEditText());
        window->TXTOKK->setText(QStringLiteral("0"));
        {
            ScriptedDialogs script;
            script.expectInfo();
            window->BtnKaydet->click();
            EXPECT_EQ(script.texts(), QStringList(toHtml(c.message)));
        }
        EXPECT_EQ(row(stored, {id}), theirs);
        // Also holds for the case with 30 on account: no movement is left behind when the bill
        // itself is refused.
        EXPECT_EQ(movements(id), QStringLiteral("0|"));
        EXPECT_TRUE(logRows().isEmpty());
        // A transaction left open here would hold its locks and draw the window's next save into
        // it.
        EXPECT_FALSE(dm.Conn.inTransaction());
        // The window shows the bill as the other terminal left it.
        EXPECT_EQ(window->ModeCaption(), QStringLiteral("Göster"));
        EXPECT_FALSE(window->BtnKaydet->isEnabled());
        EXPECT_EQ(window->TXTONAKIT->text() + u'|' + window->TXTOKK->text() + u'|' +
                      window->TXTACIKLAMA->text(),
                  QStringLiteral("0,00|80,00|Kapalı Adisyon Geri Alındı"));
        // The closing time is empty exactly when the other terminal left the bill open.
        EXPECT_EQ(window->TXTKSAATI->text().isEmpty(), !c.closedAgain);
        // What the message says to do: an open bill waits for its close, a closed one is corrected
        // again from what it now holds.
        ScriptedDialogs script;
        if (!c.closedAgain)
            script.expectInfo();
        // Edit reads the stored state again: a bill still open is refused with a message, and one
        // closed again enters edit mode.
        window->BtnDuzelt->click();
        if (!c.closedAgain) {
            EXPECT_EQ(script.texts(), QStringList({"Kayıt bulunamadı veya değiştirmeye uygun değil"}));
            continue;
        }
        // Works from the reloaded amounts: 80 on the card becomes 80 in cash, not the values typed
        // before the refusal.
        window->Btn_KartNakitYap->click();
        window->BtnKaydet->click();
        EXPECT_EQ(payment(id), QStringLiteral("80|0|0|80|Kapalı Adisyon Geri Alındı"));
        // This is the one case that logs a row, and it has to stay last, since the log is not
        // emptied between cases and the check above expects it empty.
        EXPECT_EQ(logRows().size(), 1);
    }
}

TEST_F(ReceiptCorrection, ABillDeletedOnAnotherTerminalIsNotFound) {
    bill(70, "80", "80", "0", "0", "M1");
    const auto window = editing(70);
    admin.exec(QStringLiteral("DELETE FROM A_Adisyon WHERE ID = 70"));
    // 30 + 50 still covers 80 and the customer was loaded with the bill, so the save gets past the
    // window's checks and finds the row gone.
    window->TXTMUSTERIBAKIYE->setText(QStringLiteral("30"));
    window->TXTONAKIT->setText(QStringLiteral("50"));
    ScriptedDialogs script;
    script.expectInfo();
    window->BtnKaydet->click();
    EXPECT_EQ(script.texts(), QStringList(records::RecordGoneMessage));
    // Unlike after a reopened or changed bill, the window stays in edit mode, as there is no
    // stored bill to show instead.
    EXPECT_EQ(window->KayitModu, TRecordEditWindow::Edit);
    EXPECT_EQ(movements(70), QStringLiteral("0|"));
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_F(ReceiptCorrection, EditNeedsAClosedBillAndCloseAsksWhileEditing) {
    bill(50, "30", "30", "0", "0", "", false);
    TfFisIsl window(dm);
    // The password is granted, so BtnDuzelt is enabled and the refusal below comes from the bill
    // being open.
    window.SetPasswordOk(true);
    window.ShowRecord(QStringLiteral("50"));
    {
        ScriptedDialogs script;
        script.expectInfo();
        window.BtnDuzelt->click();
        EXPECT_EQ(script.texts(), QStringList({"Kayıt bulunamadı veya değiştirmeye uygun değil"}));
    }
    EXPECT_EQ(window.KayitModu, TRecordEditWindow::Show);
    bill(51, "30", "30", "0");
    const auto editor = editing(51);
    ScriptedDialogs script;
    // The first answer declines and must leave the window in edit mode; the second accepts, and
    // the question is asked afresh each time.
    script.expectConfirm(false).expectConfirm(true);
    editor->BtnKapat->click();
    EXPECT_EQ(editor->KayitModu, TRecordEditWindow::Edit);
    editor->BtnKapat->click();
    EXPECT_EQ(script.texts(), QStringList({"Degişiklikleri kaydetmeden Cikmak istediginize emin misiniz?",
                                           "Degişiklikleri kaydetmeden Cikmak istediginize emin misiniz?"}));
}
