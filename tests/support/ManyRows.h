#pragma once

#include "platform/db/DataSet.h"

// A long list without a server: one column KODU and the given number of rows, all Null. The rows
// share one value, so even a million of them cost little memory and no time to fetch.
class ManyRows : public db::DataSet {
public:
    ManyRows(db::Connection& conn, int rows)
        : DataSet(conn) {
        load({{.name = QStringLiteral("KODU")}}, QList<db::Row>(rows, db::Row{db::Value()}));
    }

protected:
    void fetch() override {}
};
