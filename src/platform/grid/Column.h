#pragma once

#include "DisplayFormat.h"

#include <QStringList>

namespace grid {

// A footer cell under a column: the number of rows shown or the sum of the column.
enum class Summary { None, Count, Sum };

// One column of a grid (or one item of a card) bound to a field of the dataset.
struct Column {
    QString field{};
    QString caption{}; // the field name when empty
    int width = 100;
    bool visible = true;
    Format format = Format::Auto;
    bool readOnly = false;
    // Offered by an editable cell, which still takes any typed text.
    QStringList pickList{};
    Summary summary = Summary::None;
    // Content style of the column's cells (a name of the style registry); CONTENT when empty.
    QString style{};
    // Takes the room the other columns leave, and gives it up first when room is short: the only
    // kind of column whose long free text may end in "…".
    bool stretch = false;

    QString title() const { return caption.isEmpty() ? field : caption; }
};

} // namespace grid
