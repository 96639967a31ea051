// The sales screen while its link to the server is cut without a word from the other side: a
// pulled cable (every packet dropped) and a server that hangs (its processes stopped while its
// kernel still takes the packets). The terminal reaches the server through a forwarder, so that the
// shared server's own port is never cut.
#include "SalesFixture.h"
#include "core/KeepAlive.h"
#include "platform/grid/CardView.h"
#include "records/FMusteriListe.h"
#include "support/DroppedPackets.h"
#include "support/StallMeter.h"
#include "support/TcpForwarder.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <functional>
#include <optional>

namespace {

const QString Unreachable = QStringLiteral(
    "Veritabanı bağlantısı kurulamadı ya da koptu. Ağ bağlantısını ve sunucuyu kontrol edip işlemi "
    "yeniden deneyin.");

// The longest a tap may hold the screen at any moment of an outage: the keep-alive's limit and a
// second. Without a limit of its own the screen's link waits 15 s on dropped packets, and as long as
// the hang on a server that hangs.
constexpr qint64 ScreenBoundMs = TKeepAlive::CheckTimeoutSeconds * 1000 + 1000;

enum class Cut {
    // Every packet between the terminal and the server dropped, as across a pulled cable.
    PacketsDropped,
    // The server stands still, as when its processes are stopped: nothing is answered until it goes
    // on, and then it runs what it was sent meanwhile.
    ServerHangs,
};

std::string cutName(const testing::TestParamInfo<Cut>& info) {
    return info.param == Cut::PacketsDropped ? "PacketsDropped" : "ServerHangs";
}

// The terminal's link through the forwarder cut while this lives.
class CutLink {
public:
    CutLink(Cut cut, TcpForwarder& forwarder) {
        if (cut == Cut::PacketsDropped)
            cable_.emplace(forwarder.port());
        else
            (hung_ = &forwarder)->setSilent(true);
    }
    ~CutLink() {
        if (hung_)
            hung_->setSilent(false);
    }
    CutLink(const CutLink&) = delete;
    CutLink& operator=(const CutLink&) = delete;

private:
    std::optional<DroppedPackets> cable_;
    TcpForwarder* hung_ = nullptr;
};

} // namespace

class LostLink : public SalesFixture {
protected:
    // A sale of two lines on the screen, its second line chosen, listed on the quick-sale page;
    // the terminal's link goes through the forwarder.
    void SetUp() override {
        SalesFixture::SetUp();
        writeDatabaseIni(forwarder.conninfo());
        start();
        form->BtnYeniHizli->click();
        bill = billOnScreen();
        for (const char* kodu : {"000101", "000102"}) {
            form->TAdet->setText(QStringLiteral("1"));
            touch(QString::fromLatin1(kodu));
        }
        form->btnFisListesi->click();
        form->BtnHizliSiparis->click();
        ASSERT_EQ(form->Pln_Secenek->currentWidget(), form->TabSiparis);
        ASSERT_EQ(form->GridHizli->recordCount(), 1);
        form->AdisyonDetayData->controller().setCurrentRow(1);
    }

    void TearDown() override { form.reset(); }

    // The bill's lines as "name quantity", as the server holds them and as the screen shows them.
    QStringList storedLines() {
        QStringList lines;
        const auto res =
            admin.exec(QStringLiteral("SELECT U.ADI || ' ' || trim_scale(S.ADET) FROM A_AdsSatir S "
                                      "JOIN URUN U ON U.KODU = S.URUNKODU WHERE S.FISID = $1 "
                                      "ORDER BY S.ID"),
                       {bill});
        for (int r = 0; r < res->rowCount(); ++r)
            lines << res->value(r, 0).toString();
        return lines;
    }
    QStringList shownLines() const {
        const QStringList names = shown(*form->AdisyonDetayData, QStringLiteral("ADI"));
        const QStringList quantities = shown(*form->AdisyonDetayData, QStringLiteral("ADET"));
        QStringList lines;
        for (qsizetype i = 0; i < names.size(); ++i)
            lines << names[i] + u' ' + quantities.value(i);
        return lines;
    }

    // Taps once and expects one message; returns how long the screen stood still.
    qint64 tapOnce(const std::function<void()>& tap, const QString& message, const char* what) {
        const qsizetype before = script.texts().size();
        script.expectInfo();
        StallMeter meter;
        tap();
        QTest::qWait(60);
        EXPECT_EQ(script.texts().mid(before), QStringList{message}) << what;
        return meter.take();
    }

