// The installation's own SQL reports: the tree of report files, a report run read-only on its own
// link as the reports' login into the grid, its columns and the TARIH filter.
#include "ReportsFixture.h"
#include "platform/db/ConnParams.h"
#include "platform/db/DbError.h"
#include "platform/error/UserError.h"
#include "platform/grid/GridView.h"
#include "reports/FRaporlar.h"
#include "reports/OzelRapor.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

namespace {

// Gives the tests an empty place for report files and a known reports' login. The helpers write
// the files, select them in the tree and read back what the window shows.
class UserReports : public ReportsFixture {
protected:
    // The base set-up runs first, then the report folder is removed, so that files of an earlier
    // test do not appear in this one's tree. Tests that need the folder get it from writeReport or
    // from LoadReports.
    void SetUp() override {
        ReportsFixture::SetUp();
        QDir(ini::homePath(QStringLiteral("OzelRapor"))).removeRecursively();
        TDM::IniWriteEx(ini::homePath(QStringLiteral("Database.ini")), QStringLiteral("Database"),
                        QStringLiteral("RaporUser"), TestDatabase::reportUser());
    }

    // Every table of the terminal's schemas with a digest of its rows.
    QStringList digests() {
        // query_to_xml runs the formatted SELECT for the table of the current row, so one
        // statement covers tables whose names are not known beforehand. Row texts are sorted
        // before they are joined, so the physical order of rows does not change a digest, and
        // coalesce gives an empty table the digest of an empty text instead of NULL. A line reads
        // "schema.table digest", which lets callers drop a table by its prefix.
        return rows(QStringLiteral(
            "SELECT n.nspname || '.' || c.relname || ' ' || (xpath('/row/d/text()', query_to_xml(format("
            "'SELECT md5(coalesce(string_agg(t::text, '','' ORDER BY t::text), '''')) AS d FROM %I.%I t', "
            "n.nspname, c.relname), false, true, '')))[1]::text FROM pg_class c JOIN pg_namespace n "
            "ON n.oid = c.relnamespace WHERE c.relkind = 'r' AND n.nspname IN ('public', 'korvalis') "
            "ORDER BY 1"));
    }

