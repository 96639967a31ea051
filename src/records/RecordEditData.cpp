/*
 * Asks the data module whether a code is referred to and which code a row holds now.
 */
#include "RecordEditData.h"

#include "RecordParts.h"
#include "core/DMUnit.h"

#include <algorithm>

TRecordEditData::TRecordEditData(TDM& dm, QString table)
    : dm_(dm)
    , table_(std::move(table)) {}

bool TRecordEditData::InUse(const QStringList& queries, const QString& code) const {
    // Stops at the first statement that finds rows, so the later ones are not run.
    return std::any_of(queries.begin(), queries.end(),
                       [this, &code](const QString& sql) { return dm_.ScalarInt(sql, {code}) != 0; });
}

QString TRecordEditData::LockedCode(const QString& column, int id) const {
    return dm_.ScalarStr(
        QStringLiteral("SELECT %1 FROM %2 WHERE ID = :ID FOR UPDATE").arg(records::sqlName(column), table_),
        {id});
}
