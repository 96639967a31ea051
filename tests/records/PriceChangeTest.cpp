/*
 * Drives the window that changes the price of one bill line, and reads the stored row back to see
 * what a save really wrote. The usual course is to add a product, write a bill with it, point a
 * window at the bill's first line, type into BirimFiyat and click btnKaydet. Answers to dialogs
 * are queued on a ScriptedDialogs object before the click that raises them, so the order of the
 * expectations is part of each test. The last test takes the full path instead, from the payment
 * window through the hook to the reloaded bill.
 */
#include "core/LinePriceChange.h"
#include "core/PaymentFixture.h"
#include "platform/grid/GridView.h"
#include "records/FUrunFiyatDegis.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using db::Money;

namespace {

// Helpers that put a window on a line and read that line back. The window gets its keys directly,
// without TFUrunFiyatDegis::Open, so a test can pair a line with any product code, even one that
// is not stored.
class PriceChange : public PaymentFixture {
protected:
    // The price change of the bill's first line.
    std::unique_ptr<TFUrunFiyatDegis> openOn(int adisyonId, const char* urunKodu) {
        // The window is never executed modally here. Its result() therefore stays at Rejected, the
        // initial value of a QDialog, until a save accepts it.
        auto window = std::make_unique<TFUrunFiyatDegis>(dm, screen.Bilgiler);
        window->AdisyonId = adisyonId;
        window->SatirId = lineOf(adisyonId);
        window->UrunKodu = QString::fromLatin1(urunKodu);
        return window;
    }

    int lineOf(int adisyonId) {
        // The lowest ID stands for the first line, so this has to run while the line still exists.
        // The test that deletes the line builds its window first for that reason.
        return dm.ScalarInt(QStringLiteral("SELECT MIN(ID) FROM A_AdsSatir WHERE FISID = :ID"), {adisyonId});
    }

    // BIRIMFIYAT|TUTAR|IskontaOran|IskontaTutar|SonTarihKullanici of the line.
    QString line(int satirId) {
        // The values come back joined by '|', which is why section(u'|', 0, 0) elsewhere picks out
        // BIRIMFIYAT.
        return row(QStringLiteral("SELECT BIRIMFIYAT, TUTAR, IskontaOran, IskontaTutar, SonTarihKullanici "
                                  "FROM A_AdsSatir WHERE ID = :ID"),
                   {satirId});
    }
};

void pressKeys(TFUrunFiyatDegis& window, std::initializer_list<const char*> captions) {
    // A caption that matches no key presses nothing, so a misspelt one shows up only in the text
    // that the test compares afterwards.
    for (const char* caption : captions)
        for (QPushButton* key : window.keypad)
            if (key->text() == QString::fromLatin1(caption))
                key->click();
}

} // namespace

