// The product selection reports: the text formats, the lines of the three reports on bills of
// several days, departments and groups, and the window around them.
#include "ReportsFixture.h"
#include "reports/FUrunSecimliRapor.h"
#include "support/ServerOutOfReach.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextEdit>

using db::Money;
namespace colors = reportcolors;

namespace {

// Only for literals that parse, because the result is dereferenced without a test.
Money money(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
}

// Drops colour and style, so a whole report can be compared as plain text and the formatting
// checked on single lines.
QStringList texts(const QList<TReportLine>& lines) {
    QStringList result;
    for (const TReportLine& line : lines)
        result << line.text;
    return result;
}

} // namespace

// A width only ever pads: a minus sign aligns left, otherwise right, and the "|" makes trailing
// blanks visible. "n" groups thousands with dots, and 1.234.567,50 fills its 12 places exactly,
// while "f" writes 1234,500 without grouping. -12.345 rounds away from zero to -12,35. An empty
// text in "%1s" still takes one place, which explains the extra blank in the total lines.
TEST(ReportText, PatternsPadAndWriteNumbersTheTurkishWay) {
    struct Case {
        const char* pattern;
        QList<TFormatArg> args;
        const char* expected;
    };
    const QList<Case> cases = {
        {"%-15s|", {"Çay"}, "Çay            |"},
        {"%5s|", {"Adet"}, " Adet|"},
        {"%-3s|", {"Uzun metin"}, "Uzun metin|"}, // never cut
        {"Adet: %12.2n", {money("1234567.5")}, "Adet: 1.234.567,50"},
        {"%9.2n", {money("-12.345")}, "   -12,35"},
        {"%8.3f|%4d|%%", {money("1234.5"), 42}, "1234,500|  42|%"},
        {"ADET : %1s %12.2n", {QString(), money("3")}, "ADET :           3,00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatLine(QString::fromUtf8(c.pattern), c.args), QString::fromUtf8(c.expected))
            << c.pattern;

    // The limit counts the ellipsis: 14 characters and "…" make 15. The next text is exactly 15
    // long and stays whole.
    EXPECT_EQ(ShortenText(QStringLiteral("Türk Kahvesi Duble"), 15), QStringLiteral("Türk Kahvesi D…"));
    EXPECT_EQ(ShortenText(QStringLiteral("Türk Kahvesi D1"), 15), QStringLiteral("Türk Kahvesi D1"));
    EXPECT_EQ(ShortenText(QStringLiteral("Çay"), 15), QStringLiteral("Çay"));
}

// Adds a small set of sales with known sums to the reports fixture. Bills 1 and 2 carry an invoice
// flag of 0 or 1, bill 3 has none, bill 4 is dated a day too late and bill 5 has no lines. Each of
// them tests one condition of the report query, so a changed quantity or amount here moves the
// expected texts of several tests.
class ProductReports : public ReportsFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, as the statements below use the connection and tables it
        // prepares.
        ReportsFixture::SetUp();
        admin.execScript(QStringLiteral(
            "DELETE FROM UGRUP; DELETE FROM DEPARTMAN;"
            "INSERT INTO DEPARTMAN (KODU, ADI, ADISYON) VALUES ('10', 'Salon', 1), ('30', 'Depo', 0);"
            "INSERT INTO UGRUP (KODU, ADI) VALUES ('01', 'Sıcak İçecekler'), "
            "('02', 'Fırından Gelen Şerbetli Tatlılar Grubu');"
            "INSERT INTO URUN (KODU, ADI, GRUP) VALUES ('0101', 'Çay', '01'), "
            "('0102', 'Türk Kahvesi Duble Fincan', '01'), ('0201', 'Baklava', '02'), ('0901', 'Su', NULL);"));
        // 14 and 15 March are reported; the 16th lies outside.
        bill(1, "2025-03-14", "10", "0", {{"0101", "2", "50"}, {"0102", "1", "60"}, {"0901", "1", "10"}});
        // Department 22 is not among the departments inserted above, yet its sales count in the
        // reports over all departments.
        bill(2, "2025-03-15", "22", "1", {{"0101", "1", "25"}, {"0201", "2", "160"}});
        bill(3, "2025-03-15", "22", "NULL", {{"0101", "4", "100"}});
        // Ten teas for 250, large enough to be noticed in any total if the end date let the 16th
        // through.
        bill(4, "2025-03-16", "10", "0", {{"0101", "10", "250"}});
        // A bill without lines gives a row with no product and zero sums in the report over all
        // groups.
        bill(5, "2025-03-15", "10", "0", {});
    }

    // Writes one bill and its lines, each given as product code, quantity and amount.
    void bill(int id, const char* ptarih, const char* dept, const char* faturali,
              std::initializer_list<std::tuple<const char*, const char*, const char*>> lines) {
        // The flag is put into the statement as text, so "NULL" becomes a real SQL null. The other
        // values are bound as parameters.
        admin.exec(QStringLiteral("INSERT INTO A_Adisyon (ID, PTARIH, DEPKODU, MASANO, FATURALI) VALUES "
                                  "($1, $2::date, $3, 'ZHIZLI', %1)")
                       .arg(QString::fromUtf8(faturali)),
                   {id, QString::fromUtf8(ptarih), QString::fromUtf8(dept)});
        for (const auto& [kodu, adet, tutar] : lines)
            admin.exec(QStringLiteral("INSERT INTO A_AdsSatir (FISID, URUNKODU, ADET, TUTAR) VALUES ($1, $2, "
                                      "$3::numeric, $4::numeric)"),
                       {id, QString::fromUtf8(kodu), QString::fromUtf8(adet), QString::fromUtf8(tutar)});
    }

    // Both days with the code "00" for department and group, which stands for no restriction. The
    // names only feed the heading lines of the report.
    TUrunRaporSecimi all(TInvoicedBills invoiced = TInvoicedBills::Flagged) {
        return {QDate(2025, 3, 14),
                QDate(2025, 3, 15),
                QStringLiteral("00"),
                QStringLiteral("Tüm Departmanlar"),
                QStringLiteral("00"),
                QStringLiteral("Tüm Ürün Grupları"),
                invoiced};
    }

    // Quantity and amount of the lines of the reported bills, summed apart from the report.
    QString sums(const QString& where) {
        // The inner join leaves out bills without lines, which add nothing to a sum, and COALESCE
        // turns an empty selection into 0. The result is one text such as "7|305", quantity before
        // amount.
        return row(QStringLiteral("SELECT COALESCE(SUM(S.ADET), 0)::numeric(18,2), "
                                  "COALESCE(SUM(S.TUTAR), 0)::numeric(18,2) FROM A_Adisyon A "
                                  "JOIN A_AdsSatir S ON S.FISID = A.ID WHERE ") +
                   where);
    }
};

