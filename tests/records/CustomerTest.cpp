/*
 * Drives the customer card and the customer list against a live PostgreSQL database, then compares
 * fields, dialogs, table rows and log rows with exact expected values. A typical test puts rows in
 * through admin, builds a window on dm, queues the dialogs it expects in a ScriptedDialogs,
 * triggers a command and reads the result back with SQL. The queue has to be filled before the
 * command, because modal windows are handled inside the call that opens them. The later tests
 * carry a chosen customer on into a bill and the payment window.
 */
#include "RecordsFixture.h"
#include "core/FOdemeAl.h"
#include "platform/dialogs/DialogService.h"
#include "records/FMusteriIsl.h"
#include "records/FMusteriListe.h"
#include "shared/Routines.h"
#include "support/ErrorLog.h"
#include "support/ScriptedDialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using dialogs::ScriptedDialogs;
using dialogs::toHtml;

namespace {

// Compared whole with the text the window shows, so a change of wording there has to be repeated
// here.
const QString Locked = QStringLiteral("Kayıt şu anda başka bir kullanıcı tarafından İşlem Modunda!");
const QString NoRight = QStringLiteral("Bu işlem için yetkiniz bulunmamaktadır.");

} // namespace

// Adds the row builders these tests share. The inserted values differ on purpose from what the
// windows write: the stamp belongs to user 7 and the bill has an old tax office, so an overwritten
// column can be told from one left alone.
class Customers : public RecordsFixture {
protected:
    // A null kodu or unvan is stored as NULL, while an empty string is stored as an empty text.
    // The search test relies on the first and the code proposal test on the second. MODU 1 makes
    // the row count as locked. Returns the ID the database gave.
    int addCustomer(const QString& kodu, const QString& unvan, const QString& adres1 = QString(),
                    const QString& vd = QString(), int modu = 0) {
        return admin
            .exec(QStringLiteral(
                      "INSERT INTO A_Musteri (Grup, Kodu, Unvan, Adres1, VD, VDNO, KULLANICI, MODU) "
                      "VALUES ('PAKET', $1, $2, $3, $4, '123', '7: VELI: 01.03.2025', $5) RETURNING ID"),
                  {kodu.isNull() ? db::Value() : db::Value(kodu),
                   unvan.isNull() ? db::Value() : db::Value(unvan), adres1, vd, modu})
            ->value(0, 0)
            .toInt();
    }

    // The bill starts with the tax office 'Eski VD', so a choice that leaves FVD alone differs
    // from one that empties it.
    int addBill() {
        return admin
            .exec(QStringLiteral(
                "INSERT INTO A_Adisyon (MASANO, FVD) VALUES ('HIZLI', 'Eski VD') RETURNING ID"))
            ->value(0, 0)
            .toInt();
    }

    // The codes the list shows, in its order.
    static QStringList listedCodes(TFMusteriListe& list) {
        // Walks the list's own query and leaves it past the last row. A test that needs a current
        // customer afterwards has to locate one again.
        QStringList codes;
        for (list.QMusteriListe.first(); !list.QMusteriListe.eof(); list.QMusteriListe.next())
            codes << list.QMusteriListe.text(QStringLiteral("Kodu"));
        return codes;
    }
};

// --- Customer card ------------------------------------------------------------------------------------

