/*
 * Runs ReportEngine from registered data sets to finished pages, against temporary tables on a
 * PostgreSQL server, and checks texts, positions, page breaks, totals and refusals. The fixture
 * opens two queries, registers them under the names the layouts use and fixes the clock; a test
 * then sets or loads a layout, calls prepare and compares the texts of the pages. Connection,
 * queries and engine are shared by the steps of one test, so a row list, a filter or a closed
 * query stays in force until it is changed. The designer and the preview run through scripted
 * dialogs.
 */
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPreview.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace report;

namespace {

// The object sits at the top of its band and is 5 mm high, so it fits the bands of 5 mm and more
// used here.
ReportObject text(double x, double width, const QString& content, const QString& format = {}) {
    ReportObject o;
    o.rect = QRectF(x, 0, width, 5);
    o.text = content;
    o.format = format;
    return o;
}

// Condition, link fields and the page break flag are left at their defaults; layouts that need
// them set them on the finished band.
Band band(BandKind kind, double height, QList<ReportObject> objects, const QString& dataSet = {}) {
    Band b;
    b.kind = kind;
    b.height = height;
    b.dataSet = dataSet;
    b.objects = std::move(objects);
    return b;
}

QString homeFile(const QString& name) {
    return QDir(qEnvironmentVariable("TEZGO_HOME")).filePath(name);
}

// Bills with their lines, the shape of the bill list's "Adisyon" and "Detay" datasets.
class ReportData : public ::testing::Test {
protected:
    void SetUp() override {
        // Temporary tables belong to this connection and vanish with it. Tests therefore can't see
        // one another's rows, and both queries have to run on the same connection.
        conn.setConnInfo(TestDatabase::conninfo());
        conn.exec(
            QStringLiteral("CREATE TEMP TABLE adisyon (ID integer, GRUP varchar(20), MASANO varchar(10))"));
        conn.exec(QStringLiteral("CREATE TEMP TABLE detay (FISID integer, SIRA integer, URUNADI varchar(50), "
                                 "ADET numeric(18,3), TUTAR numeric(18,4))"));
        conn.exec(QStringLiteral(
            "INSERT INTO adisyon VALUES (1, 'Bar', 'HIZLI'), (2, 'Bar', 'M1'), (3, 'Salon', 'M2')"));
        // The last row, "Yetim", points to bill 9, which doesn't exist. It must show up when the
        // lines are listed alone and stay out of a report that prints them under their bills.
        conn.exec(QStringLiteral("INSERT INTO detay VALUES (1, 1, 'Çay', 2, 10), (1, 2, 'Su', 1, 5.5), "
                                 "(2, 1, 'Kahve', 1, 45), (3, 1, 'Tost', 2, 120), (3, 2, 'Ayran', 3, 45), "
                                 "(3, 3, 'Çorba', 1, 1250.5), (9, 1, 'Yetim', 1, 99)"));
        bills.setSql(QStringLiteral("SELECT * FROM adisyon ORDER BY ID"));
        lines.setSql(QStringLiteral("SELECT * FROM detay ORDER BY FISID, SIRA"));
        bills.open();
        lines.open();
        // The engine is given pointers to the queries, and the names here are what the layouts
        // refer to.
        engine.registerDataSet(QStringLiteral("Adisyon"), &bills);
        engine.registerDataSet(QStringLiteral("Detay"), &lines);
        // A fixed day makes [DATE] print 15.03.2025 whenever the tests run.
        engine.setClock([] { return QDate(2025, 3, 15); });
    }

    // A page 100 × 80 mm with 5 mm margins: 90 × 70 mm to print on.
    static PageSettings smallPage() {
        PageSettings page;
        page.paper = Paper::Custom;
        page.width = 100;
        page.height = 80;
        page.marginLeft = page.marginTop = page.marginRight = page.marginBottom = 5;
        return page;
    }

