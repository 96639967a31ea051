/*
 * Exercises the bill side of TDM against a test database: opening quick sales, adding lines,
 * totals, closing, deletion, discount limits and product costs. The fixture joins a TDM to a fake
 * screen, scripted dialogs and a clock the tests set by hand. NewQuickSale leaves the new bill's
 * id in the screen's Bilgiler, and later calls without an id work on that bill, so newBill() comes
 * before addLine(), RecalcBill() or CloseCurrentBill(). Results are mostly read back with plain
 * SQL as text, which checks what was stored and not only what a method returned. The code helpers
 * at the end are static and need no database.
 */
#include "core/DMUnit.h"
#include "platform/db/DbError.h"
#include "support/DbRows.h"
#include "support/FakeSalesScreen.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <ostream>

using db::Money;

// GoogleTest finds this overload by argument lookup, so it has to stand in the global namespace
// beside QString and not in the anonymous one below. Without it a failed comparison would list the
// string as a container of characters instead of readable text.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The parse result is dereferenced without a check, so the text must be a valid amount with a
// decimal point, such as "12.345".
Money money(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
}

// The text carries no zone, so it is read as local time. A malformed text gives an invalid
// QDateTime rather than an error.
QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

} // namespace

// Member order matters here: dm is declared last and so destroyed first, while the screen it
// points to and the clock value its lambda reads still exist.
class BillOperations : public ::testing::Test {
protected:
    void SetUp() override {
        // The connection string has to be in place before Connect, and the settings below can only
        // be stored once connected.
        dm.Conn.setConnInfo(TestDatabase::conninfo());
        dm.Connect(true);
        dm.Screen = &screen;
        // The lambda reads the member at each call, so a test moves time simply by assigning to
        // now.
        dm.Clock = [this] { return now; };
        // Stored again for each test because some tests overwrite it. With 06:00:00, anything
        // before six in the morning belongs to the previous business day.
        dm.SetSetting(QStringLiteral("POS Genel"), QStringLiteral("GunSonuSaat"), QStringLiteral("06:00:00"));
        dm.SetSetting(QStringLiteral("POS Genel"), QStringLiteral("Hizli Satis Departmani"),
                      QStringLiteral("22"));
        screen.Bilgiler.KullaniciKodu = QStringLiteral("7");
        screen.Bilgiler.HizliSatisDepartmani = QStringLiteral("22");
    }

    // The texts of the first row's columns.
    QStringList row(const QString& sql, const db::Values& params) {
        // Only the first row is read, so queries over several lines fold them into one cell with
        // string_agg.
        return firstRowTexts(dm.Conn, sql, params);
    }

    // Opens a bill for user 7 and takes its id from the screen, where NewQuickSale puts it.
    int newBill() {
        dm.NewQuickSale(QStringLiteral("7"));
        return screen.Bilgiler.AdisyonId;
    }

    // Stores the product first, then adds the line. No bill id is passed, so the line goes to the
    // bill opened last.
    void addLine(const char* urunKodu, const char* adet, const char* fiyat, int kdv) {
        storeProduct(dm.Conn, QString::fromLatin1(urunKodu));
        dm.AddBillLine(QStringLiteral("7"), QStringLiteral("0"), QString::fromLatin1(urunKodu),
                       QStringLiteral("Ad"), money(adet), money(fiyat), Money::fromInt(kdv));
    }

    QDateTime now = at("2025-03-15T14:30:00");
    dialogs::ScriptedDialogs script;
    FakeSalesScreen screen;
    TDM dm;
};

