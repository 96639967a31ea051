// One bill seen from two terminals: this test's data module and a second connection to the same
// database. Every command that writes a bill does so only while the bill is open, in one step.
#include "PaymentFixture.h"
#include "core/AdisyonListesiSorgu.h"
#include "core/KeepAlive.h"
#include "core/LinePriceChange.h"
#include "core/OdemeKaydi.h"
#include "core/PrintHook.h"
#include "core/SatisVerisi.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridView.h"
#include "support/FakePriceWindow.h"
#include "support/LockWait.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <chrono>
#include <functional>
#include <future>

using db::Money;
using Kind = TFOdemeAl::Kind;

namespace {

// Casting the row to text takes in all its columns, so a change in any of them shows when two
// readings are compared, without a list of columns to keep up to date.
const QString BillRow = QStringLiteral("SELECT a::text FROM A_Adisyon a WHERE ID = :ID");
// Joined in ID order, as string_agg would otherwise be free to return the same lines in a
// different order and make equal bills look different.
const QString LineRows =
    QStringLiteral("SELECT string_agg(s::text, ';' ORDER BY ID) FROM A_AdsSatir s WHERE FISID = :ID");

} // namespace

// dm plays this terminal and other the second one. Most tests let other change a bill behind the
// back of dm, then run a command through dm and compare the stored rows.
class SharedBill : public PaymentFixture {
protected:
    void SetUp() override {
        PaymentFixture::SetUp();
        dm.UserCode = QStringLiteral("7");
        // Products for lines added after the bill exists; the bills themselves are made of U1 and
        // U2.
        for (const char* kodu : {"U8", "U9"})
            storeProduct(dm.Conn, QString::fromLatin1(kodu));
        other.setConnInfo(TestDatabase::conninfo());
        other.connect();
    }

    // The other terminal takes the whole bill by card and closes it.
    void closeElsewhere(int id) {
        // Closing means a closing time in KSAATI and a Z in front of the table name, so HIZLI
        // becomes ZHIZLI. If other has begun a transaction, the close stays uncommitted and keeps
        // the row locked until its commit.
        other.exec(QStringLiteral("UPDATE A_Adisyon SET ONAKIT = 0, OKK = TOPLAM, FATURALI = 1, FISLI = 0, "
                                  "KSAATI = LOCALTIMESTAMP, MASANO = 'Z' || MASANO WHERE ID = $1"),
                   {id});
    }

    // The bill and its lines exactly as stored.
    QString stored(int id) { return row(BillRow, {id}) + u'#' + row(LineRows, {id}); }

    int firstLine(int id) {
        return row(QStringLiteral("SELECT min(ID) FROM A_AdsSatir WHERE FISID = :ID"), {id}).toInt();
    }

    // Both commands work through dm's connection, so their locks and transactions are those of
    // this terminal. kaydi also shares the fixture's Bilgiler.
    TSatisVerisi satis{dm};
    TOdemeKaydi kaydi{dm, screen.Bilgiler};
    db::Connection other;
};

