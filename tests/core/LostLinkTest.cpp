// The sales screen while its link to the server is cut without a word from the other side: a
// pulled cable (every packet dropped) and a server that takes the packets but never answers. The
// terminal reaches the server through a forwarder, so that the shared server's own port is never
// cut.
#include "SalesFixture.h"
#include "core/KeepAlive.h"
#include "support/DroppedPackets.h"
#include "support/StallMeter.h"
#include "support/TcpForwarder.h"

#include <QSignalSpy>
#include <QStackedWidget>
#include <functional>

namespace {

const QString Unreachable = QStringLiteral(
    "Veritabanı bağlantısı kurulamadı ya da koptu. Ağ bağlantısını ve sunucuyu kontrol edip işlemi "
    "yeniden deneyin.");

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

    QStringList storedLines() {
        QStringList lines;
        const auto res = admin.exec(
            QStringLiteral(
                "SELECT URUNKODU || ' ' || trim_scale(ADET) FROM A_AdsSatir WHERE FISID = $1 ORDER BY ID"),
            {bill});
        for (int r = 0; r < res->rowCount(); ++r)
            lines << res->value(r, 0).toString();
        return lines;
    }

    // Once the link is cut: the keep-alive finds it dead and every tap says so at once, while the
    // screen never stands still for more than a second and keeps the bill. Meanwhile another
    // terminal adds a line to the bill.
    void tapWhileCut() {
        StallMeter meter;
        ASSERT_TRUE(QTest::qWaitFor([this] { return !dm.Conn.isConnected(); }, 20000))
            << "the keep-alive finds the link dead";
        EXPECT_LE(meter.take(), 1000) << "while the keep-alive finds the link dead";

        const struct {
            const char* command;
            std::function<void()> tap;
            QString message;
        } taps[] = {
            {"Artir", [this] { form->BtnArtir->click(); }, Unreachable},
            {"product button",
             [this] {
                 form->TAdet->setText(QStringLiteral("1"));
                 touch(QStringLiteral("000103"));
             },
             QStringLiteral("Sipariş verilirken hata: ") + Unreachable},
            {"Fiş Listesi", [this] { form->btnFisListesi->click(); }, Unreachable},
            {"Yeni  Satiş", [this] { form->BtnYeniHizli->click(); }, Unreachable},
        };
        for (const auto& [command, tap, message] : taps)
            for (int i = 1; i <= 5; ++i) {
                const qsizetype before = script.texts().size();
                script.expectInfo();
                tap();
                QTest::qWait(60);
                EXPECT_EQ(script.texts().mid(before), QStringList{message}) << command << " #" << i;
                EXPECT_LE(meter.take(), 1000) << command << " #" << i;
            }
        EXPECT_EQ(billOnScreen(), bill);
        EXPECT_EQ(shown(*form->AdisyonDetayData, "ADI"), QStringList({"Çay", "Kahve"}));
        EXPECT_EQ(form->AdisyonDetayData->controller().currentRow(), 1);
        EXPECT_EQ(form->GridHizli->recordCount(), 1);
        EXPECT_EQ(form->txtTutar->text(), QStringLiteral("22,50"));
        EXPECT_EQ(storedLines(), QStringList({"000101 1", "000102 1"}));
        EXPECT_EQ(admin.exec(QStringLiteral("SELECT COUNT(*) FROM A_Adisyon"))->value(0, 0).toInt(), 1);

        admin.exec(QStringLiteral("INSERT INTO A_AdsSatir (FISID, URUNKODU, ADET, BIRIMFIYAT, TUTAR) "
                                  "VALUES ($1, '000103', 1, 15, 15)"),
                   {bill});
        admin.exec(QStringLiteral("SELECT * FROM up_adisyontutarhesapla($1)"), {bill});
    }

    // Once the link is whole again the bill comes back by itself, as now stored, on the same line.
    void expectBack() {
        QSignalSpy reconnected(&form->TBaglantiTest, &TKeepAlive::reconnected);
        ASSERT_TRUE(reconnected.wait(10000));
        EXPECT_TRUE(dm.Conn.isConnected());
        EXPECT_EQ(billOnScreen(), bill);
        EXPECT_EQ(shown(*form->AdisyonDetayData, "ADI"), QStringList({"Çay", "Kahve", "Ayran"}));
        EXPECT_EQ(form->AdisyonDetayData->controller().currentRow(), 1) << "the same line, found by its ID";
        EXPECT_EQ(form->GridHizli->recordCount(), 1);
        EXPECT_EQ(form->txtTutar->text(), QStringLiteral("37,50"));
        form->BtnArtir->click();
        EXPECT_EQ(storedLines(), QStringList({"000101 1", "000102 2", "000103 1"}));
        EXPECT_EQ(script.pending(), 0u);
    }

    TcpForwarder forwarder{TestDatabase::conninfo()};
    int bill = 0;
};

TEST_F(LostLink, DroppedPacketsNeverFreezeTheScreen) {
    if (!DroppedPackets::possible())
        GTEST_SKIP() << "dropping packets needs root";
    {
        DroppedPackets cable(forwarder.port());
        tapWhileCut();
    }
    expectBack();
}

TEST_F(LostLink, ASilentServerNeverFreezesTheScreen) {
    forwarder.setSilent(true);
    tapWhileCut();
    forwarder.setSilent(false);
    expectBack();
}