// The day-end time itself already belongs to the new day: with 06:00:00, 05:59:59 gives the 14th
// and 06:00:00 the 15th. An end of 00:00:00 makes the business day equal the calendar day. The
// last two cases cover a value without seconds, surrounding blanks, a one-digit hour, and stepping
// back over a month and a year.
TEST_F(BillOperations, BusinessDayEndsAtTheEndOfDayTime) {
    const struct {
        const char* dayEnd;
        const char* now;
        const char* businessDay;
    } cases[] = {
        {"06:00:00", "2025-03-15T05:59:59", "2025-03-14"}, {"06:00:00", "2025-03-15T06:00:00", "2025-03-15"},
        {"00:00:00", "2025-03-15T00:00:00", "2025-03-15"}, {"00:00:00", "2025-03-15T23:59:59", "2025-03-15"},
        {"23:30", "2025-03-01T23:29:00", "2025-02-28"},    {" 7:15:00 ", "2025-01-01T07:14:59", "2024-12-31"},
    };
    for (const auto& c : cases) {
        dm.SetSetting(QStringLiteral("POS Genel"), QStringLiteral("GunSonuSaat"),
                      QString::fromLatin1(c.dayEnd));
        now = at(c.now);
        EXPECT_EQ(dm.BusinessDay().toString(Qt::ISODate), QString::fromLatin1(c.businessDay))
            << c.dayEnd << " " << c.now;
    }
}

TEST_F(BillOperations, AnUnreadableEndOfDayCountsAsSixAndIsWrittenBack) {
    for (const char* bad : {"yarın", "25:00:00", ""}) {
        dm.SetSetting(QStringLiteral("POS Genel"), QStringLiteral("GunSonuSaat"), QString::fromUtf8(bad));
        // One minute before the fallback of six o'clock, so the previous day is expected only if
        // 06:00:00 was really used.
        now = at("2025-03-15T05:59:00");
        EXPECT_EQ(dm.BusinessDay(), QDate(2025, 3, 14)) << bad;
        // BusinessDay() above does the repair, so this read must follow it. The fallback passed
        // here is a null string, so 06:00:00 can only come from the stored setting.
        EXPECT_EQ(dm.GetSetting(QStringLiteral("POS Genel"), QStringLiteral("GunSonuSaat"), QString()),
                  QStringLiteral("06:00:00"));
    }
}

TEST_F(BillOperations, NewQuickSaleInsertsAnOpenQuickBillAndShowsIt) {
    // Before six o'clock on purpose: TARIH and ASAATI keep the real time on the 15th, while PTARIH
    // gets the business day, the 14th.
    now = at("2025-03-15T05:30:15");
    screen.lcdAktif = true;
    const int id = newBill();
    ASSERT_GT(id, 0);
    // The expected texts follow the column order of the SELECT, so a change to one list needs the
    // same change in the other. KSAATI is still blank because it is filled on closing.
    EXPECT_EQ(
        row(QStringLiteral("SELECT DEPKODU, MASANO, TARIH, ASAATI, KSAATI, PTARIH, GARSONKODU, YETKILIKODU, "
                           "TUR, MUSTERIKODU, MUSTERIADI, FVDNO, ODERNO, ADISYONNO, KISI, FISLI, FATURALI, "
                           "MODU, STOPLAM, TOPLAM, FISNO FROM A_Adisyon WHERE ID = :ID"),
            {id}),
        QStringList({"22",
                     "HIZLI",
                     "2025-03-15 05:30:15",
                     "2025-03-15 05:30:15",
                     "",
                     "2025-03-14",
                     "7",
                     "7",
                     "SATIS",
                     "HIZLI",
                     "Hızlı Satış",
                     "11111111111",
                     "0",
                     "0",
                     "1",
                     "1",
                     "0",
                     "0",
                     "0",
                     "0",
                     ""}));
    EXPECT_EQ(screen.shownBills, QList<FakeSalesScreen::ShownBill>({{QString::number(id), "22"}}));
    EXPECT_EQ(screen.lcdNewBills, 1);
    EXPECT_TRUE(dm.IsBillOpen(id));

    screen.lcdAktif = false;
    const int second = newBill();
    EXPECT_GT(second, id);
    EXPECT_EQ(screen.lcdNewBills, 1) << "the customer display is told only while it is on";
}