TEST_F(SharedBill, EveryWritingCommandLeavesABillClosedElsewhereAsItIs) {
    const struct {
        const char* command;
        // All commands are brought to one form so that a single loop can check them; those that
        // concern the whole bill ignore the line. A new command that writes a bill belongs in this
        // table.
        std::function<TBillStep(int id, int line)> run;
    } cases[] = {
        {"Nakit", [&](int id, int) { return kaydi.PayAllByKind(id, TOdemeKaydi::Nakit); }},
        {"Cari", [&](int id, int) { return kaydi.PayAllByKind(id, TOdemeKaydi::Cari); }},
        {"Sıfırla", [&](int id, int) { return kaydi.ResetPayments(id); }},
        {"Fişli Satış Yap", [&](int id, int) { return kaydi.SetInvoiced(id, false); }},
        {"% Oran İndirim Yap", [&](int id, int) { return kaydi.GiveRateDiscount(id, Money::fromInt(50)); }},
        {"Tutar İndirim Yap", [&](int id, int) { return kaydi.GiveAmountDiscount(id, Money::fromInt(5)); }},
        {"İndirim İptal Et", [&](int id, int) { return kaydi.CancelDiscount(id); }},
        {"perakende satış",
         [&](int id, int) {
             return dm.SetBillCustomer(id, {QString(), QStringLiteral("Perakende satış"), QString(),
                                            QString(), QString(), QStringLiteral("11111111111")});
         }},
        {"Fiyat Değiştir",
         [&](int id, int line) {
             return dm.ChangeLinePrice(id, line, Money::fromInt(1), QStringLiteral("7"));
         }},
        {"Artir", [&](int id, int line) { return satis.ChangeQuantity(id, line, Money::fromInt(1)); }},
        {"Azalt", [&](int id, int line) { return satis.ChangeQuantity(id, line, Money::fromInt(-1)); }},
        {"0,5", [&](int id, int line) { return satis.ChangeQuantity(id, line, money("-0.5")); }},
        {"Satır Sil", [&](int id, int line) { return satis.DeleteLine(id, line); }},
        {"barkod / ürün düğmesi",
         [&](int id, int) {
             // AddLine is not given a bill: it takes it from Bilgiler, which must be pointed at
             // the bill of this round first.
             screen.Bilgiler.AdisyonId = id;
             return satis.AddLine(QStringLiteral("7"),
                                  {QStringLiteral("U9"), QString(), money("4"), money("10")},
                                  Money::fromInt(1));
         }},
    };
    for (const auto& c : cases) {
        // A new bill for each command, so that one wrongly let through cannot spoil the rounds
        // after it.
        const int id = newBill({{"U1", "2", "10"}, {"U2", "1", "5.5"}});
        closeElsewhere(id);
        // Read after the other terminal has closed the bill, so the close itself does not count as
        // a difference.
        const QString before = stored(id);
        const TBillStep step = c.run(id, firstLine(id));
        // Acik is the command's own report that the bill was no longer open; the comparison below
        // shows that the report and the database agree.
        EXPECT_FALSE(step.Acik) << c.command;
        EXPECT_EQ(stored(id), before) << c.command;
    }
    // "Fişi Sil" takes only an open bill without lines.
    const int empty = newBill({});
    closeElsewhere(empty);
    EXPECT_FALSE(satis.DeleteEmptyBill(empty, QStringLiteral("22")));
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM A_Adisyon WHERE ID = :ID"), {empty}),
              QStringLiteral("1"));
    // A refused command must end its transaction too, or the bill would stay locked for the other
    // terminal.
    EXPECT_FALSE(dm.Conn.inTransaction());
}

TEST_F(SharedBill, TheWindowTellsARefusalAndShowsTheBillAsItNowIs) {
    const int id = newBill({{"U1", "1", "40"}});
    // The window has to be opened before the close elsewhere, so that it still believes the bill
    // is open when the button is pressed.
    auto window = open(id);
    closeElsewhere(id);
    script.expectInfo();
    window->kindButtons[Kind::Nakit]->click();
    EXPECT_EQ(script.texts(), QStringList{html(TBillStep::ClosedMessage)});
    // The whole 40 stands in the second place, by card, as the other terminal took it. Cash in the
    // first place would mean that the button had overwritten that payment.
    EXPECT_EQ(payments(id), QStringLiteral("0|40|0|0|0"));
    EXPECT_EQ(editTexts(*window), QStringList({"0", "40", "0", "0", "0"}));
    // FATURALI was set by the close elsewhere, so a ticked box shows that the window has read the
    // bill again.
    EXPECT_TRUE(window->TxAFATURALI->isChecked());
}

