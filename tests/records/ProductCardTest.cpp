/*
 * Checks the product card, the barcodes it proposes and the label window against a PostgreSQL
 * database. Rows are prepared through admin, the windows work through dm, and results are read
 * back with row, so a test sees what was stored as well as what the window shows. Messages and
 * modal windows are answered by a ScriptedDialogs object that must exist, with its expectations
 * queued, before the command that raises them. The label tests build on the card's fixture and add
 * a layout file and one product with a barcode.
 */
#include "RecordsFixture.h"
#include "TillTerminal.h"
#include "platform/db/DbError.h"
#include "platform/error/UserError.h"
#include "platform/report/Barcode.h"
#include "platform/report/ReportPreview.h"
#include "records/FBarkod.h"
#include "records/FUrunKartIsl.h"
#include "records/UrunKartVerisi.h"
#include "support/LockWait.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <future>

using dialogs::ScriptedDialogs;
using dialogs::toHtml;

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace
// beside QString. Failed comparisons then print readable text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString NoRight = QStringLiteral("Bu işlem için yetkiniz bulunmamaktadır.");
const QString UsedCode =
    toHtml(QStringLiteral("İşlem Onaylanmadı Nedeni ?\r\nNo Kullanılmış!\r\nYeni Kodu giriniz!"));
const QString UsedBarcode = toHtml(QStringLiteral(
    "İşlem Onaylanmadı Nedeni ?\r\nBu barkod başka bir üründe kullanılmış!\r\nYeni barkod giriniz!"));

// Presses the keypad keys with these captions, in order.
void press(const QList<QPushButton*>& keys, const QStringList& captions) {
    for (const QString& caption : captions)
        for (QPushButton* key : keys)
            if (key->text() == caption)
                key->click();
}

} // namespace

// Gives each test the same groups, depots, income groups and printers and no products, with
// helpers to store a product and to open a card on it. Tests rely on the product table starting
// empty, as several of their queries read URUN without a WHERE.
class ProductCard : public RecordsFixture {
protected:
    void SetUp() override {
        RecordsFixture::SetUp();
        // Rows that refer to products go before the products, and the products before their
        // groups. A_Yazicilar is not emptied here, and the presets test counts on exactly the two
        // printers added below.
        admin.execScript(QStringLiteral(
            "DELETE FROM A_AdsSatir; DELETE FROM URUNHAR; DELETE FROM RECETE; DELETE FROM UOZELLIK; "
            "DELETE FROM URUN; DELETE FROM UGRUP; DELETE FROM DEPO; DELETE FROM GELIRGRUP;"
            "INSERT INTO UGRUP (KODU, ADI) VALUES ('01', 'Sıcak İçecekler'), ('02', 'Tatlılar'), "
            "('03', 'Boş Grup');"
            "INSERT INTO DEPO (KODU, ADI) VALUES ('01', 'Ana Depo'), ('02', 'Mutfak');"
            "INSERT INTO GELIRGRUP (KODU, ADI) VALUES ('13', 'Yiyecek İçecek'), ('14', 'Diğer');"
            "INSERT INTO A_Yazicilar (Adi) VALUES ('Bar'), ('Mutfak');"));
        // Without EKLE a card refuses to open for a new product, so the tests that create products
        // depend on this grant.
        grant(QStringLiteral("Urun"), {QStringLiteral("EKLE"), QStringLiteral("YENILE"),
                                       QStringLiteral("COGALT"), QStringLiteral("YAZDIR")});
    }

    // A null barkod is stored as NULL and an empty one as empty text; the queries below tell the
    // two apart. KULLANICI names a user of its own, so a test can see whether a save kept the
    // creator. Returns the new row's ID.
    int addProduct(const QString& kodu, const QString& adi, const QString& grup = QStringLiteral("01"),
                   const QString& sira = QStringLiteral("01"), const QString& barkod = QString()) {
        return admin
            .exec(
                QStringLiteral("INSERT INTO URUN (KODU, ADI, GRUP, SIRA, BARKOD, KDV, TURU, FIYAT, CDEPART, "
                               "GGRUP, KULLANICI, SonTarihKullanici) VALUES ($1, $2, $3, $4, $5, 10, '0', "
                               "25, '01', '13', '7: VELI: 01.03.2025', '') RETURNING ID"),
                {kodu, adi, grup, sira, barkod.isNull() ? db::Value() : db::Value(barkod)})
            ->value(0, 0)
            .toInt();
    }

    // The card showing a stored product, opened as the product list opens it.
    std::unique_ptr<TfUrunKartIsl> shown(int id, TRecordEditWindow::Mode mode = TRecordEditWindow::Show) {
        auto card = std::make_unique<TfUrunKartIsl>(dm);
        card->Open(mode, QString::number(id));
        return card;
    }

    // A new product with this code and "ESKI" in its barcode box, among stored products with these
    // barcodes only.
    std::unique_ptr<TfUrunKartIsl> newCardAmong(const QStringList& barcodes, const QString& kodu) {
        // Clears the products first, so the proposals depend on the given barcodes alone. The nth
        // barcode belongs to product Xn, which lets a test name its owner. "ESKI" shows afterwards
        // whether a refused proposal left the box alone.
        admin.exec(QStringLiteral("DELETE FROM URUN"));
        for (qsizetype n = 1; n <= barcodes.size(); ++n)
            addProduct(QStringLiteral("X%1").arg(n), QStringLiteral("Ürün"), QStringLiteral("01"),
                       QString::number(n), barcodes[n - 1]);
        auto card = std::make_unique<TfUrunKartIsl>(dm);
        card->Open(TRecordEditWindow::New);
        card->TXTKODU->setText(kodu);
        card->TXTBARKOD->setText(QStringLiteral("ESKI"));
        return card;
    }