TEST_F(BillOperations, AFailedInsertKeepsTheBillOnScreen) {
    const int id = newBill();
    // The insert fails before the screen is touched, so the previous bill stays current and no
    // second bill is shown.
    EXPECT_THROW(dm.NewQuickSale(QStringLiteral("kasiyer")), db::DbError) << "user codes are numbers";
    EXPECT_EQ(screen.Bilgiler.AdisyonId, id);
    EXPECT_EQ(screen.shownBills.size(), 1);
}

TEST_F(BillOperations, LinesAreStoredAsSentAndTheServerTotalsThem) {
    // At two in the morning the lines, too, must carry the 14th as PTARIH.
    now = at("2025-03-15T02:00:00");
    const int id = newBill();
    addLine("U1", "1.5", "3.33", 10);
    addLine("U2", "1", "12.345", 20);
    const int firstWeighed = screen.Bilgiler.SatirId;
    addLine("U3", "1.235", "12.35", 8); // 15.25225: an exact half goes to the even neighbour
    EXPECT_GT(screen.Bilgiler.SatirId, firstWeighed);

    // The casts to float8 drop trailing zeros, so 12.3500 reads as 12.35, and ordering by ID keeps
    // the lines in the order they were added.
    const QString lines =
        QStringLiteral("SELECT string_agg(concat_ws('/', URUNKODU, ADET::float8, BIRIMFIYAT::float8, "
                       "TUTAR::float8, SIP, YAZ, H, PTARIH), ' ' ORDER BY ID) "
                       "FROM A_AdsSatir WHERE FISID = :ID");
    // The unit price is rounded to two places before it is multiplied: U2 was sent at 12.345, is
    // stored as 12.35 and amounts to 12.35. Line amounts keep four places, so U1 stays at 4.995.
    const QStringList written = {"U1/1.5/3.33/4.995/1/1/0/2025-03-14 U2/1/12.35/12.35/1/1/0/2025-03-14 "
                                 "U3/1.235/12.35/15.2522/1/1/0/2025-03-14"};
    EXPECT_EQ(row(lines, {id}), written);
    // Read before any RecalcBill call, so the subtotal must have been updated by adding the lines:
    // 4.995 + 12.35 + 15.2522 = 32.5972.
    EXPECT_EQ(row(QStringLiteral("SELECT STOPLAM FROM A_Adisyon WHERE ID = :ID"), {id}),
              QStringList({"32.5972"}))
        << "each line comes with the bill's recomputed totals";

    // Without an argument this recomputes the current bill. The subtotal keeps its four places,
    // while TOPLAM is rounded to two: 32.5972 becomes 32.60.
    dm.RecalcBill();
    EXPECT_EQ(row(lines, {id}), written) << "the server rounds a line amount as the terminal does";
    EXPECT_EQ(
        row(QStringLiteral("SELECT STOPLAM, INDTOPLAM, SERVISTUTAR, TOPLAM FROM A_Adisyon WHERE ID = :ID"),
            {id}),
        QStringList({"32.5972", "0", "0", "32.6"}));
    EXPECT_EQ(dm.BillSubtotal(id), money("32.5972"));

    // The quantity buttons change ADET only; the recomputation follows it.
    dm.ExecPos(QStringLiteral("UPDATE A_AdsSatir SET ADET = 2 WHERE FISID = :ID AND URUNKODU = 'U2'"), {id});
    // U2 now amounts to 2 x 12.35 = 24.70, so the subtotal rises to 4.995 + 24.70 + 15.2522 =
    // 44.9472. The UPDATE left TUTAR alone, so the new amount has to come from this call.
    dm.RecalcBill(id);
    EXPECT_EQ(dm.BillSubtotal(id), money("44.9472"));
}