TEST_F(Customers, KlavyeAcStartsTheKeyboardAndTellsWhenItCannot) {
    // Two kinds of failure are covered: a program that exists but cannot be started, and a path
    // that does not exist. Both must end in the same message and the same kind of log line.
    const struct Case {
        QString program;
        bool starts;
    } cases[] = {
        {QStringLiteral("/bin/true"), true},
        {QStringLiteral(TEZGO_BROKEN_KEYBOARD), false}, // there, but it does not start
        {QStringLiteral("C:\\Program Files\\yok\\TabTip.exe"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        TDM::IniWrite(QStringLiteral("Sistem"), QStringLiteral("Sanal Klavye Yolu"), c.program);
        TFMusteriIsl card(dm);
        ScriptedDialogs script;
        // Only a failure may show a dialog; a successful start is reported in the log alone.
        if (!c.starts)
            script.expectInfo();
        card.btnKlavye->click();
        const QStringList told =
            c.starts ? QStringList()
                     : QStringList(
                           toHtml(QStringLiteral("Ekran klavyesi açılamadı: \"%1\" başlatılamadı.\nProgramın "
                                                 "ayar dosyasında [Sistem] \"Sanal Klavye Yolu\" anahtarına "
                                                 "ekran klavyesi programının yolunu yazın.")
                                      .arg(c.program)));
        EXPECT_EQ(script.texts(), told);
        // section(" - ", 1) drops what precedes the first separator and keeps the rest of the
        // line, even if the rest contains the separator again.
        EXPECT_EQ(
            lastErrorLogLine().section(QStringLiteral(" - "), 1),
            QStringLiteral("Sanal klavye %1: %2")
                .arg(c.starts ? QStringLiteral("başlatıldı") : QStringLiteral("başlatılamadı"), c.program));
    }
}

TEST_F(Customers, ANewCardProposesTheCodeAfterTheCustomerAddedLast) {
    // The proposal follows the row added last and raises the number at the end of its code: C09
    // gives C10, keeping the width, and Z5 followed by A1 gives A2. With no customer, or with an
    // empty code on the last one, it starts at 1.
    const struct Case {
        QStringList added; // in the order of adding
        const char* proposed;
    } cases[] = {
        {{}, "1"},
        {{"C09"}, "C10"},
        {{"Z5", "A1"}, "A2"}, // the last added, not the greatest
        {{"C1", ""}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposed);
        // Each case needs an empty table, since a row left by the case before could be the one
        // added last.
        admin.exec(QStringLiteral("DELETE FROM A_Musteri"));
        for (const QString& code : c.added)
            addCustomer(code, QStringLiteral("Müşteri ") + code);
        TFMusteriIsl card(dm);
        card.NewRecord();
        EXPECT_EQ(card.TXTKODU->text(), QLatin1String(c.proposed));
        EXPECT_EQ(card.TXTGrup->text(), QStringLiteral("PAKET"));
        // A card not yet saved carries the ID 0; the real one appears after the save.
        EXPECT_EQ(card.TXTID->text(), QStringLiteral("0"));
        EXPECT_EQ(card.ModeCaption(), QStringLiteral("Yeni Kayıt"));
        EXPECT_EQ(card.TXTKULLANICI->text(), Stamp);
    }
}

TEST_F(Customers, TheCardRefusesEmptyFieldsAndUsedCodes) {
    // The edit cases need this right. Adding a customer does not, as the test that adds one from
    // the list shows.
    grant(QStringLiteral("Musteri"), {QStringLiteral("YENILE")});
    addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"));
    const int second = addCustomer(QStringLiteral("C2"), QStringLiteral("İki"));
    // The cases share the two customers and run in order, so the one case that saves stands last.
    // A used code gives different messages for a new and for an edited customer, and an edited
    // customer must not collide with its own code.
    const struct Case {
        const char* name;
        bool editSecond;
        const char* kodu;
        const char* unvan;
        QString shown; // none: saved
    } cases[] = {
        {"both empty", false, "", "",
         QStringLiteral("Kodu boş bırakılamaz Kodu giriniz.- Ünvan Boş bıralakılaz Ünvan giriniz")},
        {"a code of blanks is empty", false, "  ", "Yeni",
         QStringLiteral("Kodu boş bırakılamaz Kodu giriniz.")},
        {"a new customer with a used code and a blank after it", false, "C1 ", "Yeni",
         toHtml(QStringLiteral("İşlem Onaylanmadı Nedeni :\r\nNo Kullanılmış!\r\nYeni Kodu girin!"))},
        {"an edited customer given another's code", true, "C1", "İki",
         QStringLiteral("Belirtilen kod daha önce kullanılmış")},
        {"an edited customer keeping its code", true, "C2", "İki Yeni", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFMusteriIsl card(dm);
        if (c.editSecond) {
            card.ShowRecord(QString::number(second));
            card.EditCommand();
        } else {
            card.NewRecord();
        }
        card.TXTKODU->setText(QString::fromUtf8(c.kodu));
        card.TXTUNVAN->setText(QString::fromUtf8(c.unvan));
        ScriptedDialogs script;
        if (!c.shown.isEmpty())
            script.expectInfo();
        card.SaveCommand();
        EXPECT_EQ(script.texts(), c.shown.isEmpty() ? QStringList() : QStringList(c.shown));
        // A refused save leaves the card in the mode it was in, so the user can correct the field
        // and save again. Only a successful save goes to Show.
        EXPECT_EQ(card.KayitModu, c.shown.isEmpty() ? TRecordEditWindow::Show
                                  : c.editSecond    ? TRecordEditWindow::Edit
                                                    : TRecordEditWindow::New);
        // Starting an edit sets MODU to 1, and a refused save does not finish that edit. Clearing
        // the column lets the next case edit the same customer without meeting an old lock.
        admin.exec(QStringLiteral("UPDATE A_Musteri SET MODU = 0"));
    }
    // Proves that the refused saves wrote nothing: no row titled Yeni exists and C2 has only the
    // title of the last case.
    EXPECT_EQ(
        row(QStringLiteral("SELECT string_agg(Kodu || ':' || Unvan, ',' ORDER BY Kodu) FROM A_Musteri")),
        QStringLiteral("C1:Bir,C2:İki Yeni"));
}

TEST_F(Customers, ANewCustomerIsSavedAndCanBeEditedAtOnce) {
    grant(QStringLiteral("Musteri"), {QStringLiteral("YENILE")});
    TFMusteriIsl card(dm);
    card.NewRecord();
    // The blanks and the twelve-letter group are there to be changed on the way to the table: M1
    // is stored for the code and the first ten letters, ABCDEFGHIJ, for the group.
    card.TXTKODU->setText(QStringLiteral(" M1 "));
    card.TXTGrup->setText(QStringLiteral("ABCDEFGHIJKL"));
    card.TXTUNVAN->setText(QStringLiteral("Çiçek Ltd"));
    card.TXTTEL3->setText(QStringLiteral("0212"));
    card.TXTMAIL->setText(QStringLiteral("a@b.c"));
    card.SaveCommand();

    const QString id = card.TXTID->text();
    EXPECT_NE(id, QStringLiteral("0"));
    // The row is joined with bars and a column without a value leaves nothing between two of them.
    // KULLANICI gets the stamp of the adding, while SonTarihKullanici stays empty until an edit.
    // The zeros belong to columns the test never fills on the card, and MODU 0 means the new row
    // is not left locked.
    EXPECT_EQ(
        row(QStringLiteral("SELECT Grup, Kodu, Unvan, TEL3, MAIL, KULLANICI, SonTarihKullanici, \"LIMIT\", "
                           "CARDID, KTUTAR, TICKET, MODU FROM A_Musteri WHERE ID = $1"),
            {id.toInt()}),
        QStringLiteral("ABCDEFGHIJ|M1|Çiçek Ltd|0212|a@b.c|%1||0|0|0|0|0").arg(Stamp))
        << "the code is stored without blanks, the group cut to its column";
    EXPECT_EQ(card.ModeCaption(), QStringLiteral("Göster"));
    EXPECT_EQ(card.TXTGrup->text(), QStringLiteral("ABCDEFGHIJKL")) << "the card is not read again";
    // Key events and focus need a shown window. Focus is first put on the title, so finding it on
    // the code field afterwards proves that starting the edit moved it.
    card.show();
    card.TXTUNVAN->setFocus();
    QTest::keyClick(card.TXTUNVAN, Qt::Key_F8);
    EXPECT_EQ(card.KayitModu, TRecordEditWindow::Edit);
    EXPECT_EQ(card.focusWidget(), card.TXTKODU);
    // The edit is recorded in the table at once, not at the save, which is how other terminals can
    // see the lock.
    EXPECT_EQ(row(QStringLiteral("SELECT MODU FROM A_Musteri")), QStringLiteral("1"));
}

TEST_F(Customers, AnEditKeepsWhatTheCardDoesNotShowAndLogsTheLockRelease) {
    grant(QStringLiteral("Musteri"), {QStringLiteral("YENILE")});
    const QString longTaxOffice = QString(100, u'V'); // longer than the 25 characters one may type
    const int id = addCustomer(QStringLiteral("C1"), QStringLiteral("Eski"), QString(), longTaxOffice);
    // Fills columns the card has no part in with values other than their defaults. A save that
    // rewrote the whole row from the card would reset them and fail the comparison below.
    admin.exec(
        QStringLiteral("UPDATE A_Musteri SET \"LIMIT\" = 150, CARDID = 'K7', KTUTAR = 12.5, TICKET = 1, "
                       "SonTarihKullanici = '7: VELI: 01.03.2025'"));
    TFMusteriIsl card(dm);
    card.ShowRecord(QString::number(id));
    // QLineEdit also cuts text set by code to its maxLength. A plain limit of 25 on this field
    // would therefore drop 75 of the 100 characters on loading, and the next save would write the
    // loss back.
    EXPECT_EQ(card.TXTVD->text(), longTaxOffice);
    card.EditCommand();
    card.TXTUNVAN->setText(QStringLiteral("Yeni"));
    card.SaveCommand();

    EXPECT_EQ(row(QStringLiteral("SELECT Unvan, VD, \"LIMIT\", CARDID, KTUTAR, TICKET, MODU FROM A_Musteri")),
              QStringLiteral("Yeni|%1|150|K7|12.5|1|0").arg(longTaxOffice));
    // The log names just the columns whose value changed, each as old --> new, so VD and LIMIT are
    // absent. MODU: 1 --> 0 is in the same entry as the title, so the lock is released as part of
    // the save. The chained arg calls fill %1 with the ID and then %2 with the stamp.
    EXPECT_EQ(logRows(),
              QStringList(QStringLiteral("DUZENLE|A_Musteri|%1|1: ALI:|Unvan: Eski --> Yeni/ "
                                         "SonTarihKullanici: 7: VELI: 01.03.2025 --> %2/ MODU: 1 --> 0/ ")
                              .arg(id)
                              .arg(Stamp)));
    EXPECT_EQ(card.KayitModu, TRecordEditWindow::Show);
}

TEST_F(Customers, TheCardHasNoNewRecordCommand) {
    const int id = addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"));
    TFMusteriIsl card(dm);
    card.show();
    card.ShowRecord(QString::number(id));
    // The button does not exist here, rather than being hidden, so code that handles BtnYeni has
    // to allow for null.
    EXPECT_EQ(card.BtnYeni, nullptr);
    ScriptedDialogs script; // nothing is shown
    // The key must be as dead as the button is absent: the card stays on the shown customer.
    QTest::keyClick(card.TXTKODU, Qt::Key_F2);
    EXPECT_EQ(card.KayitModu, TRecordEditWindow::Show);
}

// --- Customer list ------------------------------------------------------------------------------------

TEST_F(Customers, TheSearchFindsTitlesAndCodesWithLikeWildcards) {
    addCustomer(QStringLiteral("C1"), QStringLiteral("Ali Veli"));
    addCustomer(QStringLiteral("C2"), QStringLiteral("O'Brien"));
    addCustomer(QStringLiteral("C3"), QStringLiteral("100% Pamuk"));
    addCustomer(QStringLiteral("C4"), QStringLiteral("A_B Ltd"));
    addCustomer(QStringLiteral("C5"), QStringLiteral("AxB Ltd"));
    addCustomer(QStringLiteral("C6"), QStringLiteral("Back\\slash"));
    // Has neither code nor title. LIKE on NULL is never true, so this row appears in the whole
    // list but in no search, not even an empty one: seven rows against six.
    addCustomer(QString(), QString());
    // What is typed is looked for anywhere in title or code, without regard to case. The percent
    // sign and the underscore keep their LIKE meaning, so 0%P finds "100% Pamuk" and A_B finds AxB
    // as well. The quote and the backslash stand for themselves; with LIKE's default escape k\s
    // would look for "ks" and miss "Back\slash".
    const struct Case {
        const char* typed;
        QStringList codes; // ordered by title
    } cases[] = {
        {"", {"C3", "C4", "C1", "C5", "C6", "C2"}},
        {"ali", {"C1"}},
        {"o'b", {"C2"}},
        {"%", {"C3", "C4", "C1", "C5", "C6", "C2"}},
        {"0%P", {"C3"}},
        {"A_B", {"C4", "C5"}},
        {"k\\s", {"C6"}},
        {"c4", {"C4"}},
        {"yok", {}},
    };
    TFMusteriListe list(dm);
    list.TumListeClick();
    EXPECT_EQ(list.QMusteriListe.recordCount(), 7) << "the whole list holds the customer without title too";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // QLineEdit reports a change only if the text differs. The field starts empty, so without
        // this step the first case, an empty search, would not run and the whole list would still
        // be there.
        list.Edit1->setText(QStringLiteral("x")); // every change searches
        list.Edit1->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(listedCodes(list), c.codes);
    }
}

TEST_F(Customers, DeletingIsRefusedForLockedAndUsedCustomers) {
    grant(QStringLiteral("Tanimlar"), {QStringLiteral("SIL")});
    const QString question = QStringLiteral("Kayıt Silme Geri dönüşü yoktur\r\nSilinsin mi?");
    // The cases fix the order of the checks. The locked customer is also in use, yet only the lock
    // is told; user 2 lacks the right, yet hears first that the customer is in use. Both reasons
    // for being in use come together in one message.
    const struct Case {
        const char* name;
        int modu;
        bool onBill;
        bool hasMovement;
        const char* user;
        QString shown;
        bool deleted;
        const char* usedAs = "C1"; // the code the bill and the movement carry
    } cases[] = {
        {"locked", 1, true, true, "1", Locked, false},
        {"both reasons before the right", 0, true, true, "2",
         QStringLiteral("-Hareketi Var Hareketlerini Silin /-Müşteri Hareketi Var Hareketlerini Silin /"),
         false},
        {"blanks around the used code", 0, true, true, "2",
         QStringLiteral("-Hareketi Var Hareketlerini Silin /-Müşteri Hareketi Var Hareketlerini Silin /"),
         false, " C1\t"},
        {"no right", 0, false, false, "2", NoRight, false},
        {"deleted", 0, false, false, "1", question, true},
        {"an ID of 0 skips the lock check", 1, false, false, "1", question, true},
    };
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // LOG is emptied too, because the number of log rows is checked per case.
        admin.execScript(
            QStringLiteral("DELETE FROM A_Musteri; DELETE FROM A_Adisyon; DELETE FROM A_MusIslem; "
                           "DELETE FROM LOG;"));
        // Tied to the position of the last case. Adding a case before it or changing the order
        // means adapting this index.
        const bool zeroId = i == 5;
        if (zeroId)
            admin.exec(
                QStringLiteral("INSERT INTO A_Musteri (ID, Kodu, Unvan, MODU) VALUES (0, 'C1', 'Bir', 1)"));
        else
            addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"), QString(), QString(), c.modu);
        // The bill and the movement point to the customer by code, not by ID. With usedAs " C1\t"
        // the references still have to be found for the customer C1.
        if (c.onBill)
            admin.exec(QStringLiteral("INSERT INTO A_Adisyon (MASANO, MUSTERIKODU) VALUES ('ZHIZLI', $1)"),
                       {QString::fromUtf8(c.usedAs)});
        if (c.hasMovement)
            admin.exec(QStringLiteral("INSERT INTO A_MusIslem (KODU, BORC) VALUES ($1, 10)"),
                       {QString::fromUtf8(c.usedAs)});
        dm.UserCode = QLatin1String(c.user);
        TFMusteriListe list(dm);
        list.TumListeClick();
        ScriptedDialogs script;
        // Only a deletion that passes the checks reaches the question, answered here with yes. A
        // refusal is a plain message, so the two need different expectations.
        if (c.deleted)
            script.expectConfirm(true);
        else
            script.expectInfo();
        list.DeleteCommand();
        EXPECT_EQ(script.texts(), QStringList(c.shown));
        // Checks the list as well as the log: after a deletion the list has been read again and is
        // empty, and exactly one log row was written. A refusal changes neither.
        EXPECT_EQ(list.QMusteriListe.recordCount(), c.deleted ? 0 : 1);
        EXPECT_EQ(logRows().size(), c.deleted ? 1 : 0);
    }
}

TEST_F(Customers, TheLockResetKeepsTheCustomerCurrent) {
    addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"), QString(), QString(), 1);
    const int locked = addCustomer(QStringLiteral("C2"), QStringLiteral("İki"), QString(), QString(), 1);
    TFMusteriListe list(dm);
    list.TumListeClick();
    // Both customers are locked and the second is made current, so the test can tell a reset of
    // one row from a reset of the table.
    ASSERT_TRUE(list.QMusteriListe.locate(QStringLiteral("Kodu"), QStringLiteral("C2")));
    ScriptedDialogs script;
    list.LockResetCommand();
    // Code and MODU are glued together: C11 is C1 still locked at 1, C20 is C2 reset to 0.
    EXPECT_EQ(row(QStringLiteral("SELECT string_agg(Kodu || MODU, ',' ORDER BY Kodu) FROM A_Musteri")),
              QStringLiteral("C11,C20"));
    EXPECT_EQ(list.CurrentId(), QString::number(locked));
}

// The cashier adds a package customer while taking a delivery order: the list asks no right, the
// card's own rules apply.
TEST_F(Customers, ANewCustomerFromTheListNeedsNoRightAndLandsInTheList) {
    addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"));
    dm.UserCode = QStringLiteral("2"); // no right at all
    TFMusteriListe list(dm);
    list.TumListeClick();
    ScriptedDialogs script;
    // Runs while the card is open, inside the click further down. It takes script by reference,
    // since it queues a further dialog from within.
    script.expectModal([&](QDialog& dialog) {
        // The cast is not checked, so it holds only while the list opens this very type of window;
        // another one would be undefined behaviour.
        auto& card = static_cast<TFMusteriIsl&>(dialog);
        EXPECT_EQ(card.KayitModu, TRecordEditWindow::New);
        EXPECT_EQ(card.TXTGrup->text(), QStringLiteral("PAKET"));
        EXPECT_EQ(card.TXTKODU->text(), QStringLiteral("C2"));
        card.TXTKODU->setText(QStringLiteral("C1"));
        card.TXTUNVAN->setText(QStringLiteral("Yeni Müşteri"));
        // Queued just before the save that is to be refused. The card stays in New mode
        // afterwards, so the second save with the free code C2 adds the customer.
        script.expectInfo();
        card.SaveCommand();
        EXPECT_EQ(
            script.shown().back().text,
            toHtml(QStringLiteral("İşlem Onaylanmadı Nedeni :\r\nNo Kullanılmış!\r\nYeni Kodu girin!")));
        card.TXTKODU->setText(QStringLiteral("C2"));
        card.SaveCommand();
        EXPECT_EQ(card.KayitModu, TRecordEditWindow::Show);
        // Saving does not close the card. Without this click the modal window would stay open.
        card.BtnKapat->click();
    });
    list.Btn_Ekle->click();
    // The two entries are the card itself and the refusal of the used code; a question of rights
    // would make a third.
    EXPECT_EQ(script.texts().size(), 2u) << "no refusal before the card";
    EXPECT_EQ(list.QMusteriListe.recordCount(), 2);
    EXPECT_EQ(list.CurrentText(QStringLiteral("Kodu")), QStringLiteral("C2"))
        << "the list stands on the new one";
}

TEST_F(Customers, ShowOpensTheCardOnTheCurrentCustomer) {
    TFMusteriListe list(dm);
    list.TumListeClick();
    {
        // In a block of its own, so that this script, which expects nothing, ends before the next
        // one starts.
        ScriptedDialogs script; // an empty list shows nothing
        list.BTN_GOSTER->click();
    }
    addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"));
    // The row was inserted behind the list's back, so the list has to be read again before it has
    // a current customer.
    list.TumListeClick();
    ScriptedDialogs script;
    script.expectModal([](QDialog& dialog) {
        auto& card = static_cast<TFMusteriIsl&>(dialog);
        EXPECT_EQ(card.KayitModu, TRecordEditWindow::Show);
        EXPECT_EQ(card.TXTUNVAN->text(), QStringLiteral("Bir"));
        card.BtnKapat->click();
    });
    list.BTN_GOSTER->click();
}

TEST_F(Customers, TheChoiceWritesTheCustomerIntoTheBill) {
    addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"), QStringLiteral("Adres bir"),
                QStringLiteral("VD bir"));
    addCustomer(QStringLiteral("C2"), QStringLiteral("İki"), QStringLiteral("Adres iki"));
    const int bill = addBill();
    // Asks the database again at each call, so the same columns can be compared before and after a
    // choice.
    const auto billColumns = [&] {
        return row(
            QStringLiteral("SELECT FADRESI, MUSTERIKODU, MUSTERIADI, FVD, FVDNO, FUNVANI FROM A_Adisyon "
                           "WHERE ID = $1"),
            {bill});
    };
    const QString untouched = billColumns();

    // Without a bill the choice writes nothing and the list stays open.
    ScriptedDialogs script;
    script.expectModal([](QDialog& dialog) {
        auto& list = static_cast<TFMusteriListe&>(dialog);
        EXPECT_TRUE(list.BTN_SEC->isVisible());
        // With bill 0 the choice is noted in SecilenKodu but nothing is written, and the list has
        // to be closed by its own button. ChooseForBill then returns no customer, although one was
        // clicked.
        list.BTN_SEC->click();
        EXPECT_TRUE(list.isVisible());
        EXPECT_EQ(list.SecilenKodu, QStringLiteral("C1"));
        list.btn_kapat->click();
    });
    EXPECT_FALSE(TFMusteriListe::ChooseForBill(dm, 0).has_value());
    EXPECT_EQ(billColumns(), untouched);

    script.expectModal([](QDialog& dialog) {
        auto& list = static_cast<TFMusteriListe&>(dialog);
        ASSERT_TRUE(list.QMusteriListe.locate(QStringLiteral("Kodu"), QStringLiteral("C2")));
        list.BTN_SEC->click();
        EXPECT_FALSE(list.isVisible()) << "a choice closes the list";
    });
    const std::optional<TSecilenMusteri> chosen = TFMusteriListe::ChooseForBill(dm, bill);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->Kodu + u'|' + chosen->Unvan + u'|' + chosen->VD + u'|' + chosen->VDNO,
              QStringLiteral("C2|İki||123"));
    // The title goes into both MUSTERIADI and FUNVANI. C2 has no tax office, so the 'Eski VD' of
    // the bill must go: leaving it would mix one customer's data with another's.
    EXPECT_EQ(billColumns(), QStringLiteral("Adres iki|C2|İki||123|İki"))
        << "an empty tax office empties the bill's";
}