TEST_F(ProductReports, QuantityAndAmountOfEveryGroupAndDepartment) {
    TUrunSecimliSorgu sorgu(dm);
    // The same selection goes in twice: ProductSales filters the rows by it, ProductReport writes
    // it into the heading. The last argument adds the amounts. Groups follow their names, so group
    // 02 (Fırından) precedes 01 (Sıcak). Tea sums 2 and 1 to 3,00 and 50 and 25 to 75,00. The
    // grand total also takes in the product without a group: 2 + 4 + 1 = 7 and 160 + 135 + 10 =
    // 305.
    const QList<TReportLine> lines = TUrunSecimliSorgu::ProductReport(all(), sorgu.ProductSales(all()), true);
    // Bill 3 has no invoice flag and is left out; the bill without lines and the product without
    // a group come first, with no group head of their own.
    EXPECT_EQ(texts(lines), QStringList({
                                "Tar.: 14.03.2025 - 15.03.2025",
                                "00 - Tüm Departmanlar",
                                "00 - Tüm Ürün Grupları",
                                "",
                                "                 0,00      0,00",
                                "Su               1,00     10,00",
                                "",
                                "*** Fırından Gelen Şerbetli Tatlı…",
                                "Ürün Adı         Adet     Tutar",
                                "-----------------------------",
                                "Baklava          2,00    160,00",
                                "*** Grup Toplamı",
                                "Adet:         2,00",
                                "Tutar:       160,00",
                                "",
                                "",
                                "*** Sıcak İçecekler",
                                "Ürün Adı         Adet     Tutar",
                                "-----------------------------",
                                "Çay              3,00     75,00",
                                "Türk Kahvesi D…  1,00     60,00",
                                "",
                                "*** Grup Toplamı",
                                "Adet:         4,00",
                                "Tutar:       135,00",
                                "",
                                QString(30, u'='),
                                "*** GENEL TOPLAMLAR *** ",
                                "ADET :           7,00",
                                "TUTAR:         305,00",
                            }));
    EXPECT_EQ(sums(QStringLiteral("A.PTARIH BETWEEN '2025-03-14' AND '2025-03-15' AND A.FATURALI IN (0, 1)")),
              QStringLiteral("7|305"));
    EXPECT_EQ(lines[0],
              (TReportLine{QStringLiteral("Tar.: 14.03.2025 - 15.03.2025"), TFontStyle::Bold, colors::Teal}));
    EXPECT_EQ(lines[7].color, colors::Navy);
    EXPECT_EQ(lines[8].style, TFontStyles(TFontStyle::Italic));
    EXPECT_EQ(lines[11], (TReportLine{QStringLiteral("*** Grup Toplamı"), TFontStyle::Bold, colors::Purple}));
    // A product row equals a line built from its text alone, so it keeps the default style and
    // colour.
    EXPECT_EQ(lines[10], (TReportLine{QStringLiteral("Baklava          2,00    160,00")}));
    EXPECT_EQ(lines.last().color, colors::Green);
}