// Every command of the payment window that writes its bill, on a bill another terminal closed,
// deleted, or closed and reopened since the window showed it: the reason is told once, then the
// window shows the bill as it now is, or closes when the bill is gone; a reopened bill takes the
// command.
TEST_F(SharedBill, EveryPaymentCommandTellsAChangeElsewhereOnceAndShowsTheBill) {
    // Installed for the length of the test only. The price button then calls the fixture's
    // priceWindow instead of bringing up a real window that would wait for input.
    const hooks::Install<TLinePriceChange> priceChange(priceWindow);
    int printed = 0;
    // Print requests are counted, not printed, so that a refused command can be shown to have
    // printed nothing.
    const hooks::Install<TPrintLayout> print([&printed](const TPrintRequest&) { ++printed; });
    const QString alreadyPaid = QStringLiteral("Bu masanın ödemesi zaten alınmış. Yeni ödeme alınamaz.");
    const struct {
        const char* command;
        std::function<void(TFOdemeAl&)> run;
        // What a closed bill is told.
        QString closed = TBillStep::ClosedMessage;
    } commands[] = {
        {"Nakit", [](TFOdemeAl& w) { w.kindButtons[Kind::Nakit]->click(); }},
        {"Fiyat Değiştir",
         [](TFOdemeAl& w) {
             // Picks the second line, U2, so that the command has a definite line to work on.
             w.OdemeAdsDetayData->controller().setCurrentRow(1);
             w.Btn_FiyatYaz->click();
         }},
        {"% Oran İndirim Yap",
         [](TFOdemeAl& w) {
             w.cmbIndirim->setEditText(QStringLiteral("10"));
             w.BtnOranIndirim->click();
         }},
        {"Tutar İndirim Yap",
         [](TFOdemeAl& w) {
             w.txtIndirimTutar->setText(QStringLiteral("5"));
             w.btnindirim->click();
         }},
        {"İndirim İptal Et", [](TFOdemeAl& w) { w.BtnIndirIptalEt->click(); }},
        {"O&deme Al",
         [](TFOdemeAl& w) {
             // The full total of the bill, 2 × 10 + 5.5, in the first field. Taking payment has a
             // closing message of its own, given after this lambda in place of the default.
             setAmounts(w, {"25,5", "", "", "", ""});
             w.btnYazdir->click();
         },
         alreadyPaid},
        {"Yazdırı Düzenle", [](TFOdemeAl& w) { w.BtnAdisyonYaz->actions().value(0)->trigger(); }},
    };
    const struct {
        const char* elsewhere;
        std::function<void(int id)> change;
        // Whether the command must be refused with a message. It is false for the reopened bill,
        // which is open again and takes the command.
        bool told;
        bool gone = false;
    } changes[] = {
        {"kapatıldı", [&](int id) { closeElsewhere(id); }, true},
        {"silindi", [&](int id) { other.exec(QStringLiteral("SELECT * FROM up_AdisyonSil('9', $1)"), {id}); },
         true, true},
        {"kapatılıp geri alındı",
         [&](int id) {
             // Undoes the closing time and cuts off the leading Z, so ZHIZLI becomes HIZLI again.
             // The card amount and FATURALI stay as the close left them, so the bill differs from
             // the one the window is showing although it is open.
             closeElsewhere(id);
             other.exec(QStringLiteral("UPDATE A_Adisyon SET KSAATI = NULL, MASANO = substr(MASANO, 2), "
                                       "ACIKLAMA = 'Kapalı Adisyon Geri Alındı' WHERE ID = $1"),
                        {id});
         },
         false},
    };
    // Three changes times seven commands, each pair on a fresh bill and a fresh window, since a
    // command may close either of them.
    for (const auto& change : changes)
        for (const auto& c : commands) {
            const std::string what = std::string(c.command) + " / " + change.elsewhere;
            const int id = newBill({{"U1", "2", "10"}, {"U2", "1", "5.5"}});
            auto window = open(id);
            // Made only after the window has loaded the bill, so the window's own picture is out
            // of date when the command runs.
            change.change(id);
            const QString before = stored(id);
            const int printedBefore = printed;

            // A script for this pair alone, so that texts() holds just the messages of this one
            // command and a second message for the same refusal would show.
            dialogs::ScriptedDialogs said;
            if (change.told) {
                said.expectInfo();
            }
            c.run(*window);
            // A deleted bill has the same message for all commands; a closed one has the command's
            // own.
            const QString told = change.gone ? TBillStep::GoneMessage : c.closed;
            EXPECT_EQ(said.texts(), change.told ? QStringList{html(told)} : QStringList()) << what;
            // Nothing may be left waiting in the script: the message was really shown, not merely
            // allowed.
            EXPECT_EQ(said.pending(), 0u) << what;
            if (change.told) {
                EXPECT_EQ(stored(id), before) << what << ": nothing written";
                EXPECT_EQ(printed, printedBefore) << what;
            }
            if (change.gone) {
                EXPECT_EQ(window->AdisyonId, 0) << what << ": the window closes";
                // The bill and its window are gone, so there is nothing for the checks below to
                // compare.
                continue;
            }
            if (change.told) {
                EXPECT_EQ(window->AdisyonId, id) << what << ": the window stays on its bill";
                // 25,5 by card is what the other terminal took. Seeing it here means the window
                // has replaced its old amounts, including those just typed into it for the
                // payment.
                EXPECT_EQ(editTexts(*window), QStringList({"0", "25,5", "0", "0", "0"})) << what;
                EXPECT_TRUE(window->TxAFATURALI->isChecked()) << what;
            } else if (window->AdisyonId == id) {
                // The command was carried out and the window stayed. Its total is compared with
                // the stored one rather than with a fixed number, because each command, such as a
                // discount or a new price, leaves a different total.
                EXPECT_EQ(window->TXTTOPLAM->text(),
                          dm.ScalarVar(QStringLiteral("SELECT TOPLAM FROM A_Adisyon WHERE ID = :ID"), {id})
                              .toMoney()
                              .toEditText())
                    << what << ": the window shows the bill as stored";
            } else {
                // The window has moved off the bill because the command settled it; the Z in front
                // of the table name proves that the bill was closed and not just left.
                EXPECT_EQ(row(QStringLiteral("SELECT MASANO FROM A_Adisyon WHERE ID = :ID"), {id}),
                          QStringLiteral("ZHIZLI"))
                    << what << ": paid and closed";
            }
        }
    // Counted over all pairs: the print command is refused on the closed and on the deleted bill
    // and goes through on the reopened one.
    EXPECT_EQ(printed, 1) << "Yazdırı Düzenle prints the reopened bill only";
}

