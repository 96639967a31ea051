// The price window open on a line while another terminal deletes the line or the whole bill, from
// the sales screen and from the payment window.
#include "core/FOdemeAl.h"
#include "core/LinePriceChange.h"
#include "core/SalesFixture.h"
#include "platform/hooks/Hooks.h"
#include "records/FUrunFiyatDegis.h"

#include <QStackedWidget>

namespace {

// Told when the line is gone but its bill still exists; a deleted bill has its own message,
// TBillStep::GoneMessage.
const QString LineGone = QStringLiteral("Ürün kaydı bulunamadı.");
const QString Question = QStringLiteral("Seçilen kaydı güncellemek istediğinize emin misiniz?");

class PriceChangeElsewhere : public SalesFixture {
protected:
    // The second connection stands for the other terminal: its deletions run in a session of their
    // own, apart from the one the sales screen uses.
    void SetUp() override {
        SalesFixture::SetUp();
        other.setConnInfo(TestDatabase::conninfo());
        other.connect();
    }

    // The price window, shown for the focused line: meanwhile the other terminal runs its change;
    // then the cashier types 12 and saves.
    void expectPriceWindow(const std::function<void()>& elsewhere) {
        // The deletion runs once the price window is open and before it saves, which is the moment
        // under test. The callback is copied because the handler runs after this method has
        // returned.
        script.expectModal([elsewhere](QDialog& dialog) {
            auto& window = dynamic_cast<TFUrunFiyatDegis&>(dialog);
            elsewhere();
            window.BirimFiyat->setText(QStringLiteral("12"));
            window.btnKaydet->click();
        });
        // Saving asks for confirmation, answered yes, and only then comes the message that the
        // line or bill is gone.
        script.expectConfirm(true).expectInfo();
    }

    // Every price of the bill's lines, kept or archived by the deletion.
    QString prices(int id) {
        // Deleting a bill moves its lines to A_SilAdsSatir, so both tables are read. An archived
        // bill then gives the same string as before, unless a price was changed on the way.
        return row(QStringLiteral("SELECT string_agg(BIRIMFIYAT::text, ',' ORDER BY ID) FROM "
                                  "(SELECT ID, BIRIMFIYAT FROM A_AdsSatir WHERE FISID = :ID UNION ALL "
                                  "SELECT ID, BIRIMFIYAT FROM A_SilAdsSatir WHERE FISID = :ID) lines"),
                   {id});
    }

    db::Connection other;
};

} // namespace

TEST_F(PriceChangeElsewhere, ADeletedBillIsToldOnceAndLeftADeletedLineIsToldByTheWindow) {
    // Kept in a named local so that the hook stays in place through all four rounds.
    const hooks::Install<TLinePriceChange> priceChange(&TFUrunFiyatDegis::Open);
    const struct {
        const char* elsewhere;
        bool billGone;
        const char* sql;
    } changes[] = {
        {"adisyon silindi", true, "SELECT * FROM up_AdisyonSil('9', $1)"},
        {"satır silindi", false, "DELETE FROM A_AdsSatir WHERE FISID = $1 AND URUNKODU = '000102'"},
    };
    const struct {
        const char* from;
        bool payment;
    } windows[] = {{"satış ekranı", false}, {"ödeme penceresi", true}};
    start();
    for (const auto& change : changes)
        for (const auto& from : windows) {
            const std::string what = std::string(change.elsewhere) + " / " + from.from;
            form->BtnYeniHizli->click();
            const int id = billOnScreen();
            // Two lines, so that row 1, chosen below, is product 000102: the line that the second
            // change deletes, while 000101 remains.
            for (const char* kodu : {"000101", "000102"}) {
                form->TAdet->setText(QStringLiteral("1"));
                touch(QString::fromLatin1(kodu));
            }
            const QString before = prices(id);
            const auto elsewhere = [&] { other.exec(QString::fromLatin1(change.sql), {id}); };

            bool paymentClosed = false;
            if (from.payment) {
                // Queued ahead of the price window's dialogs because the payment window opens
                // first and the price window opens from within it.
                script.expectModal([&](QDialog& dialog) {
                    auto& payment = dynamic_cast<TFOdemeAl&>(dialog);
                    payment.OdemeAdsDetayData->controller().setCurrentRow(1);
                    payment.Btn_FiyatYaz->click();
                    // An AdisyonId of 0 means that the payment window has let go of the deleted
                    // bill. With only the line gone it stays open on the bill, so the handler has
                    // to close it or the modal call would not return.
                    paymentClosed = payment.AdisyonId == 0;
                    if (!paymentClosed) {
                        EXPECT_EQ(payment.OdemeAdsDetayData->recordCount(), 1) << what;
                        payment.btnKapat->click();
                    }
                });
                expectPriceWindow(elsewhere);
                form->btnParcaliOdeme->click();
            } else {
                form->AdisyonDetayData->controller().setCurrentRow(1);
                expectPriceWindow(elsewhere);
                form->Btn_FiyatYaz->click();
            }

            // The script gathers texts over all rounds, including the windows opened on the way,
            // so only the last two belong to this save.
            const QStringList told = script.texts().mid(script.texts().size() - 2);
            EXPECT_EQ(told, QStringList({Question, change.billGone ? TBillStep::GoneMessage : LineGone}))
                << what;
            EXPECT_EQ(script.pending(), 0u) << what;
            // The typed 12 must appear nowhere. A deleted bill keeps both prices in the archive; a
            // deleted line leaves only the first, the part before the comma.
            EXPECT_EQ(prices(id), change.billGone ? before : before.section(u',', 0, 0)) << what;
            EXPECT_EQ(paymentClosed, from.payment && change.billGone) << what << ": the payment window";
            if (change.billGone) {
                // The screen has left the deleted bill and the bill list no longer offers it.
                EXPECT_NE(billOnScreen(), id) << what;
                EXPECT_FALSE(shown(*form->GridHizli, "ID").contains(QString::number(id))) << what;
            } else {
                // The bill stays on screen but is read again: one line left, and a total that
                // counts only that line.
                EXPECT_EQ(billOnScreen(), id) << what;
                EXPECT_EQ(form->AdisyonDetayData->recordCount(), 1) << what;
                EXPECT_EQ(form->txtTutar->text(), QStringLiteral("10,00")) << what;
            }
        }
}
