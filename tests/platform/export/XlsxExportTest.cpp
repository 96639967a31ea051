/*
 * Exports grid views to real .xlsx files and reads them back by unzipping the sheet and style XML
 * and matching it with regular expressions, so the checks rest on the written file. The
 * ProductRows fixture gives the connection, the query and the columns; each test attaches a
 * dataset to a view and exports to a temporary directory. The later tests cover paths that cannot
 * be written, memory use and the row limit of a sheet. They need the unzip command, and the memory
 * test needs Linux's /proc.
 */
#include "platform/export/XlsxExport.h"

#include "platform/grid/GridView.h"
#include "platform/grid/ProductRows.h"
#include "support/ManyRows.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

using namespace grid;

namespace {

// "-p" writes the member to standard output, so nothing is extracted to disk. If unzip cannot
// start, the result is empty and the caller's comparison fails.
QString unzipped(const QString& path, const QString& member) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, member});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The cells of the sheet as "A1=value", in sheet order; texts are written into the sheet itself.
QStringList cells(const QString& path) {
    QStringList out;
    // A cell holds either a number in <v> or a text in <is><t>, so at most one of captures 2 and 3
    // is filled and joining them gives the value. A cell D3 with <v>100</v> becomes "D3=100".
    // Entities in texts are not decoded.
    static const QRegularExpression cell(
        QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"[^>]*>(?:<v>([^<]*)</v>|<is><t[^>]*>([^<]*)</t></is>)?</c>"));
    for (const auto& m : cell.globalMatch(unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml"))))
        out.append(m.captured(1) + u'=' + m.captured(2) + m.captured(3));
    return out;
}

// One line of /proc/self/status, in kB.
qint64 statusKb(const QByteArray& key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The colon is part of the match, so a key cannot hit a longer name. For "VmRSS:  5120 kB" the
    // rest is trimmed and cut at the space, giving 5120. A missing key gives -1, like a file that
    // cannot be opened.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts the peak of resident memory (VmHWM) again from what is resident now.
bool resetPeakMemory() {
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    // True only if the file opens for writing and takes the one byte; a peak measured without the
    // reset would include everything the process did earlier.
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// The number format of a cell, through its style index.
QString numberFormat(const QString& path, const QString& ref) {
    const QString sheet = unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    // A cell without a style index gives an empty string, which is how the tests recognise an
    // unformatted number.
    const auto style = QRegularExpression(QStringLiteral("<c r=\"%1\" s=\"(\\d+)\"").arg(ref)).match(sheet);
    if (!style.hasMatch())
        return {};
    const QString styles = unzipped(path, QStringLiteral("xl/styles.xml"));
    // The style index counts the entries of cellXfs only. The stylesheet has <xf> elements in
    // other lists as well, so this part is cut out before they are counted.
    const QString cellXfs =
        styles.section(QStringLiteral("<cellXfs"), 1).section(QStringLiteral("</cellXfs>"), 0, 0);
    const auto xfs = QRegularExpression(QStringLiteral("<xf [^>]*numFmtId=\"(\\d+)\"")).globalMatch(cellXfs);
    QStringList ids;
    for (const auto& m : xfs)
        ids.append(m.captured(1));
    // value() gives an empty id for an index past the end instead of failing.
    const QString id = ids.value(style.captured(1).toInt());
    const auto fmt =
        QRegularExpression(QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"([^\"]*)\"").arg(id))
            .match(styles);
    // Built-in formats have no <numFmt> element with a code, so for those the id itself is
    // returned.
    return fmt.hasMatch() ? fmt.captured(1) : id;
}

} // namespace

TEST_F(ProductRows, ExportWritesEveryFilteredRowWithTypedCells) {
    GridView view;
    view.setColumns(columns());
    // A hidden column is not exported and leaves no gap: the columns after it move left, and the
    // sheet ends at F.
    view.setColumnVisible(QStringLiteral("MIKTAR"), false);
    view.setDataSet(&query);
    Filter f;
    f.add({QStringLiteral("KODU"), Condition::Op::NotEqual, QStringLiteral("K4")});
    view.setFilter(f);
    // The export follows the view's order as well as its filter: prices run 1234.5, 100, 12.5, 5,
    // and K4 is gone.
    view.sortBy(QStringLiteral("FIYAT"), Qt::DescendingOrder);
    view.resize(300, 200); // far fewer rows on screen than exported

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Ürün listesi.xlsx"));
    xlsx::exportToXlsx(view, path);

    const QStringList sheet = cells(path);
    // Amounts are written as unrounded numbers and dates as day numbers, so 06.03.2024 is 45357;
    // how they look is left to the number format. Empty fields give no entry here, which is why F4
    // and E5 are missing.
    const QStringList expected = {
        "A1=ID",   "B1=Kodu",  "C1=Ürün Adı", "D1=Fiyat", "E1=Tarih",       "F1=Not", "A2=2",
        "B2=K2",   "C2=Şeker", "D2=1234.5",   "E2=45357", "F2=O'Neil",      "A3=5",   "B3=K5",
        "C3=IŞIK", "D3=100",   "E3=45383",    "F3=ılık",  "A4=1",           "B4=K1",  "C4=Çay",
        "D4=12.5", "E4=45356", "A5=3",        "B5=K3",    "C5=çay bardağı", "D5=5",   "F5=kırık",
    };
    EXPECT_EQ(sheet, expected);
    EXPECT_EQ(numberFormat(path, QStringLiteral("D2")), QStringLiteral("#,##0.00"));
    EXPECT_EQ(numberFormat(path, QStringLiteral("E2")), QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(numberFormat(path, QStringLiteral("A2")), QString()) << "keys are plain numbers";
}

// The sheet shows moments to the second: a fraction of a second never carries a moment into the
// next minute, hour or day.
TEST_F(ProductRows, ExportWritesMomentsToTheSecondOnTheirOwnDay) {
    db::Query moments(conn);
    // Each moment has a fraction that tempts rounding: 23:59:59.7 would become the next day and
    // 10:59:59.999 the next hour. The second column repeats the time of day alone.
    moments.setSql(
        QStringLiteral("SELECT t AS KAPANIS, t::time AS SAAT FROM (VALUES "
                       "(TIMESTAMP '2025-03-15 23:59:59.7'), (TIMESTAMP '2025-03-15 10:59:59.999'), "
                       "(TIMESTAMP '2024-02-29 00:00:00.4')) v(t)"));
    moments.open();
    GridView view;
    view.setColumns(
        {{.field = "KAPANIS", .format = Format::DateTime}, {.field = "SAAT", .format = Format::Time}});
    view.setDataSet(&moments);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    xlsx::exportToXlsx(view, path);

    // Counting from this day gives the serial numbers Excel uses for dates from March 1900 on:
    // 15.03.2025 is 45731.
    const QDate excelDayZero(1899, 12, 30);
    const struct Expected {
        QDate day;
        int secondOfDay;
    } expected[] = {
        {QDate(2025, 3, 15), 23 * 3600 + 59 * 60 + 59},
        {QDate(2025, 3, 15), 10 * 3600 + 59 * 60 + 59},
        {QDate(2024, 2, 29), 0},
    };
    const QStringList sheet = cells(path);
    // The "^" and "=" around the reference keep A2 from matching A20 or AA2. A missing cell is
    // reported here and then reads as 0.
    const auto number = [&sheet](const QString& ref) {
        const QStringList found = sheet.filter(QRegularExpression(u'^' + ref + u'='));
        EXPECT_EQ(found.size(), 1) << ref.toStdString();
        return found.value(0).section(u'=', 1).toDouble();
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        // The captions take row 1, so the first moment is in row 2.
        const QString row = QString::number(i + 2);
        const double moment = number(u'A' + row);
        const double time = number(u'B' + row);
        // The whole part of the number is the day and the rest the share of 86400 seconds. A
        // moment rounded up at midnight would show here as 45732 instead of 45731.
        const double day = std::floor(moment);
        EXPECT_EQ(qint64(day), excelDayZero.daysTo(expected[i].day)) << row.toStdString();
        // lround() only absorbs the error of the division. The fraction of a second itself must
        // already be gone: 86399.7 would round to 86400 and miss the expected 86399.
        EXPECT_EQ(std::lround((moment - day) * 86400), expected[i].secondOfDay) << row.toStdString();
        // A time of 1.0 would be a full day, which a time column must not reach.
        EXPECT_LT(time, 1.0) << row.toStdString();
        EXPECT_EQ(std::lround(time * 86400), expected[i].secondOfDay) << row.toStdString();
    }
}

TEST_F(ProductRows, ExportThatCannotWriteLeavesNoFileAndSaysWhy) {
    GridView view;
    view.setColumns(columns());
    view.setDataSet(&query);
    QTemporaryDir dir;
    // The directory "yok" is never created, so the file cannot be opened for writing.
    const QString path = dir.filePath(QStringLiteral("yok/liste.xlsx"));
    try {
        xlsx::exportToXlsx(view, path);
        FAIL() << "no error for an unwritable path";
    } catch (const xlsx::ExportError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Excel dosyası yazılamadı"))) << e.what();
    }
    EXPECT_FALSE(QFile::exists(path));
    // The existing parent must be empty too, so neither a partial file nor a newly made directory
    // may stay behind.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(ProductRows, ExportKeepsMemoryFlatOverAHundredThousandRows) {
    db::Query many(conn);
    many.setSql(QStringLiteral(
        "SELECT g AS ID, 'K' || g AS KODU, 'Ürün adı çok uzun ' || g AS ADI, (g * 1.25)::numeric(18,2) AS "
        "FIYAT, "
        "(g * 0.5)::numeric(18,4) AS MIKTAR, DATE '2024-01-01' + g % 365 AS TARIH, 'Not ' || g AS NOTU "
        "FROM generate_series(1, 100000) g"));
    // The query is opened and attached before the measurement starts, so only memory that the
    // export adds on top of it counts.
    many.open();
    GridView view;
    view.setColumns(columns());
    view.setDataSet(&many);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));

    // The reset comes right before the first reading, so that the peak and the starting value
    // begin from the same point.
    ASSERT_TRUE(resetPeakMemory());
    const qint64 before = statusKb("VmRSS");
    xlsx::exportToXlsx(view, path);
    // Read before the sheet is unzipped, because that loads the whole XML into this process and
    // would raise the peak.
    const qint64 peak = statusKb("VmHWM");
    ASSERT_GT(before, 0);
    // Both values are in kB, so the limit is 20 MB for 100000 rows, about 0.2 kB a row.
    EXPECT_LT(peak - before, 20 * 1024) << "kB more resident memory while exporting";

    const QString sheet = unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    // 100000 rows and the caption row end at 100001, and seven columns end at G. The last row's
    // text shows that the export ran to the end.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<dimension ref=\"A1:G100001\"/>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<t>Ürün adı çok uzun 100000</t>")));
}

