#include "core/DMUnit.h"

#include "platform/db/DbError.h"
#include "platform/export/XlsxExport.h"
#include "platform/grid/GridView.h"
#include "support/ManyRows.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <thread>

using db::Value;

class DataModule : public ::testing::Test {
protected:
    void SetUp() override {
        dm.Conn.setConnInfo(TestDatabase::conninfo());
        dm.Connect(true);
        dm.ExecPos(
            QStringLiteral("CREATE TEMP TABLE k (ID integer primary key, ADI varchar(20), F numeric(18,4))"),
            {});
        dm.ExecPos(QStringLiteral("INSERT INTO k VALUES (1, 'bir', 1.5), (2, 'iki', NULL), (3, 'üç''lü', 3)"),
                   {});
    }
    TDM dm;
};

TEST(DataModuleGate, RefusesEveryConnectBeforeSignIn) {
    TDM dm;
    dm.Conn.setConnInfo(TestDatabase::conninfo());
    try {
        dm.Q1.setSql(QStringLiteral("SELECT 1"));
        dm.Q1.open();
        FAIL() << "the gate let a dataset connect";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.sqlState(), db::DbError::ConnectCancelled);
    }
    EXPECT_FALSE(dm.Conn.isConnected());
    dm.Connect(true);
    EXPECT_TRUE(dm.QUrunGrup.isOpen());
    dm.Connect(false);
    EXPECT_FALSE(dm.QUrunGrup.isOpen());
    EXPECT_FALSE(dm.Conn.isConnected());
    dm.Q1.open();
    EXPECT_TRUE(dm.Conn.isConnected()) << "after sign-in a dataset may reconnect";
}

TEST_F(DataModule, ScalarsGiveTheirEmptyValueForNoRowAndNull) {
    const QString none = QStringLiteral("SELECT F FROM k WHERE ID = :ID");
    EXPECT_EQ(dm.ScalarInt(none, {99}), 0);
    EXPECT_EQ(dm.ScalarInt(none, {2}), 0);
    EXPECT_EQ(dm.ScalarStr(none, {99}), QString());
    EXPECT_TRUE(dm.ScalarVar(none, {99}).isNull());
    EXPECT_TRUE(dm.ScalarVar(none, {2}).isNull());
    Value v;
    dm.ScalarVar2(none, v, {2});
    EXPECT_EQ(v.kind(), Value::Kind::Text);
    EXPECT_EQ(v.toString(), QString());
    dm.ScalarVar2(none, v, {1});
    EXPECT_EQ(v.toMoney(), db::Money::fromUnits(15000));
    EXPECT_TRUE(dm.QueryExists(QStringLiteral("SELECT 1 FROM k WHERE ADI = :A"), {QStringLiteral("üç'lü")}));
    EXPECT_FALSE(dm.QueryExists(QStringLiteral("SELECT 1 FROM k WHERE ADI = :A"), {QStringLiteral("yok")}));
}

TEST_F(DataModule, OpenTableBuildsItsTextAndRefusesForeignNames) {
    dm.OpenTable(dm.Q1, QStringLiteral("k"), QString(), QStringLiteral("ID DESC"));
    EXPECT_EQ(dm.Q1.sql(), QStringLiteral("SELECT * FROM k  ORDER BY ID DESC"));
    EXPECT_EQ(dm.Q1.toInt(QStringLiteral("ID")), 3);
    dm.OpenTable(dm.Q1, QStringLiteral("k"), QStringLiteral("ADI = :A AND F::text = '1.5000'"), QString(),
                 {"bir"});
    EXPECT_EQ(dm.Q1.recordCount(), 1);
    EXPECT_THROW(dm.OpenTable(dm.Q1, QStringLiteral("k; DROP TABLE k"), QString(), QString()), db::DbError);
    EXPECT_THROW(dm.OpenTable(dm.Q1, QStringLiteral("k"), QString(), QStringLiteral("1; DELETE FROM k")),
                 db::DbError);
    QStringList names{QStringLiteral("önceki")};
    dm.FillStrings(names, QStringLiteral("k"), QStringLiteral("ADI"), QStringLiteral("ID"));
    EXPECT_EQ(names, QStringList({"önceki", "bir", "iki", "üç'lü"}));
}

TEST_F(DataModule, SharedQueriesOpenOrExecute) {
    dm.RunQ2(QStringLiteral("select ADI FROM k ORDER BY ID"));
    EXPECT_EQ(dm.Q2.recordCount(), 3);
    dm.RunQ2(QStringLiteral(" SELECT 1"));
    EXPECT_FALSE(dm.Q2.isOpen()) << "a text with a leading blank is executed";
    dm.RunQ1(false, QStringLiteral("UPDATE k SET ADI = :A WHERE ID = :ID"), {"beş", 1});
    dm.OpenQ1(QStringLiteral("SELECT ADI FROM k WHERE ID = 1"));
    EXPECT_EQ(dm.Q1.text(QStringLiteral("ADI")), QStringLiteral("beş"));
    EXPECT_THROW(dm.OpenQ1(QStringLiteral("SELECT nope FROM k")), db::DbError);
    EXPECT_FALSE(dm.Q1.isOpen());
    EXPECT_EQ(dm.Q1.sql(), QStringLiteral("SELECT nope FROM k"));
}

