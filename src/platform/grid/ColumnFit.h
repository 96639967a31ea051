#pragma once

#include <QList>

namespace grid {

// The width of one shown column: at least what its caption and its values need (a column that
// stretches needs room for its caption only), and what it would like (its designed width, widened
// to its widest value).
struct ColumnNeed {
    int least = 0;
    int wanted = 0;
    bool stretches = false;
};

// Widths for the columns in room pixels: each gets what it wants, and the stretching columns share
// the room left over. When they do not fit, the stretching columns give up their extra above the
// least first, then the others in proportion to theirs; never below the least, so that a value is
// never cut: columns that still do not fit scroll sideways.
QList<int> fitColumnWidths(const QList<ColumnNeed>& columns, int room);

} // namespace grid
