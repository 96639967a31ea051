// The sales reports over the bills: cost totals, deleted bills, department sales by day, the
// detailed line list and the sales analysis, each against sums worked out by hand here.
#include "ReportsFixture.h"
#include "platform/grid/GridView.h"
#include "reports/FDurum.h"
#include "reports/FIadeRap.h"
#include "reports/FSecimliRapor.h"
#include "reports/FUrun_Top_Mal.h"
#include "support/ErrorLog.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SalesReports : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        admin.execScript(
            QStringLiteral("DELETE FROM DEPARTMAN; DELETE FROM A_AdsIade; DELETE FROM A_SilAdisyon; "
                           "DELETE FROM A_SilAdsSatir; DELETE FROM A_SilAdsIade;"));
        addUser(QStringLiteral("1"), QStringLiteral("Ali"), QStringLiteral("x"));
        addUser(QStringLiteral("2"), QStringLiteral("Ayşe"), QStringLiteral("x"));
        admin.execScript(QStringLiteral(
            "INSERT INTO DEPARTMAN (KODU, ADI, ADISYON) VALUES ('10', 'Salon', 1), ('11', 'Bahçe', 1), "
            "('30', 'Mutfak', 0);"
            "INSERT INTO URUN (KODU, ADI, KDV, BIRIM, MALIYET) VALUES ('C', 'Çay', 10, 'Adet', 2.5), "
            "('K', 'Kahve', 20, 'Fincan', 11);"));
    }

    // A bill of the business date day; closed unless masano names an open table.
    int bill(const char* dep, const QDate& day, const QString& masano = QStringLiteral("ZHIZLI"),
             int faturali = 0, double stoplam = 0, double toplam = 0, int garson = 1) {
        const bool closed = masano.startsWith(u'Z') && masano != u"ZH";
        return admin
            .exec(
                QStringLiteral("INSERT INTO A_Adisyon (DEPKODU, MASANO, PTARIH, ASAATI, KSAATI, FATURALI, "
                               "STOPLAM, TOPLAM, ONAKIT, GARSONKODU) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, "
                               "$8, $9) RETURNING ID"),
                {QString::fromLatin1(dep), masano, day, day.startOfDay().addSecs(12 * 3600),
                 closed ? db::Value(day.startOfDay().addSecs(13 * 3600)) : db::Value(), faturali, stoplam,
                 toplam, garson})
            ->value(0, 0)
            .toInt();
    }

    void line(int fisId, const char* urun, double adet, double tutar, const QDate& day) {
        admin.exec(QStringLiteral("INSERT INTO A_AdsSatir (FISID, URUNKODU, ADET, BIRIMFIYAT, TUTAR, PTARIH, "
                                  "SIPARISTARIHI) VALUES ($1, $2, $3, $4, $5, $6, $7)"),
                   {fisId, QString::fromLatin1(urun), adet, adet == 0 ? tutar : tutar / adet, tutar, day,
                    day.startOfDay().addSecs(12 * 3600 + 60)});
    }

    // The rows of a grid, each as its values' texts joined by "|", one row a line.
    static std::string rows(const grid::GridView& view, const QStringList& fields) {
        QStringList texts;
        for (int r = 0; r < view.recordCount(); ++r) {
            QStringList cells;
            for (const QString& field : fields)
                cells << view.controller().value(r, field).toString();
            texts << cells.join(u'|');
        }
        return texts.join(u'\n').toStdString();
    }

    static std::string lines(const QStringList& rows) { return rows.join(u'\n').toStdString(); }

    static inline const QDate Day = QDate(2025, 3, 15);
};