// The discount is taken off first and service is charged on the rest: with 20 off and a service
// rate of 10, 250 - 20 = 230, service is 23 and the total 253. A rate above zero replaces the
// fixed amount beside it, for service as for discount. In the capped case the discount takes the
// whole 250, so the 10 percent service is zero and the fixed 5 is ignored.
TEST_F(BillOperations, TheServerAppliesDiscountAndServiceToTheTotals) {
    const struct {
        const char *indOran, *indToplam, *servisOran, *servisTutar;
        QStringList totals; // STOPLAM, INDTOPLAM, SERVISTUTAR, TOPLAM
    } cases[] = {
        {"0", "0", "0", "0", {"250", "0", "0", "250"}},
        {"10", "0", "0", "0", {"250", "25", "0", "225"}},
        {"10", "999", "0", "0", {"250", "25", "0", "225"}}, // a rate decides the amount
        {"0", "20", "10", "0", {"250", "20", "23", "253"}},
        {"0", "0", "0", "5", {"250", "0", "5", "255"}},
        {"0", "400", "10", "5", {"250", "250", "0", "0"}}, // never more than the subtotal
        {"3.3333", "0", "0", "0", {"250", "8.33", "0", "241.67"}},
    };
    const int id = newBill();
    // 2 x 100 plus 1 x 50 gives the subtotal of 250 used in all the cases. The different VAT rates
    // matter for the split into base and tax.
    addLine("A", "2", "100", 20);
    addLine("B", "1", "50", 10);
    for (const auto& c : cases) {
        // All four inputs are written for each case because RecalcBill stores its results in
        // INDTOPLAM and SERVISTUTAR, and leftovers from the case before would otherwise count as
        // input.
        dm.ExecPos(QStringLiteral("UPDATE A_Adisyon SET INDORAN = :A, INDTOPLAM = :B, SERVISORAN = :C, "
                                  "SERVISTUTAR = :D WHERE ID = :ID"),
                   {c.indOran, c.indToplam, c.servisOran, c.servisTutar, id});
        dm.RecalcBill(id);
        EXPECT_EQ(row(QStringLiteral(
                          "SELECT STOPLAM, INDTOPLAM, SERVISTUTAR, TOPLAM FROM A_Adisyon WHERE ID = :ID"),
                      {id}),
                  c.totals)
            << c.indOran << " " << c.indToplam << " " << c.servisOran << " " << c.servisTutar;
        // The lines carry the bill's discount and split what is left into base and VAT.
        EXPECT_EQ(row(QStringLiteral("SELECT SUM(IskontaTutar) = A.INDTOPLAM, "
                                     "SUM(KDVHaricTutar + KdvTutari) = A.STOPLAM - A.INDTOPLAM, "
                                     "SUM(KDVHaricTutar) = A.MATRAH FROM A_AdsSatir S JOIN A_Adisyon A ON "
                                     "A.ID = S.FISID WHERE A.ID = :ID GROUP BY A.ID"),
                      {id}),
                  QStringList({"1", "1", "1"}));
    }

    dm.ExecPos(
        QStringLiteral("UPDATE A_Adisyon SET INDORAN = 10, SERVISORAN = 0, SERVISTUTAR = 0 WHERE ID = :ID"),
        {id});
    dm.RecalcBill(id);
    // Prices include VAT. A is 200 less 20, and 180 / 1.20 gives 150 base and 30 tax; B is 50 less
    // 5, and 45 / 1.10 gives 40.9091 and 4.0909.
    EXPECT_EQ(
        row(QStringLiteral("SELECT string_agg(concat_ws('/', IskontaOran::float8, IskontaTutar::float8, "
                           "KDVHaricTutar::float8, KdvTutari::float8), ' ' ORDER BY ID) "
                           "FROM A_AdsSatir WHERE FISID = :ID"),
            {id}),
        QStringList({"10/20/150/30 10/5/40.9091/4.0909"}));
    EXPECT_EQ(row(QStringLiteral("SELECT MATRAH, KDV FROM A_Adisyon WHERE ID = :ID"), {id}),
              QStringList({"190.9091", "34"}));
}