TEST_F(PriceChange, TheNewPriceIsMeasuredAgainstTheProductsPriceInFixedPoint) {
    // The discount may equal the limit but not exceed it: 10 % off 100 allows 90, while 89,99 is
    // 10,01 % and is refused. With 12,5 % on 8 the lowest price is 7, since 1 / 8 is exactly 12,5
    // %. A rise in price passes, and rule 0 lets even a price of 0 through.
    const struct {
        const char* rule;
        // The message shows the limit as a whole number, 12,5 as %13 and 10,3333 as %10, but the
        // comparison uses the exact value.
        const char* limit;
        // Stored prices are written with a decimal point and typed ones with a decimal comma.
        const char* productPrice;
        const char* typed;
        const char* refusal; // the timed message; none when the price passes
    } cases[] = {
        {"1", "10", "100", "90", nullptr},
        {"1", "10", "100", "89,99", "İndirim oranı %10 değerini aşamaz!"},
        {"1", "10", "100", "150", nullptr},
        {"1", "10", "1.10", "0,99", nullptr}, // exactly 10 %, though not in binary floating point
        {"1", "10", "1.10", "0,98", "İndirim oranı %10 değerini aşamaz!"},
        {"1", "12,5", "8", "7", nullptr},
        {"1", "12,5", "8", "6,99", "İndirim oranı %13 değerini aşamaz!"},
        {"1", "10,3333", "3", "2,69", "İndirim oranı %10 değerini aşamaz!"}, // 10,33333… is above it
        {"1", "0", "100", "1", nullptr},                                     // a limit of 0 is no limit
        {"0", "10", "100", "0", nullptr},
        {"0", "10", "100", "", nullptr}, // an empty box reads 0
    };
    int n = 0;
    for (const auto& c : cases) {
        // Products of earlier rounds stay stored, so each round takes a new code: P1, P2 and so
        // on.
        const QByteArray code = "P" + QByteArray::number(++n);
        addProduct(code.constData(), "Ürün", c.productPrice);
        screen.Bilgiler.IndirimKurali = QString::fromLatin1(c.rule);
        screen.Bilgiler.IndirimYuzdesi = QString::fromLatin1(c.limit);
        const int id = newBill({{code.constData(), "1", c.productPrice}});
        auto window = openOn(id, code.constData());
        window->BirimFiyat->setText(QString::fromLatin1(c.typed));
        // A script of its own for each round keeps texts() to the messages of that round.
        dialogs::ScriptedDialogs local;
        // A refused price ends with the timed message and never reaches the confirmation; a price
        // that passes is confirmed once.
        if (c.refusal)
            local.expectTimedMessage(dialogs::First);
        else
            local.expectConfirm(true);
        window->btnKaydet->click();
        // The bill line was written at the product's price, so that is what a refusal must leave
        // behind. The empty box relies on parseTyped giving a value for empty text too.
        const Money written =
            c.refusal ? money(c.productPrice) : *Money::parseTyped(QString::fromLatin1(c.typed));
        EXPECT_EQ(line(window->SatirId).section(u'|', 0, 0), written.toPlainString())
            << c.productPrice << " " << c.typed;
        EXPECT_EQ(window->result(), c.refusal ? QDialog::Rejected : QDialog::Accepted);
        if (c.refusal) {
            EXPECT_EQ(local.texts(), QStringList{QString::fromUtf8(c.refusal)});
        }
    }
}

TEST_F(PriceChange, RefusalsKeepTheWindowOpenAndWriteNothing) {
    addProduct("U1", "Simit", "100");
    // A product price of 0 leaves nothing to measure a discount against, and gets the same message
    // as a code without a product.
    addProduct("BEDAVA", "Su", "0");
    const struct {
        const char* product;
        const char* typed;
        const char* message;
        // The last case sets 1000 here: the typed price alone is within the limit the message
        // names, and only the product of quantity and price goes over it.
        const char* adet = "1";
    } cases[] = {
        {"U1", "-1", "Sıfırdan küçük olamaz"},
        {"U1", "12a", "Geçerli bir sayı giriniz."},
        {"U1", "1.000,5", "Geçerli bir sayı giriniz."},
        {"BEDAVA", "5", "Stok birim fiyatı sıfır veya hatalı."},
        {"YOK", "5", "Stok birim fiyatı sıfır veya hatalı."},
        // Checked against the line's columns before anything is sent.
        {"U1", "99999999999999",
         "Satır tutarı (adet × birim fiyat) çok büyük: en fazla 99.999.999.999.999,9999 "
         "olabilir. Değeri düzeltip yeniden deneyin.",
         "1000"},
    };
    for (const auto& c : cases) {
        const int id = newBill({{c.product, c.adet, "7"}});
        // The product YOK is gone since its line was written.
        dm.ExecPos(QStringLiteral("DELETE FROM URUN WHERE KODU = 'YOK'"), {});
        auto window = openOn(id, c.product);
        // The whole row is compared, including SonTarihKullanici, so a write that changed nothing
        // but the stamp would be noticed.
        const QString before = line(window->SatirId);
        window->BirimFiyat->setText(QString::fromLatin1(c.typed));
        dialogs::ScriptedDialogs local;
        local.expectInfo();
        window->btnKaydet->click();
        EXPECT_EQ(local.texts(), QStringList{html(QString::fromUtf8(c.message))}) << c.typed;
        EXPECT_EQ(line(window->SatirId), before);
        EXPECT_EQ(window->result(), QDialog::Rejected);
    }

    // "Hayır" to the confirmation writes nothing either.
    const int id = newBill({{"U1", "1", "100"}});
    auto window = openOn(id, "U1");
    window->BirimFiyat->setText(QStringLiteral("95"));
    // The loop used its own scripts, so this confirmation is the one text the fixture's script
    // holds.
    script.expectConfirm(false);
    window->btnKaydet->click();
    EXPECT_EQ(script.texts(),
              QStringList{QStringLiteral("Seçilen kaydı güncellemek istediğinize emin misiniz?")});
    EXPECT_EQ(line(window->SatirId).section(u'|', 0, 0), QStringLiteral("100"));
}