TEST_F(ProductReports, QuantityOfOneDepartmentAndGroup) {
    TUrunRaporSecimi secim = all();
    secim.DeptCode = QStringLiteral("10");
    secim.DeptName = QStringLiteral("Salon");
    secim.GroupCode = QStringLiteral("01");
    secim.GroupName = QStringLiteral("Sıcak İçecekler");
    TUrunSecimliSorgu sorgu(dm);
    // In these two days department 10 has bills 1 and 5. The group condition removes the water of
    // bill 1 and the empty row of bill 5, leaving tea 2 and coffee 1. With false as the last
    // argument the amount column and both amount totals are missing.
    EXPECT_EQ(texts(TUrunSecimliSorgu::ProductReport(secim, sorgu.ProductSales(secim), false)),
              QStringList({
                  "Tar.: 14.03.2025 - 15.03.2025",
                  "10 - Salon",
                  "01 - Sıcak İçecekler",
                  "",
                  "",
                  "*** Sıcak İçecekler",
                  "Ürün Adı                  Adet",
                  "-----------------------------",
                  "Çay                      2,00",
                  "Türk Kahvesi D…          1,00",
                  "",
                  "*** Grup Toplamı",
                  "Adet:         3,00",
                  "",
                  QString(30, u'='),
                  "*** GENEL TOPLAMLAR *** ",
                  "ADET :           3,00",
              }));
    // The flag condition can be left out here, because both bills of department 10 in the range
    // carry the flag 0.
    EXPECT_EQ(sums(QStringLiteral("A.PTARIH BETWEEN '2025-03-14' AND '2025-03-15' AND A.DEPKODU = '10' AND "
                                  "S.URUNKODU IN (SELECT KODU FROM URUN WHERE GRUP = '01')")),
              QStringLiteral("3|110"));
}

