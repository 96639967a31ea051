#pragma once

#include "Filter.h"

#include <QObject>
#include <QPointer>
#include <optional>

namespace grid {

// The rows a view shows over a dataset: the dataset's rows that pass the view's filter, in
// the view's sort order. Keeps the view's current row and the dataset's cursor together.
class GridController : public QObject {
    Q_OBJECT
public:
    explicit GridController(QObject* parent = nullptr);

    // nullptr detaches the view; so does destroying the dataset.
    void setDataSet(db::DataSet* dataSet);
    db::DataSet* dataSet() const { return dataSet_; }

    int rowCount() const { return int(rows_.size()); }
    // Raw rows of the dataset in view order: exactly the rows on screen.
    const QList<int>& rawRows() const { return rows_; }
    int rawRowAt(int viewRow) const { return rows_.value(viewRow, -1); }
    int viewRowOf(int rawRow) const { return rawToView_.value(rawRow, -1); }

    int fieldIndex(const QString& field) const;
    db::Value value(int viewRow, int fieldIndex) const;
    db::Value value(int viewRow, const QString& field) const { return value(viewRow, fieldIndex(field)); }
    // The kind of value the field holds: from its server type, else from its first value.
    db::Value::Kind fieldKind(const QString& field) const;

    const Filter& filter() const { return filter_; }
    void setFilter(const Filter& filter);
    // The filter stays defined while switched off; the view then shows every row.
    void setFilterActive(bool active);
    bool isFilterActive() const { return filterActive_; }
    // The filter in force as text; empty when it is off or empty.
    QString filterText() const;

    void setSort(const QString& field, Qt::SortOrder order);
    void clearSort() { setSort({}, Qt::AscendingOrder); }
    const QString& sortField() const { return sortField_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    // -1 when the dataset stands on no row of the view.
    int currentRow() const { return current_; }
    void setCurrentRow(int viewRow);

    // The sum of a field over the rows shown; Null values count as nothing. Nothing when a value
    // or the sum lies beyond the amounts Money holds.
    std::optional<db::Money> sum(const QString& field) const;

    // Writes one field of a row into the dataset (edit, set, post); a failure cancels the edit
    // and propagates.
    void setValue(int viewRow, const QString& field, const db::Value& value);
    // Adds a row with the server's defaults and makes it current.
    void appendRow();
    void removeRow(int viewRow);

signals:
    void aboutToReset();
    // The dataset's rows were replaced (read again, or another dataset); rowsReset follows.
    void valuesReplaced();
    void rowsReset();
    void rowChanged(int viewRow);
    void currentChanged(int viewRow);
    void filterChanged();

private:
    void rebuild();
    void refilter();
    void moveDataSetTo(int viewRow);
    void onDataSetCurrentChanged();
    void onDataSetRowChanged(int rawRow);

    QPointer<db::DataSet> dataSet_;
    QList<int> rows_;
    // Indexed by raw row: a list of a million rows is rebuilt on every keystroke of the filter row.
    QList<int> rawToView_;
    QList<int> rawToPosition_;
    Filter filter_;
    bool filterActive_ = true;
    QString sortField_;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    int current_ = -1;
};

} // namespace grid