    // Title, page header, bills grouped by GRUP (each group on a new page) with their lines,
    // group totals, a summary and a page footer with the page's total.
    static Layout billLayout() {
        // SUM(Detay."TUTAR") stands in four bands and covers a different range in each: the
        // current bill, the group, the whole report and the page. In the same way COUNT() in the
        // group footer counts the group's bills, while COUNT(Detay) in the summary counts printed
        // lines.
        Layout layout;
        layout.page = smallPage();
        const QString money = QStringLiteral("#,##0.00");
        layout.bands = {
            band(BandKind::ReportTitle, 10,
                 {text(0, 50, QStringLiteral("Satış Raporu")),
                  text(60, 30, QStringLiteral("[DATE]"), "DD.MM.YYYY")}),
            band(BandKind::PageHeader, 6, {text(0, 90, QStringLiteral("Sayfa [PAGE#] / [TOTALPAGES#]"))}),
            band(BandKind::GroupHeader, 6, {text(0, 90, QStringLiteral("Grup: [Adisyon.\"GRUP\"]"))}),
            band(BandKind::MasterData, 6,
                 {text(0, 50, QStringLiteral("Fiş [Adisyon.\"ID\"] [Adisyon.MASANO]")),
                  text(60, 30, QStringLiteral("[SUM(Detay.\"TUTAR\")]"), money)},
                 QStringLiteral("Adisyon")),
            band(BandKind::DetailData, 5,
                 {text(5, 30, QStringLiteral("[Detay.\"URUNADI\"]")),
                  text(40, 15, QStringLiteral("[Detay.\"ADET\"]"), "0,000"),
                  text(60, 30, QStringLiteral("[Detay.\"TUTAR\"]"), money)},
                 QStringLiteral("Detay")),
            band(BandKind::GroupFooter, 6,
                 {text(0, 40, QStringLiteral("[Adisyon.\"GRUP\"] toplam")),
                  text(45, 15, QStringLiteral("[COUNT()] fiş")),
                  text(60, 30, QStringLiteral("[SUM(Detay.\"TUTAR\")]"), money)}),
            band(BandKind::Summary, 6,
                 {text(0, 40, QStringLiteral("Genel toplam")),
                  text(40, 20, QStringLiteral("[COUNT(Detay)] satır")),
                  text(60, 30, QStringLiteral("[SUM(Detay.\"TUTAR\")]"), money)}),
            band(BandKind::PageFooter, 6,
                 {text(0, 40, QStringLiteral("Sayfa toplamı")),
                  text(60, 30, QStringLiteral("[SUM(Detay.\"TUTAR\")]"), money)}),
        };
        // Positions in the list above: 2 is the group header, 4 the detail band. A band inserted
        // before them shifts both. The link prints the lines whose FISID equals the ID of the
        // current bill.
        layout.bands[2].condition = QStringLiteral("[Adisyon.\"GRUP\"]");
        layout.bands[2].startNewPage = true;
        layout.bands[4].masterField = QStringLiteral("ID");
        layout.bands[4].linkField = QStringLiteral("FISID");
        return layout;
    }

    // One master band printing a field of each row.
    static Layout listLayout(const QString& dataSet, const QString& content) {
        Layout layout;
        layout.page = smallPage();
        layout.bands = {band(BandKind::MasterData, 6, {text(0, 90, content)}, dataSet)};
        return layout;
    }

    // Joins the texts of all pages into one list, so page breaks can't be seen in the result.
    QStringList printed(const Layout& layout) {
        engine.setLayout(layout);
        QStringList texts;
        // The loop refers to a data member of the temporary report, which keeps the whole report
        // alive until the loop ends. Behind a function that returns a reference, the report could
        // be gone before the first page is read.
        for (const Page& page : engine.prepare().pages)
            texts += page.texts();
        return texts;
    }

    // Members are destroyed in reverse order: first the engine, then the queries it points to,
    // then the connection they use.
    db::Connection conn;
    db::Query bills{conn};
    db::Query lines{conn};
    ReportEngine engine;
};

} // namespace

