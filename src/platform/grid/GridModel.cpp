/*
 * Serves the controller's rows to a Qt view, formatting, styling and parsing cells by their
 * Column. The controller drives it: aboutToReset opens a model reset and rowsReset closes it, so
 * the two must come in pairs. Values are read from the controller on request; kept here are the
 * columns, a parallel list of their field indexes, and the row marked as current. An edit runs
 * from setData through write to the controller, and a failure comes back as errorOccurred.
 */
#include "GridModel.h"

#include "ValueOrder.h"
#include "platform/command/Command.h"

namespace grid {

GridModel::GridModel(GridController& controller, QObject* parent)
    : QAbstractTableModel(parent)
    , controller_(controller) {
    connect(&controller, &GridController::aboutToReset, this, &GridModel::beginResetModel);
    connect(&controller, &GridController::rowsReset, this, [this] {
        // Another dataset may number its fields differently, so the indexes are looked up again
        // while the reset is still open and no view can ask with old ones.
        fieldIndexes_.clear();
        for (const Column& c : columns_)
            fieldIndexes_.append(controller_.fieldIndex(c.field));
        current_ = controller_.currentRow();
        endResetModel();
    });
    connect(&controller, &GridController::rowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
    connect(&controller, &GridController::currentChanged, this, [this](int row) {
        // Both rows are announced: a move from row 2 to row 5 must clear the arrow at 2 and draw
        // it at 5. Either may be -1, when the dataset stands on no row shown, hence the range
        // test.
        const int previous = std::exchange(current_, row);
        for (const int r : {previous, row})
            if (r >= 0 && r < rowCount())
                emit headerDataChanged(Qt::Vertical, r, r);
    });
}

void GridModel::setColumns(const QList<Column>& columns) {
    beginResetModel();
    columns_ = columns;
    // Position i of both lists must mean the same column, so the indexes are rebuilt inside the
    // same reset.
    fieldIndexes_.clear();
    for (const Column& c : columns_)
        fieldIndexes_.append(controller_.fieldIndex(c.field));
    endResetModel();
}

int GridModel::columnOf(const QString& field) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void GridModel::setCellStyler(CellStyler styler) {
    // A new styler may change the look of any cell, and a reset makes the views ask for all of
    // them again.
    beginResetModel();
    styler_ = std::move(styler);
    endResetModel();
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : controller_.rowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QString GridModel::displayText(int row, int column) const {
    // A column whose field the dataset lacks has the index -1, for which the controller returns a
    // default value.
    return grid::displayText(controller_.value(row, fieldIndexes_.value(column, -1)),
                             columns_[column].format);
}

std::optional<CellStyle> GridModel::cellStyle(int row, int column) const {
    return rawCellStyle(controller_.rawRowAt(row), column);
}

// The styler is asked first and wins when it returns a look; otherwise the column's named style
// applies. The styler gets the raw row, so it can read the record whatever the view's sort.
std::optional<CellStyle> GridModel::rawCellStyle(int rawRow, int column) const {
    if (styler_ && controller_.dataSet())
        if (auto style = styler_(*controller_.dataSet(), rawRow, columns_[column]))
            return style;
    if (!columns_[column].style.isEmpty())
        return styles::get(columns_[column].style);
    return std::nullopt;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const Column& column = columns_[index.column()];
    const db::Value value = controller_.value(index.row(), fieldIndexes_.value(index.column(), -1));
    switch (role) {
    case Qt::DisplayRole:
        return grid::displayText(value, column.format);
    case Qt::EditRole:
        return editText(value, column.format);
    case Qt::CheckStateRole:
        if (column.format == Format::Check)
            return value.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole: {
        // The column's format counts besides the value's kind, so an empty cell in an amount or
        // quantity column is aligned like the numbers around it.
        const bool number =
            isNumeric(value.kind()) || column.format == Format::Amount || column.format == Format::Quantity;
        return int(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    case Qt::FontRole:
        // Without a style of its own a cell takes the grid's font, which shrinks with a small screen.
        if (const auto style = cellStyle(index.row(), index.column()))
            return style->font;
        return {};
    case Qt::ForegroundRole:
        if (const auto style = cellStyle(index.row(), index.column()))
            return style->text;
        return {};
    case Qt::BackgroundRole:
        if (const auto style = cellStyle(index.row(), index.column()))
            return style->background;
        return {};
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section < columns_.size())
            return columns_[section].title();
        return {};
    }
    // The vertical header shows no row numbers, only the mark of the current row.
    if (role == Qt::DisplayRole)
        return section == current_ ? QStringLiteral("▶") : QString();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A single cell can be closed by the grid or by its column. A Check column gets the checkable
    // flag in place of the editable one, so it is toggled and opens no text editor.
    if (!index.isValid() || readOnly_ || columns_[index.column()].readOnly)
        return f;
    if (columns_[index.column()].format == Format::Check)
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The flags carry the read-only rules, so a write made from code is held to them as well as
    // one typed by the user.
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const Column& column = columns_[index.column()];
    const db::Value::Kind kind = controller_.fieldKind(column.field);
    if (role == Qt::CheckStateRole) {
        const bool on = static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked;
        // A check box may stand over a field that is no Bool; such a field receives 1 or 0.
        return write(index, kind == db::Value::Kind::Bool ? db::Value(on) : db::Value(on ? 1 : 0));
    }
    if (role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    const auto typed = parseInput(text, kind);
    // The text is refused before the controller is touched, so neither the cursor nor the record
    // changes.
    if (!typed) {
        emit errorOccurred(
            QStringLiteral("\"%1\" %2 alanı için geçerli bir değer değil.").arg(text, column.title()));
        return false;
    }
    return write(index, *typed);
}

bool GridModel::write(const QModelIndex& index, const db::Value& value) {
    // A value the server refuses is logged by the command wrapper and told through errorOccurred.
    return command::attempt([&] { controller_.setValue(index.row(), columns_[index.column()].field, value); },
                            [this](const QString& message) { emit errorOccurred(message); });
}

// Scans from the top and compares the text as displayed, so an amount or a date is found by what
// is on screen. Both sides are folded alike, the prefix once for the whole scan.
int GridModel::findPrefix(int column, const QString& prefix) const {
    const QString wanted = foldCase(prefix);
    for (int row = 0; row < rowCount(); ++row)
        if (foldCase(displayText(row, column)).startsWith(wanted))
            return row;
    return -1;
}

} // namespace grid
