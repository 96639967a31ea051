/*
 * Drives the sales screen of the main window the way a cashier would, through its widgets, and
 * checks both what the screen shows and what the database holds afterwards. Most window tests sign
 * in with start(), open a bill with the new-sale button or write one with otherTerminalBill(),
 * then click, touch or scan and compare the grids, totals and dialog texts with linesOf(), row()
 * or the stored bill. Dialogs must be scripted before the click that opens them, because the click
 * returns only after they were answered. Two tests without a database check how captions and
 * amounts are fitted into their boxes.
 */
#include "SalesFixture.h"
#include "core/FOdemeAl.h"
#include "core/LinePriceChange.h"
#include "core/PosOdeme.h"
#include "core/ReklamEkrani.h"
#include "core/TouchParts.h"
#include "platform/dialogs/TouchStyle.h"
#include "platform/hooks/Hooks.h"
#include "support/CaptionFaults.h"
#include "support/FakeKartelon.h"
#include "support/FakePriceWindow.h"
#include "support/LocalHttpListener.h"
#include "support/LockWait.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLibrary>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStatusBar>
#include <future>

using dialogs::ScriptedDialogs;

namespace {

// The calls counted by a fake display library, read through the handle the window loaded.
int displayCalls(const char* library) {
    // QLibrary hands out the library the process has already loaded under that name, so the
    // counter read here is the one the window's calls raise, not a fresh copy.
    QLibrary lib(QString::fromLatin1(library));
    // The symbol names an int variable, not a function; resolve() returns its address as a
    // function pointer, hence the cast before it is read.
    const int* count = reinterpret_cast<const int*>(lib.resolve("fakeDisplayYeniAdisyon"));
    // -1 stands for a library without the counter, so a test that expects 0 also proves that the
    // symbol was found.
    return count ? *count : -1;
}

// Reads a time such as "2025-03-15T10:00:00"; without an offset it is local time, and a text that
// does not parse gives an invalid QDateTime.
QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

} // namespace

class SalesScreen : public SalesFixture {
protected:
    // A bill counts as open as long as its KSAATI is null; paying or closing it fills that column,
    // as the updates in the tests below do.
    int openBills() {
        return dm.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM A_Adisyon WHERE KSAATI IS NULL"));
    }
    QWidget* page() const { return form->Pln_Secenek->currentWidget(); }
    // The row is counted from 0 in the order of the lines on screen; the line buttons then work on
    // that row.
    void focusLine(int row) { form->AdisyonDetayData->controller().setCurrentRow(row); }

    // A bill with one line on the screen, sent to the one device; the run waits until the test
    // lets it end, and then pays the bill in full by card. Returns the bill, 0 when no run started.
    int startHeldDeviceRun(FakeKartelon& kartelon) {
        // The INI values and the device row are written before start(), because the window is made
        // there and finds the settings as they stand at that moment.
        TDM::IniWrite(QStringLiteral("Odeme"),
                      QStringLiteral("Pos Gidince PosFisiYazdir (0:HAYIR,1:SOR,2:GONDER)"),
                      QStringLiteral("0"));
        admin.execScript(QStringLiteral(
            "DELETE FROM PosCihazlar;"
            "INSERT INTO PosCihazlar (PavoCihazNo, CihazAdi, Aktif) VALUES ('PAV1', 'Kasa', 1)"));
        start();
        form->BtnYeniHizli->click();
        const int bill = billOnScreen();
        form->TAdet->setText(QStringLiteral("1"));
        touch(QStringLiteral("000101"));
        // The SQL and the hold are set before the click that starts the run. Set afterwards, the
        // run could already have ended without paying the bill, or before the test had a chance to
        // look at it.
        kartelon.runSql(QStringLiteral("UPDATE A_Adisyon SET OKK = TOPLAM WHERE ID = :id;"));
        kartelon.hold(true);
        form->btnPosOdemeIste->click();
        // Waits for the run to arrive at the fake device, so that a caller that gets a bill number
        // can rely on the device being busy with it.
        return kartelon.waitForRuns(1) ? bill : 0;
    }
};