TEST_F(SalesReports, CostTotalsPerDayDepartmentAndInvoicing) {
    const int salon = bill("10", Day), faturali = bill("10", Day, QStringLiteral("ZHIZLI"), 1),
              bahce = bill("11", Day.addDays(1));
    line(salon, "C", 2, 22, Day);
    line(salon, "C", 1, 11, Day);
    line(faturali, "C", 3, 33, Day);
    line(salon, "X", 1, 40, Day); // a product that no longer exists
    line(salon, "K", 0, 12, Day); // quantity 0: no unit price, the amount still counts
    line(bahce, "K", 2, 120, Day.addDays(1));
    bill("10", Day); // a bill without lines

    TFUrun_Top_Mal window(dm);
    window.DtBas->setDate(Day);
    window.DtBitis->setDate(Day);
    window.AdvGlowButton2->click();
    const QStringList fields = {"Departman",   "UrunAdi",  "SatAdet",  "SatFiyat",    "FiyatKdvSiz",
                                "KDVsizTutar", "KDVTutar", "SatTutar", "MaliyetTutar"};
    // Çay at 10 %: 33 → 30 net, 3 VAT; unit prices 11 + 11 = 22 → 20 net. Kahve at 20 %: 12 → 10 + 2.
    // The product without a name comes first.
    EXPECT_EQ(rows(*window.K_, fields),
              lines({"Salon||1|40||||40|", "Salon|Çay|3|22|20|30|3|33|7.5", "Salon|Çay|3|11|10|30|3|33|7.5",
                     "Salon|Kahve|0|||10|2|12|0"}));

    // Two days: the next day's line comes in; the range is whole days.
    window.DtBitis->setDate(Day.addDays(1));
    window.AdvGlowButton2->click();
    EXPECT_EQ(window.K_->recordCount(), 5);

    ScriptedDialogs script;
    script.expectMessage();
    window.DtBitis->setDate(Day.addDays(-1));
    window.AdvGlowButton2->click();
    EXPECT_EQ(script.texts(), QStringList(QStringLiteral("Başlangıç tarihi bitiş tarihinden büyük olamaz!")));
    EXPECT_EQ(window.K_->recordCount(), 5);
}

TEST_F(SalesReports, CostTotalsRoundTheExactSumsNotTheSumOfRoundedLines) {
    // Three weighings of Kahve at 20 %: 1.002 in all, net exactly 0.835. Each line's own net part,
    // 0.27833…, is cut off somewhere; summed, they stay below the half cent.
    const int fis = bill("10", Day);
    for (int i = 0; i < 3; ++i)
        line(fis, "K", 0.334, 0.334, Day);

    TFUrun_Top_Mal window(dm);
    window.DtBas->setDate(Day);
    window.DtBitis->setDate(Day);
    window.AdvGlowButton2->click();
    EXPECT_EQ(rows(*window.K_, {"UrunAdi", "SatAdet", "SatFiyat", "FiyatKdvSiz", "KDVsizTutar", "KDVTutar"}),
              lines({"Kahve|1.002|3|2.5|0.84|0.17"}));
}

TEST_F(SalesReports, CostTotalsExcelAsksTheReportPrintRight) {
    TFUrun_Top_Mal window(dm);
    ScriptedDialogs script;
    script.expectInfo();
    window.AdvGlowButton3->click();
    EXPECT_EQ(script.texts(), QStringList(toHtml(NoRight)));
}

TEST_F(SalesReports, CostTotalsTellAFailedQueryInTurkishAndLogTheServersText) {
    admin.execScript(QStringLiteral("INSERT INTO URUN (KODU, ADI, KDV) VALUES ('B', 'Bozuk', -100);"));
    line(bill("10", Day), "B", 1, 10, Day); // the VAT rate makes the net price a division by zero

    TFUrun_Top_Mal window(dm);
    window.DtBas->setDate(Day);
    window.DtBitis->setDate(Day);
    ScriptedDialogs script;
    script.expectMessage();
    window.AdvGlowButton2->click();
    EXPECT_EQ(script.texts(),
              QStringList(QStringLiteral("Sorgu hatası: Yazılan değer bu alan için geçerli değil. "
                                         "Değeri düzeltip yeniden deneyin.")));
    EXPECT_TRUE(lastErrorLogLine().contains(QStringLiteral("[Ürün Toplam SQL Hatası] Hata: ")));
    EXPECT_TRUE(lastErrorLogLine().contains(QStringLiteral("SQLSTATE 22012")));
    admin.execScript(QStringLiteral("DELETE FROM A_AdsSatir; DELETE FROM URUN WHERE KODU = 'B';"));
}