TEST_F(ProductReports, InvoicedViewsAndOneDay) {
    struct Case {
        TInvoicedBills invoiced;
        QDate bas;
        const char* where;
    };
    // The expected sums differ in every case, so no view can pass for another: 11 and 405 for all
    // bills, 7 and 305 for the flagged ones, 3 and 185 for bill 2 alone, and 7 and 285 for the
    // 15th with bills 2 and 3.
    const QList<Case> cases = {
        // Without the flag condition every bill counts, the one without a flag too.
        {TInvoicedBills::All, QDate(2025, 3, 14), "A.PTARIH BETWEEN '2025-03-14' AND '2025-03-15'"},
        {TInvoicedBills::Flagged, QDate(2025, 3, 14),
         "A.PTARIH BETWEEN '2025-03-14' AND '2025-03-15' AND "
         "A.FATURALI IN (0, 1)"},
        {TInvoicedBills::Invoiced, QDate(2025, 3, 14),
         "A.PTARIH BETWEEN '2025-03-14' AND '2025-03-15' AND "
         "A.FATURALI = 1"},
        // Start and end on the same day: that business date alone.
        {TInvoicedBills::All, QDate(2025, 3, 15), "A.PTARIH = '2025-03-15'"},
    };
    TUrunSecimliSorgu sorgu(dm);
    for (const Case& c : cases) {
        TUrunRaporSecimi secim = all(c.invoiced);
        // The end stays at 15 March, so a start on the 15th makes a range of one day.
        secim.Bas = c.bas;
        const QList<TReportLine> lines =
            TUrunSecimliSorgu::ProductReport(secim, sorgu.ProductSales(secim), true);
        const QStringList expected = sums(QString::fromLatin1(c.where)).split(u'|');
        // The last two lines are the grand totals, quantity before amount.
        EXPECT_EQ(lines[lines.size() - 2].text,
                  FormatLine(QStringLiteral("ADET : %1s %12.2n"), {QString(), *Money::parse(expected[0])}))
            << c.where;
        EXPECT_EQ(lines.last().text,
                  FormatLine(QStringLiteral("TUTAR: %1s %12.2n"), {QString(), *Money::parse(expected[1])}))
            << c.where;
    }
}