// "Hesap Fişi Yazdır" queues the bill slip of a bill still stored, open or closed elsewhere, and
// closes the window; a bill deleted elsewhere is told once, gets no slip and is left.
TEST_F(SharedBill, TheBillSlipIsQueuedForAStoredBillOnly) {
    const struct {
        const char* elsewhere;
        std::function<void(int id)> change;
        bool gone;
    } changes[] = {
        {"açık", [](int) {}, false},
        {"kapatıldı", [&](int id) { closeElsewhere(id); }, false},
        {"silindi", [&](int id) { other.exec(QStringLiteral("SELECT * FROM up_AdisyonSil('9', $1)"), {id}); },
         true},
    };
    for (const auto& change : changes) {
        const int id = newBill({{"U1", "1", "40"}});
        auto window = open(id);
        change.change(id);
        dialogs::ScriptedDialogs said;
        // Only the deleted bill gets a queued answer, so a message for an open or closed bill
        // would be unexpected.
        if (change.gone)
            said.expectInfo();
        window->BtnHesapFis->click();
        EXPECT_EQ(said.texts(), change.gone ? QStringList{html(TBillStep::GoneMessage)} : QStringList())
            << change.elsewhere;
        // The queue is read by bill number, so entries left by other bills do not count. One row
        // also means that the slip was not queued twice.
        EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM A_YazimKuyrugu WHERE AdisyonID = :ID AND Tur = 1"),
                      {id}),
                  change.gone ? QStringLiteral("0") : QStringLiteral("1"))
            << change.elsewhere;
        // Accepted and Rejected tell the caller whether the slip was queued; that the window is
        // closed would look the same in both cases.
        EXPECT_EQ(window->result(), change.gone ? QDialog::Rejected : QDialog::Accepted) << change.elsewhere;
        EXPECT_FALSE(dm.Conn.inTransaction()) << change.elsewhere;
    }
}

// After a reconnect the payment window stands on the same line, found by its ID, and its next
// command works on that line.
TEST_F(SharedBill, AfterAReconnectThePaymentWindowKeepsItsLine) {
    QList<int> priced;
    // Stands in for the price window and only notes which line it was asked to change. Returning
    // nullopt reports no step, so nothing is written.
    const hooks::Install<TLinePriceChange> priceChange(
        [&priced](TDM&, const TBilgiler&, int, int satirId) -> std::optional<TBillStep> {
            priced << satirId;
            return std::nullopt;
        });
    const int id = newBill({{"U1", "2", "10"}, {"U2", "1", "5.5"}});
    auto window = open(id);
    grid::GridController& lines = window->OdemeAdsDetayData->controller();
    lines.setCurrentRow(1);
    // The key is noted before the break in the connection. A row number alone would prove little,
    // since the same number could stand for another line after a reload.
    const db::Value second = window->OdemeAdsDetayData->currentKey();

    dm.ConnStr = dm.Conn.connInfo();
    TKeepAlive keepAlive(dm);
    // dm asks for the number of its own server process first, and only then does other end that
    // process. dm's connection is cut from the server's side, as in a real failure.
    other.exec(QStringLiteral("SELECT pg_terminate_backend($1)"),
               {dm.ScalarInt(QStringLiteral("SELECT pg_backend_pid()"))});
    // Set up before start, so that a reconnect which comes quickly is not missed.
    QSignalSpy reconnected(&keepAlive, &TKeepAlive::reconnected);
    keepAlive.start();
    ASSERT_TRUE(reconnected.wait(5000));
    // The window reloads once the command that connected has finished.
    QCoreApplication::processEvents();
    EXPECT_EQ(lines.rowCount(), 2);
    EXPECT_EQ(lines.currentRow(), 1);
    // Row and key are both checked: the marked row looks right and it is the same line as before.
    // The click below then shows that the command is given that line too.
    EXPECT_EQ(window->OdemeAdsDetayData->currentKey(), second);
    EXPECT_EQ(window->TXTTOPLAM->text(), QStringLiteral("25,5"));
    window->Btn_FiyatYaz->click();
    EXPECT_EQ(priced, QList<int>{second.toInt()});
}