TEST_F(BillOperations, PendingLinesKeepTheBillOpenUntilSent) {
    const int id = newBill();
    addLine("A", "1", "10", 10);
    const int line = screen.Bilgiler.SatirId;
    // SIP = 0 marks a line as not yet sent. AddBillLine stores 1, so the pending state has to be
    // set by hand.
    dm.ExecPos(QStringLiteral("UPDATE A_AdsSatir SET SIP = 0 WHERE ID = :ID"), {line});

    EXPECT_TRUE(dm.HasPendingLines(QString::number(id)));
    EXPECT_EQ(dm.Q1.toInt(QStringLiteral("ID")), line) << "the pending lines stay in Q1";
    // The dialog must be scripted before the call that shows it. Closing is refused with this
    // message and leaves the bill as it was.
    script.expectInfo();
    dm.CloseCurrentBill();
    EXPECT_EQ(script.texts(), QStringList({"Bekleyen Siparişler Var"}));
    EXPECT_TRUE(dm.IsBillOpen(id));

    dm.ExecPos(QStringLiteral("UPDATE A_AdsSatir SET SIP = 1 WHERE ID = :ID"), {line});
    EXPECT_FALSE(dm.HasPendingLines(QString::number(id)));
    now = at("2025-03-15T15:00:00");
    dm.CloseCurrentBill();
    EXPECT_FALSE(dm.IsBillOpen(id));
    // Closing renames the table from HIZLI to ZHIZLI and stamps KSAATI from the injected clock.
    const QStringList closed = {"ZHIZLI", "2025-03-15 15:00:00"};
    EXPECT_EQ(row(QStringLiteral("SELECT MASANO, KSAATI FROM A_Adisyon WHERE ID = :ID"), {id}), closed);

    // The clock moves on an hour so that a second closing would show up as a changed KSAATI.
    now = at("2025-03-15T16:00:00");
    dm.CloseCurrentBill();
    EXPECT_EQ(row(QStringLiteral("SELECT MASANO, KSAATI FROM A_Adisyon WHERE ID = :ID"), {id}), closed)
        << "a closed bill is not closed again";
    EXPECT_FALSE(dm.IsBillOpen(-5));
}

// An amount in ONAKIT alone does not count as payment, nor does an ETTN made only of blanks. A
// filled ETTN or FaturaETTN is enough even while the bill is open.
TEST_F(BillOperations, PaymentIsTakenWhenTheBillIsClosedOrItsDocumentIssued) {
    const struct {
        const char* change;
        bool taken;
    } cases[] = {
        {"UPDATE A_Adisyon SET ONAKIT = 50 WHERE ID = :ID", false},
        {"UPDATE A_Adisyon SET ETTN = '  ' WHERE ID = :ID", false},
        {"UPDATE A_Adisyon SET ETTN = 'e1' WHERE ID = :ID", true},
        {"UPDATE A_Adisyon SET FaturaETTN = 'f1' WHERE ID = :ID", true},
        {"UPDATE A_Adisyon SET KSAATI = LOCALTIMESTAMP, MASANO = 'ZHIZLI' WHERE ID = :ID", true},
    };
    for (const auto& c : cases) {
        // A new bill for each case, so that a change made by one cannot make the next look paid.
        const int id = newBill();
        EXPECT_FALSE(dm.PaymentTaken(id));
        dm.ExecPos(QString::fromLatin1(c.change), {id});
        EXPECT_EQ(dm.PaymentTaken(id), c.taken) << c.change;
    }
    EXPECT_FALSE(dm.PaymentTaken(-1)) << "no row for a missing bill";
}

