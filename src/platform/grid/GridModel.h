#pragma once

#include "Column.h"
#include "GridController.h"
#include "Styles.h"

#include <QAbstractTableModel>
#include <functional>
#include <optional>

namespace grid {

// Chooses a cell's look from its row (for example a coloured status column); nothing keeps
// the column's style.
using CellStyler =
    std::function<std::optional<CellStyle>(const db::DataSet& dataSet, int rawRow, const Column& column)>;

// The cells of a view: one row per row of the controller, one column per Column.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(GridController& controller, QObject* parent = nullptr);

    void setColumns(const QList<Column>& columns);
    const QList<Column>& columns() const { return columns_; }
    Column& column(int index) { return columns_[index]; }
    int columnOf(const QString& field) const; // -1 when absent

    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool isReadOnly() const { return readOnly_; }
    void setCellStyler(CellStyler styler);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Typed texts are read as the field's kind; an unreadable text or a failed post (logged by
    // the command wrapper, told in Turkish) is reported through errorOccurred and leaves the row
    // as it was.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    QString displayText(int row, int column) const;
    // The look of a cell given by its raw row of the dataset; nothing keeps the grid's own.
    std::optional<CellStyle> rawCellStyle(int rawRow, int column) const;
    // The first row whose text in the column begins with the prefix (case ignored, Turkish).
    int findPrefix(int column, const QString& prefix) const;

signals:
    void errorOccurred(const QString& message);

private:
    std::optional<CellStyle> cellStyle(int row, int column) const;
    bool write(const QModelIndex& index, const db::Value& value);

    GridController& controller_;
    QList<Column> columns_;
    QList<int> fieldIndexes_;
    bool readOnly_ = true;
    CellStyler styler_;
    int current_ = -1;
};

} // namespace grid