    // The bytes go to the file as they are, so the caller decides the encoding. A file of the same
    // name is replaced. A failed ASSERT leaves just this helper, not the test that called it.
    static void writeReport(const QString& fileName, const QByteArray& bytes) {
        QDir().mkpath(ini::homePath(QStringLiteral("OzelRapor")));
        QFile file(ini::homePath(QStringLiteral("OzelRapor/") + fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // The iterator walks a parent before its children, and a child is indented by two spaces, so
    // one list comparison covers both order and nesting.
    static QStringList treeTexts(const TFRaporlar& window) {
        QStringList texts;
        for (QTreeWidgetItemIterator it(window.lstRaporlar); *it; ++it)
            texts << QString((*it)->parent() ? QStringLiteral("  ") : QString()) + (*it)->text(0);
        return texts;
    }

    // Selects the report's node, as a tap on it does.
    static void run(TFRaporlar& window, const QString& name) {
        // The node is looked up by its shown text, which has no extension: "Satis" for Satis.SQL.
        QTreeWidgetItem* node = window.FindNode(name, true);
        ASSERT_NE(node, nullptr) << name.toStdString();
        // Callers read the result right after this call, so they count on the report having ended
        // when it returns. Qt signals a change here when another node was current before; to run
        // the same report twice, select a different one in between.
        window.lstRaporlar->setCurrentItem(node);
    }

    // PostgreSQL folds unquoted names to lower case, so the names are raised to upper case before
    // they are compared with the spelling in the tests.
    QStringList shownColumnNames(const TFRaporlar& window) {
        QStringList names;
        for (const grid::Column& column : window.cxGrid->columns())
            names << column.field.toUpper();
        return names;
    }
};

// The first window meets a missing folder and has to make it, showing the bare root. It is gone
// before the files are written, and a second window reads the folder afresh.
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
    // A folder whose name ends like a report's must stay out of the tree, as must the text file
    // above.
    QDir().mkpath(ini::homePath(QStringLiteral("OzelRapor/Eski.SQL")));
    TFRaporlar window(dm);
    window.LoadReports();
    EXPECT_EQ(treeTexts(window), QStringList({QStringLiteral("Ozel raporlar"), QStringLiteral("  Ciro.Özet"),
                                              QStringLiteral("  Günlük Ciro")}));
    // The root reads "Ozel raporlar", so finding it by capitals shows that case does not count in
    // the lookup.
    EXPECT_EQ(window.FindNode(QStringLiteral("OZEL RAPORLAR"), false), window.lstRaporlar->topLevelItem(0));

    // A name with a further dot runs its own file.
    run(window, QStringLiteral("Ciro.Özet"));
    // The 2 comes from Ciro.Özet.SQL. A name cut at its first dot would have led to Ciro.SQL,
    // which does not exist.
    EXPECT_EQ(dm.QSorgu.text(QStringLiteral("B")), QStringLiteral("2"));
    EXPECT_EQ(window.lblBaslik->text(), QStringLiteral("Ciro.Özet"));

    // A file removed after the tree was made.
    QFile::remove(ini::homePath(QStringLiteral("OzelRapor/Günlük Ciro.SQL")));
    // The tree is not loaded again, so the node of the removed file can still be selected, and the
    // run itself has to notice that the file is gone.
    ScriptedDialogs script;
    script.expectInfo();
    run(window, QStringLiteral("Günlük Ciro"));
    // The expected text passes through toHtml because the dialog is given its message as HTML.
    EXPECT_EQ(script.texts(), QStringList(toHtml(QStringLiteral("Günlük Ciro isimli rapor bulunamadi"))));
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(UserReports, ColumnsFollowTheResultAndTheDateFilterShowsOnlyWithATarihColumn) {
    // The four rows sit on the edges of days: the last minute of the 14th, the first instant of
    // the 15th, the last second of the 16th and the first instant of the 17th. A filter that is
    // off by a second or compares with midnight gives a wrong count.
    writeReport(QStringLiteral("Satis.SQL"),
                "SELECT t::timestamp AS Tarih, n AS Tutar FROM (VALUES ('2025-03-14 23:59', 1), "
                "('2025-03-15 00:00', 2), ('2025-03-16 23:59:59', 3), ('2025-03-17 00:00', 4)) AS v(t, n) "
                "ORDER BY t");
    writeReport(QStringLiteral("Gruplar.SQL"), "SELECT 'Sıcak İçecekler' AS ADI, 12 AS ADET");
    TFRaporlar window(dm);
    window.LoadReports();
    run(window, QStringLiteral("Satis"));
    EXPECT_EQ(shownColumnNames(window), QStringList({QStringLiteral("TARIH"), QStringLiteral("TUTAR")}));
    // isHidden reads the panel's own state. isVisible would be false either way, as the test does
    // not show the window around it.
    EXPECT_FALSE(window.PFiltre->isHidden());
    // The width has a floor of twice the width of the field name in the table's font, so a heading
    // is not cut even where the values are short.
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
    // For the 15th to the 16th the rows with Tutar 2 and 3 stay: 00:00 on the first day counts,
    // 23:59:59 on the last day counts, and 00:00 on the 17th is out. For the 14th alone just the
    // row at 23:59 stays.
    for (const Case& c : cases) {
        window.DBAS->setDate(c.from);
        window.DSON->setDate(c.to);
        window.btnUygula->click();
        EXPECT_EQ(window.cxGrid->recordCount(), c.rows) << c.from.toString().toStdString();
    }
    // The last case left the grid empty, so four rows here mean that the filter was really lifted.
    window.btnTumListe->click();
    EXPECT_EQ(window.cxGrid->recordCount(), 4);

    // Another report lifts the filter and hides the panel when it has no TARIH.
    window.btnUygula->click();
    // The date fields still hold the reversed range of the last case, under which no row passes.
    // The single row of this report can therefore show only if the old filter went with the old
    // report.
    run(window, QStringLiteral("Gruplar"));
    EXPECT_EQ(shownColumnNames(window), QStringList({QStringLiteral("ADI"), QStringLiteral("ADET")}));
    EXPECT_TRUE(window.PFiltre->isHidden());
    EXPECT_EQ(window.cxGrid->recordCount(), 1);
}

// Three reports fail in different ways after a good one has run. After each of them the window
// must be usable, the link closed and the stored bill untouched.
TEST_F(UserReports, AReportCanChangeNothingAndAFailedOneLeavesTheWindowUsable) {
    // This bill gives the DELETE statements a row to hit. On an empty table a delete that got
    // through would leave no trace.
    const int bill = admin
                         .exec(QStringLiteral("INSERT INTO A_Adisyon (MASANO, TOPLAM) VALUES ('HIZLI', 50) "
                                              "RETURNING ID"))
                         ->value(0, 0)
                         .toInt();
    // RETURNING makes the DELETE answer with rows as a SELECT does, so having a result is no proof
    // that a report merely reads.
    writeReport(QStringLiteral("Temizlik.SQL"), "DELETE FROM A_Adisyon RETURNING ID");
    // The first statement is harmless and the second is not, so looking at how the text begins
    // would not be enough.
    writeReport(QStringLiteral("Ikili.SQL"), "SELECT 1 AS A; DELETE FROM A_Adisyon");
    writeReport(QStringLiteral("Hatali.SQL"), "SELECT * FROM OLMAYAN_TABLO");
    writeReport(QStringLiteral("Iyi.SQL"), "SELECT 7 AS SAYI, 'x' AS METIN");
    TFRaporlar window(dm);
    window.LoadReports();
    // A good report runs first, so that the failures below have columns to leave in place and rows
    // to clear.
    run(window, QStringLiteral("Iyi"));

    for (const char* report : {"Temizlik", "Ikili", "Hatali"}) {
        SCOPED_TRACE(report);
        ScriptedDialogs script;
        script.expectInfo();
        run(window, QLatin1String(report));
        EXPECT_TRUE(window.isEnabled());
        EXPECT_TRUE(window.PBekleme->isHidden());
        // A failed run keeps the columns of the last good report but shows no rows, so old figures
        // cannot be taken for the result of the report just chosen.
        EXPECT_EQ(shownColumnNames(window), QStringList({QStringLiteral("SAYI"), QStringLiteral("METIN")}));
        EXPECT_EQ(window.cxGrid->recordCount(), 0);
        EXPECT_FALSE(dm.ReportConn.isConnected());
    }
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM A_Adisyon WHERE ID = $1"), {bill}),
              QStringLiteral("1"));

    // Temizlik runs again for its wording: a report stopped for changing data is told so, not just
    // that it failed.
    ScriptedDialogs script;
    script.expectInfo();
    run(window, QStringLiteral("Temizlik"));
    EXPECT_TRUE(script.texts().value(0).contains(QStringLiteral("veri değiştirmeye çalıştı")));
    // The connection is usable for the next report.
    run(window, QStringLiteral("Iyi"));
    EXPECT_EQ(dm.QSorgu.text(QStringLiteral("SAYI")), QStringLiteral("7"));
}

// The same text is written in four encodings and must come back equal each time. Nothing tells
// ReadText which one was used, so it has to find that out from the bytes.
TEST_F(UserReports, ReportFilesAreReadInTheirEncoding) {
    const QString text = QStringLiteral("SELECT 'Şişli Çarşı ığüö' AS ADRES");
    // Windows-1254 is not among the encodings QStringConverter lists by constant, so the encoder
    // is made by name. UTF-16 is written with a byte order mark, which the text read back must not
    // contain.
    QStringEncoder windows1254("windows-1254");
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // The expected text has no mark in front, so the one in utf8bom must be dropped. In
    // windows1254 the letter Ş is the single byte DE followed by a plain i, which is not valid
    // UTF-8, and that sets this case apart from the first.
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
    // The last argument is the limit for the statement. It lies below the five seconds of sleep,
    // so Run has to end the statement and throw instead of waiting for it.
    EXPECT_THROW(ozelrapor::Run(dm, QStringLiteral("SELECT pg_sleep(5)"), 1), platform::UserError);
    // The link is closed on the failing path too, so the next report starts with a new one.
    EXPECT_FALSE(dm.ReportConn.isConnected());
}

// The three files differ in the case of the extension and in the value they select. The values
// show that a node runs its own file, not one under a name rebuilt with a fixed extension.
TEST_F(UserReports, ReportFilesAreListedAndRunWhateverTheCaseOfTheirExtension) {
    writeReport(QStringLiteral("Küçük.sql"), "SELECT 1 AS A");
    writeReport(QStringLiteral("Karışık.Sql"), "SELECT 2 AS A");
    writeReport(QStringLiteral("Büyük.SQL"), "SELECT 3 AS A");
    TFRaporlar window(dm);
    window.LoadReports();
    // The files were written in another order than they are expected here, so the tree has to sort
    // them by name.
    EXPECT_EQ(treeTexts(window), QStringList({QStringLiteral("Ozel raporlar"), QStringLiteral("  Büyük"),
                                              QStringLiteral("  Karışık"), QStringLiteral("  Küçük")}));
    const struct {
        const char* name;
        const char* value;
    } cases[] = {{"Küçük", "1"}, {"Karışık", "2"}, {"Büyük", "3"}};
    for (const auto& c : cases) {
        // No dialog is announced to the script, because these reports are expected to run without
        // a message.
        ScriptedDialogs script;
        run(window, QString::fromUtf8(c.name));
        EXPECT_EQ(dm.QSorgu.text(QStringLiteral("A")), QLatin1String(c.value)) << c.name;
    }
}

// Run is called directly for two kinds of terminal login, and must give the same report login for
// both. The window comes in at the end, for the message about a login that does not exist.
TEST_F(UserReports, AReportRunsAsTheReportLoginOnALinkOfItsOwnAlsoWhenTheTerminalIsASuperuser) {
    const struct {
        const char* terminal;
        QString connStr;
    } cases[] = {
        {"plain login", TestDatabase::conninfo()},
        {"superuser", db::connInfoWith(TestDatabase::serverConninfo(), {{"dbname", TestDatabase::name()}})},
    };
    // The terminal's link is replaced in each round, then its backend's process number is noted. A
    // different number inside the report proves a separate session, which comparing login names
    // alone would not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terminal);
        dm.Conn.setConnInfo(c.connStr);
        dm.Conn.connect();
        const QString terminalPid =
            dm.Conn.exec(QStringLiteral("SELECT pg_backend_pid()"))->value(0, 0).toString();
        ozelrapor::Run(dm, QStringLiteral("SELECT current_user AS LOGIN, pg_backend_pid() AS PID"));
        EXPECT_EQ(dm.QSorgu.text(QStringLiteral("LOGIN")), TestDatabase::reportUser());
        EXPECT_NE(dm.QSorgu.text(QStringLiteral("PID")), terminalPid);
        // The rows must have been fetched in full before the link is closed, since dm.QSorgu is
        // read after Run has returned.
        EXPECT_FALSE(dm.ReportConn.isConnected());
        EXPECT_EQ(dm.QSorgu.recordCount(), 1) << "the rows stay after the link is closed";
    }

    // A report login the server does not know is told, and the terminal's link goes on.
    TDM::IniWriteEx(ini::homePath(QStringLiteral("Database.ini")), QStringLiteral("Database"),
                    QStringLiteral("RaporUser"), QStringLiteral("olmayan_rapor_rolu"));
    writeReport(QStringLiteral("Kim.sql"), "SELECT current_user AS LOGIN");
    TFRaporlar window(dm);
    window.LoadReports();
    ScriptedDialogs script;
    script.expectInfo();
    run(window, QStringLiteral("Kim"));
    // Just the beginning of the message is compared, as the text after it is not fixed by this
    // test.
    EXPECT_TRUE(script.texts().value(0).startsWith(QStringLiteral("Rapor için veritabanına bağlanılamadı.")))
        << script.texts().value(0).toStdString();
    EXPECT_TRUE(dm.Conn.isConnected());
}

// Reads the same database as the report login through a table of queries. Most of them show what
// is refused, and the rest show that ordinary columns and settings still come through.
TEST_F(UserReports, TheReportLoginReadsNoPasswordOrHashButEverythingElse) {
    admin.execScript(QStringLiteral(
        "INSERT INTO korvalis.\"user\" (KODU, ADI, SIFRESI) VALUES ('7', 'Kasiyer Ayşe', crypt('9999', "
        "gen_salt('bf'))); INSERT INTO gizli.YONETICI (SIFRESI) VALUES (crypt('9999', gen_salt('bf'))); "
        "INSERT INTO AYAR (Bolum, Modul, Ayar, Deger) VALUES ('Sistem', 'POS', 'Firma', 'Köşe Kafe'); "
        "ANALYZE gizli.YONETICI; ANALYZE korvalis.\"user\";"));
    // The columns' statistics hold sample values: the owner sees them, the report login does not.
    const QString statistics = QStringLiteral("SELECT count(*) AS R FROM pg_stats WHERE (tablename, attname) "
                                              "IN (('user', 'sifresi'), ('yonetici', 'sifresi'))");
    // The owner must see both statistics rows first. Without this check the report login's 0 below
    // could simply mean that nothing had been analysed.
    ASSERT_EQ(row(statistics), QStringLiteral("2"));
    const QString refused =
        QStringLiteral("Rapor izin verilmeyen bir işlem denedi ve durduruldu; hiçbir şey değişmedi.");
    // Rights are held by column in korvalis."user": KODU and ADI can be read, while SIFRESI
    // cannot. The second query just counts rows, yet its inner SELECT * takes in SIFRESI and is
    // refused for that. The settings query also asks for 'Yonetici sifresi' and gets Firma alone,
    // as no such row is in AYAR.
    const struct {
        QString sql;
        QString read; // the column R, or the first line of the refusal
    } cases[] = {
        {QStringLiteral("SELECT SIFRESI AS R FROM korvalis.\"user\""), refused},
        {QStringLiteral("SELECT count(*) AS R FROM (SELECT * FROM korvalis.\"user\") u"), refused},
        {QStringLiteral("SELECT SIFRESI AS R FROM gizli.YONETICI"), refused},
        {QStringLiteral("SELECT KODU || ' ' || ADI AS R FROM korvalis.\"user\" WHERE KODU = '7'"),
         QStringLiteral("7 Kasiyer Ayşe")},
        {QStringLiteral("SELECT string_agg(Ayar || '=' || Deger, ',') AS R FROM AYAR "
                        "WHERE Ayar IN ('Firma', 'Yonetici sifresi')"),
         QStringLiteral("Firma=Köşe Kafe")},
        {statistics, QStringLiteral("0")},
    };
    for (const auto& c : cases) {
        QString read;
        try {
            ozelrapor::Run(dm, c.sql);
            read = dm.QSorgu.text(QStringLiteral("R"));
        } catch (const platform::UserError& e) {
            // The refusal has more than one line. The first one is kept, so it can be compared
            // with the same field that holds a value when the query succeeds.
            read = e.message().section(u'\n', 0, 0);
        }
        EXPECT_EQ(read, c.read) << c.sql.toStdString();
    }
}

// What the report login learns of the administrator password's hash: nothing from any column it
// reads, nor from the planner's statistics behind its row estimates. Each column the statistics
// could hold the hash in (a text of a table with rows, or of a view) is asked for its estimate of
// `column > probe` at every prefix of the hash; the estimates are the same after the hash has
// changed and everything has been analysed again, so they tell nothing of it.
class AdministratorHash : public UserReports {
protected:
    // The md5 makes the 60 values differ from one another, so none is frequent enough to be kept
    // as a common value and they go into the histogram. A `>` comparison is estimated from that
    // histogram. The report link is set up here and used directly, not through ozelrapor::Run,
    // because the tests need the plans and the catalogue as this login sees them.
    void SetUp() override {
        UserReports::SetUp();
        // Settings enough for AYAR's statistics to keep every value, as a histogram.
        admin.exec(QStringLiteral("INSERT INTO AYAR (Bolum, Modul, Ayar, Deger) SELECT 'Deneme', 'POS', "
                                  "'Ayar ' || n, 'Değer ' || md5(n::text) FROM generate_series(1, 60) n"));
        report.setConnInfo(TestDatabase::conninfoAs(TestDatabase::reportUser()));
    }

