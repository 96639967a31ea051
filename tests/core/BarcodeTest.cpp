/*
 * Tests how barcodes and an attached scale put lines and quantities on the bill of the quick sales
 * screen. Barcode scans text into the form and compares the lines added and the messages shown.
 * ScaleOnScreen gives the form one end of a pseudo-terminal as its serial port and plays the scale
 * at the other end, writing weights and reading back the zero command. Port data arrives through
 * the event loop, so these tests wait for it after writing.
 */
#include "SalesFixture.h"
#include "core/TeraziLink.h"
#include "core/TeraziLog.h"
#include "support/PseudoTerminal.h"

using namespace std::chrono_literals;

class Barcode : public SalesFixture {
protected:
    void SetUp() override {
        SalesFixture::SetUp();
        // A 13-digit barcode beginning with "2" (read as a scale label), and two products sharing
        // one barcode, the later code stored first.
        admin.execScript(QStringLiteral("UPDATE URUN SET BARKOD = '2000010301234' WHERE KODU = '000104';"
                                        "INSERT INTO URUN (KODU, ADI, FIYAT, KDV, GRUP, BARKOD) VALUES "
                                        "('000902', 'Simit', 7, 1, '09', '8690000000099'), ('000901', "
                                        "'Poğaça', 9, 1, '09', '8690000000099');"));
    }
};

// A label has 13 digits: in 2000010301234 the product code 000103 follows the first two digits,
// then 0123 gives 0.123, and the last digit does not count. So 2000010300009 has the quantity 0000
// and is refused. Codes of 12 or 14 digits are looked up whole, as ordinary barcodes.
TEST_F(Barcode, ScannedCodesAndScaleLabelsAddLines) {
    start();
    form->BtnYeniHizli->click();
    const int bill = billOnScreen();
    const struct {
        const char* scanned;
        const char* line;    // the line added, "" for none
        const char* message; // what is said, nullptr for nothing
    } cases[] = {
        {"8690000000011", "000101 1", nullptr},
        {"  8690000000028 ", "000102 1", nullptr},
        {"2123456", "000202 1", nullptr}, // a weight code of the product card; not on sale
        {"8690000000099", "000902 1", nullptr},
        {"8699999999999", "", "Ürün bulunamadı: 8699999999999"},
        {"2000010301234", "000103 0.123", nullptr}, // the label wins over the same barcode
        {"2000010300090", "000103 0.009", nullptr},
        {"2099999901234", "", "Ürün bulunamadı: 999999"},
        {"200001030123", "", "Ürün bulunamadı: 200001030123"},
        {"20000103012345", "", "Ürün bulunamadı: 20000103012345"},
        {"2000010300009", "", "Adet hatalı"},
        {"20000103ab12c", "", "Adet hatalı"},
        {"", "", nullptr},
        {"   ", "", nullptr},
    };
    for (const auto& c : cases) {
        // The bill grows from case to case, so the count before the scan is what separates the new
        // line from the earlier ones.
        const QStringList before = linesOf(bill);
        // A new script for every scan keeps texts() down to the messages of that scan.
        dialogs::ScriptedDialogs said;
        if (c.message)
            said.expectInfo();
        scan(QString::fromUtf8(c.scanned));
        const QStringList added = linesOf(bill).mid(before.size());
        EXPECT_EQ(added, *c.line ? QStringList{QString::fromLatin1(c.line)} : QStringList()) << c.scanned;
        EXPECT_EQ(said.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList())
            << c.scanned;
        // The box must be empty after a refused code too, or the next scan would be added to the
        // leftover text.
        EXPECT_EQ(form->LabeledEdit1->text(), QString()) << c.scanned;
    }
    EXPECT_EQ(form->txtTutar->text(), QStringLiteral("91,48")) << "10 + 12,5 + 60 + 7 + 15 × (0,123 + 0,009)";
}

class ScaleOnScreen : public SalesFixture {
protected:
    // The window's scale on the pseudo-terminal, its port opened with the button.
    void attach() {
        form->AttachScale(scale.slavePath());
        form->btnPortAc->click();
        // ASSERT_TRUE returns from this helper only; the calling test goes on.
        ASSERT_TRUE(form->Terazi->PortOpen());
    }
    // qWaitFor runs the event loop, which delivers the port's data, and gives false when the text
    // has not appeared within 2000 ms.
    bool quantityShows(const QString& text) {
        return QTest::qWaitFor([&] { return form->TAdet->text() == text; }, 2000);
    }

    PseudoTerminal scale;
};