// The bill's total is printed above its lines (15,50 before Çay and Su), so it has to be known
// before the lines are laid out. The same holds for "/ 2" on the first page. The group header asks
// for a new page, yet the first group must stay on the page that carries the title.
TEST_F(ReportData, MasterDetailWithGroupsTotalsAndPageBreaks) {
    engine.setLayout(billLayout());
    const PreparedReport report = engine.prepare();
    ASSERT_EQ(report.pageCount(), 2);
    // Page one sums 10 + 5.5 + 45 = 60.50, for the group and for the page alike.
    EXPECT_EQ(report.pages[0].texts(),
              QStringList({"Satış Raporu", "15.03.2025", "Sayfa 1 / 2", "Grup: Bar", //
                           "Fiş 1 HIZLI",  "15,50",      "Çay",         "2,000",         "10,00",
                           "Su",           "1,000",      "5,50",                                  //
                           "Fiş 2 M1",     "45,00",      "Kahve",       "1,000",         "45,00", //
                           "Bar toplam",   "2 fiş",      "60,50",       "Sayfa toplamı", "60,50"}));
    // The group and the page come to 120 + 45 + 1250.5 = 1,415.50, and the summary adds the 60.50
    // of page one to reach 1,476.00.
    EXPECT_EQ(report.pages[1].texts(),
              QStringList({"Sayfa 2 / 2",  "Grup: Salon", "Fiş 3 M2", "1.415,50", //
                           "Tost",         "2,000",       "120,00",   "Ayran",         "3,000",   "45,00",
                           "Çorba",        "1,000",       "1.250,50", "Salon toplam",  "1 fiş",   "1.415,50",
                           "Genel toplam", "6 satır",     "1.476,00", "Sayfa toplamı", "1.415,50"}));
    // The page footer sits at the bottom of the printable area, the page header at its top.
    for (const Page& page : report.pages) {
        EXPECT_EQ(page.size, QSizeF(100, 80));
        // Prepared items carry finished text, so the footer is found by what it prints. The
        // ASSERT_NE below keeps the end iterator from being read.
        const auto footer = std::find_if(page.items.begin(), page.items.end(),
                                         [](const DrawItem& i) { return i.object.text == u"Sayfa toplamı"; });
        ASSERT_NE(footer, page.items.end());
        // Positions count from the edge of the paper: 80 mm less the bottom margin of 5 is 75, and
        // the footer takes the last 6 mm.
        EXPECT_EQ(footer->object.rect.top(), 75 - 6);
    }
}

// Totals in a page footer start anew on each page. Page one adds 1.5 times the numbers 1 to 10,
// which is 82.50; page three has 21 to 25 left, which is 172.50.
TEST_F(ReportData, ALongListFlowsOverPagesWithPageTotals) {
    db::Query numbers(conn, QStringLiteral("SELECT n AS NO, n * 1.5 AS TUTAR FROM generate_series(1, 25) n"));
    engine.registerDataSet(QStringLiteral("Sayilar"), &numbers); // opened by the report
    Layout layout = listLayout(QStringLiteral("Sayilar"), QStringLiteral("[Sayilar.NO]"));
    layout.bands.append(
        band(BandKind::PageFooter, 10,
             {text(0, 45, QStringLiteral("[COUNT()] satır")),
              text(45, 45, QStringLiteral("[SUM(Sayilar.TUTAR)]"), QStringLiteral("#,##0.00"))}));
    engine.setLayout(layout);
    const PreparedReport report = engine.prepare();
    // 70 mm less a 10 mm footer holds ten 6 mm rows per page.
    ASSERT_EQ(report.pageCount(), 3);
    EXPECT_EQ(report.pages[0].texts().mid(0, 2), QStringList({"1", "2"}));
    EXPECT_EQ(report.pages[0].texts().mid(10), QStringList({"10 satır", "82,50"}));
    EXPECT_EQ(report.pages[1].texts().first(), QStringLiteral("11"));
    EXPECT_EQ(report.pages[2].texts(), QStringList({"21", "22", "23", "24", "25", "5 satır", "172,50"}));
    // pageOf counts from zero: the text 20 is the last row of the second page.
    EXPECT_EQ(report.pageOf(QStringLiteral("20")), 1);
}