    TcpForwarder forwarder{TestDatabase::conninfo()};
    int bill = 0;
};

class CutAtATap : public LostLink, public testing::WithParamInterface<Cut> {
protected:
    void SetUp() override {
        if (GetParam() == Cut::PacketsDropped && !DroppedPackets::possible())
            GTEST_SKIP() << "dropping packets needs root";
        LostLink::SetUp();
    }
};

// A tap at the very moment the link is cut, before the keep-alive can have noticed: the screen stands
// still no longer than the keep-alive's limit and a second, the tap says once that the server is out
// of reach, and every tap after it says so at once. The bill stays as shown. A step sent into dropped
// packets is never written, not even once they flow again (a later round would find it); a server
// that hangs runs the step it was sent once it goes on. The screen shows the bill as the server
// holds it once the link comes back by itself.
TEST_P(CutAtATap, NoTapHoldsTheScreenLongerThanTheKeepAlivesLimit) {
    admin.execScript(
        QStringLiteral("DELETE FROM A_Musteri; INSERT INTO A_Musteri (Kodu, Unvan) VALUES ('K1', "
                       "'Ayşe Kafe'), ('K2', 'Bora Büfe');"));
    TFMusteriListe customers(dm);
    customers.TumListeClick();
    customers.show();
    const auto customerCodes = [&customers] {
        QStringList codes;
        for (int row = 0; row < customers.K_->recordCount(); ++row)
            codes << customers.K_->controller().value(row, QStringLiteral("KODU")).toString();
        return codes;
    };
    ASSERT_EQ(customerCodes(), QStringList({"K1", "K2"}));

    const struct {
        const char* command;
        std::function<void()> tap;
        // The step the tap sends is run by a server that hangs once it goes on.
        bool writesOnResume;
    } instantTaps[] = {
        {"Artir", [this] { form->BtnArtir->click(); }, true},
        {"Müşteri Listesi, Tüm Liste", [&customers] { customers.btn_Liste->click(); }, false},
        {"Parçalı Ödeme Al", [this] { form->btnParcaliOdeme->click(); }, false},
    };
    const struct {
        const char* command;
        std::function<void()> tap;
        QString message;
    } laterTaps[] = {
        {"Artir", [this] { form->BtnArtir->click(); }, Unreachable},
        {"product button",
         [this] {
             form->TAdet->setText(QStringLiteral("1"));
             touch(QStringLiteral("000103"));
         },
         QStringLiteral("Sipariş verilirken hata: ") + Unreachable},
        {"Fiş Listesi", [this] { form->btnFisListesi->click(); }, Unreachable},
        {"Yeni  Satiş", [this] { form->BtnYeniHizli->click(); }, Unreachable},
        {"Müşteri Listesi, Tüm Liste", [&customers] { customers.btn_Liste->click(); }, Unreachable},
    };
    for (const auto& [command, tap, writesOnResume] : instantTaps) {
        SCOPED_TRACE(command);
        const QStringList before = storedLines();
        ASSERT_EQ(shownLines(), before);
        const QString total = form->txtTutar->text();
        QSignalSpy reconnected(&form->TBaglantiTest, &TKeepAlive::reconnected);
        {
            const CutLink cut(GetParam(), forwarder);
            EXPECT_LE(tapOnce(tap, Unreachable, command), ScreenBoundMs)
                << "the tap at the moment of the cut";
            for (const auto& later : laterTaps)
                for (int i = 1; i <= 3; ++i)
                    EXPECT_LE(tapOnce(later.tap, later.message, later.command), 1000)
                        << later.command << " #" << i;
            EXPECT_FALSE(dm.Conn.isConnected());
            EXPECT_EQ(billOnScreen(), bill);
            EXPECT_EQ(shownLines(), before);
            EXPECT_EQ(form->AdisyonDetayData->controller().currentRow(), 1);
            EXPECT_EQ(form->GridHizli->recordCount(), 1);
            EXPECT_EQ(form->txtTutar->text(), total);
            EXPECT_EQ(customerCodes(), QStringList({"K1", "K2"}));
            // Meanwhile another terminal adds a line to the bill.
            admin.exec(QStringLiteral("INSERT INTO A_AdsSatir (FISID, URUNKODU, ADET, BIRIMFIYAT, TUTAR) "
                                      "VALUES ($1, '000103', 1, 15, 15)"),
                       {bill});
            admin.exec(QStringLiteral("SELECT * FROM up_adisyontutarhesapla($1)"), {bill});
        }
        ASSERT_TRUE(reconnected.wait(20000)) << "back by itself";
        const QStringList after = storedLines();
        QStringList expected = before;
        if (writesOnResume && GetParam() == Cut::ServerHangs)
            expected[1] = QStringLiteral("Kahve %1").arg(before[1].section(u' ', 1).toInt() + 1);
        expected << QStringLiteral("Ayran 1");
        EXPECT_EQ(after, expected) << (GetParam() == Cut::ServerHangs
                                           ? "the server runs what it was sent once it goes on"
                                           : "nothing sent into the dropped packets reaches the server");
        EXPECT_EQ(billOnScreen(), bill);
        EXPECT_EQ(shownLines(), after) << "the screen shows the bill as the server holds it";
        EXPECT_EQ(form->AdisyonDetayData->controller().currentRow(), 1) << "the same line, found by its ID";
        EXPECT_EQ(form->GridHizli->recordCount(), 1);

        // The next tap works again, and is written once.
        form->BtnArtir->click();
        QStringList increased = after;
        increased[1] = QStringLiteral("Kahve %1").arg(after[1].section(u' ', 1).toInt() + 1);
        EXPECT_EQ(storedLines(), increased);
        EXPECT_EQ(shownLines(), increased);
        customers.btn_Liste->click();
        EXPECT_EQ(customerCodes(), QStringList({"K1", "K2"}));
        EXPECT_EQ(script.pending(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutAtATap, testing::Values(Cut::PacketsDropped, Cut::ServerHangs), cutName);

// Another terminal is cut off inside a unit of work on the bill, holding its row lock: its packets
// are dropped from then on, and it lets its link go without waiting, as the keep-alive does. A tap
// on the bill here meets the lock, waits no longer than the session's lock wait limit and says the
// bill is in use at another counter, writing nothing. The server ends the cut-off session by itself
// within a minute or so, and with it the lock: the bill can be sold again.
TEST_F(LostLink, ABillLockedByASessionCutOffIsToldInUseUntilTheServerEndsIt) {
    if (!DroppedPackets::possible())
        GTEST_SKIP() << "dropping packets needs root";
    db::Connection cutOff;
    cutOff.setConnInfo(TestDatabase::conninfo());
    cutOff.begin();
    ASSERT_TRUE(cutOff.exec(QStringLiteral("SELECT bill_lock_open($1)"), {bill})->value(0, 0).toBool());
    const int pid = cutOff.exec(QStringLiteral("SELECT pg_backend_pid()"))->value(0, 0).toInt();
    const int clientPort =
        admin.exec(QStringLiteral("SELECT client_port FROM pg_stat_activity WHERE pid = $1"), {pid})
            ->value(0, 0)
            .toInt();
    ASSERT_GT(clientPort, 0);
    const QStringList before = storedLines();
    {
        // Only that session's connection: the server's port stays open to everyone else.
        const DroppedPackets cable{quint16(clientPort)};
        cutOff.closeLink();

        QElapsedTimer clock;
        clock.start();
        const qint64 stall = tapOnce([this] { form->BtnArtir->click(); }, TBillStep::InUseMessage, "Artir");
        // The lock wait limit and a margin; without the limit the tap waits until the server ends
        // the session, half a minute or more.
        EXPECT_LE(clock.elapsed(), 7000);
        EXPECT_LE(stall, 7000);
        EXPECT_EQ(storedLines(), before);
        EXPECT_EQ(shownLines(), before);

        const auto left = [this, pid] {
            return admin
                .exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM pg_stat_activity WHERE pid = $1) + "
                                     "(SELECT COUNT(*) FROM pg_locks WHERE pid = $1)"),
                      {pid})
                ->value(0, 0)
                .toInt();
        };
        QDeadlineTimer deadline(90000);
        while (left() > 0 && !deadline.hasExpired())
            QTest::qWait(500);
        EXPECT_EQ(left(), 0) << "the server ends the cut-off session and its locks";
    }
    form->BtnArtir->click();
    QStringList increased = before;
    increased[1] = QStringLiteral("Kahve 2");
    EXPECT_EQ(storedLines(), increased);
    EXPECT_EQ(shownLines(), increased);
    EXPECT_EQ(script.pending(), 0u);
}