TEST_F(Customers, ACustomerChosenForThePaymentIsFoundThereWhateverBlanksItsCodeCarries) {
    // The code is stored with blanks around it, as an older row might carry them, while the bill
    // will store it as C7. The payment window then has to find the customer although the two texts
    // differ.
    addCustomer(QStringLiteral(" C7 "), QStringLiteral("Boşluklu Ltd"), QString(), QStringLiteral("Kadıköy"));
    const int bill = addBill();
    TBilgiler bilgiler;
    TFOdemeAl payment(dm, bilgiler);
    payment.SetBillId(bill);
    payment.LoadBill(QString::number(bill));
    // Makes one choice for the payment and returns what was shown: first the class name of the
    // list, then any message. The ASSERT stands in the inner handler because it needs a function
    // returning void, which this lambda is not.
    const auto choose = [&](bool deletedMeanwhile) {
        dialogs::ScriptedDialogs script;
        script.expectModal([&](QDialog& dialog) {
            auto& list = static_cast<TFMusteriListe&>(dialog);
            ASSERT_TRUE(list.QMusteriListe.locate(QStringLiteral("Kodu"), QStringLiteral(" C7 ")));
            list.BTN_SEC->click();
            // The click has already closed the list, but ChooseForPayment has not yet returned.
            // The customer thus vanishes after being chosen and before the payment window looks it
            // up.
            if (deletedMeanwhile)
                admin.exec(QStringLiteral("DELETE FROM A_Musteri"));
        });
        if (deletedMeanwhile)
            script.expectInfo();
        TFMusteriListe::ChooseForPayment(dm, payment, bill);
        return script.texts();
    };

    EXPECT_EQ(choose(false), QStringList(QStringLiteral("TFMusteriListe")));
    EXPECT_EQ(payment.TxAMUSTERIKODU->text() + u'|' + payment.TxAMUSTERIADI->text() + u'|' +
                  payment.TxAFVD->text(),
              QStringLiteral("C7|Boşluklu Ltd|Kadıköy"));
    EXPECT_EQ(row(QStringLiteral("SELECT MUSTERIKODU FROM A_Adisyon WHERE ID = $1"), {bill}),
              QStringLiteral("C7"));

    // The second entry is the message, and it names the trimmed code rather than the one stored
    // with blanks.
    const QStringList shown = choose(true);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Seçilen cari (C7) bulunamadı")))
        << shown[1].toStdString();
}