// Follows one quick sale from the empty screen to five lines. The steps build on each other: the
// product chosen by one touch is what the next keys add, and the totals at the end count the lines
// of all steps before.
TEST_F(SalesScreen, ASaleRunsThroughTheWidgets) {
    start();
    EXPECT_EQ(page(), form->Tab_Pesin);
    EXPECT_EQ(billOnScreen(), 0) << "no open quick sale, no bill on screen";
    EXPECT_EQ(form->pnlMasaBilgileri->text(), QStringLiteral("Hizli satis"));
    EXPECT_EQ(form->TXTSatisTutar->text(), QStringLiteral("0,00"));
    EXPECT_EQ(form->txtTutar->text(), QStringLiteral("0,00"));
    EXPECT_EQ(form->AdisyonDetayData->recordCount(), 0);
    EXPECT_EQ(form->BtnYeniHizli->text(), QStringLiteral("Yeni  Satiş"));

    form->BtnYeniHizli->click();
    const int bill = billOnScreen();
    ASSERT_GT(bill, 0);
    // The new bill carries the quick-sale table and department and the code of the signed-in user,
    // here 2 from start()'s default.
    EXPECT_EQ(row(QStringLiteral("SELECT MASANO, DEPKODU, GARSONKODU FROM A_Adisyon WHERE ID = :ID"), {bill}),
              QStringLiteral("HIZLI|22|2"));
    EXPECT_EQ(page(), form->TabSiparis);
    EXPECT_TRUE(form->pnlMasaBilgileri->text().contains(QStringLiteral("HIZLI SATIS - %1").arg(bill)));

    // Groups by code; the first group's products on sale, 9 in 4 columns: the last row holds one
    // product and three empty cells that cannot be chosen.
    QStringList groups;
    for (int i = 0; i < form->lst_UrunGrup->count(); ++i)
        groups << form->lst_UrunGrup->item(i)->text();
    EXPECT_EQ(groups, QStringList({"İçecekler", "Tatlılar", "Boş"}));
    TUrunGrid& products = *form->lstUrun;
    // Nine products in rows of four need 3 rows: 4 + 4 + 1. Çay has no SIRA and still stands
    // before Kahve with SIRA 1.
    ASSERT_EQ(products.rowCount(), 3);
    EXPECT_EQ(products.UrunAt(0, 0)->Kodu, QStringLiteral("000101")) << "no order number comes first";
    EXPECT_EQ(products.item(0, 1)->text(), QStringLiteral("Kahve\n12,5 TL"));
    EXPECT_EQ(products.item(0, 0)->text(), QStringLiteral("Çay\n10 TL"));
    EXPECT_EQ(products.UrunAt(2, 0)->Kodu, QStringLiteral("000109"));
    EXPECT_EQ(products.UrunAt(2, 1), nullptr);
    EXPECT_FALSE(products.item(2, 1)->flags() & Qt::ItemIsSelectable);

    // A typed quantity and a touch add one line and empty the edit; the next touch adds nothing.
    form->TAdet->setText(QStringLiteral("2,5"));
    // The comma is the decimal sign of the Turkish locale the fixture sets, so "2,5" is stored as
    // 2.5.
    touch(QStringLiteral("000101"));
    EXPECT_EQ(form->TAdet->text(), QString());
    touch(QStringLiteral("000101"));
    form->TAdet->setText(QStringLiteral("0"));
    // With a quantity of 0 this touch adds no line, but it still makes 000102 the chosen product.
    // The keys below add that product without another touch.
    touch(QStringLiteral("000102"));
    EXPECT_EQ(linesOf(bill), QStringList({"000101 2.5"}));

    // A touch chooses the product and a key adds it with its caption; the edit then shows zero.
    key(QStringLiteral("3"))->click();
    EXPECT_EQ(form->TAdet->text(), QStringLiteral("0.000"));
    EXPECT_EQ(form->AdisyonDetayData->controller().currentRow(), 1) << "the new line is focused";
    key(QStringLiteral("0,5"))->click();
    // A text that is no number is passed over without a line and without a dialog. The list below
    // therefore goes straight from 0.5 to 2.
    form->TAdet->setText(QStringLiteral("iki"));
    key(QStringLiteral("Adet Onayla"))->click();
    form->TAdet->setText(QStringLiteral("2"));
    key(QStringLiteral("Adet Onayla"))->click();
    EXPECT_EQ(linesOf(bill), QStringList({"000101 2.5", "000102 3", "000102 0.5", "000102 2"}));

    // A group without products on sale keeps the rows, all empty; another group shows its own.
    chooseGroup(QStringLiteral("Boş"));
    EXPECT_EQ(products.rowCount(), 3);
    EXPECT_EQ(products.UrunAt(0, 0), nullptr);
    chooseGroup(QStringLiteral("Tatlılar"));
    // The group holds two products, but only Baklava has GOSTER 1, so a single row with one filled
    // cell is left.
    ASSERT_EQ(products.rowCount(), 1);
    EXPECT_EQ(products.UrunAt(0, 1), nullptr) << "Künefe is not on sale";
    form->TAdet->setText(QStringLiteral("1"));
    touch(QStringLiteral("000201"));

    // The server computed the totals: 25 + 37,5 + 6,25 + 25 + 40.
    EXPECT_EQ(form->TXTSatisTutar->text(), QStringLiteral("133,75"));
    // Worked out line by line: 2,5 × 10 = 25, 3 × 12,5 = 37,5, 0,5 × 12,5 = 6,25, 2 × 12,5 = 25
    // and 1 × 40 = 40, together 133,75. Both boxes show the same sum on this bill.
    EXPECT_EQ(form->txtTutar->text(), QStringLiteral("133,75"));
    EXPECT_EQ(shown(*form->AdisyonDetayData, "SIRA"), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(shown(*form->AdisyonDetayData, "ADI"),
              QStringList({"Çay", "Kahve", "Kahve", "Kahve", "Baklava"}));
    // Quantities are shown without trailing zeros, while the amounts checked next have exactly two
    // decimals.
    EXPECT_EQ(shown(*form->AdisyonDetayData, "ADET"), QStringList({"2,5", "3", "0,5", "2", "1"}));
    EXPECT_EQ(shown(*form->AdisyonDetayData, "TUTAR"),
              QStringList({"25,00", "37,50", "6,25", "25,00", "40,00"}));
    // No scripted answer is left over: the sign-in was the one dialog the script expected, and it
    // did open.
    EXPECT_EQ(script.pending(), 0u);
}

// Captions on the cells the sales screen gives them (a product button of four columns on a 1024 and
// a 1366 pixels wide screen, of six columns, of a low row; a group item): the price always whole on
// its own line, the name in the largest font that holds it, broken only between letters with three
// on each side, and cut with "…" where it cannot fit at the smallest font.
TEST(ProductButtons, CaptionsKeepThePriceWholeAndTheNameReadable) {
    using touchparts::FittedCaptions;
    // The two fitters differ in how they treat the last line: as a price that must stay whole on
    // product buttons, as ordinary text on group items.
    const FittedCaptions buttons(FittedCaptions::LastLine::Price, nullptr);
    const FittedCaptions groups(FittedCaptions::LastLine::Text, nullptr);
    const QSize at1024(59, 70), at1366(126, 70), sixColumns(39, 70), lowRow(59, 36), group(208, 57),
        lowGroup(208, 24);
    // A button whose caption area is just as wide as text at the smallest font: the longest start
    // of a wider word that fits there would leave a letter or two, or a dash, for the next line.
    QFont smallest = dialogs::touch::font(12, true);
    // The width has to be measured at the smallest size the fitter may go down to, because only
    // there do the break rules decide between a bad break and a cut.
    smallest.setPointSizeF(FittedCaptions::SmallestPoints);
    const auto justFor = [&](const char* text) {
        // The caption area is narrower than its cell. The difference is measured on a cell 100
        // wide and added to the text width: were the area 92 wide, a text of 50 would get a cell
        // of 58.
        const QRect area = FittedCaptions::captionArea(QRect(0, 0, 100, 70));
        const qreal advance = QFontMetricsF(smallest).horizontalAdvance(QString::fromUtf8(text));
        return QSize(int(std::ceil(advance)) + 100 - area.width(), 70);
    };
    const QString longestPrice = QStringLiteral("99999999999999,99 TL");
    // "cut" says whether the laid-out caption has to end in the ellipsis. The same long name
    // appears with both values, since a wider cell can hold what a narrow one must cut.
    const struct {
        QString name;
        QString price; // none for a group
        QSize cell;
        bool cut;
    } cases[] = {
        {"Karamelli Macchiato Büyük Boy Fındık Şuruplu", "145,5 TL", at1024, true},
        {"Karamelli Macchiato Büyük Boy Fındık Şuruplu", "145,5 TL", at1366, false},
        {"Çikolatakaramelfındıkantepfıstıklıkruvasan", "65 TL", at1024, false},
        {QString(30, u'W'), "10 TL", at1024, true},
        {QString(30, u'W'), "10 TL", at1366, false},
        {"Çay", longestPrice, at1024, false},
        {"Çikolatakaramelfındıkantepfıstıklıkruvasan", longestPrice, at1366, false},
        {"Sütlü Filtre Kahve Büyük Boy", "65 TL", at1366, false},
        {"Macchiato", "65 TL", justFor("Macchiat-"), false},
        {"Kruvasan Sade", "65 TL", justFor("Kruvasa-"), false},
        {"Sucuklu - Kaşarlı", "85 TL", justFor("Sucuklu"), false},
        {"Tost - Kaşarlı Sucuklu Karışık", "85 TL", sixColumns, true},
        {"Karamelli Macchiato Büyük Boy Fındık Şuruplu", longestPrice, lowRow, true},
        {"Sıcak ve Soğuk Özel Kahve Çeşitleri Büyük Boy Menü", QString(), group, false},
        {"Sıcak ve Soğuk Özel Kahve Çeşitleri Büyük Boy Menü", QString(), lowGroup, true},
        {"KARAMELLİMACCHİATOBÜYÜKBOY İÇECEKLER", QString(), group, false},
        {"Tatlılar", QString(), group, false},
    };
    for (const auto& c : cases) {
        const QRect cell(QPoint(), c.cell);
        // An empty price marks a group item. It is laid out by the other fitter from a 14 point
        // font, and its text has no price line.
        const bool priced = !c.price.isEmpty();
        // A product's text has the form the grid gives its buttons, the name, a line break and the
        // price, as in "Kahve\n12,5 TL".
        const FittedCaptions::Fitted caption =
            priced ? buttons.layOut(dialogs::touch::font(12, true), cell,
                                    c.name + QStringLiteral("\n") + c.price)
                   : groups.layOut(dialogs::touch::font(14, true), cell, c.name);
        const std::string what = QStringLiteral("%1 in %2×%3: %4")
                                     .arg(c.name)
                                     .arg(c.cell.width())
                                     .arg(c.cell.height())
                                     .arg(caption.lines.join(u'|'))
                                     .toStdString();
        // The faults are compared as a list with an empty one, so a failure prints each broken
        // rule together with the caption that broke it.
        EXPECT_EQ(captionFaults(caption, cell, c.name, c.price), QStringList()) << what;
        // The list is tested for emptiness first because last() may not be called on an empty
        // list; a caption without lines counts as not cut.
        EXPECT_EQ(!caption.lines.isEmpty() && caption.lines.last().endsWith(QChar(0x2026)), c.cut) << what;
    }
}

// A total box shows the amount in the largest font, up to the designed one, that holds it whole,
// and follows a font the screen fit gives it (scaling every font of a window too large for its
// screen) instead of growing back beyond it.
TEST(TotalBoxes, TakeTheLargestFontThatHoldsTheAmount) {
    touchparts::AmountBox box(dialogs::touch::font(20, true), nullptr);
    box.resize(150, 50);
    // Reads the font right after setting the text, without running the event loop, so the box has
    // to refit within setText().
    const auto pointsFor = [&box](const char* amount) {
        box.setText(QString::fromLatin1(amount));
        return box.font().pointSizeF();
    };
    EXPECT_EQ(pointsFor("0,00"), 20);
    // The long amount does not fit at 20 points in a box 150 wide, so the font has to shrink; the
    // short amount that follows shows that the shrinking is not permanent.
    EXPECT_LT(pointsFor("140.247.014,11"), 20);
    EXPECT_EQ(pointsFor("0,00"), 20) << "room again for the designed font";

    QFont shrunk = box.font();
    shrunk.setPointSizeF(18);
    // A font set from outside becomes the new upper limit: from here on short amounts go back to
    // 18 points and no longer to 20.
    box.setFont(shrunk);
    EXPECT_EQ(pointsFor("12,50"), 18);
    EXPECT_LT(pointsFor("140.247.014,11"), 18);
    EXPECT_EQ(pointsFor("0,00"), 18);
}

// The business day changes at 06:00. A sale at 05:59:59 on 16 March still belongs to the 15th, and
// one second later it belongs to the 16th. The bill and its line must carry the same day.
TEST_F(SalesScreen, LinesCountForTheBusinessDay) {
    start();
    const struct {
        const char* now;
        QDate day;
    } cases[] = {{"2025-03-16T05:59:59", QDate(2025, 3, 15)}, {"2025-03-16T06:00:00", QDate(2025, 3, 16)}};
    for (const auto& c : cases) {
        // The data module's clock returns this member at each call, so a new value takes effect at
        // once, with the window already open.
        now = at(c.now);
        form->BtnYeniHizli->click();
        form->TAdet->setText(QStringLiteral("1"));
        touch(QStringLiteral("000101"));
        const db::Values id = {billOnScreen()};
        EXPECT_EQ(dm.ScalarVar(QStringLiteral("SELECT PTARIH FROM A_Adisyon WHERE ID = :ID"), id).toDate(),
                  c.day)
            << c.now;
        EXPECT_EQ(
            dm.ScalarVar(QStringLiteral("SELECT PTARIH FROM A_AdsSatir WHERE FISID = :ID"), id).toDate(),
            c.day)
            << c.now;
    }
}

// The bill starts at 1 × 10 + 0,5 × 12,5 + 2 × 15 = 46,25. Every step in the table works on the
// lines the step before has left, so the steps cannot be reordered.
TEST_F(SalesScreen, QuantityButtonsChangeTheFocusedLine) {
    start();
    form->BtnYeniHizli->click();
    const int bill = billOnScreen();
    for (const auto& [adet, kodu] : {std::pair{"1", "000101"}, {"0,5", "000102"}, {"2", "000103"}}) {
        form->TAdet->setText(QString::fromLatin1(adet));
        touch(QString::fromLatin1(kodu));
    }
    // A line at zero that came from elsewhere, and the list showing the bill.
    dm.ExecPos(QStringLiteral("INSERT INTO A_AdsSatir (FISID, URUNKODU, ADET, BIRIMFIYAT, TUTAR) "
                              "VALUES (:ID, '000107', 0, 5, 0)"),
               {bill});
    form->RefreshSalesScreen(1);
    // The list has to show this bill before the steps begin, as each step also compares the bill's
    // row there with the new total.
    ASSERT_EQ(billOnScreen(), bill);
    ASSERT_EQ(form->GridHizli->recordCount(), 1);

    // Step one gives 20 + 6,25 + 30 = 56,25 and leaves the line at zero alone. The second lowers
    // 000103 to 1 and the zero line goes too: 41,25. Taking a half from 0,5 and one from 1 removes
    // those lines, giving 35 and 20. The last step deletes a line whatever its quantity.
    const struct {
        QPushButton* button;
        int row;
        QStringList lines;
        const char* total;
    } steps[] = {
        {form->BtnArtir, 0, {"000101 2", "000102 0.5", "000103 2", "000107 0"}, "56,25"},
        {form->BtnAzalt, 2, {"000101 2", "000102 0.5", "000103 1"}, "41,25"},
        {form->BtnYarim, 1, {"000101 2", "000103 1"}, "35,00"},
        {form->BtnAzalt, 1, {"000101 2"}, "20,00"},
        {form->BtnSil, 0, {}, "0,00"},
    };
    for (const auto& s : steps) {
        focusLine(s.row);
        s.button->click();
        EXPECT_EQ(linesOf(bill), s.lines) << s.button->text().toStdString();
        EXPECT_EQ(form->TXTSatisTutar->text(), QString::fromLatin1(s.total))
            << s.button->text().toStdString();
        EXPECT_EQ(shown(*form->GridHizli, "STOPLAM"), QStringList{QString::fromLatin1(s.total)})
            << "the list row follows";
        // The focus is checked only where that row still exists. After the third step row 1 holds
        // 000103, which moved up; after the fourth only row 0 is left, so there is nothing to
        // compare.
        if (s.button != form->BtnSil && s.row < int(s.lines.size())) {
            EXPECT_EQ(form->AdisyonDetayData->controller().currentRow(), s.row) << "the same row again";
        }
    }

    // Without lines: the quantity buttons do nothing, "Satır Sil" asks for a line.
    form->BtnArtir->click();
    script.expectInfo();
    form->BtnSil->click();
    EXPECT_EQ(script.texts().last(), QStringLiteral("Kayit secin"));

    // A line added by a touch leaves the list's amounts until the next change.
    form->RefreshSalesScreen(0);
    form->TAdet->setText(QStringLiteral("1"));
    touch(QStringLiteral("000101"));
    EXPECT_EQ(shown(*form->GridHizli, "STOPLAM"), QStringList{"0,00"});
}

// Three bills are listed and the delete button is pressed on each in turn: the two empty ones go,
// and the one with a line stays without any message.
TEST_F(SalesScreen, AnEmptyBillIsDeletedFromTheList) {
    start();
    const int withLines = otherTerminalBill(at("2025-03-15T10:00:00"), {{"000101", "1"}});
    const int empty = otherTerminalBill(at("2025-03-15T11:00:00"), {});
    // A stray line without a bill does not keep an empty bill.
    dm.ExecPos(QStringLiteral("INSERT INTO A_AdsSatir (FISID, URUNKODU, ADET) VALUES (NULL, '000101', 1)"),
               {});
    const int emptyToo = otherTerminalBill(at("2025-03-15T12:00:00"), {});
    form->RefreshSalesScreen(1);
    // Counted after the sign-in, so that the comparison at the end covers only what the delete
    // button might have said.
    const qsizetype shownBefore = script.texts().size();

    const struct {
        int bill;
        bool deleted;
    } cases[] = {{emptyToo, true}, {withLines, false}, {empty, true}};
    for (const auto& c : cases) {
        // The row is looked up by the bill's ID each time, because a deletion moves the rows below
        // it up.
        for (int r = 0; r < form->GridHizli->recordCount(); ++r)
            if (form->GridHizli->controller().value(r, QStringLiteral("ID")).toInt() == c.bill)
                form->GridHizli->controller().setCurrentRow(r);
        ASSERT_EQ(billOnScreen(), c.bill);
        form->BTN_Sil->click();
        EXPECT_EQ(dm.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM A_Adisyon WHERE ID = :ID"), {c.bill}),
                  c.deleted ? 0 : 1)
            << c.bill;
        EXPECT_EQ(shown(*form->GridHizli, "ID").contains(QString::number(c.bill)), !c.deleted);
    }
    EXPECT_EQ(script.texts().size(), shownBefore) << "nothing is said";

    // The list's focus on another bill than the one on screen.
    form->BtnYeniHizli->click();
    // Switching the page directly, instead of through a refresh, leaves the list as it was: its
    // focus is on the bill with lines while the screen holds the new one. With the two IDs apart,
    // the button reports both and deletes nothing.
    form->Pln_Secenek->setCurrentWidget(form->Tab_Pesin);
    script.expectMessage();
    form->BTN_Sil->click();
    EXPECT_EQ(script.texts().last(),
              QStringLiteral("INFO ID: %1 Grid ID: %2").arg(billOnScreen()).arg(withLines));
    // The bill with lines and the new sale are both still open.
    EXPECT_EQ(openBills(), 2);
}

// User 5 has no cash right. The bill is empty, so the right is the only thing that can stop its
// deletion.
TEST_F(SalesScreen, DeletingABillNeedsTheCashRight) {
    start(QStringLiteral("5"), QString());
    const int empty = otherTerminalBill(at("2025-03-15T11:00:00"), {});
    form->RefreshSalesScreen(1);
    script.expectMessage();
    form->BTN_Sil->click();
    EXPECT_EQ(script.texts().last(), QStringLiteral("Bu işlemi gerçekleştirmeye yetkiniz bulunmamaktadır."));
    EXPECT_EQ(dm.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM A_Adisyon WHERE ID = :ID"), {empty}), 1);
}

// With the setting on, opening the screen makes a new bill only when none is open: an empty one is
// taken again, and one with lines is shown on the list page. With the setting off, nothing is
// made. In each case at most one bill is open afterwards.
TEST_F(SalesScreen, OpeningWithANewSaleNeverPilesUpEmptyBills) {
    enum Existing { None, Empty, WithLines };
    const struct {
        const char* setting;
        Existing existing;
        int openAfter;
        int page;
    } cases[] = {
        {"1", None, 1, 0},
        {"1", Empty, 1, 0},
        {"1", WithLines, 1, 1},
        {"0", None, 0, 1},
    };
    for (const auto& c : cases) {
        // The loop shares one database, so the bills of the case before must go first, lines
        // before bills.
        admin.execScript(QStringLiteral("DELETE FROM A_AdsSatir; DELETE FROM A_Adisyon;"));
        TDM::IniWrite(QStringLiteral("HizliSatis"), QStringLiteral("Acildiginda YeniSatis Yap"),
                      QString::fromLatin1(c.setting));
        int existing = 0;
        // otherTerminalBill() writes through this connection, and here it has to run before
        // start(), as the bill must exist when the window opens. The connection is therefore made
        // by hand.
        dm.Conn.setConnInfo(TestDatabase::conninfo());
        dm.Connect(true);
        if (c.existing == Empty)
            existing = otherTerminalBill(at("2025-03-15T09:00:00"), {});
        else if (c.existing == WithLines)
            existing = otherTerminalBill(at("2025-03-15T09:00:00"), {{"000101", "1"}});
        start();
        const std::string what = std::string(c.setting) + " " + std::to_string(c.existing);
        EXPECT_EQ(openBills(), c.openAfter) << what;
        EXPECT_EQ(form->Pln_Secenek->currentIndex(), c.page) << what;
        // Whether it is empty or has lines, an existing bill is the one on screen after opening.
        if (c.existing != None) {
            EXPECT_EQ(billOnScreen(), existing) << what;
        }
        // Opening the list again adds nothing either.
        form->RefreshSalesScreen(1);
        EXPECT_EQ(openBills(), c.openAfter) << what;
    }
}

// The refresh must find the bill again by ID, not by row. Otherwise a bill opened elsewhere would
// push another one into its place, and the next touch would sell to the wrong customer.
TEST_F(SalesScreen, ARefreshKeepsTheBillOnScreenByItsId) {
    start();
    const int older = otherTerminalBill(at("2025-03-15T10:00:00"), {});
    const int newer = otherTerminalBill(at("2025-03-15T11:00:00"), {});
    form->RefreshSalesScreen(1);
    // The list shows the newest bill first, which puts the older one in row 1.
    ASSERT_EQ(shown(*form->GridHizli, "ID"), QStringList({QString::number(newer), QString::number(older)}));
    form->GridHizli->controller().setCurrentRow(1);
    ASSERT_EQ(billOnScreen(), older);

    // Another terminal opens a bill: the row of the bill on screen moves, the bill stays.
    const int newest = otherTerminalBill(at("2025-03-15T12:00:00"), {});
    form->RefreshSalesScreen(1);
    EXPECT_EQ(billOnScreen(), older);
    // The newest bill came in at the top and moved the older one from row 1 to row 2. A focus kept
    // by row number would now stand on the middle bill.
    EXPECT_EQ(form->GridHizli->controller().currentRow(), 2);
    form->RefreshSalesScreen(0);
    form->TAdet->setText(QStringLiteral("1"));
    touch(QStringLiteral("000101"));
    // The touch is the real proof: the line reaches the bill that was chosen and neither of the
    // two above it.
    EXPECT_EQ(linesOf(older), QStringList{"000101 1"});
    EXPECT_TRUE(linesOf(newer).isEmpty());
    EXPECT_TRUE(linesOf(newest).isEmpty());

    // Paid elsewhere: the newest bill is shown instead, and a line can no longer reach it.
    dm.ExecPos(
        QStringLiteral("UPDATE A_Adisyon SET KSAATI = LOCALTIMESTAMP, MASANO = 'ZHIZLI' WHERE ID = :ID"),
        {older});
    form->RefreshSalesScreen(1);
    EXPECT_EQ(billOnScreen(), newest);
}

// A bill with MODU 1 waits for payment. Cancelling leaves it waiting, and the second answer sets
// MODU back to 0.
TEST_F(SalesScreen, ABillWaitingForPaymentTakesOrdersAgainOnlyWhenAsked) {
    start();
    const int bill = otherTerminalBill(at("2025-03-15T10:00:00"), {{"000101", "1"}});
    const struct {
        int answer;
        int moduAfter;
    } cases[] = {{dialogs::Cancel, 1}, {dialogs::Second, 0}};
    for (const auto& c : cases) {
        // Set again for each case, so that every case starts from a waiting bill whatever the case
        // before did.
        dm.ExecPos(QStringLiteral("UPDATE A_Adisyon SET MODU = 1 WHERE ID = :ID"), {bill});
        form->RefreshSalesScreen(1);
        script.expectAsk3(c.answer);
        form->BtnHizliSiparis->click();
        EXPECT_EQ(script.shown().back().text, QStringLiteral("Fiş hesap bekliyor. Ne yapmak istersiniz?"));
        EXPECT_EQ(script.shown().back().buttons, QStringList({"Ödeme Al", "Sipariş Ekle", "Vazgec"}));
        EXPECT_EQ(dm.ScalarInt(QStringLiteral("SELECT MODU FROM A_Adisyon WHERE ID = :ID"), {bill}),
                  c.moduAfter);
        EXPECT_EQ(page(), form->TabSiparis) << "the order page after every answer";
    }
    // A bill that does not wait goes straight to the order page.
    form->RefreshSalesScreen(1);
    // The second case left the bill at MODU 0, so this click must get by without a scripted
    // answer. The order of the cases matters for that.
    form->BtnHizliSiparis->click();
    EXPECT_EQ(page(), form->TabSiparis);
}

// Checks the filling of the template on a made-up row first, then the panel with a real bill.
TEST_F(SalesScreen, TheInfoPanelFillsItsTemplateEscaped) {
    start();
    db::Query bill(
        dm.Conn, QStringLiteral("SELECT 7 AS ID, '<b>M&1</b>' AS MUSTERIKODU, 'Ali \"Veli\"' AS MUSTERIADI, "
                                "'[ID]' AS ACIKLAMA, '555' AS ALAN, "
                                "TIMESTAMP '2025-03-15 14:30:00' AS ASAATI"));
    // The row consists of constants and needs no stored bill. It holds characters with a meaning
    // in HTML and a value that looks like a placeholder itself.
    bill.open();
    // Values are escaped but the template's own tags are kept. A value is not searched again, so
    // an ACIKLAMA of "[ID]" stays as it is. Placeholders without a column in the row become empty,
    // and a lower-case name or a lone bracket is plain text.
    const struct {
        const char* sablon;
        const char* filled;
    } cases[] = {
        {"[ID]-[ID]", "7-7"},
        {"[MKODU]", "&lt;b&gt;M&amp;1&lt;/b&gt;"},
        {"<b>[MADI]</b>", "<b>Ali &quot;Veli&quot;</b>"},
        {"[ACIKLAMA]", "[ID]"},
        {"[MASA][DURUM][KISI][GARSON]|[TEL]|[ASAATI]", "|555|15.03.2025 14:30:00"},
        {"[id] [", "[id] ["},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfMainForm::FillBillInfo(QString::fromUtf8(c.sablon), bill), QString::fromUtf8(c.filled))
            << c.sablon;

    // The panel shows the template of the INI file with the bill's values.
    TDM::IniWrite(QStringLiteral("Masa Bilgileri HTML"), QStringLiteral("Hizli Satis"),
                  QStringLiteral("<FONT size=\"14\">[MADI] [ID]</FONT>"));
    form->BtnYeniHizli->click();
    EXPECT_EQ(form->pnlMasaBilgileri->text(),
              QStringLiteral("<span style=\"font-size:14pt\">Hızlı Satış %1</span>").arg(billOnScreen()));
}

// Calls AddLineToBill() directly, because the cases need codes, prices and negative quantities
// that no product button could deliver. Each must leave the bill without lines, whether or not it
// says why.
TEST_F(SalesScreen, ALineReachesOnlyAnOpenBill) {
    start();
    form->BtnYeniHizli->click();
    const int bill = billOnScreen();
    const db::Money ten = db::Money::fromInt(10);
    // 9.999.999.999.999 alone is within the limit, but times 20 it is 199.999.999.999.980 and
    // passes 99.999.999.999.999,9999. Times itself it is about 10 to the 26th, more than a 64-bit
    // integer can hold, so the check must not overflow on the way.
    const db::Money huge = *db::Money::parse(QStringLiteral("9999999999999"));
    const QString tooLarge =
        QStringLiteral("Sipariş verilirken hata: Satır tutarı (adet × birim fiyat) çok büyük: "
                       "en fazla 99.999.999.999.999,9999 olabilir.");
    // A zero quantity is told, while a negative one is dropped silently, which an empty message
    // stands for. The closed bill has to be the last case, since nothing opens it again.
    const struct {
        QString kodu;
        db::Money adet;
        bool closedFirst;
        QString message;
        // The price for the cases that do not give one of their own.
        db::Money fiyat = db::Money::fromInt(10);
    } cases[] = {
        {QStringLiteral("000101"), db::Money(), false, QStringLiteral("Adet hatalı")},
        {QStringLiteral("000101"), -ten, false, QString()},
        {QString(25, u'9'), ten, false, QStringLiteral("Sipariş verilirken hata: Ürün bulunamadı: 9999")},
        // Told before anything is sent, in Turkish; the server would say "numeric field overflow".
        {QStringLiteral("000101"), huge, false, tooLarge, db::Money::fromInt(20)},
        {QStringLiteral("000101"), ten, false, tooLarge, *db::Money::parse(QStringLiteral("99999999999999"))},
        {QStringLiteral("000101"), huge, false, tooLarge, huge},
        {QStringLiteral("000101"), ten, true, TBillStep::ClosedMessage},
    };
    for (const auto& c : cases) {
        if (c.closedFirst)
            dm.ExecPos(QStringLiteral("UPDATE A_Adisyon SET KSAATI = LOCALTIMESTAMP WHERE ID = :ID"), {bill});
        // A script of its own for each case, so that the texts counted below are those of this one
        // call.
        ScriptedDialogs said;
        if (!c.message.isEmpty())
            said.expectInfo();
        form->AddLineToBill(c.kodu, QStringLiteral("Çay"), c.adet, c.fiyat, ten);
        EXPECT_FALSE(form->SatirEklendi) << c.kodu.toStdString();
        EXPECT_EQ(said.texts().size(), c.message.isEmpty() ? 0 : 1);
        if (!c.message.isEmpty()) {
            // Only the start is compared, as some messages go on: the unknown code is 25 nines
            // long and only the first four are checked.
            EXPECT_TRUE(said.texts().first().startsWith(c.message)) << said.texts().first().toStdString();
        }
    }
    EXPECT_TRUE(linesOf(bill).isEmpty());
}

// Another terminal, on a second connection to the same database.
class SalesScreenBesideAnotherTerminal : public SalesScreen {
protected:
    // The base goes first, as it prepares the database. This connection is separate from the one
    // the window uses, so its changes reach the screen only when the screen reads again.
    void SetUp() override {
        SalesScreen::SetUp();
        other.setConnInfo(TestDatabase::conninfo());
        other.connect();
    }

    // What the bill panel shows: the lines by their IDs, the subtotal and the total.
    QString onScreen() const {
        // Written in the same form as stored(), line IDs, subtotal and total parted by "|", so
        // that the two texts can be compared directly.
        return shown(*form->AdisyonDetayData, "SATIRID").join(u',') + u'|' + form->TXTSatisTutar->text() +
               u'|' + form->txtTutar->text();
    }
    // The same of the bill as stored.
    QString stored(int id) {
        // The IDs are joined in ascending order to match the grid. A bill without lines gives an
        // empty text here, just as an empty grid does.
        const QString lines = row(
            QStringLiteral("SELECT string_agg(ID::text, ',' ORDER BY ID) FROM A_AdsSatir WHERE FISID = :ID"),
            {id});
        // The bill itself must exist, as its two amounts are read from the first row; the tests
        // call this only for bills that were not deleted.
        db::Query bill(dm.Conn, QStringLiteral("SELECT STOPLAM, TOPLAM FROM A_Adisyon WHERE ID = :ID"));
        bill.setParam(QStringLiteral("ID"), id);
        bill.open();
        return lines + u'|' + bill.money(QStringLiteral("STOPLAM")).toAmountText() + u'|' +
               bill.money(QStringLiteral("TOPLAM")).toAmountText();
    }

    db::Connection other;
};

// Every command that writes the bill on screen, on a bill another terminal closed, deleted, or
// closed and reopened since the screen showed it: the reason is told once and the screen shows
// the bill as it now is (a deleted one leaves it); a reopened bill takes the command.
TEST_F(SalesScreenBesideAnotherTerminal, EveryCommandOnTheBillTellsAChangeElsewhereOnceAndShowsTheBill) {
    // The price button opens its window through this hook, so the fake takes its place and the
    // command runs without a real dialog.
    const hooks::Install<TLinePriceChange> priceChange(priceWindow);
    start();
    // Runs every command against every kind of change. They reach the bill by different ways,
    // buttons on a line, a product button and the barcode box, and all must behave alike when it
    // is refused.
    const struct {
        const char* command;
        std::function<void()> run;
    } commands[] = {
        {"Artir", [&] { form->BtnArtir->click(); }},
        {"Azalt", [&] { form->BtnAzalt->click(); }},
        {"0,5", [&] { form->BtnYarim->click(); }},
        {"Satır Sil", [&] { form->BtnSil->click(); }},
        {"Fiyat Değiştir", [&] { form->Btn_FiyatYaz->click(); }},
        {"ürün düğmesi",
         [&] {
             form->TAdet->setText(QStringLiteral("1"));
             touch(QStringLiteral("000104"));
         }},
        {"barkod", [&] { scan(QStringLiteral("8690000000011")); }},
    };
    // Closing puts a "Z" before MASANO, and reopening takes it off again: HIZLI becomes ZHIZLI,
    // and substr from the second character gives HIZLI. An empty message means the command must go
    // through.
    const struct {
        const char* elsewhere;
        const char* sql;
        QString message;
    } changes[] = {
        {"kapatıldı", "UPDATE A_Adisyon SET KSAATI = LOCALTIMESTAMP, MASANO = 'Z' || MASANO WHERE ID = $1",
         TBillStep::ClosedMessage},
        {"silindi", "SELECT * FROM up_AdisyonSil('9', $1)", TBillStep::GoneMessage},
        {"kapatılıp geri alındı",
         "UPDATE A_Adisyon SET KSAATI = LOCALTIMESTAMP, MASANO = 'Z' || MASANO WHERE ID = $1;"
         "UPDATE A_Adisyon SET KSAATI = NULL, MASANO = substr(MASANO, 2) WHERE ID = $1",
         QString()},
    };
    for (const auto& change : changes)
        for (const auto& c : commands) {
            const std::string what = std::string(c.command) + " / " + change.elsewhere;
            // Each pairing gets a fresh bill, because the change elsewhere leaves the one before
            // closed, deleted or paid.
            form->BtnYeniHizli->click();
            const int id = billOnScreen();
            for (const char* kodu : {"000101", "000102"}) {
                form->TAdet->setText(QStringLiteral("2"));
                touch(QString::fromLatin1(kodu));
            }
            // The quick-sale list, read behind the order page, lists the bill.
            form->LoadQuickSales();
            focusLine(1);
            const QString before = stored(id);
            // The reopening consists of two statements. They are sent one at a time, as PostgreSQL
            // accepts only a single statement in a command with parameters.
            for (const QString& sql : QString::fromLatin1(change.sql).split(u';'))
                other.exec(sql, {id});

            ScriptedDialogs said;
            if (!change.message.isEmpty()) {
                said.expectInfo();
            }
            c.run();
            // The whole list of texts is compared, so a second message for the same refusal would
            // fail as well as a missing one.
            EXPECT_EQ(said.texts(), change.message.isEmpty() ? QStringList() : QStringList{change.message})
                << what;
            EXPECT_EQ(said.pending(), 0u) << what;
            // The bill was in the list before the change, so its absence now shows that the list
            // was read again and is not just old.
            if (!change.message.isEmpty()) {
                EXPECT_FALSE(shown(*form->GridHizli, "ID").contains(QString::number(id)))
                    << what << ": the quick-sale list is read again";
            }
            // A deleted bill has no stored row left to compare with, so the case ends after
            // checking that the screen let go of it.
            if (change.message == TBillStep::GoneMessage) {
                EXPECT_NE(billOnScreen(), id) << what;
                EXPECT_EQ(form->AdisyonDetayData->recordCount(), 0) << what;
                continue;
            }
            EXPECT_EQ(billOnScreen(), id) << what;
            EXPECT_EQ(onScreen(), stored(id)) << what;
            // Lines and totals are unchanged exactly when the command was refused. On the reopened
            // bill the equality must be false, which shows that the command really wrote.
            EXPECT_EQ(stored(id) == before, !change.message.isEmpty()) << what << ": written only when open";
            // The reopened bill is paid here, so that the next case starts on a new bill alone.
            if (change.message.isEmpty())
                other.exec(QStringLiteral("UPDATE A_Adisyon SET KSAATI = LOCALTIMESTAMP WHERE ID = $1"),
                           {id});
        }
}

// The commands of the quick-sale list on a bill another terminal closed or deleted since the list
// showed it: told once, the list read again on the same page; a closed bill stays shown as it now is.
TEST_F(SalesScreenBesideAnotherTerminal, TheQuickSaleListIsReadAgainAfterARefusal) {
    // The buttons are kept as pointers to members, because this table is set up before start() and
    // there is no window yet to take them from.
    const struct {
        const char* command;
        QPushButton* TfMainForm::*button;
    } commands[] = {{"Yeni Sipariş Ekle", &TfMainForm::BtnHizliSiparis}, {"Fişi Sil", &TfMainForm::BTN_Sil}};
    const struct {
        const char* elsewhere;
        const char* sql;
        QString message;
    } changes[] = {
        {"kapatıldı", "UPDATE A_Adisyon SET KSAATI = LOCALTIMESTAMP, MASANO = 'ZHIZLI' WHERE ID = $1",
         TBillStep::ClosedMessage},
        {"silindi", "SELECT * FROM up_AdisyonSil('9', $1)", TBillStep::GoneMessage},
    };
    start();
    // This bill stays open all the time. It is the one row expected in the list after each
    // refusal, and the bill the screen falls back to when the other is deleted.
    const int kept = otherTerminalBill(at("2025-03-15T09:00:00"), {{"000101", "1"}});
    for (const auto& change : changes)
        for (const auto& c : commands) {
            const std::string what = std::string(c.command) + " / " + change.elsewhere;
            // The bill is empty, so without the change elsewhere the delete button would have
            // taken it. The refusal can only come from that change.
            const int id = otherTerminalBill(at("2025-03-15T10:00:00"), {});
            form->RefreshSalesScreen(1);
            form->GridHizli->setCurrentKey(id);
            ASSERT_EQ(billOnScreen(), id) << what;
            other.exec(QString::fromLatin1(change.sql), {id});
            // The whole row is read as one text, so a change in any column would show. For a
            // deleted bill it is empty and is not used.
            const QString before =
                row(QStringLiteral("SELECT a::text FROM A_Adisyon a WHERE ID = :ID"), {id});

            ScriptedDialogs said;
            said.expectInfo();
            (form.get()->*c.button)->click();
            EXPECT_EQ(said.texts(), QStringList{change.message}) << what;
            EXPECT_EQ(page(), form->Tab_Pesin) << what;
            EXPECT_EQ(shown(*form->GridHizli, "ID"), QStringList{QString::number(kept)}) << what;
            if (change.message == TBillStep::ClosedMessage) {
                EXPECT_EQ(billOnScreen(), id) << what << ": shown as it now is";
                EXPECT_EQ(row(QStringLiteral("SELECT a::text FROM A_Adisyon a WHERE ID = :ID"), {id}), before)
                    << what << ": nothing written";
            } else {
                // With its bill gone, the screen goes over to the one that is left.
                EXPECT_EQ(billOnScreen(), kept) << what;
            }
        }
}

// "Parçalı Ödeme Al" where unsent lines need no asking marks the lines sent only on a bill still
// open when they are written: another terminal closes or deletes it while the command runs.
TEST_F(SalesScreenBesideAnotherTerminal, ThePaymentMarksTheLinesSentOnlyOnAnOpenBill) {
    // A null sql stands for the case without any change, where the payment window opens and the
    // lines are marked.
    const struct {
        const char* elsewhere;
        const char* sql;
        QString message;
    } changes[] = {
        {"açık", nullptr, QString()},
        {"kapatıldı", "UPDATE A_Adisyon SET KSAATI = LOCALTIMESTAMP, MASANO = 'ZHIZLI' WHERE ID = $1",
         TBillStep::ClosedMessage},
        {"silindi", "SELECT * FROM up_AdisyonSil('9', $1)", TBillStep::GoneMessage},
    };
    start();
    dm.SetSetting(QStringLiteral("Odeme Islem"), QStringLiteral("Odeme alirken fis yazmadiysa sorma"),
                  QStringLiteral("1"));
    for (const auto& change : changes) {
        form->BtnYeniHizli->click();
        const int id = billOnScreen();
        form->TAdet->setText(QStringLiteral("1"));
        touch(QStringLiteral("000101"));
        // The line is put back to not written and not sent, so that a change to 1/1 can only come
        // from the payment command.
        dm.ExecPos(QStringLiteral("UPDATE A_AdsSatir SET YAZ = 0, SIP = 0 WHERE FISID = :ID"), {id});

        ScriptedDialogs said;
        std::future<void> committed;
        if (change.sql) {
            // Still open when the screen asks; closed or deleted by the time the lines are written.
            other.begin();
            // The change stays in an open transaction. The window's reads still find the bill
            // open, while its write has to wait for the row this transaction holds.
            other.exec(QString::fromLatin1(change.sql), {id});
            // The commit has to come from another thread, as this one is stuck in the click until
            // the lock is free. It waits until someone is waiting for the lock, so the bill always
            // changes between the window's check and its write.
            committed = std::async(std::launch::async, [this] {
                waitForLockWait();
                other.commit();
            });
            said.expectInfo();
        } else {
            // On the open bill the payment window does appear and is closed at once; its class
            // name is then the only entry in the script's texts.
            said.expectModal([](QDialog& window) { dynamic_cast<TFOdemeAl&>(window).btnKapat->click(); });
        }
        form->btnParcaliOdeme->click();
        // Besides waiting for the thread, get() passes on an exception thrown there, and only
        // after it may this thread use the connection again.
        if (committed.valid())
            committed.get();
        EXPECT_EQ(said.texts(), change.sql ? QStringList{change.message} : QStringList{"TFOdemeAl"})
            << change.elsewhere;
        // The lines of a deleted bill are found in A_SilAdsSatir, so both tables are searched. The
        // bill has a single line, hence one pair: 0/0 when refused, 1/1 when marked.
        EXPECT_EQ(
            row(QStringLiteral("SELECT string_agg(YAZ || '/' || SIP, ',') FROM (SELECT YAZ, SIP FROM "
                               "A_AdsSatir WHERE FISID = :ID UNION ALL SELECT YAZ, SIP FROM A_SilAdsSatir "
                               "WHERE FISID = :ID) lines"),
                {id}),
            change.sql ? QStringLiteral("0/0") : QStringLiteral("1/1"))
            << change.elsewhere;
        EXPECT_EQ(billOnScreen() == id, change.message != TBillStep::GoneMessage) << change.elsewhere;
        EXPECT_EQ(shown(*form->GridHizli, "ID").contains(QString::number(id)), !change.sql)
            << change.elsewhere;
    }
}

// The button was filled before the product was deleted, so the touch still sends its code. The
// refusal has to come from the server's data, and the message tells the cashier how to bring the
// buttons up to date.
TEST_F(SalesScreen, AProductDeletedElsewhereIsRefusedFromItsStaleButton) {
    start();
    form->BtnYeniHizli->click();
    const int bill = billOnScreen();
    // Another terminal deletes a product whose button this one still shows.
    admin.exec(QStringLiteral("DELETE FROM URUN WHERE KODU = '000104'"));
    script.expectInfo();
    form->TAdet->setText(QStringLiteral("1"));
    touch(QStringLiteral("000104"));
    EXPECT_FALSE(form->SatirEklendi);
    EXPECT_EQ(script.texts().last(),
              QStringLiteral("Sipariş verilirken hata: Ürün bulunamadı: 000104. Ürün başka bir terminalde "
                             "silinmiş ya da kodu değiştirilmiş; satır eklenmedi. Ürünlerin güncel halini "
                             "görmek için grubu yeniden seçin."));
    EXPECT_TRUE(linesOf(bill).isEmpty());
    EXPECT_EQ(script.pending(), 0u);
}

TEST_F(SalesScreen, PriceChangeOfTheFocusedLineRecomputesTheBill) {
    start();
    form->BtnYeniHizli->click();
    for (const char* kodu : {"000101", "000102"}) {
        form->TAdet->setText(QStringLiteral("2"));
        touch(QString::fromLatin1(kodu));
    }
    QList<int> opened;
    const hooks::Install<TLinePriceChange> priceChange(
        [&](TDM& data, const TBilgiler&, int adisyonId, int satirId) -> std::optional<TBillStep> {
            opened << satirId;
            return data.ChangeLinePrice(adisyonId, satirId, db::Money::fromInt(7), QStringLiteral("2"));
        });
    focusLine(1);
    // The ID is read before the click, as the lines are read anew after the change.
    const int line = form->AdisyonDetayData->controller().value(1, QStringLiteral("SATIRID")).toInt();
    form->Btn_FiyatYaz->click();
    EXPECT_EQ(opened, QList<int>{line});
    // The first line stays at 2 × 10 = 20 and the second becomes 2 × 7 = 14, so the subtotal goes
    // from 45 to 34.
    EXPECT_EQ(form->TXTSatisTutar->text(), QStringLiteral("34,00"));
    EXPECT_EQ(form->AdisyonDetayData->controller().currentRow(), 1);
}

// No bill is open here, yet the message is about the right, so the right is checked before the
// bill and the line.
TEST_F(SalesScreen, PriceChangeNeedsTheCashRight) {
    start(QStringLiteral("5"), QString());
    script.expectInfo();
    form->Btn_FiyatYaz->click();
    EXPECT_EQ(script.texts().last(), QStringLiteral("Kasa yetkiniz bulunmamaktadir."));
}

TEST_F(SalesScreen, LeavingTheOrderPageClearsQuantityAndBarcode) {
    start();
    form->BtnYeniHizli->click();
    form->activateWindow();
    // Qt gives the focus to a widget only in an active window. Without this wait the focus changes
    // below might never be reported, and nothing would be cleared.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->TAdet->setText(QStringLiteral("2,5"));
    form->LabeledEdit1->setText(QStringLiteral("869"));
    form->TAdet->setFocus();
    form->lstUrun->setFocus();
    EXPECT_EQ(form->TAdet->text(), QStringLiteral("2,5")) << "still on the page";
    // The list of lines lies outside the order page, unlike the product grid, so this is the move
    // that counts as leaving. The quantity goes to "0" and the barcode box is emptied.
    form->AdisyonDetayData->table()->setFocus();
    EXPECT_EQ(form->TAdet->text(), QStringLiteral("0"));
    EXPECT_EQ(form->LabeledEdit1->text(), QString());
}

// Covers a complete library, one that is found but not usable, and none at all. Only the first
// gets a call, and the sale is opened in all three.
TEST_F(SalesScreen, TheCustomerDisplayIsToldOfEveryNewSale) {
    const struct {
        const char* library;
        bool aktif;
        int calls;
    } cases[] = {
        {TEZGO_FAKE_DISPLAY, true, 1},
        {TEZGO_FAKE_DISPLAY_PARTIAL, false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        TDM::IniWrite(QStringLiteral("Sistem"), QStringLiteral("LCD Ekran DLL"),
                      QString::fromLatin1(c.library));
        // Each case makes a new window, as the library named in the INI file must be taken up
        // afresh.
        start();
        EXPECT_EQ(form->LcdAktif(), c.aktif) << c.library;
        // The counter lives as long as the process, so only its growth is compared. The complete
        // library is counted in every case, which also shows that a window with another setting
        // does not reach it.
        const int before = displayCalls(TEZGO_FAKE_DISPLAY);
        form->BtnYeniHizli->click();
        EXPECT_EQ(displayCalls(TEZGO_FAKE_DISPLAY) - before, c.calls) << c.library;
        EXPECT_GT(billOnScreen(), 0) << "the sale goes on with or without a display";
    }
    // The partial library has the counter too, as a missing one would give -1; it was simply not
    // called.
    EXPECT_EQ(displayCalls(TEZGO_FAKE_DISPLAY_PARTIAL), 0);
}

TEST_F(SalesScreen, TheAdvertisingApplicationHearsOfThePaymentFlow) {
    start();
    LocalHttpListener app(true);
    // Replaces the window's notifier with one that talks to the test's own listener, on the port
    // this got.
    form->Reklam = std::make_shared<TReklamEkrani>(app.port());
    int finished = 0;
    QObject::connect(&form->Reklam->Http(), &device::HttpNotifier::finished, [&] { ++finished; });
    // A request goes out when the setting is "1" or another text such as "ekran", and the flag is
    // false. A setting of "0" or a true flag keeps it back.
    const struct {
        const char* setting;
        bool flag;
        bool sends;
    } cases[] = {{"1", false, true}, {"ekran", false, true}, {"0", false, false}, {"1", true, false}};
    for (const auto& c : cases) {
        TDM::IniWrite(QStringLiteral("Entegrasyon"), QStringLiteral("Harici ekran reklam uygulamasi"),
                      QString::fromLatin1(c.setting));
        // The listener keeps the requests of all cases, so only those added since here are
        // counted, while the count of finished ones starts again at 0.
        const qsizetype before = app.requests().size();
        finished = 0;
        form->NotifyAdDisplay(c.flag);
        // One request that surely goes: what the case sent has arrived by its end.
        form->Reklam->NotifyAdDisplay(false, QStringLiteral("1"));
        // One for the request that surely goes, and one more when the case itself sends.
        const int expected = c.sends ? 2 : 1;
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished == expected; }, 5000)) << c.setting;
        EXPECT_EQ(app.requests().size() - before, expected) << c.setting << " " << c.flag;
    }
    for (const QString& request : app.requests())
        EXPECT_TRUE(request.startsWith(QStringLiteral("GET /KorvResim HTTP/1.1\r\n")));
}

