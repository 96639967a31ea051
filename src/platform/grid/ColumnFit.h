#pragma once

#include <QList>

namespace grid {

// The width of one shown column: at least what its caption needs, and what it would like (its
// designed width, widened for its typical content).
struct ColumnNeed {
    int least = 0;
    int wanted = 0;
};

// Widths for the columns in room pixels: each gets what it wants while they fit; otherwise the
// wider ones give up their extra in proportion, never below their least, so that every column is in
// view whenever their captions fit side by side.
QList<int> fitColumnWidths(const QList<ColumnNeed>& columns, int room);

} // namespace grid
