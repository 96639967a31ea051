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

// A product with this code, named after it, unless one is stored: a sale takes stored products only.
inline void storeProduct(db::Connection& conn, const QString& kodu) {
    db::Query insert(
        conn,
        QStringLiteral("INSERT INTO URUN (KODU, ADI) VALUES (:KODU, :ADI) ON CONFLICT (KODU) DO NOTHING"));
    insert.setParams({kodu, kodu});
    insert.execute();
}
