// The monthly cash report: the three pages' sums against sums made apart from the report, the
// business day of a bill closed after midnight, the month before a choice, and the commands.
#include "ReportsFixture.h"
#include "platform/grid/GridView.h"
#include "reports/FKasaAylikRapor.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Each row of a page as its texts joined with "|".
QStringList pageRows(const db::Query& page) {
    QStringList result;
    for (int r = 0; r < page.recordCount(); ++r) {
        QStringList texts;
        // Takes the values in the order of the page's columns, so expected strings depend on that
        // order too. Amounts come unformatted: 145.10 reads "145.1".
        for (int c = 0; c < page.columns().size(); ++c)
            texts << page.rawValue(r, c).toString();
        result << texts.join(u'|');
    }
    return result;
}

} // namespace

class CashReport : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        // PTARIH is the business date the report goes by. The rows sit on the edges of its
        // periods: the last day of 2024, two bills on one January day, the last day of January,
        // the first of February, and a bill not closed yet (KSAATI is NULL), which counts as well.
        admin.execScript(QStringLiteral(
            "INSERT INTO A_Adisyon (PTARIH, TARIH, KSAATI, MASANO, ONAKIT, OKK, OTICKET, OACIK, "
            "MUSTERIBAKIYE) "
            "VALUES ('2025-01-15', '2025-01-15 12:00', '2025-01-15 12:30', 'ZHIZLI', 100.10, 20, 0, 0, 0),"
            "('2025-01-15', '2025-01-15 13:00', '2025-01-15 13:30', 'ZHIZLI', 5, 0, 7.25, 3, 30),"
            // Sold on the evening of 31 January, closed after midnight: a January sale.
            "('2025-01-31', '2025-01-31 23:40', '2025-02-01 00:30', 'ZHIZLI', 40, 60, 0, 0, 0),"
            "('2025-02-01', '2025-02-01 10:00', NULL, 'HIZLI', 12.5, 0, 0, 0, 0),"
            "('2025-03-09', '2025-03-09 10:00', '2025-03-09 10:10', 'ZHIZLI', 1500, 250.50, 0, 0, 0),"
            "('2024-12-31', '2024-12-31 10:00', '2024-12-31 10:10', 'ZHIZLI', 999, 0, 0, 0, 0);"));
    }

    // The same sums grouped apart from the report, for the business dates from bas to son.
    QStringList expected(const QString& first, const QString& bas, const QString& son) {
        // The caller's SQL expression becomes the first column and the grouping key. Sorting by
        // the earliest PTARIH of each group keeps calendar order; sorting by the text would put
        // Mart before Ocak.
        return rows(
            QStringLiteral("SELECT %1, SUM(ONAKIT), SUM(OKK), SUM(ONAKIT) + SUM(OKK), SUM(OTICKET), "
                           "SUM(OACIK), SUM(MUSTERIBAKIYE), SUM(ONAKIT) + SUM(OKK) + SUM(OTICKET) + "
                           "SUM(OACIK) + SUM(MUSTERIBAKIYE) FROM A_Adisyon WHERE PTARIH BETWEEN $1::date "
                           "AND $2::date GROUP BY 1 ORDER BY MIN(PTARIH)")
                .arg(first),
            {bas, son});
    }
};

