#pragma once

#include "TextAdvance.h"
#include "platform/db/Value.h"

#include <QFont>
#include <QHash>
#include <map>

namespace grid {

class GridController;
class GridModel;

// The width of the widest text each column shows, kept until the dataset's rows are replaced, the
// columns change or the grid's font does: filtering, sorting and resizing measure nothing. A date
// or time column is as wide as its format's widest text, whatever its rows hold. Of a list of many
// rows only the first rows are laid out; below them a text column works each text's advance out
// from its characters, a column of numbers lays out those of its numbers that may show the widest
// texts, and the texts of a column that stretches are as wide as those of the first rows.
class ValueWidths {
public:
    ValueWidths(const GridController& controller, const GridModel& model);

    // The text advance of the column's widest value in the font each cell is drawn in (base unless
    // the cell has a style of its own); 0 without rows.
    int widest(int column, const QFont& base);
    void clear() { widths_.clear(); }
    // One edited row may widen its columns.
    void widen(int rawRow);

private:
    int measureColumn(int column);
    int measure(int column, const QList<int>& rawRows) const;
    // The widest text the column's format gives a date or time, in each font its cells are drawn in.
    int widestTemporalText(int column, db::Value::Kind kind) const;
    // The rows below the first rows whose numbers may show the widest texts.
    QList<int> widestLaterNumbers(int column, int field, db::Value::Kind kind) const;
    // The widest text below the first rows, from the advances of its characters.
    int widestLaterText(int column, int field);
    TextAdvance& advanceIn(const QFont& font);

    const GridController& controller_;
    const GridModel& model_;
    QFont font_;
    QHash<int, int> widths_;
    // Per font, kept across reads of the rows: a font's advances do not change. A map, as a
    // reference to one must outlive the insertion of another.
    std::map<QFont, TextAdvance> advances_;
};

} // namespace grid
