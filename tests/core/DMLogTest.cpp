#include "core/DMUnit.h"
#include "platform/db/DbError.h"
#include "platform/ini/Home.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString logFile(const QString& name) {
    return ini::homePath(QStringLiteral("logs/") + name);
}

void fill(const QString& path, qint64 size) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
}

} // namespace

TEST(DailyLog, RollsOverAtOneMebibyte) {
    QDir(ini::homePath(QStringLiteral("logs"))).removeRecursively();
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QString first = logFile(QStringLiteral("log_%1.txt").arg(day));

    TDM::WriteLog(QStringLiteral("ilk satır"));
    ASSERT_TRUE(QFile::exists(first)) << "a missing logs folder is created by the first line";

    fill(first, 1048575);
    TDM::WriteLog(QStringLiteral("hâlâ ilk dosyada"));
    EXPECT_GT(QFileInfo(first).size(), 1048575);
    EXPECT_FALSE(QFile::exists(logFile(QStringLiteral("log_%1_1.txt").arg(day))));

    fill(first, 1048576);
    TDM::LogError(QStringLiteral("bağlantı koptu"), QStringLiteral("Fiş Sil SQL Hatası"));
    QFile second(logFile(QStringLiteral("log_%1_1.txt").arg(day)));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    const QString line = QString::fromUtf8(second.readAll());
    EXPECT_TRUE(line.endsWith(QStringLiteral(" - [Fiş Sil SQL Hatası] Hata: bağlantı koptu\n")))
        << line.toStdString();
    EXPECT_EQ(line.indexOf(u'-'), 4) << "line starts with yyyy-mm-dd hh:nn:ss";

    fill(second.fileName(), 1048576);
    EXPECT_EQ(TDM::DailyLogPath(QDate::currentDate()), logFile(QStringLiteral("log_%1_2.txt").arg(day)));
    EXPECT_EQ(
        TDM::DailyLogPath(QDate::currentDate().addDays(1)),
        logFile(QStringLiteral("log_%1.txt").arg(QDate::currentDate().addDays(1).toString("yyyyMMdd"))));
}

TEST(ProgramLog, AppendsDateDashMessage) {
    QFile::remove(ini::homePath(QStringLiteral("Tezgo.log")));
    TDM::AppendExeLog(QStringLiteral("Iade denemesi: AdisyonID=42, Cihaz=1"));
    TDM::AppendExeLog(QStringLiteral("ikinci"));
    QFile f(ini::homePath(QStringLiteral("Tezgo.log")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), today +
                                                  QStringLiteral("-Iade denemesi: AdisyonID=42, Cihaz=1\n") +
                                                  today + QStringLiteral("-ikinci\n"));
}

class ChangeLog : public ::testing::Test {
protected:
    void SetUp() override {
        dm.Conn.setConnInfo(TestDatabase::conninfo());
        dm.Connect(true);
        dm.ExecPos(QStringLiteral("DELETE FROM LOG"), {});
        dm.ExecPos(QStringLiteral("CREATE TEMP TABLE d (KODU varchar(5), ADI varchar(20), NOTU text)"), {});
        dm.ExecPos(QStringLiteral("CREATE TEMP TABLE r (ID integer primary key)"), {});
        dm.ExecPos(QStringLiteral("CREATE TEMP TABLE ref (RID integer references r(ID))"), {});
    }
    int logRows() { return dm.ScalarInt(QStringLiteral("SELECT count(*) FROM LOG")); }
    TDM dm;
};

TEST_F(ChangeLog, MissingKeyLogsAndDeletesNothing) {
    dm.DeleteWithLog(QStringLiteral("d"), QStringLiteral("KODU"), QStringLiteral("1: Yönetici:"),
                     QStringLiteral("X"));
    EXPECT_EQ(logRows(), 0);
}

TEST_F(ChangeLog, SeveralRowsAreAllLoggedAndDeleted) {
    dm.ExecPos(QStringLiteral("INSERT INTO d VALUES ('A1', 'Çay', NULL), ('A1', 'Kahve', 'not')"), {});
    dm.DeleteWithLog(QStringLiteral("d"), QStringLiteral("KODU"), QStringLiteral("1: Yönetici:"),
                     QStringLiteral("A1"));
    EXPECT_EQ(dm.ScalarInt(QStringLiteral("SELECT count(*) FROM d")), 0);
    dm.OpenQ1(QStringLiteral("SELECT * FROM LOG"));
    ASSERT_EQ(dm.Q1.recordCount(), 1);
    EXPECT_EQ(dm.Q1.text(QStringLiteral("ISLEM")), QStringLiteral("SIL"));
    EXPECT_EQ(dm.Q1.text(QStringLiteral("TABLO")), QStringLiteral("d"));
    EXPECT_EQ(dm.Q1.text(QStringLiteral("KAYITNO")), QStringLiteral("A1"));
    EXPECT_EQ(dm.Q1.text(QStringLiteral("KULLANICI")), QStringLiteral("1: Yönetici:"));
    EXPECT_EQ(
        dm.Q1.text(QStringLiteral("DEGISIKLIK")),
        QStringLiteral("kodu : A1\r\nadi : Çay\r\nnotu : \r\nkodu : A1\r\nadi : Kahve\r\nnotu : not\r\n"));
    EXPECT_EQ(dm.Q1.value(QStringLiteral("TARIH")).toDate(), QDate::currentDate());
}

TEST_F(ChangeLog, FailingDeleteLeavesNoLogRow) {
    dm.ExecPos(QStringLiteral("INSERT INTO r VALUES (7)"), {});
    dm.ExecPos(QStringLiteral("INSERT INTO ref VALUES (7)"), {});
    EXPECT_THROW(dm.DeleteWithLog(QStringLiteral("r"), QStringLiteral("ID"), QString(), QStringLiteral("7")),
                 db::DbError);
    EXPECT_FALSE(dm.Conn.inTransaction());
    EXPECT_EQ(logRows(), 0);
    EXPECT_EQ(dm.ScalarInt(QStringLiteral("SELECT count(*) FROM r")), 1);
    EXPECT_THROW(
        dm.DeleteWithLog(QStringLiteral("r; DROP TABLE r"), QStringLiteral("ID"), QString(), QString()),
        db::DbError);
}