TEST_F(SharedBill, AFailedRecomputeLeavesNeitherTheWriteNorChangedTotals) {
    const int id = newBill({{"U1", "2", "10"}, {"U2", "1", "5.5"}});
    const QString before = stored(id);
    // Lets the line be written but fails the update of the bill's totals that follows it. That
    // brings about the one moment at which a line could be left stored beside old totals. It is
    // created after the bill, whose own totals must still be stored.
    dm.Conn.execScript(
        QStringLiteral("CREATE FUNCTION test_toplam_yazilamaz() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$ BEGIN RAISE EXCEPTION 'toplam yazılamadı'; END $$; "
                       "CREATE TRIGGER t_toplam_yazilamaz BEFORE UPDATE ON A_Adisyon "
                       "FOR EACH ROW EXECUTE FUNCTION test_toplam_yazilamaz();"));
    screen.Bilgiler.AdisyonId = id;
    const struct {
        const char* step;
        std::function<void()> run;
    } cases[] = {
        {"satır",
         [&] {
             satis.AddLine(QStringLiteral("7"), {QStringLiteral("U9"), QString(), money("4"), money("10")},
                           money("1"));
         }},
        {"Artir", [&] { satis.ChangeQuantity(id, firstLine(id), Money::fromInt(1)); }},
        {"Satır Sil", [&] { satis.DeleteLine(id, firstLine(id)); }},
        {"Fiyat Değiştir",
         [&] { dm.ChangeLinePrice(id, firstLine(id), Money::fromInt(1), QStringLiteral("7")); }},
    };
    for (const auto& c : cases) {
        // The error has to reach the caller instead of being reported as a closed bill, and by
        // then the command must have rolled back its line and ended its transaction.
        EXPECT_THROW(c.run(), db::DbError) << c.step;
        EXPECT_EQ(stored(id), before) << c.step;
        EXPECT_FALSE(dm.Conn.inTransaction()) << c.step;
    }
    // The trigger lives in the database, not in this test. Left in place it would make later tests
    // fail at each update of a bill; the checks above are EXPECT, not ASSERT, so that this is
    // reached even after a failure.
    dm.Conn.execScript(QStringLiteral("DROP TRIGGER t_toplam_yazilamaz ON A_Adisyon; "
                                      "DROP FUNCTION test_toplam_yazilamaz();"));
}

TEST_F(SharedBill, ALineAddedWhileTheOtherTerminalClosesTheBillIsRefused) {
    const int id = newBill({{"U1", "1", "10"}});
    screen.Bilgiler.AdisyonId = id;
    // Keeps the close uncommitted, so the bill's row is locked while the line is being added. The
    // adding command still finds the bill open until the commit.
    other.begin();
    closeElsewhere(id);
    // On a thread of its own, because AddLine blocks until the commit below, which this thread has
    // to make. dm's connection belongs to that thread until get() returns.
    auto added = std::async(std::launch::async, [&] {
        return satis.AddLine(QStringLiteral("7"), {QStringLiteral("U9"), QString(), money("4"), money("10")},
                             money("1"));
    });
    // Without this the commit could come before AddLine had started, and the test would pass
    // without the two ever meeting.
    waitForLockWait();
    other.commit();
    EXPECT_FALSE(added.get().Acik);
    // One line and a total of 10: neither the line for U9 nor its 4 has reached the bill.
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*), max(TOPLAM) FROM A_AdsSatir S JOIN A_Adisyon A ON A.ID = "
                                 "S.FISID WHERE FISID = :ID"),
                  {id}),
              QStringLiteral("1|10"));
}