// Goes through the same button twice: first it is stopped by a line that is not sent, then the
// setting lets it through and the bill is paid in cash.
TEST_F(SalesScreen, PaymentIsTakenFromTheSalesScreen) {
    start();
    form->BtnYeniHizli->click();
    const int bill = billOnScreen();
    form->TAdet->setText(QStringLiteral("2"));
    touch(QStringLiteral("000101"));

    // Lines not yet sent to the kitchen stop the payment unless quick mode sends them with it.
    dm.ExecPos(QStringLiteral("UPDATE A_AdsSatir SET SIP = 0 WHERE FISID = :ID"), {bill});
    script.expectInfo();
    form->btnParcaliOdeme->click();
    EXPECT_EQ(script.texts().last(), QStringLiteral("Bekleyen siparişler var"));

    dm.SetSetting(QStringLiteral("Odeme Islem"), QStringLiteral("Hizli mod Odeme alirken uretim fisi gonder"),
                  QStringLiteral("1"));
    // Paying the rest in cash covers the full 20 (2 × 10), and the print button then completes the
    // bill. The question about the slip comes after this window, so the answers are scripted in
    // that order.
    script.expectModal([](QDialog& window) {
        auto& payment = dynamic_cast<TFOdemeAl&>(window);
        payment.BtnNakitKalan->click();
        payment.btnYazdir->click();
    });
    script.expectChoose2(2); // no bill slip
    form->btnParcaliOdeme->click();
    // The whole amount is booked as cash, the table name has its "Z" and the closing time is set;
    // a true value reads as 1 here.
    EXPECT_EQ(row(QStringLiteral("SELECT ONAKIT, MASANO, KSAATI IS NOT NULL FROM A_Adisyon WHERE ID = :ID"),
                  {bill}),
              QStringLiteral("20|ZHIZLI|1"));
    EXPECT_EQ(
        dm.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM A_YazimKuyrugu WHERE AdisyonID = :ID AND Tur = 0"),
                     {bill}),
        1)
        << "the production slip is queued once, by the completion";
    EXPECT_EQ(billOnScreen(), 0) << "the paid bill left the quick-sale list";
    EXPECT_EQ(script.pending(), 0u);
}