TEST_F(ProductRows, ListLongerThanOneSheetIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        int rows;
        bool fits;
    };
    // The caption row takes the sheet's first row.
    for (const Case& c : {Case{xlsx::SheetRows - 1, true}, Case{xlsx::SheetRows, false}}) {
        // SheetRows is 1048576. One row less fits exactly under the captions; a list of the full
        // 1048576 would need one row more than the sheet has.
        SCOPED_TRACE(c.rows);
        ManyRows rows(conn, c.rows);
        GridView view;
        view.setColumns({{.field = "KODU", .caption = "Kodu", .width = 80}});
        view.setDataSet(&rows);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
        try {
            xlsx::exportToXlsx(view, path);
            // Both outcomes are checked against the case: returning normally is right only for the
            // list that fits, and the error only for the one that does not.
            EXPECT_TRUE(c.fits);
            EXPECT_TRUE(QFile::exists(path));
        } catch (const xlsx::ExportError& e) {
            EXPECT_FALSE(c.fits) << e.what();
            EXPECT_EQ(
                e.message(),
                QStringLiteral("Liste Excel'e aktarılamadı: listede 1.048.576 satır var, bir Excel sayfası "
                               "başlık satırının altına en çok 1.048.575 satır alır. Listeyi filtreyle ya "
                               "da daha dar bir tarih aralığıyla daraltıp yeniden deneyin."));
            EXPECT_TRUE(QDir(dir.path()).isEmpty());
        }
    }
}