TEST_F(PriceChange, TheSaveRoundsAsANewLineAndClearsTheLineDiscount) {
    addProduct("U1", "Peynir", "20");
    // Price and total round differently. 12,345 becomes 12.35, a half rounded up to two places;
    // 1.235 × 12.35 = 15.25225 then becomes 15.2522, a half rounded to the even digit at four
    // places.
    const struct {
        const char* adet;
        const char* typed;
        const char* written; // BIRIMFIYAT|TUTAR|IskontaOran|IskontaTutar|SonTarihKullanici
    } cases[] = {
        {"0.5", "15", "15|7.5|0|0|7 15.03.2025 14:30:00"},
        {"1.235", "12,345", "12.35|15.2522|0|0|7 15.03.2025 14:30:00"}, // an exact half to even
        {"1.5", "3,33", "3.33|4.995|0|0|7 15.03.2025 14:30:00"},
    };
    for (const auto& c : cases) {
        const int id = newBill({{"U1", c.adet, "20"}});
        // Without a discount on the line beforehand, the zeros expected after the save would prove
        // nothing.
        dm.ExecPos(
            QStringLiteral("UPDATE A_AdsSatir SET IskontaOran = 10, IskontaTutar = 1 WHERE FISID = :ID"),
            {id});
        auto window = openOn(id, "U1");
        window->BirimFiyat->setText(QString::fromLatin1(c.typed));
        script.expectConfirm(true);
        window->btnKaydet->click();
        EXPECT_EQ(line(window->SatirId), QString::fromLatin1(c.written)) << c.adet << " " << c.typed;
    }
}

TEST_F(PriceChange, ALineThatNoLongerExistsIsTold) {
    addProduct("U1", "Simit", "10");
    const int id = newBill({{"U1", "1", "10"}});
    auto window = openOn(id, "U1");
    // The line disappears between opening and saving, so the window still asks for confirmation
    // and learns of the loss only when it writes.
    dm.ExecPos(QStringLiteral("DELETE FROM A_AdsSatir WHERE FISID = :ID"), {id});
    window->BirimFiyat->setText(QStringLiteral("10"));
    script.expectConfirm(true).expectInfo();
    window->btnKaydet->click();
    EXPECT_EQ(script.texts().last(), html(QStringLiteral("Ürün kaydı bulunamadı.")));
    EXPECT_EQ(window->result(), QDialog::Rejected);

    script.expectInfo();
    // The bill is still open and just its line is missing. Open tells that itself and returns an
    // empty optional, which leaves the caller nothing to report.
    EXPECT_FALSE(TFUrunFiyatDegis::Open(dm, screen.Bilgiler, id, window->SatirId));
    EXPECT_EQ(script.texts().last(), html(QStringLiteral("Ürün kaydı bulunamadı.")));

    // On a bill that is no longer open the window does not open: the refusal goes back to the
    // window that opened it, to be told there.
    const int closed = newBill({{"U1", "1", "10"}});
    dm.ExecPos(QStringLiteral("UPDATE A_Adisyon SET KSAATI = LOCALTIMESTAMP WHERE ID = :ID"), {closed});
    const size_t shown = script.texts().size();
    // A closed bill and a bill that does not exist are refused alike. Both calls pass a line that
    // exists, so the refusal comes from the bill and not from the line.
    for (const int bill : {closed, -1}) {
        const std::optional<TBillStep> refused =
            TFUrunFiyatDegis::Open(dm, screen.Bilgiler, bill, lineOf(closed));
        ASSERT_TRUE(refused);
        EXPECT_FALSE(refused->Acik);
    }
    // The count is unchanged, so neither refusal showed a dialog.
    EXPECT_EQ(size_t(script.texts().size()), shown);
}

