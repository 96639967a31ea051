/*
 * Checks the X report in two stages: the server routines that deliver its rows, then the writer
 * that turns rows into formatted lines. The routine tests open each procedure through
 * TXRaporVerisi::OpenProcedure, flatten the result with texts and compare it with figures taken
 * from the fixture's bills. The writer tests do without those bills: XReportWriting supplies
 * literal rows, has TXRaporYazici write a section into a text edit and compares its lines and
 * styles. Padding and blank lines are part of the expected text, and the style checks address
 * lines by number, so a change of layout affects both.
 */
#include "XReportFixture.h"
#include "core/OdemeKaydi.h"
#include "reports/FXRaporSecimli.h"
#include "reports/XRaporVerisi.h"
#include "reports/XRaporYazici.h"
#include "shared/STDTipler.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>

// --- Server routines ------------------------------------------------------------------------------

TEST_F(XReportFixture, DayTotalsSumTheBillsOfTheDayByKind) {
    struct Case {
        QDate day;
        QString dep;
        int faturali;
    };
    // The last three cases look at the neighbouring days and at a day without bills, where both
    // sides must be empty. On the day before, bill 10 shares its date with bill 7 but is deleted,
    // so just the 999 of bill 7 remains.
    const Case cases[] = {
        {Day, QString(), 0},
        {Day, QStringLiteral("22"), 0},
        {Day, QString(), 1},
        {Day, QStringLiteral("22"), 1},
        {Day.addDays(-1), QString(), 0},
        {Day.addDays(1), QStringLiteral("22"), 1},
        {Day.addDays(2), QString(), 0},
    };
    db::Query proc(dm.Conn);
    for (const Case& c : cases) {
        // The routine gets a null value, not an empty text, when there is no department filter.
        TXRaporVerisi::OpenProcedure(proc, TXRaporVerisi::DayTotals, c.day,
                                     c.dep.isNull() ? db::Value() : db::Value(c.dep), c.faturali);
        // Each row is split at its first bar into the kind and the remaining figures. Using a map
        // leaves the order of the rows out of this comparison.
        QMap<QString, QString> actual;
        for (const QString& row : texts(proc))
            actual.insert(row.section(u'|', 0, 0), row.section(u'|', 1));
        EXPECT_EQ(actual, expectedDayRows(c.day, c.dep, c.faturali))
            << c.day.toString(Qt::ISODate).toStdString() << " " << c.dep.toStdString() << " " << c.faturali;
    }
}

