#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QStringList>

// The texts of the first row's columns (Null as empty); empty without a row.
inline QStringList firstRowTexts(db::Connection& conn, const QString& sql, const db::Values& params = {}) {
    db::Query query(conn, sql);
    query.setParams(params);
    query.open();
    QStringList texts;
    if (!query.isEmpty())
        for (int c = 0; c < query.columns().size(); ++c)
            texts << query.value(c).toString();
    return texts;
}