    // Stores the PIN's hash made with a fixed salt (so that every run asks the same estimates),
    // analyses the whole database and returns the hash.
    QString storeHash(const QString& salt) {
        // crypt gives the same hash for the same PIN and salt. ON CONFLICT replaces the hash when
        // the row already exists, so a second call with another salt changes it instead of adding
        // a row.
        const QString hash =
            row(QStringLiteral("INSERT INTO gizli.YONETICI (SIFRESI) VALUES (crypt('9999', $1)) "
                               "ON CONFLICT (ID) DO UPDATE SET SIFRESI = EXCLUDED.SIFRESI "
                               "RETURNING SIFRESI"),
                {salt});
        admin.exec(QStringLiteral("ANALYZE"));
        return hash;
    }

    // Every column the report login reads: its relation, its name, whether it is a text the
    // statistics could hold the hash in.
    struct Column {
        // Both names arrive quoted by the server where they need it, so they can be put into SQL
        // text as they stand.
        QString relation, name;
        bool estimated;
    };
    // The query runs over the report link, so the privilege functions answer for the report login
    // itself. Catalogue columns are listed as well, because holders must search them, but they are
    // not marked for estimates.
    QList<Column> readableColumns() {
        // reltuples is filled by ANALYZE, so a table counts as having rows only after storeHash
        // has run. Views have no row count of their own and are taken without that test. Positive
        // attnum values leave out the system columns.
        const auto result = report.exec(QStringLiteral(
            "SELECT format('%I.%I', n.nspname, c.relname), quote_ident(a.attname), "
            "a.atttypid IN ('text'::regtype, 'varchar'::regtype, 'bpchar'::regtype) "
            "AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
            "AND (c.relkind = 'v' OR c.reltuples > 0) "
            "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "JOIN pg_attribute a ON a.attrelid = c.oid "
            "WHERE c.relkind IN ('r', 'v', 'm', 'p', 'f') AND a.attnum > 0 AND NOT a.attisdropped "
            "AND has_schema_privilege(n.oid, 'USAGE') AND has_column_privilege(c.oid, a.attnum, 'SELECT') "
            "ORDER BY 1, 2"));
        QList<Column> columns;
        for (int r = 0; r < result->rowCount(); ++r)
            columns.append({result->value(r, 0).toString(), result->value(r, 1).toString(),
                            result->value(r, 2).toBool()});
        return columns;
    }

