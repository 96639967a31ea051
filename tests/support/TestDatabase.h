#pragma once

#include <QString>

// The database of one test binary: created fresh from db/ before the first test and dropped
// after the last. The server is named by TEZGO_TEST_CONNINFO (a libpq string for a maintenance
// database); the files come from TEZGO_DB_DIR or the source tree.
class TestDatabase {
public:
    static QString name();
    // A libpq connection string for the test database.
    static QString conninfo();
    static QString serverConninfo();

    static void create();
    static void drop();
};