TEST_F(ReportData, NumbersXmlAndSumsTheEngineCannotTrustAreRefused) {
    // Amounts near and beyond what fixed point holds (about 9,2 * 10^14).
    db::Query large(conn,
                    QStringLiteral("SELECT 400000000000000::numeric AS YAKIN, 500000000000000::numeric AS "
                                   "BUYUK, 1e16::float8 AS KAYAN, 1000000000000000::bigint AS TAM "
                                   "FROM generate_series(1, 2)"));
    engine.registerDataSet(QStringLiteral("Buyuk"), &large);
    const auto page = [](const char* attributes) {
        return QStringLiteral("<tezgo-report><page %1/></tezgo-report>").arg(QString::fromUtf8(attributes));
    };
    // The three values are filled in by one arg call, so a percent sign inside one of them would
    // not be taken for a further placeholder.
    const auto list = [](const char* dataSet, const char* content, const char* format = "") {
        return QStringLiteral("<tezgo-report><band kind=\"master-data\" dataset=\"%1\"><text width=\"90\" "
                              "format=\"%3\">%2</text></band></tezgo-report>")
            .arg(QString::fromUtf8(dataSet), QString::fromUtf8(content), QString::fromUtf8(format));
    };
    // The data band has no objects and prints nothing, but it makes the report step through both
    // rows so that the summary has something to add.
    const auto summary = [](const char* content) {
        return QStringLiteral("<tezgo-report><band kind=\"master-data\" dataset=\"Buyuk\"/><band "
                              "kind=\"summary\"><text width=\"90\" format=\"#,##0.00\">%1</text></band>"
                              "</tezgo-report>")
            .arg(QString::fromUtf8(content));
    };
    // Two rows of 4 * 10^14 add up to 8 * 10^14 and still fit; two of 5 * 10^14 make 10^15 and
    // must be refused, not printed wrong. The whole number TAM is 10^15 by itself: it prints
    // exactly without a pattern, but is refused with one. The words nan and inf parse as numbers,
    // so it takes a range check to stop them.
    const struct {
        QString xml;
        const char* refusal; // nullptr: prints the text below
        const char* printed;
    } cases[] = {
        {page("paper=\"custom\" width=\"nan\""),
         "<page> öğesinin width değeri hatalı: 1 ile 5000 arasında bir sayı olmalı", ""},
        {page("paper=\"custom\" height=\"inf\""), "height değeri hatalı", ""},
        {page("paper=\"custom\" margin-left=\"-1\""), "margin-left değeri hatalı", ""},
        {page("paper=\"custom\" columns=\"1e12\""), "columns değeri hatalı", ""},
        {page("paper=\"custom\" columns=\"2.5\""), "columns değeri hatalı: tam sayı olmalı", ""},
        {page("paper=\"roll\" orientation=\"landscape\""), "rulo kağıt yalnızca dikey olur", ""},
        {QStringLiteral("<tezgo-report><band kind=\"summary\" height=\"1e308\"/></tezgo-report>"),
         "<band> öğesinin height değeri hatalı", ""},
        {QStringLiteral("<tezgo-report><band kind=\"summary\"><text size=\"0\"/></band></tezgo-report>"),
         "<text> öğesinin size değeri hatalı", ""},
        {QStringLiteral("<tezgo-report><band kind=\"summary\">"), "satır 1: dosya yarıda bitiyor", ""},
        {QStringLiteral("<tezgo-report>\n<band kind=\"summary\" kind=\"summary\"/></tezgo-report>"),
         "satır 2: XML yazımı bozuk", ""},
        {QStringLiteral("<tezgo-report><band kind=\"summary\"><text>a<b/>c</text></band></tezgo-report>"),
         "bir metnin içinde beklenmeyen öğe", ""},
        {list("Detay", "[SUM(Detay.\"URUNADI\")]"),
         "Rapor toplamı alınamıyor: Detay.\"URUNADI\" bir sayı alanı değil", ""},
        {summary("[SUM(Buyuk.\"BUYUK\")]"),
         "Rapor toplamı yazdırılamayacak kadar büyük: SUM(Buyuk.\"BUYUK\")", ""},
        {summary("[SUM(Buyuk.\"TAM\")]"), "SUM(Buyuk.\"TAM\")", ""},
        {list("Buyuk", "[Buyuk.\"KAYAN\"]"), "Rapor değeri yazdırılamayacak kadar büyük: [Buyuk.\"KAYAN\"]",
         ""},
        {list("Buyuk", "[Buyuk.TAM]", "#,##0"), "Rapor değeri yazdırılamayacak kadar büyük: [Buyuk.TAM]", ""},
        // What fits is computed and printed exactly.
        {summary("[SUM(Buyuk.\"YAKIN\")]"), nullptr, "800.000.000.000.000,00"},
        {list("Buyuk", "[Buyuk.TAM]"), nullptr, "1000000000000000"},
    };
    for (const auto& c : cases) {
        // Adds the layout's XML to failure messages, since the cases share the lines below.
        SCOPED_TRACE(c.xml.toStdString());
        try {
            // Reading and preparing share one try block: bad XML and bad attributes are refused by
            // the first step, sums and values too large by the second.
            engine.setLayout(LayoutFile::fromXml(c.xml.toUtf8(), QStringLiteral("deneme.fr3")));
            // value(0) gives an empty page when the report has none, where indexing would be out
            // of range.
            const QStringList texts = engine.prepare().pages.value(0).texts();
            if (c.refusal)
                ADD_FAILURE() << "accepted: " << texts.join(u'|').toStdString();
            else
                EXPECT_TRUE(texts.contains(QString::fromUtf8(c.printed))) << texts.join(u'|').toStdString();
        } catch (const ReportError& e) {
            if (c.refusal)
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.refusal))) << e.message().toStdString();
            else
                ADD_FAILURE() << e.message().toStdString();
        }
    }
}

