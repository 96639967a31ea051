#include "platform/export/XlsxExport.h"

#include "platform/grid/GridView.h"
#include "platform/grid/ProductRows.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace grid;

namespace {

QString unzipped(const QString& path, const QString& member) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, member});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The cells of the sheet as "A1=value" (shared strings resolved), in sheet order.
QStringList cells(const QString& path) {
    QStringList shared;
    static const QRegularExpression si(QStringLiteral("<si><t[^>]*>(.*?)</t></si>"));
    for (const auto& m : si.globalMatch(unzipped(path, QStringLiteral("xl/sharedStrings.xml"))))
        shared.append(m.captured(1));
    QStringList out;
    static const QRegularExpression cell(
        QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"([^>]*)>(?:<v>([^<]*)</v>)?</c>"));
    for (const auto& m : cell.globalMatch(unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml")))) {
        const bool isShared = m.captured(2).contains(QStringLiteral("t=\"s\""));
        out.append(m.captured(1) + u'=' + (isShared ? shared.value(m.captured(3).toInt()) : m.captured(3)));
    }
    return out;
}

// The number format of a cell, through its style index.
QString numberFormat(const QString& path, const QString& ref) {
    const QString sheet = unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const auto style = QRegularExpression(QStringLiteral("<c r=\"%1\" s=\"(\\d+)\"").arg(ref)).match(sheet);
    if (!style.hasMatch())
        return {};
    const QString styles = unzipped(path, QStringLiteral("xl/styles.xml"));
    const QString cellXfs =
        styles.section(QStringLiteral("<cellXfs"), 1).section(QStringLiteral("</cellXfs>"), 0, 0);
    const auto xfs = QRegularExpression(QStringLiteral("<xf [^>]*numFmtId=\"(\\d+)\"")).globalMatch(cellXfs);
    QStringList ids;
    for (const auto& m : xfs)
        ids.append(m.captured(1));
    const QString id = ids.value(style.captured(1).toInt());
    const auto fmt =
        QRegularExpression(QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"([^\"]*)\"").arg(id))
            .match(styles);
    return fmt.hasMatch() ? fmt.captured(1) : id;
}

} // namespace

TEST_F(ProductRows, ExportWritesEveryFilteredRowWithTypedCells) {
    GridView view;
    view.setColumns(columns());
    view.setColumnVisible(QStringLiteral("MIKTAR"), false);
    view.setDataSet(&query);
    Filter f;
    f.add({QStringLiteral("KODU"), Condition::Op::NotEqual, QStringLiteral("K4")});
    view.setFilter(f);
    view.sortBy(QStringLiteral("FIYAT"), Qt::DescendingOrder);
    view.resize(300, 200); // far fewer rows on screen than exported

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Ürün listesi.xlsx"));
    xlsx::exportToXlsx(view, path);

    const QStringList sheet = cells(path);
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

TEST_F(ProductRows, ExportThatCannotWriteLeavesNoFileAndSaysWhy) {
    GridView view;
    view.setColumns(columns());
    view.setDataSet(&query);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("yok/liste.xlsx"));
    try {
        xlsx::exportToXlsx(view, path);
        FAIL() << "no error for an unwritable path";
    } catch (const xlsx::ExportError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Excel dosyası yazılamadı"))) << e.what();
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}