TEST_F(ScaleOnScreen, TheWeightBecomesTheQuantity) {
    start();
    EXPECT_TRUE(form->PnlTerazi->isVisibleTo(form.get()));
    EXPECT_TRUE(form->Memo1->isVisibleTo(form.get()));
    form->BtnYeniHizli->click();
    const int bill = billOnScreen();
    attach();
    EXPECT_EQ(form->btnPortAc->text(), QStringLiteral("Terazi Portu Kapat"));

    // One reading is sent in two parts with a pause between them. The form has to collect up to
    // the line end: taking the first part alone would give 1.2 instead of 1.234.
    scale.write("ST,GS,+  1.2");
    QTest::qWait(50);
    scale.write("34kg\r\n");
    ASSERT_TRUE(quantityShows(QStringLiteral("1,234")));
    EXPECT_TRUE(form->Memo1->toPlainText().endsWith(QStringLiteral("RAW: ST,GS,+  1.234kg")));
    touch(QStringLiteral("000101"));
    EXPECT_EQ(linesOf(bill), QStringList{"000101 1.234"});

    // A keypad line zeroes the scale.
    touch(QStringLiteral("000102"));
    key(QStringLiteral("2"))->click();
    EXPECT_EQ(scale.read(2), QByteArray("T\r"));
    EXPECT_EQ(linesOf(bill), QStringList({"000101 1.234", "000102 2"}));
    EXPECT_TRUE(
        form->Memo1->toPlainText().endsWith(QStringLiteral("TERAZİ SIFIRLAMA KOMUTU GÖNDERİLDİ: T + CR")));

    // "Terazi Sıfırla": zero command, and a quantity a touch reads as zero.
    scale.write("0.750\n");
    // This reading ends in a bare line feed, the first one in carriage return and line feed; both
    // must count as a line. The trailing zero of 0.750 is not shown.
    ASSERT_TRUE(quantityShows(QStringLiteral("0,75")));
    form->BtnTeraziSifirla->click();
    EXPECT_EQ(scale.read(2), QByteArray("T\r"));
    EXPECT_EQ(form->TAdet->text(), QStringLiteral("0,000"));
    touch(QStringLiteral("000103"));
    // Still the two earlier lines: a touch with the quantity zero adds nothing.
    EXPECT_EQ(linesOf(bill).size(), 2);

    // Closed with the button, the port no longer fills the quantity.
    script.expectMessage();
    form->btnPortAc->click();
    EXPECT_EQ(script.texts().last(), QStringLiteral("Seri Port Kapatıldı."));
    EXPECT_EQ(form->btnPortAc->text(), QStringLiteral("Terazi Portu Aç"));
    scale.write("3.000\n");
    // There is no change to wait for when nothing should happen, so the event loop runs for a
    // fixed time before the check.
    QTest::qWait(150);
    EXPECT_EQ(form->TAdet->text(), QStringLiteral("0,000"));

    // Closing the window closes the port.
    form->btnPortAc->click();
    // The port is opened again so that closing the window has an open port to close.
    ASSERT_TRUE(form->Terazi->PortOpen());
    script.expectConfirm(true);
    form->close();
    EXPECT_FALSE(form->Terazi->PortOpen());
}

TEST_F(ScaleOnScreen, WithoutAConfiguredScaleNothingIsRead) {
    admin.exec(QStringLiteral("INSERT INTO AYAR (Bolum, Modul, Ayar, Deger) VALUES ('POS Genel', 'POS', "
                              "'Terazivar', '0')"));
    start();
    EXPECT_FALSE(form->PnlTerazi->isVisibleTo(form.get()));
    EXPECT_FALSE(form->Memo1->isVisibleTo(form.get()));
    // The port does open here, so it is the setting, not a closed port, that keeps the quantity at
    // 0.
    attach();
    scale.write("2.000\n");
    QTest::qWait(150);
    EXPECT_EQ(form->TAdet->text(), QStringLiteral("0"));
}

TEST_F(ScaleOnScreen, AMissingPortIsToldAndStaysClosed) {
    start();
    form->AttachScale(QStringLiteral("COM200"));
    // One click brings up ten messages, the last of them naming the 5 attempts. With the one entry
    // left by the sign-in, texts() holds 11.
    for (int i = 0; i < 10; ++i)
        script.expectMessage();
    form->btnPortAc->click();
    EXPECT_EQ(script.texts().last(), QStringLiteral("HATA! COM200 portu 5 denemede açılamadı."));
    EXPECT_EQ(script.texts().size(), 11) << "after the sign-in";
    EXPECT_EQ(form->btnPortAc->text(), QStringLiteral("Terazi Port Aç"));
    EXPECT_FALSE(form->Terazi->TeraziAktif());
}