    // Setting the index from code does not emit activated, which Qt sends for a choice made by the
    // user, so it is emitted by hand. The name has to be in the list, or the index becomes -1.
    static void choose(QComboBox* list, const QString& name) {
        list->setCurrentIndex(list->findText(name));
        emit list->activated(list->currentIndex());
    }
};

// --- Card ---------------------------------------------------------------------------------------------

TEST_F(ProductCard, ANewProductSavedAtOnceCarriesThePresets) {
    TfUrunKartIsl card(dm);
    card.Open(TRecordEditWindow::New);
    EXPECT_EQ(card.ModeCaption(), QStringLiteral("Yeni Kayıt"));
    EXPECT_EQ(card.TXTCDEPARTADI->currentText(), QStringLiteral("Ana Depo"));
    EXPECT_EQ(card.TXTGGRUPADI->currentText(), QStringLiteral("Yiyecek İçecek"));
    // The list shows the VAT rate, while the row takes two values from it: 10 is stored as KDV 10
    // with TURU 0, and 20, in a later test, as KDV 20 with TURU 1.
    EXPECT_EQ(card.TXTTURU->currentText(), QStringLiteral("10"));
    EXPECT_EQ(card.TXTYAZICI->count(), 2);
    choose(card.TXTGRUPADI, QStringLiteral("Tatlılar"));
    EXPECT_EQ(card.TXTKODU->text(), QStringLiteral("0201")) << "the first code of an empty group";
    card.TXTADI->setText(QStringLiteral("Sütlaç"));
    ScriptedDialogs script; // nothing is shown
    card.SaveCommand();

    // After the save the card shows the stored product, and TXTID holds the ID that the next query
    // needs.
    ASSERT_EQ(card.KayitModu, TRecordEditWindow::Show);
    // A new product carries the stamp in KULLANICI and leaves SonTarihKullanici empty. An update
    // writes SonTarihKullanici instead and keeps the creator.
    EXPECT_EQ(row(QStringLiteral("SELECT KODU, ADI, GRUP, SIRA, KDV, TURU, FIYAT, MALIYET, BIRIM, BIRIM2, "
                                 "BIRIM3, KATSAYI2, KATSAYI3, CDEPART, HYERI, GGRUP, INDGRUP, GOSTER, AI, "
                                 "ODENMEZ, HLISTE, KALAN, YAZICI, ACSAAT, KAPATSAAT, RECETEVAR, KULLANICI, "
                                 "SonTarihKullanici, MODU FROM URUN WHERE ID = $1"),
                  {card.TXTID->text().toInt()}),
              QStringLiteral("0201|Sütlaç|02|01|10|0|0|0|Adet|YOK|YOK|0|0|01|0|13|1|1|0|0|0|0|1|"
                             "1900-01-02 00:00:00|1900-01-02 00:00:00|YOK|%1||0")
                  .arg(Stamp));
}

