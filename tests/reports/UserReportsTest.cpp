// The installation's own SQL reports: the tree of report files, a report run read-only into the
// grid, its columns and the TARIH filter.
#include "ReportsFixture.h"
#include "platform/error/UserError.h"
#include "platform/grid/GridView.h"
#include "reports/FRaporlar.h"
#include "reports/OzelRapor.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QStringEncoder>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class UserReports : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        QDir(ini::homePath(QStringLiteral("OzelRapor"))).removeRecursively();
    }

    static void writeReport(const QString& fileName, const QByteArray& bytes) {
        QDir().mkpath(ini::homePath(QStringLiteral("OzelRapor")));
        QFile file(ini::homePath(QStringLiteral("OzelRapor/") + fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    static QStringList treeTexts(const TFRaporlar& window) {
        QStringList texts;
        for (QTreeWidgetItemIterator it(window.lstRaporlar); *it; ++it)
            texts << QString((*it)->parent() ? QStringLiteral("  ") : QString()) + (*it)->text(0);
        return texts;
    }

    // Selects the report's node, as a tap on it does.
    static void run(TFRaporlar& window, const QString& name) {
        QTreeWidgetItem* node = window.FindNode(name, true);
        ASSERT_NE(node, nullptr) << name.toStdString();
        window.lstRaporlar->setCurrentItem(node);
    }

    QStringList shownColumnNames(const TFRaporlar& window) {
        QStringList names;
        for (const grid::Column& column : window.cxGrid->columns())
            names << column.field.toUpper();
        return names;
    }
};

TEST_F(UserReports, TheTreeListsTheReportFilesOfTheFolderUnderOneRoot) {
    {
        TFRaporlar window(dm);
        window.LoadReports();
        EXPECT_EQ(treeTexts(window), QStringList{QStringLiteral("Ozel raporlar")});
        EXPECT_TRUE(QDir(ini::homePath(QStringLiteral("OzelRapor"))).exists());
    }
    writeReport(QStringLiteral("Günlük Ciro.SQL"), "SELECT 1 AS A");
    writeReport(QStringLiteral("Ciro.Özet.SQL"), "SELECT 2 AS B");
    writeReport(QStringLiteral("notlar.txt"), "not a report");
    QDir().mkpath(ini::homePath(QStringLiteral("OzelRapor/Eski.SQL")));
    TFRaporlar window(dm);
    window.LoadReports();
    EXPECT_EQ(treeTexts(window), QStringList({QStringLiteral("Ozel raporlar"), QStringLiteral("  Ciro.Özet"),
                                              QStringLiteral("  Günlük Ciro")}));
    EXPECT_EQ(window.FindNode(QStringLiteral("OZEL RAPORLAR"), false), window.lstRaporlar->topLevelItem(0));

    // A name with a further dot runs its own file.
    run(window, QStringLiteral("Ciro.Özet"));
    EXPECT_EQ(dm.QSorgu.text(QStringLiteral("B")), QStringLiteral("2"));
    EXPECT_EQ(window.lblBaslik->text(), QStringLiteral("Ciro.Özet"));

    // A file removed after the tree was made.
    QFile::remove(ini::homePath(QStringLiteral("OzelRapor/Günlük Ciro.SQL")));
    ScriptedDialogs script;
    script.expectInfo();
    run(window, QStringLiteral("Günlük Ciro"));
    EXPECT_EQ(script.texts(), QStringList(toHtml(QStringLiteral("Günlük Ciro isimli rapor bulunamadi"))));
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(UserReports, ColumnsFollowTheResultAndTheDateFilterShowsOnlyWithATarihColumn) {
    writeReport(QStringLiteral("Satis.SQL"),
                "SELECT t::timestamp AS Tarih, n AS Tutar FROM (VALUES ('2025-03-14 23:59', 1), "
                "('2025-03-15 00:00', 2), ('2025-03-16 23:59:59', 3), ('2025-03-17 00:00', 4)) AS v(t, n) "
                "ORDER BY t");
    writeReport(QStringLiteral("Gruplar.SQL"), "SELECT 'Sıcak İçecekler' AS ADI, 12 AS ADET");
    TFRaporlar window(dm);
    window.LoadReports();
    run(window, QStringLiteral("Satis"));
    EXPECT_EQ(shownColumnNames(window), QStringList({QStringLiteral("TARIH"), QStringLiteral("TUTAR")}));
    EXPECT_FALSE(window.PFiltre->isHidden());
    for (const grid::Column& column : window.cxGrid->columns())
        EXPECT_GE(column.width,
                  2 * QFontMetrics(window.cxGrid->table()->font()).horizontalAdvance(column.field));

    const struct Case {
        QDate from, to;
        int rows;
    } cases[] = {
        {QDate(2025, 3, 15), QDate(2025, 3, 16), 2}, // late on the end day in, the next day out
        {QDate(2025, 3, 14), QDate(2025, 3, 14), 1},
        {QDate(2025, 3, 16), QDate(2025, 3, 15), 0}, // start after the end
    };
    for (const Case& c : cases) {
        window.DBAS->setDate(c.from);
        window.DSON->setDate(c.to);
        window.btnUygula->click();
        EXPECT_EQ(window.cxGrid->recordCount(), c.rows) << c.from.toString().toStdString();
    }
    window.btnTumListe->click();
    EXPECT_EQ(window.cxGrid->recordCount(), 4);

    // Another report lifts the filter and hides the panel when it has no TARIH.
    window.btnUygula->click();
    run(window, QStringLiteral("Gruplar"));
    EXPECT_EQ(shownColumnNames(window), QStringList({QStringLiteral("ADI"), QStringLiteral("ADET")}));
    EXPECT_TRUE(window.PFiltre->isHidden());
    EXPECT_EQ(window.cxGrid->recordCount(), 1);
}

TEST_F(UserReports, AReportCanChangeNothingAndAFailedOneLeavesTheWindowUsable) {
    const int bill = admin
                         .exec(QStringLiteral("INSERT INTO A_Adisyon (MASANO, TOPLAM) VALUES ('HIZLI', 50) "
                                              "RETURNING ID"))
                         ->value(0, 0)
                         .toInt();
    writeReport(QStringLiteral("Temizlik.SQL"), "DELETE FROM A_Adisyon RETURNING ID");
    writeReport(QStringLiteral("Ikili.SQL"), "SELECT 1 AS A; DELETE FROM A_Adisyon");
    writeReport(QStringLiteral("Hatali.SQL"), "SELECT * FROM OLMAYAN_TABLO");
    writeReport(QStringLiteral("Iyi.SQL"), "SELECT 7 AS SAYI, 'x' AS METIN");
    TFRaporlar window(dm);
    window.LoadReports();
    run(window, QStringLiteral("Iyi"));

    for (const char* report : {"Temizlik", "Ikili", "Hatali"}) {
        SCOPED_TRACE(report);
        ScriptedDialogs script;
        script.expectInfo();
        run(window, QLatin1String(report));
        EXPECT_TRUE(window.isEnabled());
        EXPECT_TRUE(window.PBekleme->isHidden());
        EXPECT_EQ(shownColumnNames(window), QStringList({QStringLiteral("SAYI"), QStringLiteral("METIN")}));
        EXPECT_EQ(window.cxGrid->recordCount(), 0);
        EXPECT_FALSE(dm.Conn.inTransaction());
    }
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM A_Adisyon WHERE ID = $1"), {bill}),
              QStringLiteral("1"));

    ScriptedDialogs script;
    script.expectInfo();
    run(window, QStringLiteral("Temizlik"));
    EXPECT_TRUE(script.texts().value(0).contains(QStringLiteral("veri değiştirmeye çalıştı")));
    // The connection is usable for the next report.
    run(window, QStringLiteral("Iyi"));
    EXPECT_EQ(dm.QSorgu.text(QStringLiteral("SAYI")), QStringLiteral("7"));
}

TEST_F(UserReports, ReportFilesAreReadInTheirEncoding) {
    const QString text = QStringLiteral("SELECT 'Şişli Çarşı ığüö' AS ADRES");
    QStringEncoder windows1254("windows-1254");
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"utf8", text.toUtf8()},
        {"utf8bom", "\xEF\xBB\xBF" + text.toUtf8()},
        {"utf16", utf16.encode(text)},
        {"windows1254", windows1254.encode(text)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeReport(QLatin1String(c.name) + QStringLiteral(".SQL"), c.bytes);
        EXPECT_EQ(
            ozelrapor::ReadText(ini::homePath(QStringLiteral("OzelRapor/%1.SQL").arg(QLatin1String(c.name)))),
            text);
    }
}

TEST_F(UserReports, ARunawayReportIsStoppedAtItsTimeOut) {
    db::Query query(dm.Conn);
    EXPECT_THROW(ozelrapor::Run(query, QStringLiteral("SELECT pg_sleep(5)"), 1), platform::UserError);
    EXPECT_FALSE(dm.Conn.inTransaction());
}

} // namespace
