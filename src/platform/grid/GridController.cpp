/*
 * Turns a dataset's rows into the list a view shows. Three numberings meet here: the view row, the
 * raw row inside the dataset, and the position its cursor is moved by; rebuild fills the lists
 * that translate between them. A change of dataset, filter or sort ends in rebuild, which
 * announces itself with aboutToReset before touching the lists and with rowsReset once they are
 * complete. Cursor moves are reported through currentChanged, whichever side began them.
 */
#include "GridController.h"

#include "DisplayFormat.h"
#include "ValueOrder.h"

#include <algorithm>

namespace grid {

using Kind = db::Value::Kind;

GridController::GridController(QObject* parent)
    : QObject(parent) {}

void GridController::setDataSet(db::DataSet* dataSet) {
    if (dataSet_)
        disconnect(dataSet_, nullptr, this, nullptr);
    dataSet_ = dataSet;
    if (dataSet) {
        // Slots run in the order they were connected, so valuesReplaced goes out before rebuild's
        // rowsReset, and listeners can drop cached values before they read the new rows.
        connect(dataSet, &db::DataSet::reset, this, &GridController::valuesReplaced);
        connect(dataSet, &db::DataSet::reset, this, &GridController::rebuild);
        connect(dataSet, &db::DataSet::currentChanged, this, &GridController::onDataSetCurrentChanged);
        connect(dataSet, &db::DataSet::rowChanged, this, &GridController::onDataSetRowChanged);
        // QPointer is already null when destroyed is emitted, so this call skips the disconnect
        // and just empties the rows.
        connect(dataSet, &QObject::destroyed, this, [this] { setDataSet(nullptr); });
    }
    emit valuesReplaced();
    rebuild();
}

int GridController::fieldIndex(const QString& field) const {
    return dataSet_ ? dataSet_->fieldIndex(field) : -1;
}

db::Value GridController::value(int viewRow, int fieldIndex) const {
    const int raw = rawRowAt(viewRow);
    if (raw < 0 || fieldIndex < 0 || !dataSet_)
        return {};
    return dataSet_->rawValue(raw, fieldIndex);
}

Kind GridController::fieldKind(const QString& field) const {
    const int index = fieldIndex(field);
    return index < 0 ? Kind::Null : dataSet_->columnKind(index);
}

void GridController::rebuild() {
    emit aboutToReset();
    rows_.clear();
    rawToView_.clear();
    rawToPosition_.clear();
    if (dataSet_ && dataSet_->isOpen()) {
        // Both maps start at -1, so a raw row that is filtered out or not among the dataset's
        // records reads as absent.
        rawToPosition_.fill(-1, dataSet_->rawRowCount());
        rawToView_.fill(-1, dataSet_->rawRowCount());
        rows_.reserve(dataSet_->recordCount());
        const bool filtering = filterActive_ && !filter_.isEmpty();
        const FilterMatcher matcher(filtering ? filter_ : Filter(), *dataSet_);
        for (int pos = 0; pos < dataSet_->recordCount(); ++pos) {
            const int raw = dataSet_->rawRowOf(pos);
            rawToPosition_[raw] = pos;
            if (!filtering || matcher.matches(raw))
                rows_.append(raw);
        }
        if (const int sortIndex = fieldIndex(sortField_); sortIndex >= 0)
            sortRows(rows_, *dataSet_, sortIndex, sortOrder_ == Qt::DescendingOrder);
        // View numbers can be given only after the sort. With rows_ holding 4 and 1, rawToView_[4]
        // becomes 0 and rawToView_[1] becomes 1.
        for (int i = 0; i < rows_.size(); ++i)
            rawToView_[rows_[i]] = i;
    }
    // Set before rowsReset, whose listeners read it. currentChanged then goes out even for an
    // equal number, as the same view row may now be another record.
    current_ = dataSet_ ? viewRowOf(dataSet_->currentRow()) : -1;
    emit rowsReset();
    emit currentChanged(current_);
}

// A change the user made in the view: the dataset follows to the first row shown when its
// row is no longer among them.
void GridController::refilter() {
    rebuild();
    // Only a filter change pulls the cursor along; a rebuild after a sort or a reread leaves the
    // dataset where it stands.
    if (current_ < 0 && !rows_.isEmpty())
        moveDataSetTo(0);
    emit filterChanged();
}

void GridController::setFilter(const Filter& filter) {
    filter_ = filter;
    refilter();
}

void GridController::setFilterActive(bool active) {
    if (active == filterActive_)
        return;
    filterActive_ = active;
    refilter();
}

QString GridController::filterText() const {
    return filterActive_ ? filter_.text() : QString();
}

void GridController::setSort(const QString& field, Qt::SortOrder order) {
    if (field == sortField_ && order == sortOrder_)
        return;
    sortField_ = field;
    sortOrder_ = order;
    rebuild();
}

void GridController::setCurrentRow(int viewRow) {
    if (viewRow >= 0 && viewRow < rows_.size())
        moveDataSetTo(viewRow);
}

// Needs a valid view row. The direct call at the end brings current_ up to date even if the
// dataset signals no move; if it did signal, the second call finds the row equal and does nothing.
void GridController::moveDataSetTo(int viewRow) {
    dataSet_->setRecNo(rawToPosition_.value(rows_[viewRow], 0));
    onDataSetCurrentChanged();
}

void GridController::onDataSetCurrentChanged() {
    const int row = dataSet_ ? viewRowOf(dataSet_->currentRow()) : -1;
    if (row == current_)
        return;
    current_ = row;
    emit currentChanged(row);
}

void GridController::onDataSetRowChanged(int rawRow) {
    if (const int row = viewRowOf(rawRow); row >= 0)
        emit rowChanged(row);
}

std::optional<db::Money> GridController::sum(const QString& field) const {
    const int index = fieldIndex(field);
    // An unknown field gives a default Money, since an empty result is kept for sums that are too
    // large.
    if (index < 0)
        return db::Money();
    // A million cells are added here: whole numbers and amounts as stored, without a Value.
    const bool wholeNumbers = dataSet_->columnKind(index) == Kind::Int;
    int64_t total = 0;
    for (int raw : rows_) {
        std::optional<db::Money> amount;
        // A whole number as stored is either an integer, which exactAmount converts, or an amount
        // already counted in Money's units. Mixing the two up would put the sum wrong by the scale
        // between them.
        if (const std::optional<int64_t> stored = dataSet_->rawWholeNumber(raw, index))
            amount = wholeNumbers ? db::exactAmount(*stored) : db::Money::fromUnits(*stored);
        else if (const db::Value v = dataSet_->rawValue(raw, index); isNumeric(v.kind()))
            amount = db::exactAmount(v);
        else
            continue;
        if (!amount || __builtin_add_overflow(total, amount->units(), &total))
            return std::nullopt;
    }
    // The running total may pass the limit and come back through negative amounts, so the range is
    // tested once at the end.
    if (total > db::Money::MaxExactUnits || total < -db::Money::MaxExactUnits)
        return std::nullopt;
    return db::Money::fromUnits(total);
}

void GridController::setValue(int viewRow, const QString& field, const db::Value& value) {
    const int raw = rawRowAt(viewRow);
    if (raw < 0)
        return;
    setCurrentRow(viewRow);
    // Moving the row lets the view commit an editor open on the previous row, which moves the
    // dataset there; come back before editing.
    if (dataSet_->currentRow() != raw)
        dataSet_->setRecNo(rawToPosition_.value(raw, 0));
    try {
        dataSet_->edit();
        dataSet_->setValue(field, value);
        dataSet_->post();
    } catch (...) {
        // The dataset must leave its edit state before the exception travels on to whoever reports
        // it.
        dataSet_->cancel();
        throw;
    }
}

void GridController::appendRow() {
    try {
        dataSet_->append();
        dataSet_->post();
    } catch (...) {
        dataSet_->cancel();
        throw;
    }
}

void GridController::removeRow(int viewRow) {
    // remove is given no row, so the dataset's cursor has to stand on viewRow first.
    setCurrentRow(viewRow);
    dataSet_->remove();
}

} // namespace grid
