/*
 * Checks how TDM puts print jobs into A_YazimKuyrugu as a bill number, a waiter code and a job
 * kind. The Queue calls write a row directly, while AfterEBill and AfterPos first read an ini
 * switch that tells them to skip, ask or queue. Which waiter is written depends on a second pair
 * of switches: the code found through the sales screen, or the signed-in user's own code. Tests
 * set the switches and the expected answers, make the call, then compare the queue.
 */
#include "core/DMUnit.h"
#include "platform/ini/Home.h"
#include "platform/ini/IniFile.h"
#include "support/FakeSalesScreen.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <tuple>

static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString Siparis = QStringLiteral("Siparis");
const QString Odeme = QStringLiteral("Odeme");
const QString OrderWaiterKey = QStringLiteral("Uretim fisi gonderirken adisyonu acan garson ismini kullan");
const QString BillWaiterKey = QStringLiteral("Hesap fisi gönderirken adisyonu acan garson ismini kullan");
// The spelling is part of the key, here and in the other three. A corrected letter would name a
// different key, and the program would go on with its default.
const QString EBillKey = QStringLiteral("Eadsiyon Gidince EadisyonYazdir (0:HAYIR,1:SOR,2:GÖNDER)");
const QString PosKey = QStringLiteral("Pos Gidince PosFisiYazdir (0:HAYIR,1:SOR,2:GONDER)");

// A sales screen whose waiter list knows the signed-in user, to tell the lookup from the user's code.
class ScreenWithWaiter : public FakeSalesScreen {
public:
    // Answers for one combination only, user "7" looked up by name in list 0. A "G9" in a queued
    // row therefore proves that the lookup was used, and a "7" that it was skipped.
    QString Bul(int kind, bool byName, const QString& key) const override {
        return kind == 0 && byName && key == u"7" ? QStringLiteral("G9") : QString();
    }
};

} // namespace

class PrintQueue : public ::testing::Test {
protected:
    void SetUp() override {
        dm.Conn.setConnInfo(TestDatabase::conninfo());
        dm.Connect(true);
        dm.Screen = &screen;
        dm.ExecPos(QStringLiteral("DELETE FROM A_YazimKuyrugu"), {});
        screen.Bilgiler.KullaniciKodu = QStringLiteral("7");
        // The bill on screen, which a bill slip falls back to when it is asked for bill -1.
        screen.Bilgiler.AdisyonId = 42;
        // "0" makes the waiter come from the lookup, so rows carry "G9" unless a test changes the
        // switch. The two slip switches below start at "1", which asks first.
        for (const QString& key : {OrderWaiterKey, BillWaiterKey})
            TDM::IniWrite(Siparis, key, QStringLiteral("0"));
        for (const QString& key : {EBillKey, PosKey})
            TDM::IniWrite(Odeme, key, QStringLiteral("1"));
    }

    // Every queued job as "AdisyonID/GarsonKodu/Tur", in the order written.
    QStringList jobs() {
        // Sorting by ID gives the order of insertion, which the tests with several jobs rely on.
        db::Query query(dm.Conn,
                        QStringLiteral("SELECT AdisyonID, GarsonKodu, Tur FROM A_YazimKuyrugu ORDER BY ID"));
        query.open();
        QStringList rows;
        for (query.first(); !query.eof(); query.next())
            rows << query.value(0).toString() + u'/' + query.value(1).toString() + u'/' +
                        query.value(2).toString();
        return rows;
    }

    dialogs::ScriptedDialogs script;
    ScreenWithWaiter screen;
    TDM dm;
};