TEST_F(SharedBill, ABillHasOneAccountMovementWhilePaidOnAccount) {
    addCustomer("C001", "Deneme Ltd");
    // A movement entered by hand stays whatever happens to the bills.
    dm.ExecPos(
        QStringLiteral("INSERT INTO A_MusIslem (KODU, ACOUNTER, BORC, ALACAK) VALUES ('C001', 0, 0, 5)"), {});
    const int id = newBill({{"U1", "1", "40"}});
    TOdemeKaydi::Odeme odeme;
    // Half in cash and half on account, 20 + 20 for a bill of 40. Only the part on account may
    // show up in A_MusIslem, so a movement of 40 would be wrong.
    odeme.Tutarlar[TOdemeKaydi::Nakit] = Money::fromInt(20);
    odeme.Tutarlar[TOdemeKaydi::Cari] = Money::fromInt(20);
    odeme.MusteriKodu = QStringLiteral("C001");
    // Count and sum together: "1|20" tells one right movement from two of 10 or from an old one
    // beside a new one. The entry made by hand has ACOUNTER 0 and stays out of it.
    const auto movements = [&] {
        return row(
            QStringLiteral("SELECT COUNT(*), COALESCE(SUM(BORC), 0) FROM A_MusIslem WHERE ACOUNTER = :ID"),
            {id});
    };
    // Removed movements leave a row in LOG. Counting these shows that a movement was taken out
    // with a trace and did not just vanish.
    const auto removals = [&] {
        return row(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE ISLEM = 'SIL' AND TABLO = 'A_MusIslem' AND "
                                  "KAYITNO = :ID"),
                   {QString::number(id)});
    };
    // Over all of the customer's movements, the one made by hand included. That one is a credit of
    // 5, so the balance is -5 whenever no bill stands on the account.
    const auto balance = [&] {
        return row(QStringLiteral("SELECT SUM(BORC - ALACAK) FROM A_MusIslem WHERE KODU = 'C001'"));
    };

    ASSERT_EQ(kaydi.Kaydet(id, odeme), TOdemeKaydi::Kaydedildi);
    EXPECT_EQ(movements(), QStringLiteral("1|20"));

    // The payment is taken back along with the close, so its 20 leaves the account: from 15 back
    // to -5.
    ASSERT_TRUE(TAdisyonListesiSorgu::Reopen(dm, id));
    EXPECT_EQ(movements(), QStringLiteral("0|0"));
    EXPECT_EQ(removals(), QStringLiteral("1"));
    EXPECT_EQ(balance(), QStringLiteral("-5"));

    // A movement left from before (written when reopening kept it) is replaced, not added to.
    dm.ExecPos(QStringLiteral("INSERT INTO A_MusIslem (KODU, ACOUNTER, BORC) VALUES ('C001', :ID, 20)"),
               {id});
    ASSERT_EQ(kaydi.Kaydet(id, odeme), TOdemeKaydi::Kaydedildi);
    // Adding to the leftover would give "2|40" here and a balance of 35. Replacing it gives one
    // movement, a second removal in the log and 20 - 5 = 15.
    EXPECT_EQ(movements(), QStringLiteral("1|20"));
    EXPECT_EQ(removals(), QStringLiteral("2"));
    EXPECT_EQ(balance(), QStringLiteral("15"));

    // Paid again in cash only: no movement is left.
    ASSERT_TRUE(TAdisyonListesiSorgu::Reopen(dm, id));
    // Assigning a whole new set sets the amounts not named to zero, so the 20 on account from
    // before is gone. The customer's code stays in odeme and must not lead to a movement by
    // itself.
    odeme.Tutarlar = {Money::fromInt(40)};
    ASSERT_EQ(kaydi.Kaydet(id, odeme), TOdemeKaydi::Kaydedildi);
    EXPECT_EQ(movements(), QStringLiteral("0|0"));
    EXPECT_EQ(balance(), QStringLiteral("-5"));

    // Deleting a bill paid on account takes its movement along.
    ASSERT_TRUE(TAdisyonListesiSorgu::Reopen(dm, id));
    // 30 in cash in the first place and 10 on account in the last, so there is a movement again
    // for the deletion to remove.
    odeme.Tutarlar = {Money::fromInt(30), {}, {}, {}, Money::fromInt(10)};
    ASSERT_EQ(kaydi.Kaydet(id, odeme), TOdemeKaydi::Kaydedildi);
    // Read just before the deletion, so that the check below sees only its own removal, whatever
    // the reopenings have logged before.
    const QString logsBefore = removals();
    ASSERT_TRUE(TAdisyonListesiSorgu::Delete(dm, id, QStringLiteral("yanlış fiş")));
    EXPECT_EQ(movements(), QStringLiteral("0|0"));
    EXPECT_EQ(removals().toInt(), logsBefore.toInt() + 1);
    EXPECT_EQ(balance(), QStringLiteral("-5"));
}