TEST_F(CashReport, PagesSumTheYearTheMonthAndTheDates) {
    TFKasaAylikRapor window(dm);
    // The window opens on its third page, the one with the date range.
    EXPECT_EQ(window.PageControl->currentIndex(), 2);
    EXPECT_EQ(window.DTBas->date(), QDate(2025, 3, 15));

    window.cxtarih->setValue(2025);
    window.Page1.listele->click();
    // PostgreSQL arrays count from 1, so the month number picks its name directly: 1 gives Ocak.
    const QString months = QStringLiteral(
        "(ARRAY['Ocak','Şubat','Mart','Nisan','Mayıs','Haziran','Temmuz','Ağustos','Eylül','Ekim','Kasım',"
        "'Aralık'])[EXTRACT(MONTH FROM PTARIH)::int]");
    EXPECT_EQ(pageRows(window.QRapor1),
              expected(months, QStringLiteral("2025-01-01"), QStringLiteral("2025-12-31")));
    // Worked by hand, so the report is not checked by SQL alone: cash 100.10 + 5 + 40 = 145.10,
    // card 20 + 0 + 60 = 80, together 225.10; with 7.25, 3 and 30 that makes 265.35.
    EXPECT_EQ(pageRows(window.QRapor1).first(), QStringLiteral("Ocak|145.1|80|225.1|7.25|3|30|265.35"));
    // The count of rows listed: January, February and March have bills.
    EXPECT_EQ(window.Page1.grid->footerText(QStringLiteral("Ay")), QStringLiteral("3"));
    // 265.35 for January, 12.50 for February and 1,750.50 for March give 2,028.35.
    EXPECT_EQ(window.Page1.grid->footerText(QStringLiteral("TOPLAM_1")), QStringLiteral("2.028,35"));

    // No month chosen yet: the box shows "Ocak", and January is listed.
    EXPECT_EQ(window.ComboBox1->currentText(), QStringLiteral("Ocak"));
    window.Page2.listele->click();
    EXPECT_EQ(pageRows(window.qRapor2), expected(QStringLiteral("EXTRACT(DAY FROM PTARIH)::int"),
                                                 QStringLiteral("2025-01-01"), QStringLiteral("2025-01-31")));
    // The bill closed at 00:30 on 1 February stands under the 31st, its business date.
    EXPECT_EQ(pageRows(window.qRapor2).last(), QStringLiteral("31|40|60|100|0|0|0|100"));
    window.ComboBox1->setCurrentIndex(1);
    window.Page2.listele->click();
    // Only the open bill of 12.50 is left for February; the bill closed after midnight is not
    // counted a second time.
    EXPECT_EQ(pageRows(window.qRapor2), QStringList({"1|12.5|0|12.5|0|0|0|12.5"}));

    window.DTBas->setDate(QDate(2025, 1, 31));
    window.dtson->setDate(QDate(2025, 1, 31));
    window.Page3.listele->click();
    // With both ends on the same day the range still takes in that day.
    EXPECT_EQ(pageRows(window.QRapor3), QStringList({"31.01.2025|40|60|100|0|0|0|100"}));
    window.DTBas->setDate(QDate(2024, 12, 1));
    window.dtson->setDate(QDate(2025, 3, 9));
    window.Page3.listele->click();
    // The range crosses the year and both end months hold bills. Rows run by date, so 31.12.2024
    // comes first although 01.02.2025 would sort before it as text.
    EXPECT_EQ(pageRows(window.QRapor3), expected(QStringLiteral("to_char(PTARIH, 'DD.MM.YYYY')"),
                                                 QStringLiteral("2024-12-01"), QStringLiteral("2025-03-09")));

    // A year without bills: an empty grid, a count of 0 and empty sums.
    window.cxtarih->setValue(2023);
    window.Page1.listele->click();
    EXPECT_EQ(window.QRapor1.recordCount(), 0);
    EXPECT_EQ(window.Page1.grid->footerText(QStringLiteral("Ay")), QStringLiteral("0"));
}

TEST_F(CashReport, ExcelAndPrintNeedTheRight) {
    TFKasaAylikRapor window(dm);
    ScriptedDialogs script;
    // One message for each of the two clicks, taken from different pages so that neither page's
    // buttons escape the check.
    script.expectInfo().expectInfo();
    window.Page1.excel->click();
    window.Page2.yazdir->click();
    EXPECT_EQ(script.texts(), QStringList({NoRight, NoRight}));
}

TEST_F(CashReport, PrintOffersThePagesLayoutsOnItsDataset) {
    grant(QStringLiteral("Rapor"), {QStringLiteral("YAZDIR")});
    TFKasaAylikRapor window(dm);
    addLayout(2, QStringLiteral("AdsKasaRapor2"), QStringLiteral("Aylık kasa dökümü"));
    // Fills qRapor2 before the print button offers it to the layouts.
    window.Page2.listele->click();
    ScriptedDialogs script;
    script.expectModal([](QDialog& chooser) {
        // Casting to a reference throws if another kind of dialog turns up, instead of checking
        // the wrong one.
        auto& layouts = dynamic_cast<TFCIKTI&>(chooser);
        EXPECT_EQ(layouts.ItemTexts(), QStringList({"2: Aylık kasa dökümü"}));
        // A layout finds its data by this name, so it has to match the one used in the layout
        // file.
        EXPECT_NE(layouts.engine().dataSets().find(QStringLiteral("Rapor2")), nullptr);
        layouts.bkapat->click();
    });
    window.Page2.yazdir->click();
    // The checks above run only if the chooser appeared; nothing pending proves that it did.
    EXPECT_EQ(script.pending(), 0u);
}