// The job kinds are 0 for production, 1 for the bill, 4 for the e-bill and 5 for the card payment.
// Numbers without a bill are treated differently: a bill slip turns -1 into the bill on screen,
// 42, and writes 0 as it is, while the e-bill slip drops 0 and the card slip drops -1.
TEST_F(PrintQueue, EachKindWritesItsRow) {
    const struct {
        const char* what;
        std::function<void(TDM&)> queue;
        QStringList expected;
    } cases[] = {
        {"production slip", [](TDM& d) { d.QueueOrderSlip(5); }, {"5/G9/0"}},
        {"bill slip", [](TDM& d) { d.QueueBillSlip(5); }, {"5/G9/1"}},
        {"bill slip of the bill on screen", [](TDM& d) { d.QueueBillSlip(-1); }, {"42/G9/1"}},
        {"bill slip of bill 0", [](TDM& d) { d.QueueBillSlip(0); }, {"0/G9/1"}},
        {"e-bill slip", [](TDM& d) { d.QueueEBillSlip(5); }, {"5/G9/4"}},
        {"e-bill slip of no bill", [](TDM& d) { d.QueueEBillSlip(0); }, {}},
        {"card-payment slip", [](TDM& d) { d.QueuePosSlip(5); }, {"5/G9/5"}},
        {"card-payment slip of no bill", [](TDM& d) { d.QueuePosSlip(-1); }, {}},
    };
    for (const auto& c : cases) {
        dm.ExecPos(QStringLiteral("DELETE FROM A_YazimKuyrugu"), {});
        c.queue(dm);
        EXPECT_EQ(jobs(), c.expected) << c.what;
    }
}

// The value is compared without trimming, so " 1" counts as off and gives "G9". The slip switches
// in the next test do ignore surrounding blanks.
TEST_F(PrintQueue, WaiterSwitchGivesTheUserCodeOnlyForExactlyOne) {
    const struct {
        const char* value;
        const char* waiter;
    } cases[] = {{"1", "7"}, {"0", "G9"}, {" 1", "G9"}, {"", "G9"}};
    for (const auto& c : cases) {
        dm.ExecPos(QStringLiteral("DELETE FROM A_YazimKuyrugu"), {});
        TDM::IniWrite(Siparis, OrderWaiterKey, QString::fromUtf8(c.value));
        TDM::IniWrite(Siparis, BillWaiterKey, QString::fromUtf8(c.value));
        dm.QueueOrderSlip(3);
        dm.QueueBillSlip(3);
        const QString w = QString::fromUtf8(c.waiter);
        EXPECT_EQ(jobs(), QStringList({"3/" + w + "/0", "3/" + w + "/1"})) << '"' << c.value << '"';
    }
}

// "0" skips, "1" asks and queues on "Evet", "2" queues without asking. Blanks and tabs around the
// value are ignored, and an unknown or empty value skips like "0".
TEST_F(PrintQueue, ThreeWaySwitchesQueueAskOrSkip) {
    const struct {
        const char* value;
        std::optional<bool> answer; // asked, and answered "Evet" or "Hayır"
        bool queued;
    } cases[] = {
        {"0", std::nullopt, false}, {"1", true, true},           {"1", false, false},
        {"2", std::nullopt, true},  {" 2 ", std::nullopt, true}, {" 1\t", true, true},
        {"3", std::nullopt, false}, {"", std::nullopt, false},
    };
    for (const auto& c : cases) {
        // Runs each value through both switches. The method is taken as a member pointer, so one
        // body can check kind 4 and kind 5.
        for (const auto& [key, tur, run] :
             {std::tuple{EBillKey, "4", &TDM::AfterEBill}, std::tuple{PosKey, "5", &TDM::AfterPos}}) {
            dm.ExecPos(QStringLiteral("DELETE FROM A_YazimKuyrugu"), {});
            TDM::IniWrite(Odeme, key, QString::fromUtf8(c.value));
            if (c.answer)
                script.expectConfirm(*c.answer);
            (dm.*run)(8);
            // The card question also holds the bill number and amount, so its text has a test of
            // its own.
            if (c.answer && key == EBillKey) {
                EXPECT_EQ(script.shown().back().text, QStringLiteral("Eadsiyon Fiş Yazsın Mı?"));
            }
            EXPECT_EQ(jobs(), c.queued ? QStringList({QStringLiteral("8/G9/") + tur}) : QStringList())
                << key.toStdString() << " = \"" << c.value << '"';
            // An answer left over would mean that the question was never asked, which the queue
            // alone can't show when the answer is "Hayır".
            EXPECT_EQ(script.pending(), 0u);
        }
    }
}

