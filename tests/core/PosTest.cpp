/*
 * Drives card payments and refunds of TPosOdeme against a test database and a fake payment program
 * whose exit code and SQL the tests choose. A press on the payment button starts the program for a
 * bill and device; its exit code, and then the amounts found on the bill, decide whether the bill
 * is closed or a message appears. The fixture's admin connection prepares and inspects rows, while
 * the tested code works through dm. Expected dialogs have to be queued in script before the step
 * that opens them, because they are answered while that step is still running. Outcomes are read
 * from the bill row, the log file, the print queue, the refresh counter and the status texts.
 */
#include "core/DMUnit.h"
#include "core/PosOdeme.h"
#include "platform/ini/Home.h"
#include "support/FakeKartelon.h"
#include "support/FakeSalesScreen.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <ostream>

// gtest finds this overload through argument-dependent lookup, as QString lives in the global
// namespace. It would not be found from inside the unnamed namespace below, and failures would
// then print QString values in a less readable form.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The text is the ini key itself, so it has to match the program's key character for character.
// The fixture writes "0" to it, so closing a bill brings no slip question unless a test sets
// another value.
const QString SlipSwitch = QStringLiteral("Pos Gidince PosFisiYazdir (0:HAYIR,1:SOR,2:GONDER)");

// Cuts at the first "-" and keeps the rest, so later hyphens survive: a line ending in "Kod=-1"
// still ends that way. A log that can't be opened gives an empty list, on which last() must not be
// called.
QStringList logLines() {
    QFile file(ini::homePath(QStringLiteral("Tezgo.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    // Each line starts with the date and "-".
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
        lines << line.section(u'-', 1);
    return lines;
}

} // namespace

class PosRun : public ::testing::Test {
protected:
    void SetUp() override {
        admin.setConnInfo(TestDatabase::conninfo());
        // Rows left by an earlier test would change the device choice and the queue counts, so the
        // three tables are emptied before the test adds its own rows.
        admin.execScript(
            QStringLiteral("DELETE FROM PosCihazlar; DELETE FROM A_YazimKuyrugu; DELETE FROM A_Adisyon;"));
        // Has to come before the IniWrite below, which would otherwise lose its switch. Removing
        // the log lets tests compare its whole content.
        for (const char* file : {"Tezgo.ini", "Tezgo.log"})
            QFile::remove(ini::homePath(QLatin1String(file)));
        dm.Conn.setConnInfo(TestDatabase::conninfo());
        dm.Connect(true);
        dm.Screen = &screen;
        // The fixed clock makes the closing time predictable: a bill closed by the tested code
        // gets 2025-03-15 14:30:00.
        dm.Clock = [this] { return now; };
        kartelon = std::make_unique<FakeKartelon>();
        TDM::IniWrite(QStringLiteral("Odeme"), SlipSwitch, QStringLiteral("0"));
        // Without this right a press on the payment button does nothing and shows nothing, so the
        // tests need it from the start.
        bilgiler.KasaYetkisi = true;
        pos.RefreshSalesScreen = [this] { ++refreshes; };
        pos.ShowStatus = [this](const QString& text) { statuses << text; };
        addDevice("PAV1", "Kasa 1", 1);
    }

    void addDevice(const char* no, const char* name, int aktif) {
        admin.exec(
            QStringLiteral("INSERT INTO PosCihazlar (PavoCihazNo, CihazAdi, Aktif) VALUES ($1, $2, $3)"),
            {QString::fromUtf8(no), QString::fromUtf8(name), aktif});
    }

    // An open quick sale with the given total (Null when toplam is null).
    int newBill(const char* toplam = "125.5") {
        // KSAATI is left out and reads back as empty while the bill is open. FATURALI starts at 0
        // and FISLI at 1, the opposite of what a successful payment leaves, so an untouched bill
        // can be told from a closed one. The payment columns start at 0, so whatever adds up to
        // the total must come from the program's SQL.
        return int(
            admin
                .exec(QStringLiteral("INSERT INTO A_Adisyon (DEPKODU, MASANO, TOPLAM, ONAKIT, OKK, OTICKET, "
                                     "OACIK, MUSTERIBAKIYE, FATURALI, FISLI) VALUES ('22', 'HIZLI', "
                                     "CAST($1 AS numeric), 0, 0, 0, 0, 0, 0, 1) RETURNING ID"),
                      {toplam ? db::Value(QString::fromLatin1(toplam)) : db::Value()})
                ->value(0, 0)
                .toInt64());
    }

    // The order of the columns matters to callers: first() is MASANO, where closing puts a "Z" in
    // front, so "HIZLI" becomes "ZHIZLI". A Null closing time comes back as an empty text.
    QStringList bill(int id) {
        auto result = admin.exec(
            QStringLiteral("SELECT MASANO, KSAATI, FATURALI, FISLI FROM A_Adisyon WHERE ID = $1"), {id});
        QStringList texts;
        for (int c = 0; c < result->columnCount(); ++c)
            texts << result->value(0, c).toString();
        return texts;
    }

    // Presses "Pos Ödeme İste" for the bill and waits until its result has been handled.
    void payAndWait(int id) {
        pos.BtnPavoMasaOdemeAlClick(id, bilgiler);
        // qWaitFor keeps the event loop running, which lets the end of the program be handled
        // here, for at most 20 seconds. A start that was refused leaves nothing running and
        // returns at once. A failed ASSERT leaves this helper but not the calling test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !TPosOdeme::RunningFor(id); }, 20000));
    }

    QDateTime now = QDateTime(QDate(2025, 3, 15), QTime(14, 30));
    db::Connection admin;
    dialogs::ScriptedDialogs script;
    FakeSalesScreen screen;
    TDM dm;
    std::unique_ptr<FakeKartelon> kartelon;
    TBilgiler bilgiler;
    // Built from dm, so it must stay declared after it: members are constructed in order of
    // declaration.
    TPosOdeme pos{dm};
    int refreshes = 0;
    QStringList statuses;
};

// Runs one bill through the known codes, through unknown ones next to them (24 and 34 around 25 to
// 33, 100 after 99), and through a crash and a program that can't start. The last two are both
// treated as code 99.
TEST_F(PosRun, EveryExitCodeButZeroIsToldAndLeavesTheBillAlone) {
    const struct {
        const char* code; // "" names a program that does not exist
        // The code expected in the log. It differs from the program's own setting for "crash" and
        // "", which have no exit code of their own and are logged as 99.
        int logged;
        const char* message;
    } cases[] = {
        {"25", 25, "Geçersiz indirim oranı. (Kod 25)"},
        {"26", 26, "Geçersiz artırım oranı. (Kod 26)"},
        {"27", 27, "İskonto tipi bulunamadı. (Kod 27)"},
        {"28", 28, "Sepet boş olamaz. (Kod 28)"},
        {"29", 29, "Kısmi ürün yalnızca nihai tüketiciye satılabilir. (Kod 29)"},
        {"30", 30, "Devam eden satış var. (Kod 30)"},
        {"31", 31, "Doküman tipi boş olamaz. (Kod 31)"},
        {"32", 32, "Doküman tipi ve satış uygulaması uyuşmaz. (Kod 32)"},
        {"33", 33, "Harici uygulama ismi boş olamaz / POS işlem hatası. (Kod 33)"},
        {"44", 44, "İade işlemi başarısız. (Kod 44)"},
        {"70", 70, "Bilinmeyen satış kontrol hatası. (Kod 70)"},
        {"71", 71, "Seri numarası uyuşmazlığı. (Kod 71)"},
        {"72", 72, "POS ve cihaz zaman uyuşmazlığı. (Kod 72)"},
        {"73", 73, "İşlem sıra numarası hatası. (Kod 73)"},
        {"74", 74, "FingerPrint uyuşmazlığı. (Kod 74)"},
        {"75", 75, "Bilinmeyen satış başlatma hatası. (Kod 75)"},
        {"76", 76, "Bilinmeyen satış tamamlama hatası. (Kod 76)"},
        {"77", 77, "Sistem hatası. (Kod 77)"},
        {"99", 99, "Kartelon.exe genel hata verdi. (Kod 99)"},
        {"5", 5, "Bilinmeyen hata kodu: 5"},
        {"24", 24, "Bilinmeyen hata kodu: 24"},
        {"34", 34, "Bilinmeyen hata kodu: 34"},
        {"100", 100, "Bilinmeyen hata kodu: 100"},
        {"255", 255, "Bilinmeyen hata kodu: 255"},
        {"crash", 99, "Kartelon.exe genel hata verdi. (Kod 99)"},
        {"", 99, "Kartelon.exe genel hata verdi. (Kod 99)"},
    };
    // The amounts add up, so only the exit code keeps the bill open.
    kartelon->runSql(QStringLiteral("UPDATE A_Adisyon SET OKK = TOPLAM WHERE ID = :id;"));
    // The same bill serves the whole loop, which works because no case closes it. A case that did
    // would make the following ones fail at the start.
    const int id = newBill();
    for (const auto& c : cases) {
        const QString code = QLatin1String(c.code);
        // Nothing in the loop sets the program path back, so this case belongs at the end of the
        // list.
        if (code.isEmpty())
            FakeKartelon::useProgram(QStringLiteral("/nonexistent/Kartelon.exe"));
        kartelon->exitWith(code);
        script.expectInfo();
        payAndWait(id);
        EXPECT_EQ(script.texts().last(), QString::fromUtf8(c.message)) << c.code;
        EXPECT_EQ(bill(id), QStringList({"HIZLI", "", "0", "1"})) << c.code;
        EXPECT_EQ(logLines().last(),
                  QStringLiteral("Pos odeme sonucu: AdisyonID=%1, Cihaz=PAV1, Kod=%2").arg(id).arg(c.logged))
            << c.code;
    }
    EXPECT_EQ(refreshes, 0);
    // A code a program cannot give on this platform.
    EXPECT_EQ(TPosOdeme::ExitCodeMessage(-1), QStringLiteral("Bilinmeyen hata kodu: -1"));
}

TEST_F(PosRun, ASuccessfulPaymentClosesTheBillAsInvoicedAndOffersTheSlip) {
    // Replaces the "0" from SetUp: with "1" the cashier is asked whether the slip should be
    // printed.
    TDM::IniWrite(QStringLiteral("Odeme"), SlipSwitch, QStringLiteral("1"));
    kartelon->runSql(QStringLiteral("UPDATE A_Adisyon SET OKK = 125.5, ETTN = 'E-1', OKCCihazNo = 'PAV1' "
                                    "WHERE ID = :id;"));
    const int id = newBill("125.5");
    // First picks the first button, "Evet", which leads to the queued job checked below. Without
    // this answer the run would meet a question the script does not know.
    script.expectAsk3(dialogs::First);
    payAndWait(id);

    EXPECT_EQ(kartelon->runs(), QList<QStringList>({{QString::number(id), "PAV1"}}));
    // Closing does four things at once: it puts "Z" before the table name, stamps the time from
    // dm.Clock, sets FATURALI to 1 and sets FISLI to 0.
    EXPECT_EQ(bill(id), QStringList({"ZHIZLI", "2025-03-15 14:30:00", "1", "0"}));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(statuses, QStringList({QStringLiteral("Fiş %1 için ödeme başlatıldı. Cihaz: PAV1").arg(id),
                                     QStringLiteral("POS ödeme tamamlandı. Adisyon: %1").arg(id)}));
    EXPECT_EQ(script.shown().front().buttons, QStringList({"Evet", "Hayır"}));
    auto queued = admin.exec(QStringLiteral("SELECT AdisyonID, GarsonKodu, Tur FROM A_YazimKuyrugu"));
    ASSERT_EQ(queued->rowCount(), 1);
    EXPECT_EQ(queued->value(0, 0).toInt(), id);
    EXPECT_EQ(queued->value(0, 1).toString(), QString());
    // 5 is the job kind of the card-payment slip, the same number that QueuePosSlip writes.
    EXPECT_EQ(queued->value(0, 2).toInt(), 5);
    // The whole log is compared, so the attempt must be written before the result and nothing else
    // may be logged in between.
    EXPECT_EQ(logLines(),
              QStringList({QStringLiteral("Pos odeme denemesi: AdisyonID=%1, Cihaz=PAV1").arg(id),
                           QStringLiteral("Pos odeme sonucu: AdisyonID=%1, Cihaz=PAV1, Kod=0").arg(id)}));
}

TEST_F(PosRun, AfterCodeZeroOnlyAmountsThatAddUpToTheTotalCloseTheBill) {
    const struct {
        const char* toplam;
        const char* payment; // the SET list the program writes
        bool closes;
    } cases[] = {
        {"125.5", "OKK = 0", false},
        {"125.5", "OKK = 125.5", true},
        {"125.5", "ONAKIT = 25.5, OKK = 90, OTICKET = 5, OACIK = 3, MUSTERIBAKIYE = 2", true},
        {"125.5", "ONAKIT = NULL, OKK = 125.5", true},
        {"125.5", "OKK = 125.5, OTICKET = NULL, MUSTERIBAKIYE = NULL", true},
        {"125.5", "ONAKIT = 30, OKK = 100", false},
        {"125.5", "OKK = 125.49", false},
        {nullptr, "OKK = 125.5", false},
        {nullptr, "OKK = 0", false},
    };
    kartelon->exitWith(0);
    for (const auto& c : cases) {
        // A fresh bill per case, since a closed one would be refused at the next start.
        const int id = newBill(c.toplam);
        kartelon->runSql(
            QStringLiteral("UPDATE A_Adisyon SET %1 WHERE ID = :id;").arg(QLatin1String(c.payment)));
        // A closing case expects no dialog, because the slip switch is still "0" from SetUp.
        if (!c.closes)
            script.expectInfo();
        payAndWait(id);
        if (!c.closes) {
            EXPECT_EQ(script.texts().last(), QStringLiteral("Yetersiz ödeme. Lütfen tutarları kontrol edin."))
                << c.payment;
        }
        EXPECT_EQ(bill(id).first(), c.closes ? QStringLiteral("ZHIZLI") : QStringLiteral("HIZLI"))
            << c.payment;
    }
}

// Running state is kept per bill, not per program: a second press for the same bill is refused
// with a message, while another bill starts its own run beside it.
TEST_F(PosRun, ABillWithARunUnderWayTakesNoSecondRunWhileOtherBillsDo) {
    kartelon->runSql(QStringLiteral("UPDATE A_Adisyon SET OKK = TOPLAM WHERE ID = :id;"));
    const int first = newBill();
    const int second = newBill();
    kartelon->exitWith(30, first);
    kartelon->exitWith(0, second);
    // Keeps the started programs from ending, so both runs are certainly under way when the checks
    // below look at them.
    kartelon->hold(true);

    pos.BtnPavoMasaOdemeAlClick(first, bilgiler);
    ASSERT_TRUE(kartelon->waitForRuns(1));
    EXPECT_TRUE(TPosOdeme::RunningFor(first));
    EXPECT_TRUE(TPosOdeme::AnyRunning());
    EXPECT_FALSE(TPosOdeme::RunningFor(second));

    script.expectInfo();
    pos.BtnPavoMasaOdemeAlClick(first, bilgiler);
    EXPECT_EQ(script.texts().last(), TPosOdeme::BusyMessage(first));
    pos.BtnPavoMasaOdemeAlClick(second, bilgiler);
    ASSERT_TRUE(kartelon->waitForRuns(2));

    // Each result is handled for the bill of its own run.
    script.expectInfo();
    // Lets both programs end, in whichever order. Just one dialog is queued, because the first
    // bill fails with code 30 and the second closes without a message.
    kartelon->hold(false);
    ASSERT_TRUE(QTest::qWaitFor([] { return !TPosOdeme::AnyRunning(); }, 20000));
    EXPECT_EQ(script.texts().last(), QStringLiteral("Devam eden satış var. (Kod 30)"));
    EXPECT_EQ(bill(first).first(), QStringLiteral("HIZLI"));
    EXPECT_EQ(bill(second).first(), QStringLiteral("ZHIZLI"));
    // Three presses but two runs: the refused one never reached the program.
    EXPECT_EQ(kartelon->runs().size(), 2);
}

// The program's SQL closes the bill itself and makes the amounts match, so the exit code and the
// sum would both allow closing. What stops it is that the bill is no longer open when the result
// is handled.
TEST_F(PosRun, ABillClosedWhileTheDeviceRanIsNotClosedAgain) {
    // "2" queues a slip without asking, so the empty queue at the end shows that the slip step was
    // not reached.
    TDM::IniWrite(QStringLiteral("Odeme"), SlipSwitch, QStringLiteral("2"));
    kartelon->exitWith(0);
    kartelon->runSql(QStringLiteral("UPDATE A_Adisyon SET OKK = TOPLAM, KSAATI = '2025-03-15 10:00', "
                                    "MASANO = 'Z' || MASANO WHERE ID = :id;"));
    const int id = newBill();
    script.expectInfo();
    payAndWait(id);
    EXPECT_EQ(script.texts().last(),
              QStringLiteral("Adisyon %1 açık değil, kapatılamadı. Lütfen kontrol edin.").arg(id));
    // The time stays 10:00 rather than the clock's 14:30, and there is one "Z", not two: the
    // second closing changed nothing.
    EXPECT_EQ(bill(id), QStringList({"ZHIZLI", "2025-03-15 10:00:00", "0", "1"}));
    EXPECT_EQ(admin.exec(QStringLiteral("SELECT COUNT(*) FROM A_YazimKuyrugu"))->value(0, 0).toInt(), 0);
    EXPECT_EQ(refreshes, 0);
}

TEST_F(PosRun, AStartIsRefusedWithoutRightBillPaymentOrDevice) {
    const int open = newBill();
    const int closed = newBill();
    const int deleted = newBill();
    const int sentToDevice = newBill();
    // Paid at another counter, and deleted there.
    admin.exec(QStringLiteral("UPDATE A_Adisyon SET KSAATI = LOCALTIMESTAMP WHERE ID = $1"), {closed});
    admin.exec(QStringLiteral("DELETE FROM A_Adisyon WHERE ID = $1"), {deleted});
    // A filled ETTN marks a bill as having a device document already, which is what brings up the
    // question further down.
    admin.exec(QStringLiteral("UPDATE A_Adisyon SET ETTN = 'E-9' WHERE ID = $1"), {sentToDevice});

    bilgiler.KasaYetkisi = false;
    // Without the right the press ends silently, before the bill is even looked at, so no dialog
    // is queued for it.
    pos.BtnPavoMasaOdemeAlClick(open, bilgiler);
    EXPECT_TRUE(script.shown().empty());
    bilgiler.KasaYetkisi = true;

    const struct {
        int id;
        const char* message;
        // A running total, not a count per case: bad numbers leave it at 0, then the closed and
        // the deleted bill each add one refresh, since the screen was showing an outdated state.
        int refreshes;
    } cases[] = {
        {0, "Geçerli bir ID bulunamadı.", 0},
        {-1, "Geçerli bir ID bulunamadı.", 0},
        {closed, "Bu masanın ödemesi zaten alınmış. Yeni ödeme alınamaz.", 1},
        {deleted, "Bu adisyon başka bir terminalde silinmiş; değişiklik kaydedilmedi.", 2},
    };
    for (const auto& c : cases) {
        script.expectInfo();
        pos.BtnPavoMasaOdemeAlClick(c.id, bilgiler);
        EXPECT_EQ(script.texts().last(), QString::fromUtf8(c.message)) << c.id;
        EXPECT_EQ(refreshes, c.refreshes) << c.id;
    }
    // An open bill that already has a device document (paid on the device, then reopened) goes to
    // the device again only when the cashier says so.
    script.expectConfirm(false);
    pos.BtnPavoMasaOdemeAlClick(sentToDevice, bilgiler);
    EXPECT_EQ(script.texts().last(), TPosOdeme::SecondDocumentQuestion);

    // Comes last because it switches off the devices for the rest of the test. The bill used here
    // is open and payable, so the missing device is the sole reason for the refusal.
    admin.exec(QStringLiteral("UPDATE PosCihazlar SET Aktif = 0"));
    script.expectMessage();
    pos.BtnPavoMasaOdemeAlClick(open, bilgiler);
    EXPECT_EQ(script.shown().back().kind, dialogs::Shown::Message);
    EXPECT_EQ(script.texts().last(), QStringLiteral("Aktif cihaz bulunamadı."));

    EXPECT_FALSE(TPosOdeme::AnyRunning());
    EXPECT_TRUE(kartelon->runs().isEmpty());
    EXPECT_TRUE(statuses.isEmpty());
}

// One active device is taken without a question, as the other tests show; with several, a window
// with a button per device decides. The space and the quote in the numbers would split or damage
// the argument if the command were put together as one string.
TEST_F(PosRun, SeveralDevicesAreChosenInARedWindowAndTheNumberTravelsAsOneArgument) {
    addDevice("PAV 2", "Kasa 2", 1);
    addDevice("PAV 3\" x", "Bar", 1);
    // Inactive, so it must be missing from the list and the buttons below.
    addDevice("PAV9", "Eski", 0);
    kartelon->exitWith(28);
    const int id = newBill();

    // Closing the window by its close box starts nothing.
    script.expectModal([](QDialog& window) { window.reject(); });
    pos.BtnPavoMasaOdemeAlClick(id, bilgiler);
    EXPECT_FALSE(TPosOdeme::RunningFor(id));

    script
        .expectModal([](QDialog& window) {
            // A cast to a reference throws when another kind of window opens, so the checks never
            // run on the wrong dialog.
            auto& choice = dynamic_cast<TCihazSecimFormu&>(window);
            EXPECT_EQ(choice.windowTitle(), QStringLiteral("POS tan Ödeme İçin Cihaz Seçiniz"));
            EXPECT_EQ(choice.size(), QSize(480, 270));
            EXPECT_EQ(choice.palette().color(QPalette::Window), QColor(255, 49, 38));
            EXPECT_EQ(choice.CihazListesi, QStringList({"PAV1", "PAV 2", "PAV 3\" x"}));
            QStringList captions;
            QList<int> tops;
            for (QPushButton* button : choice.Buttons) {
                captions << button->text();
                tops << button->y();
                EXPECT_EQ(button->height(), 60);
            }
            EXPECT_EQ(captions, QStringList({"Kasa 1 (PAV1)", "Kasa 2 (PAV 2)", "Bar (PAV 3\" x)"}));
            // Buttons are 60 high with a gap of 10, so each starts 70 below the one before: 10,
            // 80, 150.
            EXPECT_EQ(tops, QList<int>({10, 80, 150}));
            // Index 2 is the third entry of CihazListesi, so the run below must get PAV 3" x and
            // not the caption with the name.
            choice.Buttons[2]->click();
        })
        .expectInfo();
    payAndWait(id);
    EXPECT_EQ(kartelon->runs(), QList<QStringList>({{QString::number(id), "PAV 3\" x"}}));
    EXPECT_EQ(script.texts().last(), QStringLiteral("Sepet boş olamaz. (Kod 28)"));
    EXPECT_EQ(statuses,
              QStringList({QStringLiteral("Fiş %1 için ödeme başlatıldı. Cihaz: PAV 3\" x").arg(id)}));
}

// RunRefund returns the exit code directly, so no waiting is needed here, and it adds "iade" as a
// third argument. A crash or a program that can't start gives -1, where a payment would report 99.
// It opens no dialog; telling the user is left to the caller.
TEST_F(PosRun, ARefundRunsWithIadeWaitsForTheProgramAndLogsStartAndResult) {
    kartelon->exitWith(0);
    EXPECT_EQ(TPosOdeme::RunRefund(41, QStringLiteral("PAV 1")), 0);
    EXPECT_EQ(kartelon->runs(), QList<QStringList>({{"41", "PAV 1", "iade"}}));
    kartelon->exitWith(44);
    EXPECT_EQ(TPosOdeme::RunRefund(42, QStringLiteral("PAV1")), 44);
    kartelon->exitWith(QStringLiteral("crash"));
    EXPECT_EQ(TPosOdeme::RunRefund(43, QStringLiteral("PAV1")), -1);
    FakeKartelon::useProgram(QStringLiteral("/nonexistent/Kartelon.exe"));
    EXPECT_EQ(TPosOdeme::RunRefund(44, QStringLiteral("PAV1")), -1);
    EXPECT_FALSE(TPosOdeme::AnyRunning());
    EXPECT_EQ(
        logLines(),
        QStringList(
            {"Iade denemesi: AdisyonID=41, Cihaz=PAV 1", "Iade sonucu: AdisyonID=41, Cihaz=PAV 1, Kod=0",
             "Iade denemesi: AdisyonID=42, Cihaz=PAV1", "Iade sonucu: AdisyonID=42, Cihaz=PAV1, Kod=44",
             "Iade denemesi: AdisyonID=43, Cihaz=PAV1", "Iade sonucu: AdisyonID=43, Cihaz=PAV1, Kod=-1",
             "Iade denemesi: AdisyonID=44, Cihaz=PAV1", "Iade sonucu: AdisyonID=44, Cihaz=PAV1, Kod=-1"}));
    EXPECT_TRUE(script.shown().empty());
}