TEST_F(ProductReports, DailyPaymentsOverTwoMonthsInDateOrder) {
    // The payments go in out of date order, with 1 February before 31 January. The last two rows
    // lie one day outside either end of the range. Bill lines are deleted before the bills they
    // belong to.
    admin.execScript(
        QStringLiteral("DELETE FROM A_AdsSatir; DELETE FROM A_Adisyon;"
                       "INSERT INTO A_Adisyon (PTARIH, ONAKIT, OKK, OTICKET, OACIK, MUSTERIBAKIYE) VALUES "
                       "('2025-01-15', 100.10, 20, 0, 0, 0), ('2025-01-15', 5, 0, 7.25, 0, 30), "
                       "('2025-02-01', 1500, 250.50, 0, 12, 0), ('2025-01-31', 0, 0, 0, 0, 0), "
                       "('2025-02-02', 99, 0, 0, 0, 0), ('2025-01-14', 77, 0, 0, 0, 0);"));
    TUrunSecimliSorgu sorgu(dm);
    const QList<TReportLine> lines = TUrunSecimliSorgu::DailyPaymentReport(
        QDate(2025, 1, 15), QDate(2025, 2, 1), sorgu.DailyPayments(QDate(2025, 1, 15), QDate(2025, 2, 1)));
    QStringList days;
    for (const TReportLine& line : lines)
        if (line.text.startsWith(u"Tarih: "))
            days << line.text;
    // Order follows the date, not its text, since "01.02.2025" would sort first as text. The 31st
    // is listed although its only bill has zero in every payment column.
    EXPECT_EQ(days, QStringList({"Tarih: 15.01.2025", "Tarih: 31.01.2025", "Tarih: 01.02.2025"}));
    // Two bills share this day: 100.10 + 5 makes 105,10 in cash, and with 20, 7.25 and 30 the day
    // comes to 162,35.
    const QStringList expected = {
        "TARİH ARALIĞI: 15.01.2025 - 01.02.2025",
        "",
        "Tarih: 15.01.2025",
        " Nakit  :        105,10",
        " K.Kartı:         20,00",
        " Ticket :          7,25",
        " Otel   :          0,00",
        " Cari   :         30,00",
        "  ----------------------",
        " Günlük Toplam:        162,35",
        "",
    };
    EXPECT_EQ(texts(lines).mid(0, expected.size()), expected);
    // The closing block is checked against the database's own sums: columns 0 to 4 are the payment
    // kinds, column 5 is everything together. BETWEEN includes both end dates.
    const QStringList totals = row(QStringLiteral("SELECT SUM(ONAKIT), SUM(OKK), SUM(OTICKET), SUM(OACIK), "
                                                  "SUM(MUSTERIBAKIYE), SUM(ONAKIT + OKK + OTICKET + OACIK + "
                                                  "MUSTERIBAKIYE) FROM A_Adisyon WHERE PTARIH BETWEEN "
                                                  "'2025-01-15' AND '2025-02-01'"))
                                   .split(u'|');
    // The closing block takes the last nine lines, from the rule at index 0 to the grand total at
    // index 8.
    const QStringList closing = texts(lines).mid(lines.size() - 9);
    EXPECT_EQ(closing[0], QString(30, u'='));
    EXPECT_EQ(closing[1], QStringLiteral("GENEL TOPLAM"));
    EXPECT_EQ(closing[2], FormatLine(QStringLiteral(" Nakit     : %13.2n"), {*Money::parse(totals[0])}));
    EXPECT_EQ(closing[3], FormatLine(QStringLiteral(" K.Kartı   : %13.2n"), {*Money::parse(totals[1])}));
    EXPECT_EQ(closing[8], FormatLine(QStringLiteral(" Genel Toplam: %13.2n"), {*Money::parse(totals[5])}));
    // Written out by hand, because the lines above build their expected text with the same
    // FormatLine as the report could. 162,35 for the 15th and 1.762,50 for 1 February give
    // 1.924,85.
    EXPECT_EQ(closing[8], QStringLiteral(" Genel Toplam:      1.924,85"));
    EXPECT_EQ(lines[lines.size() - 9], (TReportLine{QString(30, u'='), TFontStyle::Bold, colors::Grey}));
    EXPECT_EQ(lines.last().color, colors::Olive);
}