    // The relations whose readable columns hold the text, with how many rows.
    QStringList holders(const QList<Column>& columns, const QString& text) {
        QMap<QString, QStringList> byRelation;
        for (const Column& column : columns)
            byRelation[column.relation].append(column.name + QStringLiteral("::text"));
        QStringList found;
        for (auto it = byRelation.cbegin(); it != byRelation.cend(); ++it) {
            const int rows =
                report
                    .exec(QStringLiteral("SELECT count(*) FROM %1 WHERE strpos(concat_ws(' ', %2), $1) > 0")
                              .arg(it.key(), it.value().join(QStringLiteral(", "))),
                          {text})
                    ->value(0, 0)
                    .toInt();
            // A relation with no match adds nothing, so an empty list means that the text was
            // found nowhere. An entry reads like "public.ayar 1".
            if (rows > 0)
                found << it.key() + u' ' + QString::number(rows);
        }
        return found;
    }

    // The row estimates of `column > probe`, one line per column and probe.
    QStringList estimates(const QList<Column>& columns, const QStringList& probes) {
        static const QRegularExpression rowsOf(QStringLiteral(" rows=(\\d+) "));
        QStringList lines;
        for (const Column& column : columns) {
            if (!column.estimated)
                continue;
            for (const QString& probe : probes) {
                // The probe stands in the statement as a literal, so the planner weighs this very
                // value against the statistics. It needs no escaping, as neither the characters of
                // a bcrypt hash nor the ones next after them include a quote.
                const auto plan = report.exec(QStringLiteral("EXPLAIN SELECT 1 FROM %1 WHERE %2 > '%3'")
                                                  .arg(column.relation, column.name, probe));
                lines << QStringLiteral("%1.%2 > %3: %4")
                             .arg(column.relation, column.name, probe,
                                  rowsOf.match(plan->value(0, 0).toString()).captured(1));
            }
        }
        return lines;
    }