TEST_F(SalesScreen, PaymentNeedsTheCashRight) {
    start(QStringLiteral("5"), QString());
    script.expectInfo();
    form->btnParcaliOdeme->click();
    EXPECT_EQ(script.texts().last(), QStringLiteral("Kasa yetkiniz bulunmamaktadir."));
}

// A run on the device may pay the bill at any moment, so a new line or a second payment has to
// wait for it. Leaving the program is still possible, but only after a question.
TEST_F(SalesScreen, NothingChangesOrPaysABillWhileTheDeviceWorksOnIt) {
    FakeKartelon kartelon;
    const int bill = startHeldDeviceRun(kartelon);
    ASSERT_GT(bill, 0);
    const QString busy = TPosOdeme::BusyMessage(bill);
    // The answers are used in the order of the three actions: the touch and the payment are told
    // that the device is busy, and the exit is answered with no.
    script.expectInfo().expectInfo().expectConfirm(false);
    form->TAdet->setText(QStringLiteral("1"));
    touch(QStringLiteral("000102"));
    form->btnParcaliOdeme->click();
    form->btnKapat->click();
    EXPECT_EQ(script.texts().mid(script.texts().size() - 3),
              QStringList({busy, busy, "Ödeme cihazında süren bir işlem var. Yine de çıkılsın mı?"}));
    // Only the line from before the run is there; the touched product was not added.
    EXPECT_EQ(linesOf(bill), QStringList({"000101 1"}));
    EXPECT_TRUE(form->isVisible()) << "the cashier chose to stay";
    // A close request of the window manager asks the same.
    script.expectConfirm(false);
    form->close();
    EXPECT_EQ(script.texts().last(),
              QStringLiteral("Ödeme cihazında süren bir işlem var. Yine de çıkılsın mı?"));
    EXPECT_TRUE(form->isVisible());

    kartelon.hold(false);
    // Lets the run end before the test does, so that it does not go on after the fake device is
    // gone. Once it is over, the bill is found closed by the payment the fake made.
    ASSERT_TRUE(QTest::qWaitFor([] { return !TPosOdeme::AnyRunning(); }, 20000));
    EXPECT_EQ(row(QStringLiteral("SELECT MASANO FROM A_Adisyon WHERE ID = :ID"), {bill}),
              QStringLiteral("ZHIZLI"));
}