TEST_F(XReportFixture, SectionRoutinesGiveTheDaysSumsInTheirOrder) {
    using P = TXRaporVerisi;
    struct Case {
        P::Procedure procedure;
        QString dep;
        int faturali;
        QStringList rows;
    };
    // all stays a null string, which becomes the null department below. The invoice filter leaves
    // customer movements alone: with department 22 and faturali 1, Ahmet Yılmaz loses just the 5
    // booked on department 30.
    const QString all, hizli = QStringLiteral("22"), salon = QStringLiteral("30");
    // After the device name come card, cash, meal tickets, oda, cari and the cancelled total. Bill
    // 2 on D9 gives 20 + 5 = 25 in tickets, then 10 and 15. Bills without a device stay out, so
    // the card payment of 40 on bill 0 appears nowhere. Bill 5 is not invoiced, so its cancelled
    // 25 drops to 0 in the second case.
    const Case cases[] = {
        // Sales by device; the unregistered device has no name; cancelled bills count apart.
        {P::PosSales, all, 0, {"Kasa POS|210|0|0|0|0|25", "|0|0|25|10|15|0"}},
        {P::PosSales, hizli, 1, {"Kasa POS|210|0|0|0|0|0"}},
        // Sale bills only ("SATIS" with blanks too, not "satis" nor "IKRAM"), open ones included.
        {P::ProductSales,
         all,
         0,
         {"Grupsuz|U4|1|50", "İçecek|Çay|2|40", "İçecek|Kahve|4|200", "Yemek|Köfte|2|100"}},
        {P::ProductSales, hizli, 1, {"İçecek|Kahve|4|200"}},
        // Returns of every bill kind; a waiter without a user shows his code.
        {P::ProductReturns, all, 0, {"9|Köfte|1|15", "AYŞE|Çay|1|20"}},
        {P::ProductReturns, all, 1, {}},
        {P::DeletedProducts, all, 0, {"AYŞE|Çay|3|60", "MEHMET|Köfte|1|60"}},
        {P::DeletedProducts, salon, 0, {}},
        // Movements dated within the day; a customer who is gone shows his code.
        {P::CustomerAccounts, all, 0, {"Ahmet Yılmaz|15|5", "C2|7|0"}},
        {P::CustomerAccounts, hizli, 1, {"Ahmet Yılmaz|15|0", "C2|7|0"}},
        {P::ProductDiscounts, all, 0, {"7|Çay|4", "8|Köfte|6"}},
        {P::ProductDiscounts, hizli, 1, {}},
        {P::WaiterPerformance,
         all,
         0,
         {"9|U4|1|45.4545", "AYŞE|Çay|2|32.7273", "AYŞE|Köfte|1|36.3636", "MEHMET|Kahve|4|181.8182",
          "MEHMET|Köfte|1|49.0909"}},
        {P::WaiterSales, all, 0, {"9|0|45.4545", "AYŞE|4|69.0909", "MEHMET|6|230.9091"}},
        {P::WaiterSales, hizli, 1, {"MEHMET|0|181.8182"}},
        {P::WaiterService, all, 0, {"AYŞE|1|4", "MEHMET|1|10"}},
        {P::WaiterService, salon, 0, {}},
    };
    db::Query proc(dm.Conn);
    for (const Case& c : cases) {
        TXRaporVerisi::OpenProcedure(proc, c.procedure, Day, c.dep.isNull() ? db::Value() : db::Value(c.dep),
                                     c.faturali);
        EXPECT_EQ(texts(proc), c.rows) << TXRaporVerisi::ProcedureName(c.procedure).toStdString() << " "
                                       << c.dep.toStdString() << " " << c.faturali;
    }
}