TEST_F(SalesReports, DeletedBillsOfADay) {
    admin.execScript(QStringLiteral(
        "INSERT INTO A_SilAdisyon (ID, DEPKODU, MASANO, SILEN, SILINMETARIHI, ACIKLAMA) VALUES "
        "(501, '10', 'ZHIZLI', '2', '2025-03-15 09:00', 'Yanlış masa'), "
        "(502, '99', 'HIZLI', '77', '2025-03-15 23:59:59', 'Boş fiş'), "
        "(503, '10', 'HIZLI', '1', '2025-03-16 00:00', 'Ertesi gün');"
        "INSERT INTO A_SilAdsSatir (ID, FISID, URUNKODU, ADET, BIRIMFIYAT, TUTAR) VALUES "
        "(1, 501, 'C', 2, 11, 22), (2, 501, 'K', 1, 60, 60), (3, 503, 'C', 1, 11, 11);"));
    TFIadeRap window(dm);
    window.DTBas->setDate(Day);
    window.AdvGlowButton2->click();
    EXPECT_EQ(rows(*window.GRID, {"DEPT", "GARSON", "ADI", "TUTAR", "ID", "ACIKLAMA"}),
              lines({"Salon|Ayşe|Çay|22|501|Yanlış masa", "Salon|Ayşe|Kahve|60|501|Yanlış masa",
                     "||||502|Boş fiş"}));
    EXPECT_EQ(window.GRID->footerText(QStringLiteral("DEPT")), QStringLiteral("3"));
    window.DTBas->setDate(Day.addDays(-1));
    window.AdvGlowButton2->click();
    EXPECT_EQ(window.GRID->recordCount(), 0);
}

TEST_F(SalesReports, DepartmentSalesOfADayAndTheDetailedList) {
    const int salon = bill("10", Day), bahce = bill("11", Day, QStringLiteral("Z5"), 0, 0, 0, 2),
              open = bill("10", Day, QStringLiteral("7"));
    line(salon, "C", 2, 22, Day);
    line(salon, "K", 1, 60, Day);
    line(bahce, "C", 1, 11, Day);
    line(open, "C", 5, 55, Day); // an open bill is not a sale yet
    const int empty = bill("10", Day.addDays(1), QStringLiteral("Z5"));

    TFSecimliRapor window(dm, TFSecimliRapor::DepartmanGunluk);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Günlük Toplamlı Ürün Satış Listesi"));
    window.DTBas->setDate(Day);
    window.btnListele->click();
    EXPECT_EQ(rows(*window.GunlukGrid, {"DEPARTMAN", "URUNKODU", "SATISADETI", "SATISTUTARI"}),
              lines({"Salon|K|1|60", "Salon|C|2|22", "Bahçe|C|1|11"}));
    window.DTBas->setDate(Day.addDays(2));
    window.btnListele->click();
    EXPECT_EQ(window.GunlukGrid->recordCount(), 0);

    TFSecimliRapor lines(dm, TFSecimliRapor::DetayliSatis);
    lines.AdvGlowButton2->click();
    const QStringList all = QString::fromStdString(rows(*lines.DetayGrid, {"PTARIH", "MASA", "URUN", "ADET",
                                                                           "TUTAR", "YETKILI", "GARSON"}))
                                .split(u'\n');
    EXPECT_EQ(all.size(), 5);
    EXPECT_TRUE(all.contains(QStringLiteral("15.03.2025|5|Çay|1|11|Ayşe|Ayşe")))
        << all.join(u'\n').toStdString();
    EXPECT_EQ(all.last(), QStringLiteral("16.03.2025|5|** SIPARIS YOK **|0|0|Ali|Ali"));
    Q_UNUSED(empty);
    // Pressed again while open, the list is not read again.
    line(salon, "C", 1, 11, Day);
    lines.AdvGlowButton2->click();
    EXPECT_EQ(lines.DetayGrid->recordCount(), 5);
}

