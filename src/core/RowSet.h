#pragma once

#include "platform/db/DataSet.h"

#include <QList>
#include <utility>

// Rows a window fills itself, for a grid that shows what the window puts in it: copied from a
// query and changed cell by cell, never written back to the server.
class TRowSet : public db::DataSet {
    Q_OBJECT
public:
    using Cells = QList<std::pair<QString, db::Value>>;

    explicit TRowSet(db::Connection& conn, QObject* parent = nullptr);

    // The columns and rows of source; the cursor goes to the first row.
    void Assign(const db::DataSet& source);
    // Changes cells of one raw row; the cursor stays where it is.
    void SetCells(int rawRow, const Cells& cells);
    // Adds a row of Nulls with those cells at the end; the cursor goes to it.
    void AppendRow(const Cells& cells);

protected:
    // There is nothing to fetch again: the rows are the window's.
    void fetch() override {}

private:
    void setCells(db::Row& row, const Cells& cells) const;
};
