#pragma once

#include <QFont>
#include <QHash>

namespace grid {

class GridController;
class GridModel;

// The width of the widest text each column shows, kept until the dataset's rows are replaced, the
// columns change or the grid's font does: filtering, sorting and resizing measure nothing. A list of
// many rows is measured from the rows that can hold its widest texts (its first rows, the longest
// text, the smallest and the largest number) rather than with font metrics on every row.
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
    QList<int> candidateRows(int column) const;
    int measure(int column, const QList<int>& rawRows) const;

    const GridController& controller_;
    const GridModel& model_;
    QFont font_;
    QHash<int, int> widths_;
};

} // namespace grid