TEST_F(BillOperations, DeleteBillArchivesTheBillInTheUsersName) {
    const int id = newBill();
    addLine("A", "1", "10", 10);
    addLine("B", "2", "5", 10);
    // Brings the stored subtotal to 1 x 10 + 2 x 5 = 20, the figure expected later in the archive.
    dm.RecalcBill(id);
    dm.ExecPos(QStringLiteral("UPDATE A_Adisyon SET ACIKLAMA = 'yanlış masa' WHERE ID = :ID"), {id});
    dm.ExecPos(QStringLiteral("INSERT INTO A_AdsIade (FISID, URUNKODU, ADET, TUTAR, GARSONKODU) "
                              "VALUES (:ID, 'C', 1, 4, 9)"),
               {id});
    // The bill was opened by user 7. Switching to 12 shows that SILEN records who deletes, not who
    // opened.
    screen.Bilgiler.KullaniciKodu = QStringLiteral("12");

    EXPECT_TRUE(dm.DeleteBill(id));
    EXPECT_EQ(row(QStringLiteral("SELECT SILEN, SILINMETARIHI IS NOT NULL, ACIKLAMA, STOPLAM, MASANO "
                                 "FROM A_SilAdisyon WHERE ID = :ID"),
                  {id}),
              QStringList({"12", "1", "yanlış masa", "20", "HIZLI"}));
    // The user code is also written on every archived line, not just on the bill header.
    EXPECT_EQ(
        row(QStringLiteral("SELECT string_agg(URUNKODU || '/' || SILEN, ' ' ORDER BY ID) FROM A_SilAdsSatir "
                           "WHERE FISID = :ID"),
            {id}),
        QStringList({"A/12 B/12"}));
    // The return row keeps its own GARSONKODU of 9, with the deleting user beside it in SILEN.
    EXPECT_EQ(
        row(QStringLiteral("SELECT URUNKODU, GARSONKODU, SILEN FROM A_SilAdsIade WHERE FISID = :ID"), {id}),
        QStringList({"C", "9", "12"}));
    // Bill, lines and returns must all be gone from the live tables. A single value serves all
    // three uses of :ID.
    EXPECT_EQ(row(QStringLiteral("SELECT (SELECT count(*) FROM A_Adisyon WHERE ID = :ID) + "
                                 "(SELECT count(*) FROM A_AdsSatir WHERE FISID = :ID) + "
                                 "(SELECT count(*) FROM A_AdsIade WHERE FISID = :ID)"),
                  {id}),
              QStringList({"0"}));

    EXPECT_FALSE(dm.DeleteBill(id)) << "a bill that is gone is not deleted twice";
}

// The limit applies only when IndirimKurali is "1" and IndirimYuzdesi reads as a number above
// zero; "on" and "0" leave the discount unrestricted. A rate equal to the limit passes. The limit
// may have a decimal comma, and the check uses it unrounded: 12.5001 is refused against 12,5
// although the message shows 13.
TEST_F(BillOperations, DiscountLimitRefusesOnlyWhatExceedsIt) {
    const int id = newBill();
    // The subtotal is set directly, without lines, because the check reads the stored STOPLAM.
    dm.ExecPos(QStringLiteral("UPDATE A_Adisyon SET STOPLAM = 200 WHERE ID = :ID"), {id});
    const int empty = newBill();
    const QString refused = QStringLiteral("İndirim oranı %10 değerini aşamaz!");
    const struct {
        const char *kurali, *yuzdesi, *rate;
        bool onSubtotal; // CheckDiscountAmount on the bill with a subtotal of 200
        bool passes;
        QString message;
    } cases[] = {
        {"1", "10", "10", false, true, {}},
        {"1", "10", "10.0001", false, false, refused},
        {"1", "10", "10", true, true, {}},
        {"1", "10", "12.5", true, false, refused + QStringLiteral("\r\nMaksimum indirim: 20,00 TL")},
        {"1", "12,5", "12.5", false, true, {}},
        {"1", "12,5", "12.5001", false, false, QStringLiteral("İndirim oranı %13 değerini aşamaz!")},
        {"0", "10", "100", false, true, {}},
        {"0", "10", "100", true, true, {}},
        {"1", "on", "100", false, true, {}},
        {"1", "0", "100", true, true, {}},
    };
    for (const auto& c : cases) {
        TBilgiler bilgi;
        bilgi.IndirimKurali = QString::fromLatin1(c.kurali);
        bilgi.IndirimYuzdesi = QString::fromLatin1(c.yuzdesi);
        // Only refusals open a dialog, so only they are scripted; the count taken next shows that
        // exactly one appeared.
        if (!c.passes)
            script.expectTimedMessage(dialogs::First);
        const std::size_t before = script.shown().size();
        // CheckDiscountAmount is given a percentage as well: 12.5 is refused under a limit of 10
        // although the message allows up to 20,00, which is 10 percent of 200.
        const bool passed = c.onSubtotal ? dm.CheckDiscountAmount(bilgi, id, money(c.rate))
                                         : dm.CheckDiscountRate(bilgi, money(c.rate));
        EXPECT_EQ(passed, c.passes) << c.kurali << " " << c.yuzdesi << " " << c.rate << " " << c.onSubtotal;
        if (!c.passes) {
            ASSERT_EQ(script.shown().size(), before + 1);
            EXPECT_EQ(script.shown().back().text, c.message);
            EXPECT_EQ(script.shown().back().seconds, 3);
        }
    }

    TBilgiler limited;
    limited.IndirimKurali = QStringLiteral("1");
    limited.IndirimYuzdesi = QStringLiteral("10");
    EXPECT_TRUE(dm.CheckDiscountAmount(limited, empty, Money::fromInt(50)))
        << "no subtotal, nothing to check";
    EXPECT_TRUE(dm.CheckDiscountAmount(limited, -1, Money::fromInt(50))) << "a missing bill has no subtotal";
}