// SetUp stores returns without a date of their own, so the day must come from the bill. The day
// before gives 2 Çay for 40 from bill 7, the day after 1 Kahve for 110 from bill 8, and the last
// day no rows on either side.
TEST_F(XReportFixture, ReturnsOfEachDayAreThoseOfItsBillsAlone) {
    const QMap<int, QString> waiters = {{7, QStringLiteral("AYŞE")}, {8, QStringLiteral("MEHMET")}};
    const QMap<QString, QString> products = {
        {QStringLiteral("U1"), QStringLiteral("Çay")},
        {QStringLiteral("U2"), QStringLiteral("Kahve")},
        {QStringLiteral("U3"), QStringLiteral("Köfte")},
    };
    db::Query proc(dm.Conn);
    for (const QDate& day : {Day.addDays(-1), Day, Day.addDays(1), Day.addDays(2)}) {
        // The returns of the bills of the day, summed here per waiter and product.
        QMap<QString, std::pair<Money, Money>> sums;
        for (const Return& r : returns) {
            if (QDate::fromString(bills[r.bill].ptarih, Qt::ISODate) != day)
                continue;
            // Waiter 9 is missing from waiters and falls back to his code, as in the routine.
            // products has no such fallback, so a returned product needs an entry there. Returns
            // with the same waiter and product on one day are added into one row.
            auto& [adet, tutar] =
                sums[waiters.value(r.garson, QString::number(r.garson)) + u'|' + products.value(r.urun)];
            adet += *Money::parse(r.adet);
            tutar += *Money::parse(r.tutar);
        }
        QStringList expected;
        for (auto it = sums.cbegin(); it != sums.cend(); ++it)
            expected << it.key() + u'|' + it->first.toPlainString() + u'|' + it->second.toPlainString();
        TXRaporVerisi::OpenProcedure(proc, TXRaporVerisi::ProductReturns, day, db::Value(), 0);
        QStringList actual = texts(proc);
        // The order is checked with the other sections; here only which rows.
        actual.sort();
        expected.sort();
        EXPECT_EQ(actual, expected) << day.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(XReportFixture, AccountPaymentAfterMidnightCountsForTheBillsBusinessDay) {
    // A bill of the business day 10 April, paid on the customer's account at 02:00 on the 11th,
    // before the business day ends at GunSonuSaat.
    const QDate day(2025, 4, 10);
    // The kind must be SATIS, because the cash section adds up the payments of sale bills. No
    // payment amount is given, so the 40 found later can come just from Kaydet.
    const int id = admin
                       .exec(QStringLiteral("INSERT INTO A_Adisyon (PTARIH, DEPKODU, TUR, MASANO, FATURALI) "
                                            "VALUES ($1, '22', 'SATIS', 'HIZLI', 0) RETURNING ID"),
                             {day})
                       ->value(0, 0)
                       .toInt();
    // 2 x 20 = 40, the same amount that is then put on the customer's account, so the payment
    // covers the bill exactly.
    admin.exec(
        QStringLiteral("INSERT INTO A_AdsSatir (FISID, URUNKODU, ADET, BIRIMFIYAT, TUTAR, SIP, PTARIH) "
                       "VALUES ($1, 'U1', 2, 20, 40, 1, $2)"),
        {id, day});
    // A movement entered by hand on the 11th counts for the date typed.
    admin.exec(QStringLiteral("INSERT INTO A_MusIslem (KODU, TARIH, ACOUNTER, DEPT, BORC, ALACAK) VALUES "
                              "('C1', $1, 0, '22', 0, 12)"),
               {day.addDays(1).startOfDay()});
    // Must be set before Kaydet, which dates the movement by this clock. day is captured by value
    // because the function stays in dm beyond this statement.
    dm.Clock = [day] { return QDateTime(day.addDays(1), QTime(2, 0)); };
    TBilgiler bilgiler;
    bilgiler.DepartmanKodu = bilgiler.HizliSatisDepartmani = QStringLiteral("22");
    TOdemeKaydi::Odeme odeme;
    odeme.Tutarlar[TOdemeKaydi::Cari] = Money::fromInt(40);
    odeme.MusteriKodu = QStringLiteral("C1");
    ASSERT_EQ(TOdemeKaydi(dm, bilgiler).Kaydet(id, odeme), TOdemeKaydi::Kaydedildi);
    // Gives the later checks their meaning: the movement itself is dated the 11th, so a routine
    // going by TARIH would report it a day late. Its ACOUNTER holds the bill's ID, which leads
    // back to the business day, while the movement entered by hand has 0 there and keeps its own
    // date.
    ASSERT_EQ(row(QStringLiteral("SELECT TARIH::date FROM A_MusIslem WHERE ACOUNTER = $1"), {id}),
              day.addDays(1).toString(Qt::ISODate))
        << "the movement is dated the calendar day of the payment";

    db::Query proc(dm.Conn);
    // Both helpers reopen the same query, so each takes its result out as strings or as a sum
    // before it returns.
    const auto accounts = [&](const QDate& d) {
        TXRaporVerisi::OpenProcedure(proc, TXRaporVerisi::CustomerAccounts, d, db::Value(), 0);
        return texts(proc);
    };
    const auto cashCari = [&](const QDate& d) {
        // Summing needs no text edit, so the writer gets a null one and must not be asked to write
        // a section. A new writer for each call keeps the sums of the two days apart.
        TXRaporYazici writer(nullptr);
        TXRaporVerisi::OpenProcedure(proc, TXRaporVerisi::DayTotals, d, db::Value(), 0);
        writer.SumDayTotals(proc);
        return writer.DayTotals().Cari;
    };
    // The account section and the cash section both put the payment on the 10th.
    EXPECT_EQ(accounts(day), QStringList(QStringLiteral("Ahmet Yılmaz|40|0")));
    EXPECT_EQ(cashCari(day), Money::fromInt(40));
    EXPECT_EQ(accounts(day.addDays(1)), QStringList(QStringLiteral("Ahmet Yılmaz|0|12")));
    // The 12 typed in by hand belongs to no bill, so it shows in the account section of the 11th
    // but not in the cash section.
    EXPECT_EQ(cashCari(day.addDays(1)), Money());
}

TEST_F(XReportFixture, DepartmentNameIsEmptyWithoutItsRow) {
    // SetUp has emptied DEPARTMAN, so this is the single row and code 99 is sure to be missing.
    admin.exec(QStringLiteral("INSERT INTO DEPARTMAN (KODU, ADI) VALUES ('22', 'Hızlı Satış')"));
    EXPECT_EQ(TXRaporVerisi::DepartmentName(dm.Conn, QStringLiteral("22")), QStringLiteral("Hızlı Satış"));
    // A null and an empty QString compare equal, so the check accepts either of them.
    EXPECT_EQ(TXRaporVerisi::DepartmentName(dm.Conn, QStringLiteral("99")), QString());
}

// --- Section writers --------------------------------------------------------------------------------

class XReportWriting : public XReportFixture {
protected:
    // A result of literal rows, as a routine would give them.
    db::DataSet& rows(const QString& sql) {
        // The one query is reused, so a returned reference shows its rows just until the next
        // call. Write a section before asking for the rows of another.
        query.close();
        query.setSql(sql);
        query.open();
        return query;
    }
    // The day routine's rows from (TUR, STOPLAM, INDTOPLAM, TOPLAM, ONAKIT, OKK, OTICKET, OACIK,
    // MUSTERIBAKIYE, ADISYONSAYISI, KISISAYISI) tuples.
    db::DataSet& dayRows(const QString& values) {
        // There is a single ticket column here, since the day routine has already merged the two
        // ticket amounts of a bill.
        return rows(
            QStringLiteral("SELECT * FROM (VALUES %1) v (TUR, STOPLAM, INDTOPLAM, TOPLAM, ONAKIT, OKK, "
                           "OTICKET, OACIK, MUSTERIBAKIYE, ADISYONSAYISI, KISISAYISI)")
                .arg(values));
    }
    void sumDay(const QString& values) {
        // The reset comes first so that the totals hold these tuples alone, even if a test calls
        // this more than once.
        writer.ResetTotals();
        writer.SumDayTotals(dayRows(values));
    }
    QStringList written() const { return RichLines(&edit); }

    db::Query query{dm.Conn};
    QTextEdit edit;
    // Takes the address of edit, which therefore has to be declared above it: members are built in
    // the order of declaration and destroyed in reverse.
    TXRaporYazici writer{&edit};
};

// Collected is 500 + 300 = 800, and what is still at the table is the rest of the total, 1000 -
// 800 = 200. The shares refer to the total after discount, so 800 of 1000 is 80%. Ticket, oda and
// cari amounts of zero get no line.
TEST_F(XReportWriting, CashSectionOfADayWithUncollectedSales) {
    sumDay(QStringLiteral("('SATIS', 1050.00, 50.00, 1000.00, 500.00, 300.00, 0, 0, 0, 4, 9)"));
    writer.WriteCashSection();
    EXPECT_EQ(written(), QStringList({
                             QString(),
                             QStringLiteral(" SATIS  TAHSİLAT ANALIZI  ORAN% "),
                             QStringLiteral("Sat.Tutarı:       1.050,00"),
                             QStringLiteral("İnd.Tutarı:          50,00    5%"),
                             QStringLiteral("Tah.Tutarı:         800,00   80%"),
                             QStringLiteral("Genel Top.:       1.000,00"),
                             QString(),
                             QStringLiteral("Nakit     :         500,00   50%"),
                             QStringLiteral("KrediKartı:         300,00   30%"),
                             QString(),
                             QStringLiteral("Masada    :         200,00   20%"),
                             QString(),
                             QStringLiteral("Adisyon Sayisi :    4"),
                             QStringLiteral("Ads.Kisi Sayisi:    9"),
                         }));
    // Lines written without a colour of their own take the palette's text colour. It is read from
    // the edit because it depends on the desktop theme and need not be black.
    const QColor windowText = edit.palette().color(QPalette::WindowText);
    struct Style {
        int line;
        bool bold, underline;
        QColor color;
    };
    for (const Style& s : {Style{1, true, true, Qt::black}, Style{2, true, false, Qt::black},
                           Style{3, false, true, Qt::red}, Style{4, true, false, Qt::black},
                           Style{5, false, true, Qt::black}, Style{7, false, false, windowText},
                           Style{10, true, false, Qt::red}, Style{12, false, false, windowText}}) {
        const QTextCharFormat format = formatOf(edit, s.line);
        EXPECT_EQ(format.fontWeight() == QFont::Bold, s.bold) << s.line;
        EXPECT_EQ(format.fontUnderline(), s.underline) << s.line;
        EXPECT_EQ(format.foreground().color(), s.color) << s.line;
    }
}

// With 500 collected out of 500 nothing is outstanding, and the blank lines around the table
// amount vanish together with it. The discount line is left out as well, since the discount is
// zero.
TEST_F(XReportWriting, CashSectionWithoutAnythingAtTheTable) {
    sumDay(QStringLiteral("('SATIS', 500.00, 0, 500.00, 500.00, 0, 0, 0, 0, 2, 3)"));
    writer.WriteCashSection();
    EXPECT_EQ(written(), QStringList({
                             QString(),
                             QStringLiteral(" SATIS  TAHSİLAT ANALIZI  ORAN% "),
                             QStringLiteral("Sat.Tutarı:         500,00"),
                             QStringLiteral("Tah.Tutarı:         500,00  100%"),
                             QStringLiteral("Genel Top.:         500,00"),
                             QString(),
                             QStringLiteral("Nakit     :         500,00  100%"),
                             QStringLiteral("Adisyon Sayisi :    2"),
                             QStringLiteral("Ads.Kisi Sayisi:    3"),
                         }));
}

// Without sales there is no total to take shares of, so the amount lines are missing. The bill and
// guest counts are left out too, although the tuple carries 1 bill and 2 guests.
TEST_F(XReportWriting, CashSectionOfADayWithOnlyComplimentaryBills) {
    sumDay(QStringLiteral("('IKRAM', 30.00, 0, 30.00, 0, 0, 0, 0, 0, 1, 2)"));
    writer.WriteCashSection();
    EXPECT_EQ(written(), QStringList({QString(), QStringLiteral(" SATIS  TAHSİLAT ANALIZI  ORAN% "),
                                      QString(), QStringLiteral("IKRAM Toplam   : 30,00")}));
    const QTextCharFormat ikram = formatOf(edit, 3);
    EXPECT_EQ(ikram.fontWeight(), QFont::Bold);
    EXPECT_EQ(ikram.foreground().color(), QColor(Qt::blue));
}

// The kind is trimmed but its case matters: "satis" adds nothing to the sales, so Sat is 100 and
// not 170. Its bill and guest still count, which gives 2 + 1 + 1 + 1 + 1 + 1 = 7 bills and 4 + 1 +
// 1 = 6 guests. Collected is 40 + 30 + 10 + 5 + 10 = 95, with ticket, oda and cari included. The
// other kinds are taken from TOPLAM.
TEST_F(XReportWriting, DayTotalsTakeSalesByTheirTrimmedKindInExactCase) {
    sumDay(QStringLiteral("(' SATIS  ', 100.00, 5.00, 95.00, 40.00, 30.00, 10.00, 5.00, 10.00, 2, 4), "
                          "('satis', 70.00, 0, 70.00, 70.00, 0, 0, 0, 0, 1, 1), "
                          "('PERSONEL', 0, 0, 12.00, 0, 0, 0, 0, 0, 1, 1), "
                          "('ODENMEZ', 0, 0, 13.00, 0, 0, 0, 0, 0, 1, 0), "
                          "('ZAYII', 0, 0, 14.00, 0, 0, 0, 0, 0, 1, 0), "
                          "('IPTAL', 0, 0, 15.00, 0, 0, 0, 0, 0, 1, 0)"));
    const TXRaporYazici::Totals& t = writer.DayTotals();
    EXPECT_EQ(t.Sat, Money::fromInt(100));
    EXPECT_EQ(t.Ind, Money::fromInt(5));
    EXPECT_EQ(t.Top, Money::fromInt(95));
    EXPECT_EQ(t.Tah, Money::fromInt(95));
    EXPECT_EQ(t.Ticket, Money::fromInt(10));
    EXPECT_EQ(t.Oda, Money::fromInt(5));
    EXPECT_EQ(t.Cari, Money::fromInt(10));
    EXPECT_EQ(t.Personel, Money::fromInt(12));
    EXPECT_EQ(t.Odenmez, Money::fromInt(13));
    EXPECT_EQ(t.Zayii, Money::fromInt(14));
    EXPECT_EQ(t.Iptal, Money::fromInt(15));
    EXPECT_EQ(t.Adisyon, 7);
    EXPECT_EQ(t.Kisi, 6);

    writer.WriteCashSection();
    const QStringList lines = written();
    // The writer has its own order for these kinds: IPTAL comes first here, although its tuple was
    // the last one.
    EXPECT_EQ(
        lines.mid(lines.size() - 4),
        QStringList({QStringLiteral("IPTAL Toplam   : 15,00"), QStringLiteral("PERSONEL Toplam: 12,00"),
                     QStringLiteral("ODENMEZ Toplam : 13,00"), QStringLiteral("ZAYII Toplam   : 14,00")}));
    // The share is taken from the total of 95, not from the 100 before discount: 10 / 95 is 10.5%
    // and shows as 11%. Against 100 it would be 10%.
    EXPECT_TRUE(lines.contains(QStringLiteral("Cari Hesap : ") + QStringLiteral("         10,00   11%")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Kredi Oda : ") + QStringLiteral("          5,00    5%")));
}

// A null name becomes Bilinmiyor, and that device keeps its name line although its amounts are
// zero.
TEST_F(XReportWriting, DeviceSectionNamesUnknownDevicesAndLeavesOutZeroAmounts) {
    writer.WritePosSection(rows(
        QStringLiteral("SELECT * FROM (VALUES ('Kasa POS', 1210.00, 0.00, 15.00, 25.00), (NULL, 0, 0, 0, 0)) "
                       "v (OKCCihazNo, KKart, Nakit, MusteriBakiye, IptalToplam)")));
    EXPECT_EQ(written(), QStringList({
                             QString(),
                             QStringLiteral("     POS CİHAZ BAZLI ANALİZİ    "),
                             QStringLiteral("Cihaz  Adı     : Kasa POS"),
                             QStringLiteral("Kredi Kart  :        1.210,00 TL"),
                             QStringLiteral("Müşteri Bakiye:           15,00 TL"),
                             QStringLiteral("İptal Toplam:           25,00 TL"),
                             QStringLiteral("Cihaz  Adı     : Bilinmiyor"),
                         }));
    EXPECT_EQ(formatOf(edit, 5).foreground().color(), QColor(Qt::red));
    EXPECT_EQ(formatOf(edit, 4).foreground().color(), edit.palette().color(QPalette::WindowText));

    edit.clear();
    // The device name may also come in a column called Cihaz, and absent amount columns are passed
    // over. The second result has no name column at all and falls back to Bilinmiyor. The third
    // has no rows and must write nothing, not even a title, which is why just two titles are
    // expected.
    writer.WritePosSection(rows(QStringLiteral("SELECT 'Bar POS' AS Cihaz, 5.00 AS Nakit")));
    writer.WritePosSection(rows(QStringLiteral("SELECT 5.00 AS Ticket")));
    writer.WritePosSection(rows(QStringLiteral("SELECT 1 AS KKart WHERE false")));
    EXPECT_EQ(written(), QStringList({QString(), QStringLiteral("     POS CİHAZ BAZLI ANALİZİ    "),
                                      QStringLiteral("Cihaz  Adı     : Bar POS"),
                                      QStringLiteral("Nakit       :            5,00 TL"), QString(),
                                      QStringLiteral("     POS CİHAZ BAZLI ANALİZİ    "),
                                      QStringLiteral("Cihaz  Adı     : Bilinmiyor"),
                                      QStringLiteral("Ticket      :            5,00 TL")}));
}

// Columns come in the order group, product, quantity, amount. A group's total is written when the
// group changes and once more after the last row, so rows of one group must stand together. Here 2
// + 1.5 = 3.5 and 40 + 1234.50 = 1274.50, and with Yemek the grand total is 4.25 and 1334.50.
// Product quantities drop trailing zeros, while group totals keep two decimals.
TEST_F(XReportWriting, ProductSalesTotalEachGroupBeforeTheNextAndAll) {
    writer.WriteProductSalesSection(rows(QStringLiteral(
        "SELECT * FROM (VALUES ('İçecek', 'Çay', 2.0, 40.00), "
        "('İçecek', 'Portakal Suyu Taze Sıkım', 1.5, 1234.50), ('Yemek', 'Köfte', 0.75, 60.00)) "
        "v (g, p, q, a)")));
    EXPECT_EQ(written(), QStringList({
                             QString(),
                             QStringLiteral("   ÜRÜN SATIŞI GRUP TOPLAMLI    "),
                             QStringLiteral("İçecek"),
                             QStringLiteral("Çay           :    2       40,00"),
                             QStringLiteral("Portakal Suyu :  1,5    1.234,50"),
                             QStringLiteral("G.Toplamı:   3,50       1.274,50"),
                             QStringLiteral("Yemek"),
                             QStringLiteral("Köfte         : 0,75       60,00"),
                             QStringLiteral("G.Toplamı:   0,75          60,00"),
                             QStringLiteral("G.TOPLAM:      4,25     1.334,50"),
                         }));
    EXPECT_EQ(formatOf(edit, 2).foreground().color(), QColor(0x00, 0x00, 0x80));
    EXPECT_TRUE(formatOf(edit, 5).fontUnderline());
}

// Both sections get the same rows and must differ just in title and colour: product lines are blue
// for returns and red for deletions. The waiter is written once above his products, in black.
TEST_F(XReportWriting, ReturnAndDeletedProductsUnderTheirWaiters) {
    const QString sql = QStringLiteral("SELECT * FROM (VALUES ('AYŞE', 'Portakal Suyu Taze Sıkım', 2.0, "
                                       "1234.50), ('AYŞE', 'Köfte', 1.0, 15.00)) "
                                       "v (GarsonAdi, UrunAdi, Adet, Tutar)");
    // The first section has to be finished before rows is called again, because that call reopens
    // the shared query.
    writer.WriteReturnSection(rows(sql));
    writer.WriteDeletedSection(rows(sql));
    const QStringList body = {QStringLiteral("AYŞE"), QStringLiteral("Portakal Suyu :  2,00   1.234,50"),
                              QStringLiteral("Köfte         :  1,00      15,00")};
    EXPECT_EQ(written(), QStringList({QString(), QStringLiteral("       ÜRÜN IADE ANALİZİ        ")}) + body +
                             QStringList({QString(), QStringLiteral("     SİLİNEN ÜRÜN ANALİZİ       ")}) +
                             body);
    EXPECT_EQ(formatOf(edit, 3).foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(formatOf(edit, 8).foreground().color(), QColor(Qt::red));
    EXPECT_EQ(formatOf(edit, 2).foreground().color(), QColor(Qt::black));
}

// The title is cut to 30 characters, which ends it inside "Ltd.". Amounts in this section carry no
// thousands separator: 1234,50, where others show 1.234,50.
TEST_F(XReportWriting, AccountSectionCutsTheTitle) {
    writer.WriteAccountSection(rows(QStringLiteral("SELECT 'Ahmet Yılmaz Gıda Pazarlama Ltd. Şti.' AS Unvan, "
                                                   "1234.50 AS ToplamBorc, 0 AS ToplamAlacak")));
    EXPECT_EQ(written(), QStringList({QString(), QStringLiteral("       CARİ HESAP ANALİZİ      "),
                                      QStringLiteral("Ahmet Yılmaz Gıda Pazarlama Lt"),
                                      QStringLiteral("Borç   1234,50 Alacak      0,00")}));
    EXPECT_EQ(formatOf(edit, 3).foreground().color(), QColor(0x00, 0x80, 0x00));
}

// Waiters appear by code, and a total closes each one's rows: 4 + 1006 = 1010. A blank line
// separates two waiters but does not follow the last.
TEST_F(XReportWriting, DiscountsTotalPerWaiterCode) {
    writer.WriteDiscountSection(
        rows(QStringLiteral("SELECT * FROM (VALUES ('7', 'Çay', 4.00), ('7', 'Köfte', 1006.00)) v "
                            "(GarsonKodu, UrunAdi, ToplamTutar)")));
    const QStringList oneWaiter = {
        QString(),
        QStringLiteral("  ÜRÜN BAZINDA İNDİRİM ANALİZİ  "),
        QStringLiteral("G.Kodu     Ürün Adı      Tutarı"),
        QStringLiteral("7    Çay           :        4,00"),
        QStringLiteral("7    Köfte         :    1.006,00"),
        QStringLiteral("G.K. (7)     Toplam:    1.010,00"),
    };
    EXPECT_EQ(written(), oneWaiter);

    edit.clear();
    writer.WriteDiscountSection(rows(QStringLiteral(
        "SELECT * FROM (VALUES ('7', 'Çay', 4.00), ('7', 'Köfte', 1006.00), ('12', 'Çay', 2.50)) "
        "v (GarsonKodu, UrunAdi, ToplamTutar)")));
    // The first waiter's block must stay exactly as before when a second follows, so the expected
    // list is reused as a prefix.
    EXPECT_EQ(written(),
              oneWaiter + QStringList({QString(), QStringLiteral("12   Çay           :        2,50"),
                                       QStringLiteral("G.K. (12)     Toplam:        2,50")}));
}

// Products are cut to 12 characters here, so "Portakal Suyu" loses its last letter. The amounts
// 1234.50 and 45.4545 add up to 1279.9545, shown as 1.279,95.
TEST_F(XReportWriting, WaiterPerformanceCutsProductsToTwelve) {
    writer.WriteWaiterPerformanceSection(
        rows(QStringLiteral("SELECT * FROM (VALUES ('AYŞE', 'Portakal Suyu Taze Sıkım', 2.0, 1234.50), "
                            "('AYŞE', 'Köfte', 1.0, 45.4545)) v (GarsonAdi, UrunAdi, Adet, KDVHaricTutar)")));
    EXPECT_EQ(written(), QStringList({
                             QString(),
                             QStringLiteral("   GARSON PERFORMANS ANALİZİ    "),
                             QStringLiteral("G.Adı  Ürün Adı   KDVHaricTutar"),
                             QStringLiteral("AYŞE"),
                             QStringLiteral("Portakal Suy:  2,00     1.234,50"),
                             QStringLiteral("Köfte       :  1,00        45,45"),
                             QStringLiteral("       TOPLAM:          1.279,95"),
                         }));
    EXPECT_EQ(formatOf(edit, 6).foreground().color(), QColor(0x80, 0x00, 0x80));
}

// The grand total covers the amounts without tax, 69.0909 + 1230.9091 = 1300; the discounts of 4
// and 1006 are shown per waiter but not totalled.
TEST_F(XReportWriting, WaiterSalesWithTheirGrandTotal) {
    writer.WriteWaiterSalesSection(
        rows(QStringLiteral("SELECT * FROM (VALUES ('AYŞE', 4.00, 69.0909), ('MEHMET', 1006.00, 1230.9091)) "
                            "v (GarsonAdi, IskontaTutar, KDVHaricTutar)")));
    EXPECT_EQ(written(), QStringList({QString(), QStringLiteral("G.Adı IndirimTutar KDVHaricTutar"),
                                      QStringLiteral("AYŞE    :    4,00          69,09"),
                                      QStringLiteral("MEHMET  : 1.006,00       1.230,91"),
                                      QStringLiteral("GENEL TOPLAM:           1.300,00")}));
    EXPECT_EQ(formatOf(edit, 4).foreground().color(), QColor(0x80, 0x00, 0x00));
}

// An empty result gives a single message in grey italics without a title, unlike the device
// section, which then writes nothing.
TEST_F(XReportWriting, WaiterServiceKeepsLongNamesAndSaysWhenThereIsNone) {
    writer.WriteWaiterServiceSection(
        rows(QStringLiteral("SELECT 'x' AS GarsonAdi, 1 AS SatAdet, 1 AS KDVHaricTutar "
                            "WHERE false")));
    EXPECT_EQ(written(), QStringList({QStringLiteral("Servis ürünü bulunamadı.")}));
    EXPECT_TRUE(formatOf(edit, 0).fontItalic());
    EXPECT_EQ(formatOf(edit, 0).foreground().color(), QColor(0x80, 0x80, 0x80));

    edit.clear();
    // A name longer than its column is kept whole and pushes the figures to the right. The total
    // quantity, 1 + 2, is written as 3 without decimals, while the rows show two.
    writer.WriteWaiterServiceSection(
        rows(QStringLiteral("SELECT * FROM (VALUES ('AYŞE', 1.0, 4.00), ('Abdurrahman Şeref', 2.0, 10.50)) "
                            "v (GarsonAdi, SatAdet, KDVHaricTutar)")));
    EXPECT_EQ(written(), QStringList({QString(), QStringLiteral("    GARSON  SERVIS  SATIŞLARI   "),
                                      QStringLiteral("  GARSON  ADET    KDVHaricTutar "),
                                      QStringLiteral("AYŞE      :    1,00         4,00"),
                                      QStringLiteral("Abdurrahman Şeref:    2,00        10,50"),
                                      QStringLiteral("GENEL TOPLAM:     3        14,50")}));
}