TEST_F(DataModule, ExecNamedSkipsNamesTheStatementLacks) {
    dm.ExecNamed(QStringLiteral("UPDATE k SET ADI = :ADI WHERE ID = :ID"), {"YOK", "ID", "ADI"},
                 {1, 3, QStringLiteral("a'b::c")});
    EXPECT_EQ(dm.ScalarStr(QStringLiteral("SELECT ADI FROM k WHERE ID = 3")), QStringLiteral("a'b::c"));
}

TEST_F(DataModule, RequeryFindsTheKeyAgain) {
    dm.OpenQ1(QStringLiteral("SELECT * FROM k ORDER BY ID"));
    dm.Q1.setRecNo(1);
    dm.ExecPos(QStringLiteral("INSERT INTO k VALUES (0, 'sıfır', 0)"), {});
    dm.RequeryKeep(dm.Q1, QStringLiteral("ID"));
    EXPECT_EQ(dm.Q1.toInt(QStringLiteral("ID")), 2);
    dm.Requery(dm.Q1, QStringLiteral("ID"), 42);
    EXPECT_EQ(dm.Q1.recNo(), 0) << "no match stays on the first row";

    dm.OpenQ1(QStringLiteral("SELECT * FROM k WHERE ID > 100 ORDER BY ID"));
    dm.ExecPos(QStringLiteral("INSERT INTO k VALUES (101, 'yeni', 0), (102, 'yeni2', 0)"), {});
    dm.RequeryKeep(dm.Q1, QStringLiteral("ID"));
    EXPECT_EQ(dm.Q1.toInt(QStringLiteral("ID")), 101) << "empty before the requery: first row";
}

TEST_F(DataModule, TransactionBeginsOnceAndIgnoresMissingOnes) {
    dm.Transaction(1);
    dm.Transaction(2);
    dm.Transaction(0);
    dm.Transaction(0);
    dm.ExecPos(QStringLiteral("INSERT INTO k VALUES (9, 'dokuz', 9)"), {});
    dm.Transaction(2);
    EXPECT_FALSE(dm.Conn.inTransaction());
    EXPECT_FALSE(dm.QueryExists(QStringLiteral("SELECT 1 FROM k WHERE ID = 9")));
    dm.Transaction(7);
    EXPECT_FALSE(dm.Conn.inTransaction());
}

TEST_F(DataModule, GetSettingInsertsOneRowOnceAlsoWhenTwoTerminalsRace) {
    EXPECT_EQ(
        dm.GetSetting(QStringLiteral("POS Genel"), QStringLiteral("GunSonuSaat"), QStringLiteral("06:00:00")),
        QStringLiteral("06:00:00"));
    EXPECT_EQ(
        dm.GetSetting(QStringLiteral("POS Genel"), QStringLiteral("GunSonuSaat"), QStringLiteral("07:00:00")),
        QStringLiteral("06:00:00"));
    EXPECT_FALSE(dm.Q1.isOpen());

    TDM other;
    other.Conn.setConnInfo(TestDatabase::conninfo());
    other.Connect(true);
    other.Transaction(0);
    other.GetSetting(QStringLiteral("X"), QStringLiteral("Yarış"), QStringLiteral("diğer"));
    // This terminal's insert waits for the other's transaction, then inserts nothing and reads its row.
    std::thread committer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.Transaction(1);
    });
    EXPECT_EQ(dm.GetSetting(QStringLiteral("X"), QStringLiteral("Yarış"), QStringLiteral("benim")),
              QStringLiteral("diğer"));
    committer.join();
    EXPECT_EQ(
        dm.ScalarInt(QStringLiteral("SELECT count(*) FROM AYAR WHERE Ayar IN ('Yarış', 'GunSonuSaat')")), 2);

    dm.SetSetting(QStringLiteral("POS Genel"), QStringLiteral("GunSonuSaat"), QStringLiteral("05:00:00"));
    dm.SetSetting(QStringLiteral("Yeni"), QStringLiteral("Anahtar"), QStringLiteral("1"));
    EXPECT_EQ(dm.GetSetting(QStringLiteral("POS Genel"), QStringLiteral("GunSonuSaat"), QString()),
              QStringLiteral("05:00:00"));
    EXPECT_EQ(dm.GetSetting(QStringLiteral("Yeni"), QStringLiteral("Anahtar"), QString()),
              QStringLiteral("1"));
}

TEST_F(DataModule, ExcelRefusesAListTooLongForOneSheetBeforeAskingForAFile) {
    ManyRows rows(dm.Conn, xlsx::SheetRows);
    grid::GridView view;
    view.setColumns({{.field = "KODU", .caption = "Kodu", .width = 80}});
    view.setDataSet(&rows);
    dialogs::ScriptedDialogs script;
    script.expectInfo(); // no file name is asked
    dm.ExportGridToXls(view);
    EXPECT_TRUE(script.texts().value(0).startsWith(QStringLiteral("Liste Excel'e aktarılamadı")))
        << script.texts().value(0).toStdString();
}