TEST_F(SalesReports, SalesAnalysisCountsEachBillOnceUnderOneDepartmentName) {
    admin.exec(QStringLiteral("INSERT INTO DEPARTMAN (KODU, ADI, ADISYON) VALUES ('22', 'Kasa Önü', 0)"));
    const int returned = bill("10", Day, QStringLiteral("ZHIZLI"), 1, 100, 90);
    admin.exec(
        QStringLiteral("INSERT INTO A_AdsIade (FISID, URUNKODU, TUTAR) VALUES ($1, 'C', 11), ($1, 'K', 4)"),
        {returned});
    bill("10", Day, QStringLiteral("ZHIZLI"), 0, 50, 50);
    bill("22", Day, QStringLiteral("ZHIZLI"), 1, 30, 30);     // the DEPARTMAN row "22" names it
    bill("20", Day, QStringLiteral("ZHIZLI"), 1, 20, 20);     // the package sale by its default name
    bill("99", Day, QStringLiteral("ZHIZLI"), 1, 7, 7);       // no such department
    bill("30", Day, QStringLiteral("ZHIZLI"), 1, 1000, 1000); // a department that takes no bills
    bill("10", Day, QStringLiteral("HIZLI"), 1, 5, 0);        // still open
    bill("10", Day.addDays(1), QStringLiteral("ZHIZLI"), 1, 40, 40);

    const QStringList fields = {"O", "DEPT", "DEPKODU", "STOPLAM", "GTOPLAM", "GIADE", "GNAKIT", "GACIK"};
    TFDurum window(dm);
    window.DTBaslangic->setDate(Day);
    window.DTSon->setDate(Day);
    window.Btn_Listele->click();
    EXPECT_EQ(
        rows(*window.GRID, fields),
        lines({"0|Salon|10|155|140|15|140|5", "0|Paket Satis|20|20|20|0|20|0", "0|Kasa Önü|22|30|30|0|30|0",
               "0|Bilinmeyen|99|7|7|0|7|0", "1|GENEL TOPLAM||212|197|15|197|5"}));

    // Invoiced only: the setting, and Shift held while the list is made lifts it.
    admin.exec(
        QStringLiteral("INSERT INTO AYAR (BOLUM, AYAR, DEGER, MODUL) VALUES ('X Raporu', 'Faturalı rapor', "
                       "'1', 'POS') ON CONFLICT (Bolum, Modul, Ayar) DO UPDATE SET Deger = '1'"));
    TFDurum invoiced(dm);
    invoiced.DTBaslangic->setDate(Day);
    invoiced.DTSon->setDate(Day);
    invoiced.Btn_Listele->click();
    EXPECT_TRUE(rows(*invoiced.GRID, {"DEPT", "STOPLAM"}).ends_with("GENEL TOPLAM|162"));
    QTest::keyPress(invoiced.GRID, Qt::Key_Shift, Qt::ShiftModifier);
    invoiced.Btn_Listele->click();
    EXPECT_TRUE(rows(*invoiced.GRID, {"DEPT", "STOPLAM"}).ends_with("GENEL TOPLAM|212"));
    // The state before the key, as the platform reports it; the event turns it into the state after.
    QTest::keyRelease(invoiced.GRID, Qt::Key_Shift, Qt::ShiftModifier);
    invoiced.Btn_Listele->click();
    EXPECT_TRUE(rows(*invoiced.GRID, {"DEPT", "STOPLAM"}).ends_with("GENEL TOPLAM|162"));

    // A range without bills: the total row alone, at 0.
    window.DTBaslangic->setDate(Day.addDays(5));
    window.DTSon->setDate(Day.addDays(6));
    window.Btn_Listele->click();
    EXPECT_EQ(rows(*window.GRID, fields), lines({"1|GENEL TOPLAM||0|0|0|0|0"}));
}

} // namespace