TEST_F(ProductReports, WindowListsChoicesShiftAndWritesThePane) {
    // Has to be stored before the window is built: with the value 1 it starts in the invoiced-only
    // view checked below.
    admin.exec(QStringLiteral("INSERT INTO AYAR (Modul, Bolum, Ayar, Deger) VALUES ('POS', 'X Raporu', "
                              "'Faturalı rapor', '1')"));
    // Fixes today's date, which the window takes as its starting date.
    dm.Clock = [] { return QDateTime(QDate(2025, 3, 15), QTime(10, 0)); };
    TFUrunSecimliRapor window(dm);
    window.show();
    QStringList departments;
    // The item's text is the department's name and its tooltip the code, so both are joined for
    // the comparison.
    for (int i = 0; i < window.List_DeptSec->count(); ++i)
        departments << window.List_DeptSec->item(i)->toolTip() + u' ' + window.List_DeptSec->item(i)->text();
    // Depo is missing because its ADISYON is 0. The entries 20 and 22 are listed although the
    // set-up inserted neither.
    EXPECT_EQ(departments, QStringList({"00 Tüm Liste", "10 Salon", "20 Paket Satis", "22 Hizli Satis"}));
    EXPECT_EQ(window.List_DeptSec->currentRow(), 0);
    EXPECT_EQ(window.List_UrunGrupSec->item(0)->text(), QStringLiteral("Tüm Ürün Grupları"));
    EXPECT_EQ(window.DeptName, QStringLiteral("Tüm Departmanlar"));
    EXPECT_EQ(window.InvoicedFilter, TInvoicedBills::Invoiced);
    EXPECT_EQ(window.DtTarBas->date(), QDate(2025, 3, 15));

    // A key pressed with Shift held lifts the invoiced-only view; one released without it restores it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier);
    QCoreApplication::sendEvent(&window, &press);
    EXPECT_EQ(window.InvoicedFilter, TInvoicedBills::All);
    window.List_DeptSec->setCurrentRow(1);
    // Changing the current row in code does not emit itemClicked, and DeptCode is expected to
    // follow the click, so the signal is sent by hand.
    emit window.List_DeptSec->itemClicked(window.List_DeptSec->item(1));
    EXPECT_EQ(window.DeptCode, QStringLiteral("10"));
    window.AdvGlowButton2->click();
    QStringList shown = RichLines(window.RE);
    EXPECT_EQ(shown.mid(0, 2), QStringList({"Tar.: 15.03.2025 - 15.03.2025", "10 - Salon"}));
    // On the 15th department 10 has only bill 5, which has no lines, hence a total of 0,00. It is
    // the last line because this button's report shows quantities without amounts.
    EXPECT_EQ(shown.last(), QStringLiteral("ADET :           0,00"));

    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &release);
    EXPECT_EQ(window.InvoicedFilter, TInvoicedBills::Invoiced);

    window.BtnGunlukOdemeRapor->click();
    EXPECT_EQ(RichLines(window.RE).first(), QStringLiteral("TARİH ARALIĞI: 15.03.2025 - 15.03.2025"));
    dialogs::ScriptedDialogs script;
    // What the print button opens depends on the machine the test runs on, a message without
    // printers and the printer dialog otherwise, so the script is chosen to match.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        script.expectInfo(); // "Tanımlı yazıcı bulunamadı."
    else
        script.expectPrinter(QString());
    window.btnYazdir->click();
    // Zero means the expected dialog really came, whichever of the two it was.
    EXPECT_EQ(script.pending(), 0u);
}

// Each report pressed again with the server out of reach: the pane keeps the report it showed, and
// one message says why.
TEST_F(ProductReports, APaneKeepsItsReportWhenItsRefreshFails) {
    // Starts the window on a day that has bills.
    dm.Clock = [] { return QDateTime(QDate(2025, 3, 15), QTime(10, 0)); };
    TFUrunSecimliRapor window(dm);
    window.show();
    const struct {
        QPushButton* button;
        const char* name;
    } reports[] = {{window.BtnTarihDeptUrunGoster, "amounts"},
                   {window.AdvGlowButton2, "quantities"},
                   {window.BtnGunlukOdemeRapor, "daily payments"}};
    for (const auto& [report, name] : reports) {
        SCOPED_TRACE(name);
        // The first click runs with the server within reach and fills the pane with the report
        // that must survive.
        report->click();
        // HTML rather than plain text, so a change of colour or style would be noticed too.
        const QString shown = window.RE->toHtml();
        // An empty pane would make the comparison at the end meaningless, so the test stops here.
        ASSERT_FALSE(RichLines(window.RE).isEmpty());
        ScriptedDialogs script;
        script.expectInfo();
        {
            // The outage lasts only for this block. The connection must work again afterwards, as
            // the next report starts with a click that has to succeed.
            const ServerOutOfReach outage(dm.Conn);
            report->click();
        }
        // Comparing the whole list shows that the failed refresh gave this one message and no
        // second one.
        EXPECT_EQ(script.texts(), QStringList{toHtml(QStringLiteral(
                                      "Veritabanı bağlantısı kurulamadı ya da koptu. Ağ bağlantısını "
                                      "ve sunucuyu kontrol edip işlemi yeniden deneyin."))});
        EXPECT_EQ(window.RE->toHtml(), shown);
    }
}