// Paper height is the longest piece, not a fixed page. A fifth row on the first piece would need 8
// + 30 + 4 = 42 mm of the 40 available, so it moves to the next, and the paper is cut at 46 mm
// instead of 50.
TEST_F(ReportData, ARollIsCutAfterItsContentAndEveryPieceHasItsHeader) {
    Layout layout = listLayout(QStringLiteral("Detay"), QStringLiteral("[Detay.URUNADI]"));
    layout.page.paper = Paper::Roll;
    layout.page.width = 80;
    layout.page.height = 50; // the longest piece: 40 mm inside the margins
    layout.bands.prepend(band(BandKind::PageHeader, 8, {text(0, 70, QStringLiteral("Fiş"))}));
    layout.bands.append(band(BandKind::PageFooter, 4, {text(0, 70, QStringLiteral("[PAGE#]"))}));
    engine.setLayout(layout);
    // Header 8, seven rows of 6 and a footer of 4: four rows fit the first piece (8 + 24 + 4 = 36).
    const PreparedReport report = engine.prepare();
    ASSERT_EQ(report.pageCount(), 2);
    EXPECT_EQ(report.pages[0].texts(), QStringList({"Fiş", "Çay", "Su", "Kahve", "Tost", "1"}));
    EXPECT_EQ(report.pages[1].texts(), QStringList({"Fiş", "Ayran", "Çorba", "Yetim", "2"}));
    EXPECT_EQ(report.pages[0].size, QSizeF(80, 5 + 36 + 5));
    // The last piece holds three rows and ends right after its footer, 40 mm in all.
    EXPECT_EQ(report.pages[1].size, QSizeF(80, 5 + 8 + 18 + 4 + 5));
    // The piece is wider than it is long, 80 by 46 mm, and must still count as upright.
    EXPECT_FALSE(report.pages[0].landscape);
}

// A row list replaces the filter and sets the order: {2, 0} prints bills 3 and 1. Its numbers
// start at zero and count the unfiltered rows, so 2 means bill 3 even while bill 2 is filtered
// out. Numbers outside the data are skipped. An empty list prints nothing, while no list at all
// prints whatever the filter lets through.
TEST_F(ReportData, RowListPrintsExactlyTheGivenRows) {
    const Layout layout = listLayout(QStringLiteral("Adisyon"), QStringLiteral("[Adisyon.ID]"));
    const struct {
        std::optional<QList<int>> rows;
        bool filtered;
        QStringList printed;
    } cases[] = {
        {std::nullopt, false, {"1", "2", "3"}},
        {std::nullopt, true, {"1", "3"}},
        {QList<int>{2, 0}, true, {"3", "1"}},
        {QList<int>{1, 7, -1}, false, {"2"}},
        {QList<int>{}, false, {}},
    };
    for (const auto& c : cases) {
        // The query is shared by the cases, so the filter is set or cleared each time. The lambda
        // is wrapped in RowFilter because it has no common type with nullptr.
        bills.setFilter(c.filtered ? db::DataSet::RowFilter([](const db::DataSet& ds, int row) {
            return ds.rawValue(row, 0).toInt() != 2;
        })
                                   : nullptr);
        // Looked up in lower case although it was registered as "Adisyon": names of data sets
        // ignore case.
        engine.dataSets().find(QStringLiteral("adisyon"))->setRows(c.rows);
        EXPECT_EQ(printed(layout), c.printed);
    }
}