TEST_F(SharedBill, ABillPaidOnTheDeviceAndReopenedClosesAgainWithoutASecondDocument) {
    const int id = newBill({{"U1", "1", "40"}});
    // Puts the bill in the state a payment on the device leaves: closed, 40 by card, with a
    // document number in ETTN and the device in OKCCihazNo.
    dm.ExecPos(QStringLiteral("UPDATE A_Adisyon SET ETTN = 'E-1', OKCCihazNo = 'C1', OKK = 40, KSAATI = "
                              "LOCALTIMESTAMP, MASANO = 'ZHIZLI' WHERE ID = :ID"),
               {id});
    ASSERT_TRUE(TAdisyonListesiSorgu::Reopen(dm, id));

    // The payment window closes it.
    auto window = open(id);
    setAmounts(*window, {"", "40", "", "", ""});
    window->btnYazdir->click();
    // E-1 is still there after the second close: the document of the first payment was kept and
    // not replaced by another.
    EXPECT_EQ(row(QStringLiteral("SELECT MASANO, OKK, ETTN FROM A_Adisyon WHERE ID = :ID"), {id}),
              QStringLiteral("ZHIZLI|40|E-1"));
    // Nothing is queued in the script and nothing was shown, so the second close went through
    // without asking or warning.
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(SharedBill, EveryLineTheDeletionRemovesIsArchived) {
    const struct {
        const char* writer;
        // The other terminal's line, written inside its open transaction.
        const char* insert;
    } cases[] = {
        // A writer that does not lock the bill, holding a returned line the deletion must wait for.
        {"satır kilitsiz",
         "INSERT INTO A_AdsSatir (FISID, URUNKODU, ADET, BIRIMFIYAT, TUTAR) VALUES ($1, 'U8', 1, 3, 3)"},
        // The terminal's own step locks the bill first.
        {"satış adımı", "SELECT * FROM bill_add_line($1, 'U8', 1, 3, 7, 0, '2025-03-15', 10)"},
    };
    for (const auto& c : cases) {
        // Two lines here and the one other adds make the three that the sum below has to account
        // for, as archived and removed or as still stored. A line deleted without its copy would
        // leave the sum at two.
        const int id = newBill({{"U1", "1", "10"}, {"U2", "2", "4"}});
        dm.ExecPos(QStringLiteral("INSERT INTO A_AdsIade (FISID, URUNKODU, ADET) VALUES (:ID, 'U1', 1)"),
                   {id});
        other.begin();
        // Changes nothing, but it locks the returned line until the commit. The deletion has to
        // wait for it, also in the case where the writer does not lock the bill.
        other.exec(QStringLiteral("UPDATE A_AdsIade SET ADET = ADET WHERE FISID = $1"), {id});
        other.exec(QString::fromLatin1(c.insert), {id});
        // Run on another thread because it waits for the lock this thread is holding through
        // other.
        auto deleted = std::async(std::launch::async, [&] { return dm.DeleteBill(id); });
        // Makes sure the deletion is already under way when the new line is committed: a line that
        // arrives between copying and removing is the one that could be lost.
        waitForLockWait();
        other.commit();
        ASSERT_TRUE(deleted.get()) << c.writer;
        // No line is gone without its copy in the archive.
        EXPECT_EQ(
            row(QStringLiteral("SELECT COUNT(*) FROM A_SilAdsSatir S WHERE S.FISID = :ID AND NOT EXISTS "
                               "(SELECT 1 FROM A_AdsSatir A WHERE A.ID = S.ID)"),
                {id})
                    .toInt() +
                row(QStringLiteral("SELECT COUNT(*) FROM A_AdsSatir WHERE FISID = :ID"), {id}).toInt(),
            3)
            << c.writer;
        EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM A_SilAdsIade WHERE FISID = :ID"), {id}),
                  QStringLiteral("1"))
            << c.writer;
    }
}

