#pragma once

#include <QString>

// The database of one test binary: created fresh from db/ before the first test and dropped
// after the last. The server is named by TEZGO_TEST_CONNINFO (a libpq string for a maintenance
// database, logged in as the superuser, which only creates and drops the databases); the
// database is owned by the terminal's plain login TEZGO_TEST_USER ("tezgo") and read by the
// reports' login TEZGO_TEST_REPORT_USER ("tezgo_rapor"), as the set-up makes them. The files
// come from TEZGO_DB_DIR or the source tree.
class TestDatabase {
public:
    static QString name();
    // A libpq connection string for the test database, logged in as the terminal's login.
    static QString conninfo();
    // The same, logged in as another login.
    static QString conninfoAs(const QString& login);
    static QString serverConninfo();
    static QString user();
    static QString reportUser();

    // The text of a file of db/, as create() applies it.
    static QString dbFile(const QString& fileName);

    static void create();
    static void drop();
};