// Row 2 is bill 3, the only one left. The lines of other bills must be missing from the print and
// from the totals as well: 3 lines and 1,415.50, not 6 and 1,476.00.
TEST_F(ReportData, DetailRowsFollowTheirMasterRowsOnly) {
    engine.dataSets().find(QStringLiteral("Adisyon"))->setRows(QList<int>{2});
    Layout layout = billLayout();
    layout.bands[2].startNewPage = false;
    const QStringList texts = printed(layout);
    EXPECT_TRUE(texts.contains(QStringLiteral("Çorba")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Çay")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Yetim")));
    EXPECT_EQ(texts.mid(texts.indexOf(QStringLiteral("Genel toplam"))),
              QStringList({"Genel toplam", "3 satır", "1.415,50", "Sayfa toplamı", "1.415,50"}));
}

// The query returns two columns of the same name, so the second becomes toplam_1. Names come back
// in lower case, and the layout still finds them in upper case.
TEST_F(ReportData, FieldsUnderAliasesAndRepeatedColumnNames) {
    db::Query totals(conn, QStringLiteral("SELECT 'Ocak' AS AY, 10.5 AS TOPLAM, 12.25 AS TOPLAM"));
    totals.open();
    ReportDataSet& ds = engine.registerDataSet(QStringLiteral("TOPLAMLAR"), &totals);
    EXPECT_EQ(ds.fieldNames(), QStringList({"ay", "toplam", "toplam_1"}));
    EXPECT_EQ(printed(listLayout(QStringLiteral("TOPLAMLAR"),
                                 QStringLiteral("[TOPLAMLAR.\"TOPLAM\"] [TOPLAMLAR.\"TOPLAM_1\"]"))),
              QStringList({"10,5 12,25"}));

    // Maps the new name GENEL to the second column called TOPLAM, as the number counts from zero,
    // so 12.25 is printed. From here on the list limits the data set to its entries, which is why
    // AY is unknown below.
    ds.setFields({{QStringLiteral("GENEL"), QStringLiteral("TOPLAM"), 1}});
    EXPECT_EQ(printed(listLayout(QStringLiteral("toplamlar"), QStringLiteral("[Toplamlar.GENEL]"))),
              QStringList({"12,25"}));
    engine.setLayout(listLayout(QStringLiteral("TOPLAMLAR"), QStringLiteral("[TOPLAMLAR.AY]")));
    try {
        engine.prepare();
        ADD_FAILURE() << "a field outside the subset was printed";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Rapor alanı bulunamadı: TOPLAMLAR.\"AY\""));
    }
}

// The fixture has already opened the query, so it is closed first. The opener runs for the first
// print; the second finds the query open and must not call it again, hence the count of one.
TEST_F(ReportData, ADatasetTheLayoutNeedsIsOpenedOnDemand) {
    bills.close();
    int opened = 0;
    engine.dataSets().find(QStringLiteral("Adisyon"))->setOpener([&] {
        ++opened;
        bills.open();
    });
    const Layout layout = listLayout(QStringLiteral("Adisyon"), QStringLiteral("[Adisyon.MASANO]"));
    EXPECT_EQ(printed(layout), QStringList({"HIZLI", "M1", "M2"}));
    EXPECT_EQ(printed(layout), QStringList({"HIZLI", "M1", "M2"}));
    EXPECT_EQ(opened, 1);

    // All seven lines are printed, the one without a bill included, because no bill band restricts
    // them here.
    lines.close();
    EXPECT_EQ(printed(listLayout(QStringLiteral("Detay"), QStringLiteral("[Detay.URUNADI]"))).size(), 7)
        << "a query without an opener runs its statement";
}