TEST_F(SharedBill, AnAmountDiscountIsKeptAsGivenWhileLinesComeAndGo) {
    const int id = newBill({{"U1", "2", "2.5"}, {"U2", "1", "3"}});
    screen.Bilgiler.AdisyonId = id;
    // The lines come to 2 × 2.5 + 3 = 8. Taking off 5.555 leaves 2.445, stored as 2.45; the
    // discount itself keeps its three decimals.
    ASSERT_TRUE(kaydi.GiveAmountDiscount(id, money("5.555")).Acik);
    const QString discount =
        QStringLiteral("SELECT STOPLAM, INDTOPLAM, TOPLAM FROM A_Adisyon WHERE ID = :ID");
    EXPECT_EQ(row(discount, {id}), QStringLiteral("8|5.555|2.45"));
    const int u2 =
        row(QStringLiteral("SELECT ID FROM A_AdsSatir WHERE FISID = :ID AND URUNKODU = 'U2'"), {id}).toInt();
    ASSERT_TRUE(satis.DeleteLine(id, u2).Acik);
    // Without U2 the lines come to 5, less than the discount given, so it is held at 5 and the
    // total stops at 0 instead of going negative.
    EXPECT_EQ(row(discount, {id}), QStringLiteral("5|5|0"));
    ASSERT_TRUE(satis
                    .AddLine(QStringLiteral("7"), {QStringLiteral("U2"), QString(), money("3"), money("10")},
                             money("1"))
                    .Acik);
    // Back to 5.555 and not 5: the limit was applied to the shown discount only, and the amount
    // first given was remembered.
    EXPECT_EQ(row(discount, {id}), QStringLiteral("8|5.555|2.45"));
}

TEST_F(SharedBill, TheShownMaximumDiscountIsAcceptedAndAKurusMoreIsNot) {
    screen.Bilgiler.IndirimKurali = QStringLiteral("1");
    screen.Bilgiler.IndirimYuzdesi = QStringLiteral("10");
    // Ten percent of 52.65 is 5.265, which rounds to 5.27. The rounded figure is the limit, so
    // 5.27 passes although it is above the exact tenth, and 5.28 does not.
    const int id = newBill({{"U1", "1", "52.65"}});
    const struct {
        const char* amount;
        bool passes;
    } cases[] = {{"5.26", true}, {"5.27", true}, {"5.28", false}};
    for (const auto& c : cases) {
        // A script for each amount, so that texts() holds only the message about this one. The two
        // amounts that pass queue nothing and so must raise none.
        dialogs::ScriptedDialogs local;
        if (!c.passes)
            local.expectTimedMessage(dialogs::First);
        EXPECT_EQ(dm.CheckGivenDiscount(screen.Bilgiler, id, money(c.amount)), c.passes) << c.amount;
        if (!c.passes) {
            EXPECT_TRUE(local.texts().value(0).endsWith(QStringLiteral("Maksimum indirim: 5,27 TL")))
                << c.amount;
        }
    }
    // The rate path stores the same maximum.
    EXPECT_TRUE(dm.CheckDiscountAmount(screen.Bilgiler, id, Money::fromInt(10)));
    // Giving the rate itself must round the same way: a discount of 5.26 here would disagree with
    // the maximum the message names.
    ASSERT_TRUE(kaydi.GiveRateDiscount(id, Money::fromInt(10)).Acik);
    EXPECT_EQ(row(QStringLiteral("SELECT INDTOPLAM FROM A_Adisyon WHERE ID = :ID"), {id}),
              QStringLiteral("5.27"));
}

TEST_F(SharedBill, ARoomAccountRefusalIsShownAfterTheBillIsReleased) {
    const int id = newBill({{"U1", "1", "125.5"}});
    // Stored before the window opens, so that the window loads it: 25.5 here and 100 in cash make
    // up the bill's 125.5.
    dm.ExecPos(QStringLiteral("UPDATE A_Adisyon SET OACIK = 25.5 WHERE ID = :ID"), {id});
    auto window = open(id);
    window->txtNakit->setText(QStringLiteral("100"));
    bool lockFree = false;
    // Runs while the message is on the screen, the only time at which a lock still held would
    // matter: a message left standing would keep the other terminal waiting.
    script.expectInfo([&] {
        // The other terminal takes the bill's lock at once, while the message is still up.
        try {
            // NOWAIT makes a locked row an error at once. Waiting instead would hang the test,
            // since the lock's holder could not go on until this callback returned. other has no
            // transaction open, so its own lock ends with the statement.
            lockFree =
                !dm.Conn.inTransaction() &&
                other.exec(QStringLiteral("SELECT 1 FROM A_Adisyon WHERE ID = $1 FOR UPDATE NOWAIT"), {id})
                        ->rowCount() == 1;
        } catch (const db::DbError&) {
            lockFree = false;
        }
    });
    // Pressing the button brings a second message after the refusal; only the first is compared by
    // its text.
    script.expectInfo();
    window->btnYazdir->click();
    EXPECT_TRUE(lockFree);
    EXPECT_EQ(script.texts().value(0), html(QStringLiteral("Entegrasyon DLL yolu belirtilmemiş.")));
}
