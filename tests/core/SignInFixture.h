#pragma once

#include "core/DMUnit.h"
#include "platform/db/Connection.h"
#include "platform/ini/Home.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <gtest/gtest.h>
#include <optional>

// Users, rights and settings written straight into the test database, and a "Database.ini"
// in the home folder that points at it.
class SignInFixture : public ::testing::Test {
protected:
    void SetUp() override {
        admin.setConnInfo(TestDatabase::conninfo());
        admin.execScript(
            QStringLiteral("DELETE FROM korvalis.\"user\"; DELETE FROM korvalis.yetki; DELETE FROM AYAR; "
                           "DELETE FROM PTARIH; DELETE FROM A_Yazicilar; DELETE FROM gizli.YONETICI;"));
        for (const char* file : {"Tezgo.ini", "Tezgo.log", "Database.ini"})
            QFile::remove(ini::homePath(QLatin1String(file)));
        writeDatabaseIni(TestDatabase::conninfo());
    }

    static void writeDatabaseIni(const QString& connStr) {
        TDM::IniWriteEx(ini::homePath(QStringLiteral("Database.ini")), QStringLiteral("Database"),
                        QStringLiteral("CustomConnStr"), connStr);
    }

    // password: nullopt stores Null, "" stores an empty text, anything else its bcrypt hash.
    void addUser(const QString& kodu, const QString& adi, const std::optional<QString>& password,
                 int kasa = 0, int sysAdmin = 0) {
        const int kind = !password ? 0 : password->isEmpty() ? 1 : 2;
        admin.exec(
            QStringLiteral("INSERT INTO korvalis.\"user\" (KODU, ADI, SIFRESI, KASAYETKISI, SYSADMIN) VALUES "
                           "($1, $2, CASE $6::int WHEN 0 THEN NULL WHEN 1 THEN '' "
                           "ELSE crypt($3::text, gen_salt('bf')) END, $4, $5)"),
            {kodu, adi, password.value_or(QString()), kasa, sysAdmin, kind});
    }

    void signInAs(const QString& kodu) {
        dm.Conn.setConnInfo(TestDatabase::conninfo());
        dm.Connect(true);
        dm.UserCode = kodu;
    }

    db::Connection admin;
    TDM dm;
};
