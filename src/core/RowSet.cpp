/*
 * Holds rows copied from another dataset and changes them by rebuilding: SetCells and AppendRow
 * copy the raw rows, alter the copy through setCells and load it back. Each change therefore costs
 * a pass over the whole set.
 */
#include "RowSet.h"

#include "platform/db/DbError.h"

#include <QSignalBlocker>

namespace {

QList<db::Row> rowsOf(const db::DataSet& source) {
    QList<db::Row> rows;
    rows.reserve(source.rawRowCount());
    for (int r = 0; r < source.rawRowCount(); ++r) {
        db::Row row;
        row.reserve(source.columns().size());
        for (int c = 0; c < source.columns().size(); ++c)
            row.append(source.rawValue(r, c));
        rows.append(row);
    }
    return rows;
}

} // namespace

// Throws on an unknown field; both callers pass a row of a copy not yet loaded, so the set then
// stays as it was.
void TRowSet::setCells(db::Row& row, const Cells& cells) const {
    for (const auto& [field, value] : cells) {
        const int column = fieldIndex(field);
        if (column < 0)
            throw db::DbError(QStringLiteral("42703"), QStringLiteral("Alan bulunamadı: %1").arg(field));
        row[column] = value;
    }
}

TRowSet::TRowSet(db::Connection& conn, QObject* parent)
    : DataSet(conn, parent) {}

void TRowSet::Assign(const db::DataSet& source) {
    load(source.columns(), rowsOf(source));
}

void TRowSet::SetCells(int rawRow, const Cells& cells) {
    if (rawRow < 0 || rawRow >= rawRowCount())
        return;
    QList<db::Row> rows = rowsOf(*this);
    setCells(rows[rawRow], cells);
    {
        // Reloading would move the cursor and reset the grid; the row only changes in place.
        const QSignalBlocker quiet(this);
        const int position = recNo();
        load(columns(), rows);
        setRecNo(position < 0 ? recordCount() : position);
    }
    // Emitted after the blocker's scope has ended, since inside it this signal would be held back
    // too.
    emit rowChanged(rawRow);
}

void TRowSet::AppendRow(const Cells& cells) {
    QList<db::Row> rows = rowsOf(*this);
    // The new row starts with one default value per column, which fields missing from cells keep.
    rows.append(db::Row(columns().size()));
    setCells(rows.last(), cells);
    load(columns(), rows);
    last();
}