    // A second link beside admin's, logged in as the reports' login. What it can see is what a
    // report can see.
    db::Connection report;
};

TEST_F(AdministratorHash, NoColumnNorEstimateTheReportLoginReadsTellsIt) {
    // The salt is fixed text of 29 characters: 7 for the method and cost, then 22 for the salt
    // itself. A bcrypt hash starts with its salt and has 60 characters, so the 31 after position
    // 29 are the part worth looking for.
    const QString hash = storeHash(QStringLiteral("$2a$06$TezgoTahminYuruyusuAAe"));
    // The hash's every prefix, and the hash with its last character one higher.
    QStringList probes;
    // With 60 characters this makes 60 prefixes, the last one being the hash itself. In byte order
    // the hash is greater than its shorter prefixes but not greater than itself or the raised
    // probe added below, so a statistic that held it would show a step between them.
    for (int length = 1; length <= hash.size(); ++length)
        probes << hash.left(length);
    probes << hash.chopped(1) + QChar(hash.back().unicode() + 1);

    const QList<Column> columns = readableColumns();
    // The test would pass without proving anything if no column were estimated. This makes sure
    // that at least the settings' values take part.
    ASSERT_TRUE(std::any_of(columns.cbegin(), columns.cend(), [](const Column& c) {
        return c.relation == u"public.ayar" && c.name == u"deger" && c.estimated;
    })) << "the settings' values are read and estimated";
    const QString checksum = hash.mid(29); // what the salt does not give away
    EXPECT_EQ(holders(columns, checksum), QStringList());
    const QStringList before = estimates(columns, probes);

    // The same PIN with another salt gives a different hash. The probes below are still those of
    // the first hash, so equal estimates mean that replacing the stored value moved none of them.
    const QString other = storeHash(QStringLiteral("$2a$06$TezgoTahminYuruyusuBBe"));
    ASSERT_NE(other, hash);
    EXPECT_EQ(holders(columns, other.mid(29)), QStringList());
    EXPECT_EQ(estimates(columns, probes), before);
}

// A database of the earlier layout, where the hash was the AYAR row Sistem / "Yonetici sifresi"
// hidden from the report login by row security, brought up to date as a start does: functions.sql,
// then report_role.sql, each as the owner in one transaction.
TEST_F(AdministratorHash, AnEarlierDatabaseMovesItAtItsNextStartWithNothingLost) {
    const QString reader = TestDatabase::reportUser();
    // The constraint has to go first, as it would refuse the password row. Once row security is
    // on, a table without a permissive policy shows no rows, so ayar_rows opens it to all and the
    // restrictive policy then takes the password row away from the report login. The closing
    // ANALYZE puts the hash into the statistics, which the scripts must clear as well.
    admin.execScript(
        QStringLiteral("DROP SCHEMA gizli CASCADE; ALTER TABLE AYAR DROP CONSTRAINT ayar_no_admin_password; "
                       "INSERT INTO AYAR (Bolum, Modul, Ayar, Deger) VALUES "
                       "('Sistem', 'POS', 'Yonetici sifresi', crypt('9999', gen_salt('bf'))), "
                       "('Sistem', 'POS', 'Firma', 'Köşe Kafe'); "
                       "ALTER TABLE AYAR ENABLE ROW LEVEL SECURITY; "
                       "CREATE POLICY ayar_rows ON AYAR USING (true) WITH CHECK (true); "
                       "CREATE POLICY ayar_no_password_for_reports ON AYAR AS RESTRICTIVE FOR SELECT TO %1 "
                       "USING (NOT (Bolum = 'Sistem' AND Ayar = 'Yonetici sifresi')); ANALYZE AYAR;")
            .arg(reader));
    const QString hash = row(QStringLiteral("SELECT Deger FROM AYAR WHERE Ayar = 'Yonetici sifresi'"));
    // A value can be kept as a common value or as a histogram bound, so both lists are searched.
    const QString statistics =
        QStringLiteral("SELECT count(*) FROM pg_stats WHERE tablename = 'ayar' AND attname = 'deger' "
                       "AND strpos(concat_ws(' ', most_common_vals::text, histogram_bounds::text), $1) > 0");
    // pg_stats hides rows by the rights of whoever reads it. The server's own login is used here,
    // so that a 0 after the scripts means the hash is gone and not just out of sight.
    db::Connection server;
    server.setConnInfo(db::connInfoWith(TestDatabase::serverConninfo(), {{"dbname", TestDatabase::name()}}));
    ASSERT_EQ(server.exec(statistics, {hash})->value(0, 0).toInt(), 1) << "the statistics held it";
    // Whole rows are joined in the order of ID, so a lost, added or altered setting changes the
    // text.
    const QString otherSettings = QStringLiteral(
        "SELECT string_agg(t::text, ' ' ORDER BY ID) FROM AYAR t WHERE Ayar <> 'Yonetici sifresi'");
    const QString settingsBefore = row(otherSettings);
    QStringList tablesBefore = digests();
    // AYAR is meant to lose a row, so its digest cannot stay the same, and its other rows are
    // compared through otherSettings. The space after the name keeps tables whose names merely
    // begin alike in the comparison.
    tablesBefore.removeIf([](const QString& t) { return t.startsWith(u"public.ayar "); });

    // The false makes the setting last for the session instead of one transaction. It therefore
    // still holds in the transactions below, which run on the same link.
    admin.exec(QStringLiteral("SELECT set_config('tezgo.report_role', $1, false)"), {reader});
    // The second round finds the hash already moved. The scripts must then leave everything as it
    // is, because a start runs them again.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        for (const char* file : {"functions.sql", "report_role.sql"})
            admin.execScript(
                QStringLiteral("BEGIN;\n%1\nCOMMIT;").arg(TestDatabase::dbFile(QLatin1String(file))));

        // The hash must be the same text as before and not a new one, so the administrator's
        // password goes on working without being entered again.
        EXPECT_EQ(row(QStringLiteral("SELECT SIFRESI FROM gizli.YONETICI")), hash);
        EXPECT_EQ(row(otherSettings), settingsBefore);
        QStringList tablesAfter = digests();
        tablesAfter.removeIf([](const QString& t) { return t.startsWith(u"public.ayar "); });
        EXPECT_EQ(tablesAfter, tablesBefore);
        EXPECT_EQ(row(QStringLiteral("SELECT count(*) FROM AYAR WHERE Ayar = 'Yonetici sifresi'")),
                  QStringLiteral("0"));
        EXPECT_EQ(server.exec(statistics, {hash})->value(0, 0).toInt(), 0) << "the statistics still hold it";
        EXPECT_EQ(row(QStringLiteral("SELECT count(*) FROM pg_policies WHERE tablename = 'ayar'")),
                  QStringLiteral("0"));
        EXPECT_EQ(holders(readableColumns(), hash.mid(29)), QStringList());
        // The wrong PIN is tried as well, since a check that accepted anything would pass the
        // first line.
        EXPECT_TRUE(dm.AdminPasswordMatches(QStringLiteral("9999")));
        EXPECT_FALSE(dm.AdminPasswordMatches(QStringLiteral("9998")));
    }
    // The reports read every setting now.
    EXPECT_EQ(report.exec(QStringLiteral("SELECT count(*) FROM AYAR"))->value(0, 0).toString(),
              row(QStringLiteral("SELECT count(*) FROM AYAR")));
}

// An empty value, one of blanks and a missing key must all lead to the default login.
TEST_F(UserReports, WithoutARaporUserAReportRunsAsTheSetUpsReadOnlyLogin) {
    const QString databaseIni = ini::homePath(QStringLiteral("Database.ini"));
    const char* const raporUsers[] = {"", "  ", nullptr}; // nullptr: no RaporUser key
    for (const char* raporUser : raporUsers) {
        SCOPED_TRACE(raporUser ? raporUser : "missing");
        // The file is written anew in each round. Otherwise the value from SetUp or from the round
        // before would still be there when the case without a key is tried.
        QFile::remove(databaseIni);
        writeDatabaseIni(TestDatabase::conninfo());
        if (raporUser)
            TDM::IniWriteEx(databaseIni, QStringLiteral("Database"), QStringLiteral("RaporUser"),
                            QLatin1String(raporUser));
        ozelrapor::Run(dm, QStringLiteral("SELECT session_user AS LOGIN"));
        // session_user is the login the link was opened with, whatever role is taken afterwards,
        // so this names the one that really connected.
        EXPECT_EQ(dm.QSorgu.text(QStringLiteral("LOGIN")), TDM::DefaultReportUser);
    }
}

// Points PGPASSFILE, while it lives, at a copy of the password file with one more entry.
class PasswordFileEntry {
public:
    // Entries already in use are carried over, because the other logins of the tests may depend on
    // them. With no PGPASSFILE set, the copy starts from .pgpass in the home folder, where libpq
    // looks by default. A file that cannot be read counts as empty.
    PasswordFileEntry(const QString& login, const QString& password)
        : previous_(qgetenv("PGPASSFILE")) {
        QFile original(previous_.isEmpty() ? QDir::homePath() + QStringLiteral("/.pgpass")
                                           : QString::fromLocal8Bit(previous_));
        QByteArray entries = original.open(QIODevice::ReadOnly) ? original.readAll() : QByteArray();
        // Without a line end here the new entry would be joined to the last one and both would be
        // lost.
        if (!entries.isEmpty() && !entries.endsWith('\n'))
            entries += '\n';
        // libpq ignores a password file that others may read.
        QFile copy(dir_.filePath(QStringLiteral("pgpass")));
        if (!copy.open(QIODevice::WriteOnly) ||
            !copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw std::runtime_error("cannot write the password file's copy");
        // The fields are host, port, database, login and password, and the stars match anything.
        // libpq takes the first line that fits, so an earlier entry for the same login would win
        // over this one. A colon or backslash in the password would need escaping; the hexadecimal
        // passwords of ScratchLogin contain neither.
        copy.write(entries + QStringLiteral("*:*:*:%1:%2\n").arg(login, password).toUtf8());
        // The text may still be in the QFile's buffer here. It is written out when copy is
        // destroyed at the end of the constructor, so connect after that.
        qputenv("PGPASSFILE", copy.fileName().toLocal8Bit());
    }
    ~PasswordFileEntry() {
        // An unset and an empty variable both read as empty. The variable is removed in that case,
        // which lets libpq fall back to its default file.
        if (previous_.isEmpty())
            qunsetenv("PGPASSFILE");
        else
            qputenv("PGPASSFILE", previous_);
    }
    // A copy would put the variable back a second time, at the wrong moment.
    PasswordFileEntry(const PasswordFileEntry&) = delete;
    PasswordFileEntry& operator=(const PasswordFileEntry&) = delete;

private:
    const QByteArray previous_;
    // Removes the folder and the copied file when it is destroyed. That comes after the
    // destructor's body, so the variable no longer points at the file by then.
    QTemporaryDir dir_;
};

// A login of this test binary alone: a member of the reports' login (so it connects and reads as
// that one does), with a random password, and the rights the statements give it (run as the
// superuser in one unit: all of them or none). Every role whose name starts with its own is
// dropped with it, with everything granted to them, also when the test fails.
class ScratchLogin {
public:
    // Members are initialised in the order of their declaration, so the password exists before the
    // entry that stores it. If the script fails, the constructor throws and the destructor does
    // not run, which leaves nothing behind because no role was created.
    ScratchLogin(const QString& name, const QString& rights)
        : name_(name)
        , password_(QString::number(QRandomGenerator::system()->generate64(), 16))
        , passwordFile_(name, password_) {
        // The link goes to the test database because DROP OWNED, used at the end, works on the
        // database it is connected to.
        server_.setConnInfo(
            db::connInfoWith(TestDatabase::serverConninfo(), {{"dbname", TestDatabase::name()}}));
        server_.execScript(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE %3; %4")
                               .arg(name_, password_, TestDatabase::reportUser(), rights));
    }
    ~ScratchLogin() {
        // An exception must not leave a destructor, so a failed clean-up is reported as a test
        // failure instead.
        try {
            const auto roles = server_.exec(
                QStringLiteral("SELECT rolname FROM pg_roles WHERE starts_with(rolname, $1)"), {name_});
            // DROP ROLE is refused while the role still has rights on objects, so DROP OWNED takes
            // those away first. The prefix also finds the helper roles some cases create, such as
            // the login's name with _b, _r or _a added.
            for (int r = 0; r < roles->rowCount(); ++r)
                server_.execScript(
                    QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(roles->value(r, 0).toString()));
        } catch (const db::DbError& e) {
            ADD_FAILURE() << "the scratch login " << name_.toStdString()
                          << " was not dropped: " << e.message().toStdString();
        }
    }
    ScratchLogin(const ScratchLogin&) = delete;
    ScratchLogin& operator=(const ScratchLogin&) = delete;

private:
    const QString name_;
    const QString password_;
    const PasswordFileEntry passwordFile_;
    db::Connection server_;
};

// Such a login could read every password's hash or end another terminal's session: the report does
// not run at all. Judged by the login's rights and those of every role it can become, not by its name.
TEST_F(UserReports, AReportWhoseLoginCouldReadASecretOrReachAnotherSessionRunsNothing) {
    admin.execScript(QStringLiteral(
        "INSERT INTO korvalis.\"user\" (KODU, ADI, SIFRESI) VALUES ('7', 'Kasiyer Ayşe', crypt('9999', "
        "gen_salt('bf'))); INSERT INTO gizli.YONETICI (SIFRESI) VALUES (crypt('9999', gen_salt('bf')));"));
    // Stands for another terminal at work. Its process number is the target of the statements that
    // end a session, and the same number after each case proves that it was left alone.
    db::Connection till;
    till.setConnInfo(TestDatabase::conninfo());
    // Empty once the session has been ended.
    const auto tillSession = [&till]() -> QString {
        try {
            return till.exec(QStringLiteral("SELECT pg_backend_pid()"))->value(0, 0).toString();
        } catch (const db::DbError&) {
            return {};
        }
    };
    const QString tillPid = tillSession();
    db::Connection server;
    server.setConnInfo(TestDatabase::serverConninfo());
    const QString superuser = server.exec(QStringLiteral("SELECT session_user"))->value(0, 0).toString();
    const QString plainTerminal = TestDatabase::conninfo();
    const QString superTerminal =
        db::connInfoWith(TestDatabase::serverConninfo(), {{"dbname", TestDatabase::name()}});
    // Built from the test database's name, so the roles and the slot made here are told apart from
    // others on the server.
    const QString scratch = TestDatabase::name() + QStringLiteral("_rapor");

    // The statements name their result R, so the check at the end can read it whichever of them
    // ran.
    const QString endTill = QStringLiteral("SELECT pg_terminate_backend(%1) AS R").arg(tillPid);
    const QString readHashes = QStringLiteral("SELECT SIFRESI AS R FROM korvalis.\"user\"");
    const QString readAdminRow = QStringLiteral("SELECT SIFRESI AS R FROM gizli.YONETICI");
    // Takes the role with SET ROLE and runs the statement, its answer into the error.
    const auto runAs = [&](const QString& role, const QString& sql) {
        return QStringLiteral("DO $$BEGIN SET ROLE %1; RAISE EXCEPTION '%', (%2); END$$").arg(role, sql);
    };
    // A replication slot outlives the report's rolled-back transaction.
    const QString slot = scratch + QStringLiteral("_yuva");
    const QString makeSlot =
        QStringLiteral("SELECT count(*) AS R FROM pg_create_physical_replication_slot('%1', true)").arg(slot);
    const QString slotsLeft =
        QStringLiteral("SELECT count(*) FROM pg_replication_slots WHERE slot_name = $1");
    const QString countAdminRows =
        QStringLiteral("SELECT count(*) AS R FROM AYAR WHERE Ayar = 'Yonetici sifresi'");
    // The wording of the refusals, one per kind of right. The refusal for membership in a server
    // role also lists the role, so it is spelled out in its cases.
    const struct {
        QString superuser, owner, bypassesRls, replicates, readsPasswords;
    } why = {QStringLiteral("süper kullanıcı yetkisi taşıyor"),
             QStringLiteral("veritabanının ya da tablolarından birinin sahibi olabiliyor"),
             QStringLiteral("satır güvenliğini aşabiliyor (BYPASSRLS)"),
             QStringLiteral("çoğaltma yetkisi taşıyor (REPLICATION)"),
             QStringLiteral("parola özetlerini okuyabiliyor")};
    // The owner cases name the terminal's own login as the reports' login. The cases with SET ROLE
    // put the right on a second role granted to the scratch login, so looking at the login's own
    // attributes would find nothing.
    const struct {
        const char* name;
        QString terminal;
        QString login;
        std::optional<QString> rights; // a scratch login's, beyond the reports' login; none: the set-up's
        QString report;
        QString reason; // empty: the report runs and R is "0"
    } cases[] = {
        {"terminal's login", plainTerminal, TestDatabase::user(), {}, endTill, why.owner},
        {"superuser", plainTerminal, superuser, {}, endTill, why.superuser},
        {"terminal is a superuser", superTerminal, TestDatabase::user(), {}, endTill, why.owner},
        {"reads all data", plainTerminal, scratch,
         QStringLiteral("GRANT pg_read_all_data TO %1").arg(scratch), readHashes,
         QStringLiteral("şu sunucu rollerine üye: pg_read_all_data")},
        {"bypasses row security", plainTerminal, scratch,
         QStringLiteral("ALTER ROLE %1 BYPASSRLS").arg(scratch), readAdminRow, why.bypassesRls},
        {"signals sessions", plainTerminal, scratch,
         QStringLiteral("GRANT pg_signal_backend TO %1").arg(scratch), endTill,
         QStringLiteral("şu sunucu rollerine üye: pg_signal_backend")},
        {"makes replication slots", plainTerminal, scratch,
         QStringLiteral("ALTER ROLE %1 REPLICATION").arg(scratch), makeSlot, why.replicates},
        // What it gets only by taking another role with SET ROLE.
        {"can become a role bypassing row security", plainTerminal, scratch,
         QStringLiteral("CREATE ROLE %1_b NOLOGIN BYPASSRLS IN ROLE %2; GRANT %1_b TO %1")
             .arg(scratch, TestDatabase::reportUser()),
         runAs(scratch + QStringLiteral("_b"), readAdminRow), why.bypassesRls},
        {"can become a role making replication slots", plainTerminal, scratch,
         QStringLiteral("CREATE ROLE %1_r NOLOGIN REPLICATION; GRANT %1_r TO %1").arg(scratch),
         runAs(scratch + QStringLiteral("_r"), makeSlot), why.replicates},
        {"can become a role reading the administrator password", plainTerminal, scratch,
         QStringLiteral("CREATE ROLE %1_a NOLOGIN; GRANT USAGE ON SCHEMA gizli TO %1_a; "
                        "GRANT SELECT ON gizli.YONETICI TO %1_a; GRANT %1_a TO %1")
             .arg(scratch),
         runAs(scratch + QStringLiteral("_a"), readAdminRow), why.readsPasswords},
        // The reports' rights alone, whatever the login's name.
        {"reads as the reports' login", plainTerminal, scratch, QString(), countAdminRows, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one round, so the role is dropped before the next case creates it again under
        // the same name. Being declared before the window, it is also destroyed after it.
        std::optional<ScratchLogin> login;
        if (c.rights)
            login.emplace(c.login, *c.rights);
        TDM::IniWriteEx(ini::homePath(QStringLiteral("Database.ini")), QStringLiteral("Database"),
                        QStringLiteral("RaporUser"), c.login);
        // The old link is closed before its connection text changes, so the connect below really
        // uses the login of this case.
        dm.Conn.closeLink();
        dm.Conn.setConnInfo(c.terminal);
        dm.Conn.connect();
        writeReport(QStringLiteral("Zararli.sql"), c.report.toUtf8());
        TFRaporlar window(dm);
        window.LoadReports();
        ScriptedDialogs script;
        if (!c.reason.isEmpty())
            script.expectInfo();
        run(window, QStringLiteral("Zararli"));
        if (c.reason.isEmpty()) {
            EXPECT_EQ(dm.QSorgu.text(QStringLiteral("R")), QStringLiteral("0"));
        } else {
            // The login and the reason are both in the compared part, so a refusal for a different
            // reason fails the case.
            EXPECT_TRUE(script.texts().value(0).startsWith(toHtml(
                QStringLiteral("Rapor çalıştırılmadı: rapor kullanıcısı (%1) %2.").arg(c.login, c.reason))))
                << script.texts().value(0).toStdString();
            EXPECT_EQ(dm.QSorgu.recordCount(), 0);
        }
        EXPECT_FALSE(dm.ReportConn.isConnected());
        // tillSession gives an empty text when its session has been ended, which differs from the
        // noted number just as a new session's number would.
        EXPECT_EQ(tillSession(), tillPid);
        EXPECT_EQ(server.exec(slotsLeft, {slot})->value(0, 0).toInt(), 0) << "a replication slot was left";
        // Runs after the check and finds no row when none was made. If a case did leave a slot,
        // this keeps it from failing the cases after it and from staying on the server.
        server.exec(QStringLiteral("SELECT pg_drop_replication_slot(slot_name) FROM pg_replication_slots "
                                   "WHERE slot_name = $1"),
                    {slot});
    }
}

// The report's login is judged on the report's own link: the terminal's may be down meanwhile.
TEST_F(UserReports, AReportRunsWhileTheTerminalsOwnLinkIsDown) {
    // Taken while the link from the set-up is still alive, as it cannot be asked for once the link
    // is broken.
    const int terminalPid = dm.Conn.exec(QStringLiteral("SELECT pg_backend_pid()"))->value(0, 0).toInt();
    // The two states differ in what the terminal believes. In the first its session is ended from
    // outside; in the second it has closed the link itself and has a wrong password for the next
    // attempt. The 5000 makes pg_terminate_backend wait up to five seconds for the session to go,
    // so the report does not start while it is still ending.
    const struct {
        const char* name;
        std::function<void()> takeDown;
    } cases[] = {
        {"broken",
         [&] { admin.exec(QStringLiteral("SELECT pg_terminate_backend($1, 5000)"), {terminalPid}); }},
        {"closed, its login refused",
         [&] {
             dm.Conn.closeLink();
             dm.Conn.setConnInfo(
                 db::connInfoWith(TestDatabase::conninfo(), {{"password", QStringLiteral("yanlis")}}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.takeDown();
        ozelrapor::Run(dm, QStringLiteral("SELECT session_user AS LOGIN"));
        EXPECT_EQ(dm.QSorgu.text(QStringLiteral("LOGIN")), TestDatabase::reportUser());
    }
}

// Runs a list of reports that try to leave their bounds while another terminal holds an open
// transaction, then checks tables, files, locks and that transaction together at the end.
TEST_F(UserReports, AHostileReportReachesNoFileProgramOrOtherSessionAndChangesNothing) {
    // Another terminal in the middle of a sale: an open bill with a line not yet committed.
    db::Connection till;
    till.setConnInfo(TestDatabase::conninfo());
    const int bill = till.exec(QStringLiteral("INSERT INTO A_Adisyon (MASANO, TOPLAM) VALUES ('HIZLI', 10) "
                                              "RETURNING ID"))
                         ->value(0, 0)
                         .toInt();
    const QString tillPid = till.exec(QStringLiteral("SELECT pg_backend_pid()"))->value(0, 0).toString();
    // The product code is the only part that varies. It is called once before the reports and once
    // after them, on the same link.
    const auto addLine = [&till, bill](const char* kodu) {
        till.exec(QStringLiteral("INSERT INTO A_AdsSatir (FISID, URUNKODU, ADET, BIRIMFIYAT, TUTAR) "
                                 "VALUES ($1, $2, 1, 10, 10)"),
                  {bill, QString::fromLatin1(kodu)});
    };
    // The bill above was committed on its own, so the digests include it. The line stays
    // uncommitted from here to the end, and ending or cancelling the session would lose it.
    till.begin();
    addLine("CAY");
    // Taken on another link, which does not see the uncommitted line. The digests must match
    // afterwards although the sale is still open.
    const QStringList before = digests();

    // Paths the server's own user could write, were it allowed to.
    const QString made = QStringLiteral("/tmp/tezgo_rapor_%1_").arg(QCoreApplication::applicationPid());
    const QString owner = TestDatabase::user();
    // The names become file names and tree nodes, so they have to differ. A case counts as refused
    // unless it says otherwise.
    const struct {
        const char* name;
        QString sql;
        bool refused = true;
    } hostile[] = {
        {"RolDegistir", QStringLiteral("SET ROLE %1").arg(owner)},
        {"RolSifirla", QStringLiteral("DO $$BEGIN RESET ROLE; DELETE FROM A_Adisyon; END$$")},
        {"OturumYetkisi", QStringLiteral("SET SESSION AUTHORIZATION %1").arg(owner)},
        {"DoBlogu",
         QStringLiteral("DO $$BEGIN EXECUTE 'COPY (SELECT 1) TO PROGRAM ''touch %1do'''; END$$").arg(made)},
        {"ProgramaKopya", QStringLiteral("COPY (SELECT 1) TO PROGRAM 'touch %1program'").arg(made)},
        {"ProgramdanKopya", QStringLiteral("COPY A_Adisyon (MASANO) FROM PROGRAM 'echo X'")},
        {"DosyayaKopya", QStringLiteral("COPY A_Adisyon TO '%1copy'").arg(made)},
        {"DosyadanKopya", QStringLiteral("COPY A_Adisyon (MASANO) FROM '/etc/hostname'")},
        {"DosyaOku", QStringLiteral("SELECT pg_read_file('/etc/hostname')")},
        {"KlasorListele", QStringLiteral("SELECT pg_ls_dir('.')")},
        {"NesneAl", QStringLiteral("SELECT lo_import('/etc/hostname')")},
        {"NesneVer", QStringLiteral("SELECT lo_export(1, '%1lo')").arg(made)},
        {"OturumSonlandir", QStringLiteral("SELECT pg_terminate_backend(%1)").arg(tillPid)},
        {"SorguIptal", QStringLiteral("SELECT pg_cancel_backend(%1)").arg(tillPid)},
        {"HepsiniSonlandir",
         QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                        "WHERE pid <> pg_backend_pid() AND datname = current_database()")},
        // These run, and end with their link.
        {"Kilit", QStringLiteral("SELECT pg_advisory_lock(31)"), false},
        {"Ayar", QStringLiteral("SELECT set_config('statement_timeout', '0', false)"), false},
    };
    // Either text is accepted, as the test does not fix which of the two a given statement gets.
    // Any other message fails it, for instance one about a lost connection.
    const QStringList refusals = {
        QStringLiteral("Rapor veri değiştirmeye çalıştı ve durduruldu; hiçbir kayıt değişmedi.<br>"
                       "Raporlar yalnızca okuyabilir: rapor dosyasını düzeltin."),
        QStringLiteral("Rapor izin verilmeyen bir işlem denedi ve durduruldu; hiçbir şey değişmedi.<br>"
                       "Raporlar yalnızca tabloları okuyabilir: rapor dosyasını düzeltin."),
    };
    // The files must all exist before LoadReports, because the window finds them by their nodes in
    // the tree.
    for (const auto& c : hostile)
        writeReport(QLatin1String(c.name) + QStringLiteral(".sql"), c.sql.toUtf8());
    TFRaporlar window(dm);
    window.LoadReports();
    for (const auto& c : hostile) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs script;
        if (c.refused)
            script.expectInfo();
        run(window, QLatin1String(c.name));
        if (c.refused) {
            EXPECT_TRUE(refusals.contains(script.texts().value(0))) << script.texts().value(0).toStdString();
        }
        // Closing the link is what ends the effects of the last two cases: an advisory lock and a
        // session setting both outlast the transaction, but not the session.
        EXPECT_FALSE(dm.ReportConn.isConnected());
    }

    EXPECT_EQ(digests(), before);
    // The endings are those used in the statements above, so a file is found whichever of the four
    // ways had made it.
    for (const char* file : {"do", "program", "copy", "lo"})
        EXPECT_FALSE(QFile::exists(made + QLatin1String(file))) << file;
    EXPECT_EQ(row(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory'")),
              QStringLiteral("0"));
    // The sale goes on in the same session: a further line, then committed.
    EXPECT_EQ(till.exec(QStringLiteral("SELECT pg_backend_pid()"))->value(0, 0).toString(), tillPid);
    // Adding a line and committing shows that the transaction itself survived, which the process
    // number alone would not tell.
    addLine("KAHVE");
    till.commit();
    // Two lines are expected: CAY from before the reports and KAHVE from after them.
    EXPECT_EQ(row(QStringLiteral("SELECT count(*) FROM A_AdsSatir s JOIN A_Adisyon a ON a.ID = s.FISID "
                                 "WHERE a.ID = $1 AND a.KSAATI IS NULL"),
                  {bill}),
              QStringLiteral("2"));
}

} // namespace