// A choice for a bill another terminal closed or deleted meanwhile writes nothing: the list
// closes, the reason is told once, and the payment window shows the bill as it now is or leaves it.
TEST_F(Customers, AChoiceOnABillNoLongerOpenIsAnsweredByThePaymentWindow) {
    addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"));
    // Closing fills KSAATI and keeps the row, while deleting removes it. The closing also sets a
    // description, which the window can only show if it reads the bill again.
    const struct {
        const char* elsewhere;
        const char* sql;
        bool gone;
    } changes[] = {
        {"kapatıldı", "UPDATE A_Adisyon SET KSAATI = LOCALTIMESTAMP, ACIKLAMA = 'Kapandı' WHERE ID = $1",
         false},
        {"silindi", "SELECT * FROM up_AdisyonSil('9', $1)", true},
    };
    for (const auto& change : changes) {
        const int bill = addBill();
        TBilgiler bilgiler;
        TFOdemeAl payment(dm, bilgiler);
        payment.SetBillId(bill);
        payment.LoadBill(QString::number(bill));
        // Comes after LoadBill on purpose: the payment window still holds the bill as open when
        // the choice is made.
        admin.exec(QString::fromUtf8(change.sql), {bill});
        ScriptedDialogs script;
        script.expectModal([](QDialog& dialog) {
            auto& list = static_cast<TFMusteriListe&>(dialog);
            ASSERT_TRUE(list.QMusteriListe.locate(QStringLiteral("Kodu"), QStringLiteral("C1")));
            list.BTN_SEC->click();
            EXPECT_FALSE(list.isVisible());
        });
        // Queued after the list, in the order the two appear. The message belongs to the payment
        // window, as the list is closed by then.
        script.expectInfo();
        TFMusteriListe::ChooseForPayment(dm, payment, bill);
        EXPECT_EQ(script.texts(),
                  QStringList({QStringLiteral("TFMusteriListe"),
                               toHtml(change.gone ? TBillStep::GoneMessage : TBillStep::ClosedMessage)}))
            << change.elsewhere;
        EXPECT_TRUE(payment.TxAMUSTERIKODU->text().isEmpty()) << change.elsewhere;
        if (change.gone) {
            // An ID of 0 means the window no longer holds a bill; there is no row left to read.
            EXPECT_EQ(payment.AdisyonId, 0) << change.elsewhere << ": the payment window closes";
        } else {
            EXPECT_EQ(payment.TxAACIKLAMA->text(), QStringLiteral("Kapandı")) << change.elsewhere;
            EXPECT_EQ(row(QStringLiteral("SELECT MUSTERIKODU FROM A_Adisyon WHERE ID = $1"), {bill}),
                      QString());
        }
    }
}