// Uses the two values that would otherwise act: "2" would queue a job and "1" would ask. Both the
// queue and the dialogs stay empty for 0 and for a negative number.
TEST_F(PrintQueue, EBillWithoutABillDoesNothingButReadsTheSwitch) {
    TDM::IniWrite(Odeme, EBillKey, QStringLiteral("2"));
    dm.AfterEBill(0);
    TDM::IniWrite(Odeme, EBillKey, QStringLiteral("1"));
    dm.AfterEBill(-3);
    EXPECT_TRUE(jobs().isEmpty());
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(PrintQueue, MissingSwitchesAreWrittenWithTheirDefaultsAndUsed) {
    // Removed after SetUp wrote its switches, so the calls below find none of them and must work
    // with their defaults.
    QFile::remove(ini::programIniPath());
    // The default of both slip switches is "1", so AfterEBill and AfterPos each ask once.
    script.expectConfirm(true).expectConfirm(true);
    dm.QueueOrderSlip(8);
    dm.QueueBillSlip(8);
    dm.AfterEBill(8);
    dm.AfterPos(8);
    EXPECT_EQ(jobs(), QStringList({"8/G9/0", "8/G9/1", "8/G9/4", "8/G9/5"}));
    // Opened after the calls, so it sees what they wrote back. A key that was not written would
    // give no value and fail the comparison.
    const ini::IniFile written(ini::programIniPath());
    for (const auto& [section, key, value] :
         {std::tuple{Siparis, OrderWaiterKey, "0"}, std::tuple{Siparis, BillWaiterKey, "0"},
          std::tuple{Odeme, EBillKey, "1"}, std::tuple{Odeme, PosKey, "1"}})
        EXPECT_EQ(written.value(section, key), std::optional<QString>(QString::fromUtf8(value)))
            << key.toStdString();
}

TEST_F(PrintQueue, CardSlipQuestionShowsTheBillAndItsAmount) {
    // 1234.5 tests the amount format: a dot between thousands, a comma before the decimals and two
    // decimals, giving 1.234,50.
    const int id =
        dm.ScalarInt(QStringLiteral("INSERT INTO A_Adisyon (TOPLAM) VALUES (1234.5) RETURNING ID"));
    script.expectConfirm(true).expectConfirm(true);
    dm.AfterPos(id);
    dm.AfterPos(id + 1000);
    // An ASSERT, because the lines below index both entries and would read past the end if a
    // question were missing.
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].text,
              QStringLiteral("         Pos Fişi Yazıcıya Gönderilsin Mi?\r\n         Adisyon No: %1\r\n"
                             "         Tutar: 1.234,50 ₺")
                  .arg(id));
    EXPECT_EQ(script.shown()[1].text, QStringLiteral("         Pos Fişi Yazıcıya Gönderilsin Mi?\r\n         "
                                                     "Adisyon No: %1\r\n         Tutar: 0,00 ₺")
                                          .arg(id + 1000))
        << "a bill that is not there counts as 0";
    EXPECT_EQ(script.shown()[0].buttons, QStringList({QStringLiteral("Evet"), QStringLiteral("Hayır")}));
    // The bill that isn't there is queued too: AfterPos takes the amount from the database for the
    // question but doesn't require the row to exist.
    EXPECT_EQ(jobs(),
              QStringList({QStringLiteral("%1/G9/5").arg(id), QStringLiteral("%1/G9/5").arg(id + 1000)}));
}