TEST_F(PriceChange, TheButtonsAndTheKeypadFillThePriceBox) {
    addProduct("U1", "Simit", "1234.5");
    // The line costs 10 and the product 1234.5, which tells apart the two prices the window could
    // show.
    auto window = openOn(newBill({{"U1", "1", "10"}}), "U1");
    // The button's caption is its value: a click parses the caption and puts it into the price
    // box, or reports it when it is no number.
    window->SatFiyat->setText(QStringLiteral("12,5"));
    window->SatFiyat->click();
    EXPECT_EQ(window->BirimFiyat->text(), QStringLiteral("12,5"));
    window->SatFiyat->setText(QStringLiteral("on iki"));
    script.expectInfo();
    window->SatFiyat->click();
    EXPECT_EQ(script.texts().last(),
              html(QStringLiteral("Butonun Caption’’ı geçerli bir sayı değil: on iki")));

    window->btnUrunFiyat->click();
    EXPECT_EQ(window->btnUrunFiyat->text(), QStringLiteral("1.234,50"));
    // For a product that is not stored the click leaves the caption as it was and shows no
    // message.
    window->UrunKodu = QStringLiteral("YOK");
    window->btnUrunFiyat->setText(QStringLiteral("Ürün Fiyat Göster"));
    window->btnUrunFiyat->click();
    EXPECT_EQ(window->btnUrunFiyat->text(), QStringLiteral("Ürün Fiyat Göster"));

    // Sil comes first because the box still holds text from the clicks above.
    pressKeys(*window, {"Sil", "7", ",", "2", "5"});
    EXPECT_EQ(window->BirimFiyat->text(), QStringLiteral("7,25"));
    pressKeys(*window, {"Sil"});
    EXPECT_TRUE(window->BirimFiyat->text().isEmpty()) << "Sil empties the whole box";
}

TEST_F(PriceChange, ThePaymentWindowOpensItForTheFocusedLineAndReloads) {
    // The payment window reaches the price change through this hook, so the real Open must be
    // installed before the button is pressed.
    const hooks::Install<TLinePriceChange> priceChange(&TFUrunFiyatDegis::Open);
    addProduct("U1", "Simit", "100");
    addProduct("U2", "Çay", "50");
    const int id = newBill({{"U1", "1", "100"}, {"U2", "1", "50"}});
    dm.ExecPos(QStringLiteral("UPDATE A_AdsSatir SET IskontaOran = 10 WHERE FISID = :ID"), {id});
    auto payment = open(id);
    // Row 1 is the second line, Çay at 50. Everything the window shows below must come from it and
    // not from the first line.
    payment->OdemeAdsDetayData->controller().setCurrentRow(1);

    // This block runs while the window is open, and its save uses up the confirmation that is
    // queued after it.
    script.expectModal([](QDialog& dialog) {
        auto& window = static_cast<TFUrunFiyatDegis&>(dialog);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Urun Fiyat Değiştir"));
        EXPECT_EQ(window.SatFiyat->text(), QStringLiteral("50"));
        const QStringList details = window.MX1->toPlainText().split(u'\n');
        ASSERT_EQ(details.size(), 10);
        EXPECT_EQ(details[0], QStringLiteral("Satış Adet  :       1,00"));
        EXPECT_EQ(details[1], QStringLiteral("Birim Fiyatı:      50,00 TL"));
        EXPECT_EQ(details[4], QStringLiteral("KDV %       :      10,00 %"));
        EXPECT_EQ(details[8], QStringLiteral("İskonto %  :      10,00 %"));
        window.BirimFiyat->setText(QStringLiteral("45"));
        window.btnKaydet->click();
    });
    script.expectConfirm(true);
    payment->Btn_FiyatYaz->click();
    // 100 for the untouched line plus the new 45. The reload also has to keep row 1 selected.
    EXPECT_EQ(payment->TXTTOPLAM->text(), QStringLiteral("145"));
    EXPECT_EQ(payment->OdemeAdsDetayData->controller().currentRow(), 1);
    EXPECT_EQ(payment->OdemeAdsDetayData->controller().value(1, QStringLiteral("BIRIMFIYAT")).toMoney(),
              Money::fromInt(45));

    // No modal is queued this time, so without the right the message must come instead of the
    // window.
    screen.Bilgiler.KasaYetkisi = false;
    script.expectInfo();
    payment->Btn_FiyatYaz->click();
    EXPECT_EQ(script.texts().last(), html(QStringLiteral("Kasa yetkiniz bulunmamaktadir.")));
}