// A product's cost becomes the sum of SONBMALIYET over its recipe rows, so M1 gets 1.25 + 2 =
// 3.25. M3 has no recipe on purpose.
TEST_F(BillOperations, CostsComeFromTheRecipes) {
    dm.ExecPos(QStringLiteral("INSERT INTO URUN (KODU, MALIYET) VALUES ('M1', 9), ('M2', 9), ('M3', 4)"), {});
    dm.ExecPos(QStringLiteral("INSERT INTO RECETE (URUNKODU, SONBMALIYET) VALUES "
                              "('M1', 1.25), ('M1', 2), ('M2', 0.5)"),
               {});
    // The pattern 'M_' matches only two-character codes, which keeps other products out of the
    // result.
    const QString costs =
        QStringLiteral("SELECT string_agg(KODU || '=' || MALIYET::float8, ' ' ORDER BY KODU) "
                       "FROM URUN WHERE KODU LIKE 'M_'");
    dm.UpdateCost(QStringLiteral("M1"));
    EXPECT_EQ(row(costs, {}), QStringList({"M1=3.25 M2=9 M3=4"}));
    // An empty code means all products. M2 now takes 0.5 from its recipe, which the call for M1
    // alone had left at 9.
    dm.UpdateCost(QString());
    EXPECT_EQ(row(costs, {}), QStringList({"M1=3.25 M2=0.5 M3=4"}))
        << "a product without a recipe keeps its cost";

    script.expectInfo();
    // A code that matches nothing is reported in a dialog and does not throw.
    dm.UpdateCost(QStringLiteral("YOK"));
    EXPECT_EQ(script.texts(), QStringList({"Maliyetler guncellenemedi"}));
}

// Counts from the last character: 9 turns to 0 and Z to A, each carrying to the left. A9Z
// therefore becomes B0A, and the carry in A-9 passes over the hyphen to give B-0. The length never
// grows, so 999 wraps round to 000 and callers cannot rely on a larger code.
TEST(BillCodes, NextCodeCountsUpFromTheEnd) {
    const struct {
        const char *code, *next;
    } cases[] = {
        {"00009", "00010"}, {"A9Z", "B0A"}, {"M0001", "M0002"}, {"999", "000"}, {"ZZ", "AA"},
        {"", ""},           {"0", "1"},     {"AY", "AZ"},       {"A-9", "B-0"}, {"ab9", "ac0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDM::NextCode(QString::fromLatin1(c.code)), QString::fromLatin1(c.next)) << c.code;

    // The emoji takes two UTF-16 units in a QString. Swapping single units would break the pair,
    // so the reversal has to work on whole characters.
    const struct {
        const char *text, *reversed;
    } reversals[] = {{"", ""}, {"a", "a"}, {"M0012", "2100M"}, {"şğü€😀x", "x😀€üğş"}};
    for (const auto& r : reversals)
        EXPECT_EQ(TDM::ReverseString(QString::fromUtf8(r.text)), QString::fromUtf8(r.reversed)) << r.text;
}