// The designer tells a data set that the server refused in the words of the error layer, never
// in the server's own text.
TEST_F(ReportData, TheDesignerTellsAServerRefusalInTurkish) {
    const QString serverText = QStringLiteral("relation \"gone\" does not exist");
    const QString told =
        QStringLiteral("Veritabanı işlemi yapılamadı. Ayrıntı hata günlüğüne yazıldı; sorun sürerse "
                       "sistem yöneticinize başvurun.");
    bills.close();
    // Stands in for a statement the server turns down; 42P01 is PostgreSQL's code for a table that
    // doesn't exist. The error is raised when the designer first needs the data.
    engine.dataSets().find(QStringLiteral("Adisyon"))->setOpener([&] {
        throw db::DbError::fromServer(QStringLiteral("42P01"), serverText);
    });
    const QString path = homeFile(QStringLiteral("rapor/tasarim.fr3"));
    LayoutFile::save(listLayout(QStringLiteral("Adisyon"), QStringLiteral("[Adisyon.MASANO]")), path);
    dialogs::ScriptedDialogs script;
    script.expectModal([&](QDialog& dialog) {
        // The tree must hold the data set once, with a single child that carries the error in
        // place of the field names.
        const QList<QTreeWidgetItem*> found =
            dialog.findChild<QTreeWidget*>()->findItems(QStringLiteral("Adisyon"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        ASSERT_EQ(found[0]->childCount(), 1);
        EXPECT_EQ(found[0]->child(0)->text(0), QStringLiteral("Açılamadı: ") + told);
        auto& designer = dynamic_cast<ReportDesigner&>(dialog);
        // Previewing needs the same data and fails in the same way, now with a message box. The
        // expectInfo queued after this callback answers it.
        designer.previewLayout();
        designer.reject();
    });
    script.expectInfo();
    engine.design(path, {});
    // Just two dialogs appeared, the designer and the message. Comparing the full text proves that
    // nothing from the server was added to it.
    EXPECT_EQ(script.texts(), QStringList({QStringLiteral("report::ReportDesigner"), dialogs::toHtml(told)}));
}

// setLayout stands outside the try block and must accept these layouts; it is prepare that refuses
// them. Half-finished layouts can therefore be held and edited, and the faults show when printing.
TEST_F(ReportData, ALayoutThatCannotBePrintedIsReported) {
    const auto withBands = [](QList<Band> bands) {
        Layout layout;
        layout.bands = std::move(bands);
        return layout;
    };
    // A detail band with proper links, but placed first in its layout. It needs a master band
    // directly above it to take the ID from.
    Band detail = band(BandKind::DetailData, 5, {}, QStringLiteral("Detay"));
    detail.masterField = QStringLiteral("ID");
    detail.linkField = QStringLiteral("FISID");
    const Band master = band(BandKind::MasterData, 5, {}, QStringLiteral("Adisyon"));
    const struct {
        Layout layout;
        const char* message;
    } cases[] = {
        {listLayout(QStringLiteral("Yok"), QStringLiteral("x")), "Rapor veri kümesi tanımlı değil: Yok"},
        {listLayout(QStringLiteral("Adisyon"), QStringLiteral("[Adisyon.TUTAR]")), "Rapor alanı bulunamadı"},
        {listLayout(QStringLiteral("Adisyon"), QStringLiteral("[SUM(Adisyon.ID]")),
         "Rapor ifadesi anlaşılamadı"},
        {listLayout(QStringLiteral("Adisyon"), QStringLiteral("[Adisyon.ID")), "kapanmayan köşeli parantez"},
        {listLayout(QStringLiteral("Adisyon"), QStringLiteral("[SAYFA#]")),
         "Rapor ifadesi anlaşılamadı: [SAYFA#]"},
        {withBands({detail}), "Detay Veri bandı bir ana veri bandının hemen altında olmalı"},
        {withBands({master, band(BandKind::GroupFooter, 5, {})}), "grup başlığı yok"},
        {withBands({band(BandKind::GroupHeader, 5, {})}), "altında bir ana veri bandı yok"},
        {withBands({band(BandKind::MasterData, 5, {})}), "veri kümesi seçilmemiş"},
    };
    for (const auto& c : cases) {
        engine.setLayout(c.layout);
        try {
            engine.prepare();
            ADD_FAILURE() << "prepared: " << c.message;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
}

// With no margins, two columns share 100 - 4 = 96 mm, so each is 48 mm wide and the second starts
// at 52. The barcode's own offset of 2 puts it at 54. Rows are filled from left to right, so the
// third label starts a new row and its barcode lies at 20 + 6 = 26 mm.
TEST_F(ReportData, LabelsFillTheColumnsOfARowAndCarryBarcodes) {
    db::Query labels(conn, QStringLiteral("SELECT 'URN1' AS KODU, 'Çay Bardağı' AS ADI, 12.5 AS FIYAT, "
                                          "'4006381333931'::varchar AS BARKOD FROM generate_series(1, 3)"));
    engine.registerDataSet(QStringLiteral("frxDSUrun"), &labels);
    Layout layout;
    layout.page.paper = Paper::Custom;
    layout.page.width = 100;
    layout.page.height = 60;
    layout.page.marginLeft = layout.page.marginTop = layout.page.marginRight = layout.page.marginBottom = 0;
    layout.page.columns = 2;
    layout.page.columnGap = 4;
    ReportObject barcode;
    barcode.kind = ObjectKind::Barcode;
    barcode.rect = QRectF(2, 6, 40, 12);
    barcode.text = QStringLiteral("[frxDSUrun.\"BARKOD\"]");
    layout.bands = {
        band(BandKind::MasterData, 20,
             {text(2, 40, QStringLiteral("[frxDSUrun.ADI] [frxDSUrun.FIYAT]"), QStringLiteral("#,##0.00")),
              barcode},
             QStringLiteral("frxDSUrun"))};
    engine.setLayout(layout);
    const PreparedReport report = engine.prepare();
    ASSERT_EQ(report.pageCount(), 1);
    QList<QPointF> corners;
    for (const DrawItem& item : report.pages[0].items) {
        if (item.object.kind != ObjectKind::Barcode)
            continue;
        // The prepared item carries the field's value in place of the expression, and its bars are
        // already computed, so a bad code comes to light in prepare and not while drawing.
        EXPECT_EQ(item.object.text, QStringLiteral("4006381333931"));
        EXPECT_FALSE(item.barcode.bars.isEmpty());
        corners.append(item.object.rect.topLeft());
    }
    EXPECT_EQ(corners, QList<QPointF>({{2, 6}, {54, 6}, {2, 26}}));
    // The number pattern applies to the price alone; the name in the same text stays as it is.
    EXPECT_EQ(report.pages[0].texts(), QStringList(3, QStringLiteral("Çay Bardağı 12,50")));

    // The new statement has to be run by the next prepare without the test opening the query. The
    // barcode kind is left at its default, and the wrong check digit must stop the report, with
    // the offending code in the message.
    labels.setSql(QStringLiteral("SELECT 'x' AS ADI, 1 AS FIYAT, '4006381333932'::varchar AS BARKOD"));
    try {
        engine.prepare();
        ADD_FAILURE() << "a wrong check digit was printed";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("4006381333932"))) << e.message().toStdString();
    }
}

TEST_F(ReportData, PreviewSavesThePagesAsPdf) {
    const QString layoutPath = homeFile(QStringLiteral("rapor/7.fr3"));
    LayoutFile::save(billLayout(), layoutPath);
    engine.load(layoutPath);
    const QString pdf = homeFile(QStringLiteral("fis.pdf"));
    dialogs::ScriptedDialogs script;
    // The queue follows the calls inside the callback: savePdf asks for a file name and gets the
    // path above, then printPages ends in a message.
    script
        .expectModal([](QDialog& dialog) {
            auto& preview = dynamic_cast<ReportPreview&>(dialog);
            EXPECT_EQ(preview.currentPage(), 0);
            // The report has two pages, so asking for page 5 stops at the last one, index 1.
            preview.showPage(5);
            EXPECT_EQ(preview.currentPage(), 1);
            const QSize normal = preview.shownImage().size();
            preview.setZoom(2);
            EXPECT_EQ(preview.shownImage().width(), normal.width() * 2);
            preview.savePdf();
            preview.printPages();
            preview.reject();
        })
        .expectSaveFile(pdf)
        .expectInfo();
    engine.preview({});
    // This text appears only where no printer is set up, so the test depends on a machine without
    // one.
    EXPECT_EQ(script.shown().back().text, QStringLiteral("Tanımlı yazıcı bulunamadı."));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
    // The folder doesn't exist, and the export must report that by throwing, as a missing file
    // would otherwise go unnoticed.
    EXPECT_THROW(exportPdf(engine.prepare(), homeFile(QStringLiteral("yok/klasör/yok.pdf"))), ReportError);
}