TEST_F(ProductCard, TheGroupProposesTheCodeAfterItsGreatestSira) {
    // The proposal is the group code followed by the greatest SIRA plus one. Among 9, 10 and 02
    // the greatest is 10 by number, giving 0111; one value such as A1 makes the whole group
    // compare as text, giving 01A2. After 99 the count goes on at 00, and with 0100 and 0101
    // stored the result is 0102. A one-digit SIRA has ten codes, so 010 to 019 leave none.
    const struct Case {
        const char* name;
        QStringList sira;     // of the group's products X1, X2, …
        QStringList codes;    // further stored codes, in another group
        const char* proposed; // empty: no code is free
    } cases[] = {
        {"digits compare as numbers", {"9", "10", "02"}, {}, "0111"},
        {"leading zeros stay", {"08", "09"}, {}, "0110"},
        {"any other text compares as text", {"9", "10", "A1"}, {}, "01A2"},
        {"empty SIRA values are left out", {"", "05"}, {}, "0106"},
        {"blanks around a SIRA are left out", {" 11", "9"}, {}, "0112"},
        {"stored codes are passed over", {"05"}, {"0106", "0107"}, "0108"},
        {"99 rolls over past the stored codes", {"98", "99"}, {"0100", "0101"}, "0102"},
        {"every code of the length is stored",
         {"9"},
         {"010", "011", "012", "013", "014", "015", "016", "017", "018", "019"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        admin.exec(QStringLiteral("DELETE FROM URUN"));
        int n = 0;
        for (const QString& sira : c.sira)
            addProduct(QStringLiteral("X%1").arg(++n), QStringLiteral("Ürün"), QStringLiteral("01"), sira);
        // These products belong to another group, so they block a code without raising the
        // greatest SIRA of group 01.
        for (const QString& kodu : c.codes)
            addProduct(kodu, QStringLiteral("Ürün"), QStringLiteral("02"), QString());
        TfUrunKartIsl card(dm);
        card.Open(TRecordEditWindow::New);
        card.TXTKODU->setText(QStringLiteral("ELLE"));
        ScriptedDialogs script;
        // With no free code the box ends up empty, so the typed ELLE is gone in that case too, and
        // the message asks for a code by hand.
        if (!*c.proposed)
            script.expectInfo();
        choose(card.TXTGRUPADI, QStringLiteral("Sıcak İçecekler"));
        EXPECT_EQ(card.TXTKODU->text(), QLatin1String(c.proposed))
            << "the group's proposal replaces a typed code";
        EXPECT_EQ(card.TXTGRUP->text(), QStringLiteral("01"));
        EXPECT_EQ(script.texts(),
                  *c.proposed
                      ? QStringList()
                      : QStringList(QStringLiteral("Bu grubun ürün kodları tükenmiş: önerilecek boş kod "
                                                   "kalmadı. Ürün kodunu ve sırasını elle giriniz.")));
    }
}

TEST_F(ProductCard, AnEditedProductInUseKeepsItsCodeAndGetsItsCostAgain) {
    const QString line = QStringLiteral("INSERT INTO A_AdsSatir (FISID, URUNKODU, ADET) VALUES (1, 'P1', 1)");
    // What counts is whether something refers to the code at the moment of saving, not when the
    // card was opened. The last two cases change that in between: a bill line added meanwhile
    // keeps P1, and deleting the only one lets P9 through.
    const struct Case {
        const char* name;
        QString reference;   // a row that refers to the code P1
        QString whileEdited; // what another terminal does while the card edits
        const char* kept;
    } cases[] = {
        {"bill lines", line, {}, "P1"},
        {"movements only", QStringLiteral("INSERT INTO URUNHAR (KODU, ADET) VALUES ('P1', 5)"), {}, "P1"},
        {"a recipe only",
         QStringLiteral("INSERT INTO RECETE (URUNKODU, SONBMALIYET) VALUES ('P1', 4.25), ('P1', 1.5)"),
         {},
         "P1"},
        {"features only",
         QStringLiteral("INSERT INTO UOZELLIK (URUNKODU, ACIKLAMA) VALUES ('P1', 'Şekersiz')"),
         {},
         "P1"},
        {"nothing refers to it", {}, {}, "P9"},
        {"a bill line added while editing", {}, line, "P1"},
        {"the only bill line deleted while editing", line, QStringLiteral("DELETE FROM A_AdsSatir"), "P9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        admin.execScript(QStringLiteral("DELETE FROM A_AdsSatir; DELETE FROM URUNHAR; DELETE FROM RECETE; "
                                        "DELETE FROM UOZELLIK; DELETE FROM URUN;"));
        const int id = addProduct(QStringLiteral("P1"), QStringLiteral("Çay"));
        // 99 matches no recipe, so the cost read back later shows that the save calculated it
        // anew.
        admin.exec(QStringLiteral("UPDATE URUN SET MALIYET = 99"));
        if (!c.reference.isEmpty())
            admin.exec(c.reference);
        const auto card = shown(id, TRecordEditWindow::Edit);
        ASSERT_EQ(card->KayitModu, TRecordEditWindow::Edit);
        if (!c.whileEdited.isEmpty())
            admin.exec(c.whileEdited);
        // Typed after the other terminal's change, so the card cannot have settled the matter
        // while opening.
        card->TXTKODU->setText(QStringLiteral("P9"));
        card->SaveCommand();
        // The recipe's two rows add up to 4.25 + 1.5 = 5.75; a product without a recipe gets 0.
        // The name is compared as a string_view because == on two char pointers would compare
        // addresses.
        const QString cost =
            c.name == std::string_view("a recipe only") ? QStringLiteral("5.75") : QStringLiteral("0");
        // The new cost is stored in every case, so a refused code change does not stop the rest of
        // the save.
        EXPECT_EQ(row(QStringLiteral("SELECT KODU, MALIYET FROM URUN")), QLatin1String(c.kept) + u'|' + cost);
        EXPECT_EQ(card->TXTKODU->text(), QLatin1String(c.kept)) << "the stored product is shown again";
    }
}

TEST_F(ProductCard, ACodeChangeAndASaleOfTheProductWaitForEachOther) {
    // The till works on a connection of its own, so the two sides really block each other on
    // database locks.
    TillTerminal till;
    // Starts both halves from the same state: one product P1, no bill lines, and a card with P9
    // typed but not saved.
    const auto editP1 = [this] {
        admin.execScript(QStringLiteral("DELETE FROM A_AdsSatir; DELETE FROM URUN;"));
        auto card = shown(addProduct(QStringLiteral("P1"), QStringLiteral("Çay")), TRecordEditWindow::Edit);
        card->TXTKODU->setText(QStringLiteral("P9"));
        return card;
    };
    // Gives the product's code and the number of lines under P1, so "P9|0" means renamed and not
    // sold, and "P1|1" sold and not renamed.
    const QString stored = QStringLiteral(
        "SELECT (SELECT KODU FROM URUN) || '|' || (SELECT COUNT(*) FROM A_AdsSatir WHERE URUNKODU = 'P1')");
    {
        SCOPED_TRACE("the card saves first: the sale under the old code is refused");
        const auto card = editP1();
        // The outer transaction keeps the renamed row uncommitted and locked after SaveCommand
        // returns, which is what the sale has to wait for.
        dm.Conn.begin();
        card->SaveCommand();
        // The sale blocks until the commit below, so it needs its own thread; on this one the test
        // would never reach the commit.
        auto sale = std::async(std::launch::async, [&till] { return till.sell(QStringLiteral("P1")); });
        // Commits only once a session is seen waiting for a lock. An earlier commit would let the
        // sale start after the change, and the wait would go untested.
        waitForLockWait();
        dm.Conn.commit();
        // get() rethrows here what the sale threw on its thread.
        EXPECT_THROW(sale.get(), db::DbError);
        EXPECT_EQ(row(stored), QStringLiteral("P9|0"));
    }
    {
        SCOPED_TRACE("the till sells first: the code its line refers to stays");
        const auto card = editP1();
        // The sale stays uncommitted, so the card's save runs into its lock.
        till.dm.Conn.begin();
        ASSERT_TRUE(till.sell(QStringLiteral("P1")).Acik);
        // This time the commit goes to the other thread, because the card is a widget and has to
        // be used on the GUI thread, which the save blocks. The till's connection is left to that
        // thread until get() returns.
        auto committed = std::async(std::launch::async, [&till] {
            waitForLockWait();
            till.dm.Conn.commit();
        });
        card->SaveCommand();
        committed.get();
        EXPECT_EQ(row(stored), QStringLiteral("P1|1"));
        EXPECT_EQ(card->TXTKODU->text(), QStringLiteral("P1"));
    }
}

TEST_F(ProductCard, AnUpdateLeavesWhatOtherProgramsOwn) {
    const int id = addProduct(QStringLiteral("P1"), QStringLiteral("Çay"));
    // The values differ from the presets of a new product, such as YOK for BIRIM2 and 0 for KALAN,
    // so a save that wrote the presets over them would be noticed.
    admin.exec(QStringLiteral(
        "UPDATE URUN SET KALAN = 12.5, BIRIM2 = 'KOLI', BIRIM3 = 'PAKET', KATSAYI2 = 24, KATSAYI3 = 6, "
        "HYERI = 3, ACSAAT = '2025-01-01 08:00', KAPATSAAT = '2025-01-01 23:00', RESIM = '\\x0102', "
        "ORTALAMASATIS = 3.5, HEDEFCOST = 2.25, COSTYUZDE = 30, RECETEVAR = 'VAR', INDGRUP = 9, "
        "BIRIM = 'Porsiyon', MODU = 0"));
    const auto card = shown(id, TRecordEditWindow::Edit);
    EXPECT_EQ(row(QStringLiteral("SELECT MODU FROM URUN")), QStringLiteral("0")) << "editing marks nothing";
    card->TXTADI->setText(QStringLiteral("Demlik Çay"));
    card->SaveCommand();
    // Everything but the typed name and the stamp must come back as it was set above; the picture
    // is compared as hex text.
    EXPECT_EQ(
        row(QStringLiteral("SELECT ADI, KALAN, BIRIM2, BIRIM3, KATSAYI2, KATSAYI3, HYERI, ACSAAT, "
                           "KAPATSAAT, encode(RESIM, 'hex'), ORTALAMASATIS, HEDEFCOST, COSTYUZDE, RECETEVAR, "
                           "INDGRUP, BIRIM, SonTarihKullanici FROM URUN")),
        QStringLiteral("Demlik Çay|12.5|KOLI|PAKET|24|6|3|2025-01-01 08:00:00|2025-01-01 23:00:00|0102|"
                       "3.5|2.25|30|VAR|9|Porsiyon|%1")
            .arg(Stamp));
    EXPECT_TRUE(logRows().isEmpty()) << "the card writes no change log";
}

TEST_F(ProductCard, TheSaveRefusesUsedCodesAndBarcodesAndAMissingVatRate) {
    // The barcode is stored with blanks around it, so finding it again shows that both sides are
    // compared without them.
    addProduct(QStringLiteral("P1"), QStringLiteral("Çay"), QStringLiteral("01"), QStringLiteral("01"),
               QStringLiteral(" 8690000000012 "));
    addProduct(QStringLiteral("P2"), QStringLiteral("Su"), QStringLiteral("01"), QStringLiteral("02"),
               QString());
    // A preset rate that the VAT list lacks leaves nothing selected, and the save asks for a rate
    // instead of storing one. A barcode of blanks counts as none, so it does not clash with P2,
    // which has none either.
    const struct Case {
        const char* name;
        const char* kodu;
        const char* barkod;
        const char* vatSetting;
        QString shown; // empty: saved
    } cases[] = {
        {"a used code", "P1", "", "10", UsedCode},
        {"a used barcode, compared without blanks", "P3", "8690000000012  ", "10", UsedBarcode},
        {"empty fields", "", "", "10", QStringLiteral("- Kodu Girin- Adını Girin")},
        {"no VAT item for a preset of 8", "P3", "", "8", QStringLiteral("KDV oranını seçiniz.")},
        {"no barcode, as another product", "P3", "   ", "20", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new card takes its VAT rate from this setting, so it is replaced before the card is
        // built.
        admin.exec(QStringLiteral("DELETE FROM AYAR"));
        dm.SetSetting(QStringLiteral("UrunKart"), QStringLiteral("KDV Orani"),
                      QString::fromUtf8(c.vatSetting));
        TfUrunKartIsl card(dm);
        card.Open(TRecordEditWindow::New);
        card.TXTKODU->setText(QString::fromUtf8(c.kodu));
        // The case without a code leaves the name empty as well, because its message names both
        // fields at once.
        card.TXTADI->setText(*c.kodu ? QStringLiteral("Yeni") : QString());
        card.TXTSIRA->setText(QStringLiteral("03"));
        card.TXTBARKOD->setText(QString::fromUtf8(c.barkod));
        ScriptedDialogs script;
        if (!c.shown.isEmpty())
            script.expectInfo();
        card.SaveCommand();
        EXPECT_EQ(script.texts(), c.shown.isEmpty() ? QStringList() : QStringList(c.shown));
        // A refused save leaves the card in New, with the entry still there to be corrected.
        EXPECT_EQ(card.KayitModu, c.shown.isEmpty() ? TRecordEditWindow::Show : TRecordEditWindow::New);
    }
    // P3 appears once although several rounds tried it, so the refused ones wrote nothing. Its
    // barcode of blanks was stored as empty text, unlike the NULL of P2, which prints as '-'.
    EXPECT_EQ(
        row(QStringLiteral("SELECT string_agg(KODU || ':' || COALESCE(BARKOD, '-') || ':' || KDV || ':' || "
                           "TURU, ',' ORDER BY KODU) FROM URUN")),
        QStringLiteral("P1: 8690000000012 :10:0,P2:-:10:0,P3::20:1"));
}

TEST_F(ProductCard, ACopyAfterASaveIsANewProductUnderTheNextCode) {
    const int id = addProduct(QStringLiteral("0105"), QStringLiteral("Çay"), QStringLiteral("01"),
                              QStringLiteral("05"), QStringLiteral("8690000000012"));
    // The product is in use, which ties it to its code. The copy has to be free of that and get
    // 0106.
    admin.exec(QStringLiteral("INSERT INTO A_AdsSatir (FISID, URUNKODU, ADET) VALUES (1, '0105', 1)"));
    const auto card = shown(id, TRecordEditWindow::Edit);
    card->TXTFIYAT->setText(QStringLiteral("30,5"));
    card->SaveCommand();
    // The copy starts from the saved values and keeps the price, but drops the name, the barcode
    // and the ID. With the ID gone the next save adds a row instead of changing 0105.
    card->CopyCommand();
    EXPECT_EQ(card->KayitModu, TRecordEditWindow::New);
    EXPECT_EQ(card->TXTID->text(), QString());
    EXPECT_EQ(card->TXTKODU->text(), QStringLiteral("0106"));
    EXPECT_EQ(card->TXTADI->text(), QString());
    EXPECT_EQ(card->TXTBARKOD->text(), QString());
    card->TXTADI->setText(QStringLiteral("Büyük Çay"));
    card->SaveCommand();
    EXPECT_EQ(card->KayitModu, TRecordEditWindow::Show);
    // The edited product keeps its creator VELI, while the copy is stamped with the user who saved
    // it.
    EXPECT_EQ(
        row(QStringLiteral(
            "SELECT string_agg(KODU || ':' || ADI || ':' || FIYAT || ':' || COALESCE(BARKOD, '-') "
            "|| ':' || KULLANICI, ',' ORDER BY KODU) FROM URUN")),
        QStringLiteral("0105:Çay:30.50:8690000000012:7: VELI: 01.03.2025,0106:Büyük Çay:30.50::1: ALI:"));
}

TEST_F(ProductCard, CommandsAndKeysActAsTheModeAllows) {
    const int id = addProduct(QStringLiteral("P1"), QStringLiteral("Çay"));
    const auto card = shown(id);
    card->show();
    ScriptedDialogs script; // F5 and F6 on a shown product show nothing
    QTest::keyClick(card->TXTADI, Qt::Key_F5);
    QTest::keyClick(card->TXTADI, Qt::Key_F6);
    EXPECT_EQ(card->KayitModu, TRecordEditWindow::Show);
    // F8 starts the edit, while F5 and F6 above left the shown product as it was.
    QTest::keyClick(card->TXTADI, Qt::Key_F8);
    EXPECT_EQ(card->KayitModu, TRecordEditWindow::Edit);
    // Here Sil removes the last character only. "25,00" grows to "25,0012,5", loses the 5 and gets
    // the 7.
    press(card->FiyatKeys, {"1", "2", ",", "5", "Sil", "7"});
    EXPECT_EQ(card->TXTFIYAT->text(), QStringLiteral("25,0012,7")) << "typed after the shown price";
    // Abandoning the edit releases the row although the edit never marked it.
    admin.exec(QStringLiteral("UPDATE URUN SET MODU = 1"));
    // Leaving an edit asks first; the yes throws the typed price away, so the row still holds 25.
    script.expectConfirm(true);
    card->reject();
    EXPECT_EQ(row(QStringLiteral("SELECT FIYAT, MODU FROM URUN")), QStringLiteral("25|0"));
}

TEST_F(ProductCard, ANewProductNeedsTheRightEvenWhenOpenedDirectly) {
    // Takes the right from all users before the card exists.
    admin.exec(QStringLiteral("UPDATE korvalis.yetki SET EKLE = 0"));
    TfUrunKartIsl card(dm);
    ScriptedDialogs script;
    script.expectInfo();
    // Open itself checks the right, so a caller that skips the product list gets the same refusal,
    // and the card stays in Show.
    card.Open(TRecordEditWindow::New);
    EXPECT_EQ(script.texts(), QStringList(NoRight));
    EXPECT_EQ(card.KayitModu, TRecordEditWindow::Show);
}

TEST_F(ProductCard, TheCardTextListsTheProductAndItsFeatures) {
    const int id = addProduct(QStringLiteral("P1"), QStringLiteral("Çay"));
    addProduct(QStringLiteral("P2"), QStringLiteral("Su"));
    admin.exec(
        QStringLiteral("INSERT INTO UOZELLIK (URUNKODU, ACIKLAMA, EKFIYAT) VALUES ('P1', 'Limonlu', 2.5), "
                       "('P1', 'Büyük Bardak', 1234)"));
    QList<TCardTextLine> printed;
    // The hook takes the place of the text window and keeps the lines, so they can be compared
    // without anything being shown.
    const hooks::Install<TfUrunKartIsl::TextWindow> window(
        [&printed](const QList<TCardTextLine>& lines, QWidget*) { printed = lines; });
    const auto card = shown(id);
    card->PrintCommand();
    // Prices are right-aligned in a narrow column, and a wider one is not cut: 1.234,00 starts two
    // places before 2,50 and ends two places after it.
    const QList<TCardTextLine> expected = {
        {QStringLiteral("--- Ürün Kartı ---"), true},
        {QStringLiteral("Grup: Sıcak İçecekler"), true},
        {QStringLiteral("Ürün Kodu: P1")},
        {QStringLiteral("Ürün Adı: Çay"), true},
        {QStringLiteral("Yazıcı: ")},
        {QStringLiteral("Birim: Adet")},
        {QStringLiteral("EkKod: ")},
        {QStringLiteral("Sıra: 01")},
        {QStringLiteral("KDV %: 10")},
        {QStringLiteral("Satış Fiyatı: 25,00 TL")},
        {QString()},
        {QStringLiteral("EkÖzellikler    Fiyatı"), true},
        {QStringLiteral("-----------------------")},
        {QStringLiteral("Limonlu            2,50 TL")},
        {QStringLiteral("Büyük Bardak     1.234,00 TL")},
    };
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(TUrunKartVerisi(dm).CardText(QStringLiteral("P2")).last().text,
              QStringLiteral("                   0,00 TL"))
        << "a product without features still gives one empty line";
}

// --- Barcodes -----------------------------------------------------------------------------------------

TEST(Ean13, CheckDigitOfRealCodesAndRefusals) {
    // The digits are weighted 1 and 3 in turn from the left, and the check digit fills the sum up
    // to a multiple of ten. For 869000000001 that is 8 + 18 + 9 + 3 = 38, so 2. The length is
    // checked before the characters: a complete 13-digit code is refused for its length, and a
    // blank inside 12 characters for not being a digit.
    const struct Case {
        const char* code12;
        const char* digit; // empty: refused with the message
        const char* message;
    } cases[] = {
        {"869000000001", "2", ""},
        {"400638133393", "1", ""}, // 4006381333931
        {"590123412345", "7", ""}, // 5901234123457
        {"978020137962", "4", ""}, // 9780201379624, a book
        {"100000000001", "6", ""},
        {"100000000002", "3", ""},
        {"10000000001", "", "EAN-13 için 12 haneli kod girilmeli"},
        {"1000000000016", "", "EAN-13 için 12 haneli kod girilmeli"},
        {"", "", "EAN-13 için 12 haneli kod girilmeli"},
        {"10000000000A", "", "EAN-13 kodu yalnızca rakamlardan oluşmalıdır."},
        {"10000 000001", "", "EAN-13 kodu yalnızca rakamlardan oluşmalıdır."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code12);
        if (*c.digit) {
            EXPECT_EQ(Ean13CheckDigit(QLatin1String(c.code12)), QLatin1String(c.digit));
            continue;
        }
        // The exception is caught by hand because its message is compared too, which tells the two
        // refusals apart.
        try {
            Ean13CheckDigit(QLatin1String(c.code12));
            ADD_FAILURE() << "accepted";
        } catch (const platform::UserError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        }
    }
}

TEST_F(ProductCard, SerialBarcodesFollowTheGreatestCompleteOne) {
    // A serial barcode is 100, a nine-digit number and the check digit, so 1000000000016 holds
    // number 1 and is followed by number 2 with check digit 3. Shorter codes with the prefix do
    // not count. In 1009999999998 the number is already 999999999, so nothing can follow.
    const struct Case {
        const char* name;
        QStringList stored;
        const char* proposed; // empty: refused
    } cases[] = {
        {"none stored", {}, "1000000000016"},
        {"after the first", {"1000000000016"}, "1000000000023"},
        {"a short code with the prefix is left out", {"1000000000016", "1009", "100A"}, "1000000000023"},
        {"other barcodes are left out", {"8690000000012", "2123456789012"}, "1000000000016"},
        // As the save's uniqueness check reads it, so that it is not proposed again.
        {"a stored one with blanks around it", {" 1000000000016 "}, "1000000000023"},
        {"the last number", {"1009999999998"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto card = newCardAmong(c.stored, QStringLiteral("0101"));
        ScriptedDialogs script;
        if (!*c.proposed)
            script.expectInfo();
        card->BtnAdetBarkodUret->click();
        // A refusal leaves the old text in the box.
        EXPECT_EQ(card->TXTBARKOD->text(), *c.proposed ? QLatin1String(c.proposed) : QLatin1String("ESKI"));
        EXPECT_EQ(script.texts(), *c.proposed ? QStringList()
                                              : QStringList(QStringLiteral("Seri barkod numarası 999999999 "
                                                                           "sınırını aşmıştır. Yeni seri "
                                                                           "başlatılmalıdır.")));
    }
}

TEST_F(ProductCard, ScaleBarcodesTakeTheNextNumberOrTheStoredOne) {
    const QString created = QStringLiteral("Yeni PLU Kodu (Terazi Programlama Kodu) oluşturuldu: ");
    // A scale code is 2 and a five-digit number. The first is 200101 whatever the product's code,
    // as a label test gets it for product 0102 too. A stored EAN-13 counts by its first six
    // digits: 2123456789012 gives 212345, so the next is 212346. A product that has a scale code
    // gets that one back, found by the code typed in the card.
    const struct Case {
        const char* name;
        QStringList stored; // barcodes of the products X1, X2, …
        const char* kodu;
        const char* barkod;
        QString shown;
    } cases[] = {
        {"none stored", {}, "0101", "200101", created + QStringLiteral("200101")},
        {"after an EAN-13 beginning with 2",
         {"2123456789012"},
         "0101",
         "212346",
         created + QStringLiteral("212346")},
        {"an odd barcode is left out",
         {"200200", "2ABCDEF", "2"},
         "0101",
         "200201",
         created + QStringLiteral("200201")},
        {"a stored one with blanks around it",
         {" 200200 "},
         "0101",
         "200201",
         created + QStringLiteral("200201")},
        {"the product has one",
         {"8690000000012", "200150"},
         "X2",
         "200150",
         QStringLiteral("Bu ürün için zaten terazi barkodu mevcut: 200150")},
        {"numbers exhausted",
         {"299999"},
         "0101",
         "ESKI",
         QStringLiteral("PLU Numarası (Terazi Kodu) 99999 sınırını aşmıştır. Yeni seri başlatılmalıdır.")},
        {"a code of blanks",
         {},
         "  ",
         "ESKI",
         QStringLiteral("Terazili barkod için önce Ürün Kodu (TXTKODU) girilmelidir.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto card = newCardAmong(c.stored, QString::fromUtf8(c.kodu));
        ScriptedDialogs script;
        // Every outcome is told, success included, so one message is expected in each case.
        script.expectInfo();
        card->BtnAgirlikBarkodUret->click();
        EXPECT_EQ(card->TXTBARKOD->text(), QLatin1String(c.barkod));
        EXPECT_EQ(script.texts(), QStringList(c.shown));
    }
}

// --- Labels -------------------------------------------------------------------------------------------

class Labels : public ProductCard {
protected:
    // The base SetUp empties the product table, so the product is added after it. The old layout
    // is removed first because QFile::copy does not overwrite an existing file.
    void SetUp() override {
        ProductCard::SetUp();
        QDir().mkpath(ini::homePath(QStringLiteral("rapor")));
        QFile::remove(TFBarkod::LayoutPath());
        QFile::copy(QStringLiteral(TEZGO_SOURCE_DB_DIR "/rapor/Barkod.fr3"), TFBarkod::LayoutPath());
        id = addProduct(QStringLiteral("0101"), QStringLiteral("Çay"), QStringLiteral("01"),
                        QStringLiteral("01"), QStringLiteral("8690000000012"));
    }

    // The product 0101 with a valid EAN-13, stored anew by SetUp for each test.
    int id = 0;
};

TEST_F(Labels, TheCardOpensThemForTheShownProduct) {
    const auto card = shown(id);
    {
        // The block ends this script before the second one begins, so the later check that nothing
        // is shown starts with an empty list.
        ScriptedDialogs script;
        script.expectModal([&](QDialog& dialog) {
            // The cast to a reference throws if some other dialog opens, so a wrong window cannot
            // pass.
            auto& labels = dynamic_cast<TFBarkod&>(dialog);
            EXPECT_EQ(labels.pnlCapt->text(), QStringLiteral("Çay"));
            EXPECT_EQ(labels.TXTFIYAT->text(), QStringLiteral("25,00"));
            EXPECT_EQ(labels.TXTID->text(), QString::number(id));
            EXPECT_EQ(labels.windowTitle(), QStringLiteral("Barkod Seçimi"));
            labels.reject();
        });
        card->LabelCommand();
    }
    card->EditCommand();
    ScriptedDialogs script; // nothing while the product is edited
    card->LabelCommand();
}

TEST_F(Labels, TheCountIsCheckedBeforeAnythingIsPrepared) {
    // An empty box counts as 0. The upper limit is on the labels of one run, and 99999 is over it.
    const struct Case {
        const char* typed;
        QString shown;
    } cases[] = {
        {"", QStringLiteral("Basılacak satır adedi 0'dan büyük olmalıdır.")},
        {"0", QStringLiteral("Basılacak satır adedi 0'dan büyük olmalıdır.")},
        {"99999", QStringLiteral("Bir seferde en fazla 20000 etiket basılabilir.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TFBarkod labels(dm);
        // The card would fill in the ID; set by hand, the label window can be tested without one.
        labels.TXTID->setText(QString::number(id));
        labels.TXTBasilacakAdet->setText(QLatin1String(c.typed));
        ScriptedDialogs script;
        script.expectInfo();
        labels.BtnOnIzleme->click();
        EXPECT_EQ(script.texts(), QStringList(c.shown));
    }
}

TEST_F(Labels, ThreeLabelsPrintTheStoredProductThreeTimes) {
    admin.exec(QStringLiteral("UPDATE URUN SET FIYAT = 27.5"));
    TFBarkod labels(dm);
    labels.TXTID->setText(QString::number(id));
    // Three prices are in play: 25 from SetUp, 27.5 in the row now and 99,00 in the box. The
    // printed 27,50 shows that the labels read the row by its ID and ignore the box.
    labels.TXTFIYAT->setText(QStringLiteral("99,00")); // changed in the card, not saved
    // Sil takes back the 4, which leaves 3.
    press(labels.AdetKeys, {"3", "4", "Sil"});
    ASSERT_EQ(labels.TXTBasilacakAdet->text(), QStringLiteral("3"));
    ScriptedDialogs script;
    script.expectModal([](QDialog& dialog) {
        const report::PreparedReport& prepared = dynamic_cast<report::ReportPreview&>(dialog).report();
        ASSERT_EQ(prepared.pageCount(), 3) << "one label a page";
        for (const report::Page& page : prepared.pages) {
            EXPECT_EQ(page.texts(), QStringList({QStringLiteral("Çay"), QStringLiteral("Kod: 0101"),
                                                 QStringLiteral("27,50 TL"), QStringLiteral("KDV %10")}));
            // Counts the items that have bars, so a barcode that stayed undrawn would fail the
            // test.
            EXPECT_EQ(
                std::count_if(page.items.begin(), page.items.end(),
                              [](const report::DrawItem& item) { return !item.barcode.bars.isEmpty(); }),
                1);
        }
        dialog.reject();
    });
    labels.BtnOnIzleme->click();
}

TEST_F(Labels, EveryBarcodeIsDrawnInASymbologyThatCarriesIt) {
    // The card gives a product its scale code and stores it.
    const int scaleProduct = addProduct(QStringLiteral("0102"), QStringLiteral("Kaşar"), QStringLiteral("01"),
                                        QStringLiteral("02"));
    {
        // The button only fills the box; the code reaches the product with the save. The queued
        // message is the one that announces the new code.
        const auto card = shown(scaleProduct, TRecordEditWindow::Edit);
        ScriptedDialogs script;
        script.expectInfo();
        card->BtnAgirlikBarkodUret->click();
        card->SaveCommand();
    }
    // Read from the row and not from the card, since the labels print what is stored.
    const QString scaleCode = row(QStringLiteral("SELECT BARKOD FROM URUN WHERE ID = $1"), {scaleProduct});
    ASSERT_EQ(scaleCode, QStringLiteral("200101"));

    using report::BarcodeKind;
    // EAN-13 is used when the 13th digit is the right check digit. 8690000000013 ends in 3 where 2
    // would be right, so it is drawn as Code 128, which can carry any of these texts unchanged.
    // Without a barcode the label has no symbol at all.
    const struct Case {
        const char* name;
        int product;
        QString barkod; // Null: no barcode
        std::optional<BarcodeKind> drawnAs;
    } cases[] = {
        {"an EAN-13", id, QStringLiteral("8690000000012"), BarcodeKind::Ean13},
        {"the card's scale code", scaleProduct, scaleCode, BarcodeKind::Code128},
        {"a text code", id, QStringLiteral("URN-42/b"), BarcodeKind::Code128},
        {"13 digits with a wrong check digit", id, QStringLiteral("8690000000013"), BarcodeKind::Code128},
        {"no barcode", id, QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        admin.exec(QStringLiteral("UPDATE URUN SET BARKOD = $1 WHERE ID = $2"),
                   {c.barkod.isNull() ? db::Value() : db::Value(c.barkod), c.product});
        TFBarkod labels(dm);
        labels.TXTID->setText(QString::number(c.product));
        labels.TXTBasilacakAdet->setText(QStringLiteral("1"));
        ScriptedDialogs script; // nothing but the preview
        script.expectModal([&c](QDialog& dialog) {
            const report::PreparedReport& prepared = dynamic_cast<report::ReportPreview&>(dialog).report();
            ASSERT_EQ(prepared.pageCount(), 1);
            const report::Page& page = prepared.pages[0];
            EXPECT_EQ(page.texts().size(), 4) << "name, code, price and VAT print in every case";
            // Picks the items by their kind, whether or not bars were drawn, so a product without
            // a barcode must not leave even an empty symbol behind.
            QList<const report::DrawItem*> symbols;
            for (const report::DrawItem& item : page.items)
                if (item.object.kind == report::ObjectKind::Barcode)
                    symbols.append(&item);
            if (!c.drawnAs) {
                EXPECT_TRUE(symbols.isEmpty());
            } else if (symbols.size() == 1) {
                // The bars are exactly what zint draws for the data in the expected symbology,
                // and the text under them reads the data back.
                EXPECT_EQ(symbols[0]->barcode, report::encodeBarcode(*c.drawnAs, c.barkod, true));
                // The text under the bars can be split into several labels, so the pieces are
                // joined and blanks dropped before the comparison.
                QString readable;
                for (const report::BarcodeShape::Label& label : symbols[0]->barcode.labels)
                    readable += label.text;
                EXPECT_EQ(readable.remove(u' '), c.barkod);
            } else {
                ADD_FAILURE() << symbols.size() << " barcodes on the label";
            }
            dialog.reject();
        });
        labels.BtnOnIzleme->click();
        EXPECT_EQ(script.shown().size(), 1u) << "no message";
    }
}

TEST_F(Labels, ADeletedProductOrAMissingLayoutPrintsNothing) {
    TFBarkod labels(dm);
    labels.TXTID->setText(QString::number(id));
    labels.TXTBasilacakAdet->setText(QStringLiteral("2"));
    // The layout stays missing for both clicks. The first reports the layout; the second, with the
    // product deleted too, reports the product, so the product is looked up before the layout.
    QFile::remove(TFBarkod::LayoutPath());
    ScriptedDialogs script;
    script.expectInfo().expectInfo();
    labels.BtnOnIzleme->click();
    admin.exec(QStringLiteral("DELETE FROM URUN"));
    labels.BtnOnIzleme->click();
    EXPECT_EQ(script.texts(),
              QStringList(
                  {toHtml(QStringLiteral("Etiket tasarımı (rapor/Barkod.fr3) bulunamadı. \"Tasarım Yap\" ile "
                                         "oluşturunuz.")),
                   QStringLiteral("Ürün bilgisi veritabanında bulunamadı.")}));
}

TEST_F(Labels, TheDesignerNeedsTheReportRight) {
    TFBarkod labels(dm);
    labels.TXTID->setText(QString::number(id));
    {
        ScriptedDialogs script;
        script.expectInfo();
        labels.BtnTasarim->click();
        EXPECT_EQ(script.texts(),
                  QStringList(QStringLiteral("Rapor tasarımına erişim yetkiniz bulunmamaktadır.")));
    }
    // The right is granted while the window is already open, and the same window then lets the
    // designer through once the cached rights are dropped.
    grant(QStringLiteral("Rapor"), {QStringLiteral("EKLE")});
    dm.QYetki.close(); // the rights are read again
    ScriptedDialogs script;
    script.expectModal([](QDialog& designer) {
        // The class is compared by name through the meta object, as no header of the designer is
        // included here.
        EXPECT_EQ(designer.metaObject()->className(), QByteArray("report::ReportDesigner"));
        designer.reject();
    });
    labels.BtnTasarim->click();
    // The checks on the designer sit inside the queued block; an empty queue proves that it ran.
    EXPECT_EQ(script.pending(), 0u);
}