TEST_F(Customers, TheTerminalAndTheServerTrimCodesAlike) {
    QString blanks;
    // Collects the characters Qt counts as space from the 16-bit range. It starts at 1 because
    // PostgreSQL text cannot hold a zero character, and stops below 0xFFFF because a char16_t
    // compared with <= would wrap round and never end the loop.
    for (char16_t c = 1; c < 0xFFFF; ++c)
        if (QChar(c).isSpace())
            blanks += QChar(c);
    // U+200B is not a space to Qt despite its name, so this case checks that both sides treat it
    // alike at the start of a code.
    const QString zeroWidth = QStringLiteral("\u200B");
    for (const QString& code : {blanks + QStringLiteral("C 1") + blanks, zeroWidth + QStringLiteral("C1")}) {
        const QString server =
            admin.exec(QStringLiteral("SELECT code_trim($1)"), {code})->value(0, 0).toString();
        EXPECT_EQ(server, TrimCode(code)) << code.toStdString();
    }
    // The loop above proves only that the two sides agree, which they would also do if neither
    // trimmed. This fixes the result itself, including the blank inside the code, which has to
    // stay.
    EXPECT_EQ(TrimCode(blanks + QStringLiteral("C 1") + blanks), QStringLiteral("C 1"));

    // The bill's step that takes a customer stores the code trimmed, whoever calls it.
    const int bill = addBill();
    // The doubled backslash reaches SQL as \t, which the E'' literal turns into a real tab. The
    // call goes straight to the database function, so the trimming seen here cannot come from the
    // windows.
    admin.exec(QStringLiteral("SELECT * FROM bill_set_customer($1, E' C7\\t', 'Unvan', '', '', '', '')"),
               {bill});
    EXPECT_EQ(row(QStringLiteral("SELECT MUSTERIKODU FROM A_Adisyon WHERE ID = $1"), {bill}),
              QStringLiteral("C7"));
}

TEST_F(Customers, TheMenuListHasNoChooseButton) {
    addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"));
    ScriptedDialogs script;
    // The checks run while the list is open, since isVisible is false for a button in a closed
    // window whatever its own state. Opened for a choice, the same button is visible.
    script.expectModal([](QDialog& dialog) {
        auto& list = static_cast<TFMusteriListe&>(dialog);
        EXPECT_FALSE(list.BTN_SEC->isVisible());
        EXPECT_EQ(list.QMusteriListe.recordCount(), 1);
        EXPECT_FALSE(list.BTN_YAZDIR->isEnabled()) << "until the layout chooser is installed";
        list.btn_kapat->click();
    });
    TFMusteriListe::Open(dm);
}