TEST_F(SalesScreen, DeviceRunTextsShowInTheInfoPanelAndTheUserPanelStays) {
    FakeKartelon kartelon;
    const int bill = startHeldDeviceRun(kartelon);
    ASSERT_GT(bill, 0);
    EXPECT_EQ(form->StatusBar1->text(),
              QStringLiteral("Fiş %1 için ödeme başlatıldı. Cihaz: PAV1").arg(bill));
    EXPECT_TRUE(form->lblKullanici->isVisible());
    // A temporary message in Qt's status bar would hide the ordinary widgets in it, among them the
    // user panel. The run's texts therefore have to go to the label and leave this one empty.
    EXPECT_EQ(form->statusBar()->currentMessage(), QString());

    kartelon.hold(false);
    const QString done = QStringLiteral("POS ödeme tamamlandı. Adisyon: %1").arg(bill);
    // The text comes only when the run has ended in the background, so it is waited for with the
    // event loop running.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->StatusBar1->text() == done; }, 20000))
        << form->StatusBar1->text().toStdString();
    EXPECT_TRUE(form->lblKullanici->isVisible());

    form->BtnYeniHizli->click();
    EXPECT_EQ(form->StatusBar1->text(), QString()) << "a new sale starts with an empty status line";
}

// While the link is down the bill stays on screen as last read and every command that needs the
// server says so; after the reconnect the same bill and line are shown again and work.
TEST_F(SalesScreen, WhileTheLinkIsDownTheBillStaysShownAndAfterTheReconnectItWorks) {
    start();
    form->BtnYeniHizli->click();
    const int bill = billOnScreen();
    for (const char* kodu : {"000101", "000102"}) {
        form->TAdet->setText(QStringLiteral("1"));
        touch(QString::fromLatin1(kodu));
    }
    // Opening the list fills it with the one bill, so that the checks during the break can show
    // that its row stays too.
    form->btnFisListesi->click();
    ASSERT_EQ(form->GridHizli->recordCount(), 1);
    focusLine(1);

    // The server refuses new sessions until the test lets them in again.
    db::Connection server;
    // PostgreSQL does not let a session block new connections to the database it is connected to,
    // so this one uses the server's own connection data.
    server.setConnInfo(TestDatabase::serverConninfo());
    const auto allowConnections = [&](bool allow) {
        server.exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS %2")
                        .arg(TestDatabase::name(), allow ? QStringLiteral("true") : QStringLiteral("false")));
    };
    allowConnections(false);
    // Runs on every way out of the test, also after a failed ASSERT. Otherwise the database would
    // stay shut and the following tests could not connect.
    const auto reopen = qScopeGuard([&] { allowConnections(true); });
    // The window's own session tells its process number, and the admin session ends it. Sessions
    // that are already open are not touched by the block, so admin goes on working.
    admin.exec(QStringLiteral("SELECT pg_terminate_backend($1)"),
               {dm.ScalarInt(QStringLiteral("SELECT pg_backend_pid()"))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dm.Conn.isConnected(); }, 5000));

    const QString unreachable = QStringLiteral(
        "Veritabanı bağlantısı kurulamadı ya da koptu. Ağ bağlantısını ve sunucuyu kontrol edip işlemi "
        "yeniden deneyin.");
    const struct {
        const char* command;
        QPushButton* button;
    } commands[] = {
        {"Artir", form->BtnArtir},
        {"Satır Sil", form->BtnSil},
        {"Fiş Listesi", form->btnFisListesi},
        {"Yeni  Satiş", form->BtnYeniHizli},
    };
    // Two commands change the focused line, one reads the list and one opens a bill. Each must
    // tell the same text once and leave bill, lines, focus, list row and the total of 10 + 12,50 =
    // 22,50 as they were.
    for (const auto& [command, button] : commands) {
        const qsizetype before = script.texts().size();
        script.expectInfo();
        button->click();
        EXPECT_EQ(script.texts().mid(before), QStringList{unreachable}) << command;
        EXPECT_EQ(billOnScreen(), bill) << command;
        EXPECT_EQ(shown(*form->AdisyonDetayData, "ADI"), QStringList({"Çay", "Kahve"})) << command;
        EXPECT_EQ(shown(*form->AdisyonDetayData, "ADET"), QStringList({"1", "1"})) << command;
        EXPECT_EQ(form->AdisyonDetayData->controller().currentRow(), 1) << command;
        EXPECT_EQ(form->GridHizli->recordCount(), 1) << command;
        EXPECT_EQ(form->txtTutar->text(), QStringLiteral("22,50")) << command;
    }
    // Asked through the admin session, which is still connected: the new-sale button made no
    // second bill.
    EXPECT_EQ(admin.exec(QStringLiteral("SELECT COUNT(*) FROM A_Adisyon"))->value(0, 0).toInt(), 1);

    // The spy is set up before the tick, so that a reconnect that comes quickly is not missed.
    QSignalSpy reconnected(&form->TBaglantiTest, &TKeepAlive::reconnected);
    allowConnections(true);
    // Called by hand once the server takes sessions again, so that the test does not have to wait
    // for the next regular check.
    form->TBaglantiTest.Tick();
    ASSERT_TRUE(reconnected.wait(5000));

    EXPECT_EQ(billOnScreen(), bill);
    EXPECT_EQ(shown(*form->AdisyonDetayData, "ADI"), QStringList({"Çay", "Kahve"}));
    EXPECT_EQ(form->AdisyonDetayData->controller().currentRow(), 1) << "the same line, found by its ID";
    EXPECT_EQ(form->GridHizli->recordCount(), 1);
    EXPECT_EQ(form->txtTutar->text(), QStringLiteral("22,50"));
    form->BtnArtir->click();
    // The quantity goes up on the second line, which shows that the restored focus leads to the
    // right row and that the new session can write.
    EXPECT_EQ(linesOf(bill), QStringList({"000101 1", "000102 2"}));
    EXPECT_EQ(shown(*form->AdisyonDetayData, "ADET"), QStringList({"1", "2"}));
    EXPECT_EQ(script.pending(), 0u);
}
