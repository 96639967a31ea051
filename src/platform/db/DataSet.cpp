/*
 * Keeps a result's rows in memory and moves a cursor over them, writing edits back through the
 * shared connection one row at a time. Rows enter through load(), or through beginLoad() and then
 * endLoad() or cancelLoad(). applyFilter() then lists the raw indexes that pass the filter, and
 * the cursor is a position in that list, not in the raw rows. edit() and append() fill a buffer
 * that value() reads until post() or cancel() ends the edit. Listeners follow through signals:
 * reset for a changed row list, currentChanged for the cursor, rowChanged for one raw row.
 */
#include "DataSet.h"

#include "Connection.h"
#include "DbError.h"

namespace db {

namespace {
// Doubling inner quotes keeps the identifier in one piece: a"b becomes "a""b".
QString quoted(const QString& identifier) {
    return u'"' + QString(identifier).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}
} // namespace

DataSet::DataSet(Connection& conn, QObject* parent)
    : QObject(parent)
    , conn_(conn) {
    conn_.attach(this);
}

// The connection keeps a plain pointer to the set, so it has to be removed here, and the
// connection must outlive the set.
DataSet::~DataSet() {
    conn_.detach(this);
}

void DataSet::close() {
    // A second close emits no further reset. The filter and the update table survive a close.
    if (state_ == State::Inactive)
        return;
    state_ = State::Inactive;
    fetching_ = false;
    columns_.clear();
    rows_ = {};
    visible_.clear();
    cursor_ = 0;
    emit reset();
}

void DataSet::requery() {
    // If the post throws, the fetch is not reached and the pending edit stays open.
    if (state_ == State::Edit || state_ == State::Insert)
        post();
    fetch();
}

void DataSet::load(QList<Column> columns, const QList<Row>& rows) {
    QList<Value::Kind> kinds;
    for (const Column& column : columns)
        kinds.append(kindOfType(column.type));
    RowStore store(kinds);
    for (const Row& row : rows)
        store.append(row);
    load(std::move(columns), std::move(store));
}

void DataSet::beginLoad(QList<Column> columns, RowStore firstRows) {
    // The old state must be moved aside before the members are overwritten, since cancelLoad()
    // restores from it.
    replaced_ = Replaced{state_, std::move(columns_), std::move(rows_), std::move(visible_), cursor_};
    columns_ = std::move(columns);
    rows_ = std::move(firstRows);
    state_ = State::Browse;
    fetching_ = true;
    // The filter is handed this set, so the columns and rows must be in place before it runs.
    applyFilter();
    emit reset();
}

void DataSet::endLoad() {
    replaced_.reset();
    fetching_ = false;
    // Parts appended through loadingRows() are not in the visible list yet, so it is rebuilt over
    // all the rows.
    applyFilter();
    emit reset();
    setCursor(0);
}

// Valid only between beginLoad() and endLoad(), while the replaced rows exist. The old cursor and
// visible list come back together, so the filter need not run again.
void DataSet::cancelLoad() {
    Replaced previous = std::move(*replaced_);
    replaced_.reset();
    state_ = previous.state;
    fetching_ = false;
    columns_ = std::move(previous.columns);
    rows_ = std::move(previous.rows);
    visible_ = std::move(previous.visible);
    cursor_ = previous.cursor;
    emit reset();
}

void DataSet::load(QList<Column> columns, RowStore rows) {
    columns_ = std::move(columns);
    rows_ = std::move(rows);
    state_ = State::Browse;
    applyFilter();
    emit reset();
    setCursor(0);
}

Value::Kind DataSet::columnKind(int column) const {
    // Type 0 means that no server type is known, so the rows are searched instead.
    if (const unsigned type = columns_[column].type; type != 0)
        return kindOfType(type);
    for (int row = 0; row < rows_.rowCount(); ++row)
        if (const Value value = rows_.value(row, column); !value.isNull())
            return value.kind();
    return Value::Kind::Text;
}

int DataSet::fieldIndex(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DataSet::requireField(const QString& field) const {
    const int index = fieldIndex(field);
    if (index < 0)
        throw DbError(QStringLiteral("42703"), QStringLiteral("Alan bulunamadı: %1").arg(field));
    return index;
}

void DataSet::first() {
    setCursor(0);
}

void DataSet::next() {
    if (!eof())
        setCursor(cursor_ + 1);
}

void DataSet::last() {
    // An empty set gives 0, which is also its end position.
    setCursor(std::max(0, recordCount() - 1));
}

void DataSet::setRecNo(int position) {
    // The upper bound is one past the last row: with 3 rows, 9 becomes 3, where eof() holds and
    // recNo() is -1.
    setCursor(std::clamp(position, 0, std::max(0, recordCount())));
}

void DataSet::setCursor(int position) {
    const bool moved = position != cursor_;
    cursor_ = position;
    // Position 0 is announced even without a move, because after a load the first row may be a
    // different one.
    if (moved || position == 0)
        emit currentChanged(recNo());
}

int DataSet::currentRow() const {
    // A new row has no raw index until post() stores it.
    if (state_ == State::Insert)
        return -1;
    return eof() ? -1 : visible_[cursor_];
}

Value DataSet::value(int column) const {
    if (column < 0 || column >= columns_.size())
        throw DbError(QStringLiteral("42703"), QStringLiteral("Alan bulunamadı: %1").arg(column));
    // During an edit callers see the unsaved values.
    if (state_ == State::Edit || state_ == State::Insert)
        return editBuffer_[column];
    const int row = currentRow();
    return row < 0 ? Value() : rows_.value(row, column);
}

Value DataSet::value(const QString& field) const {
    return value(requireField(field));
}

bool DataSet::locate(const QStringList& fields, const Values& values) {
    QList<int> indexes;
    for (const QString& f : fields)
        indexes.append(requireField(f));
    for (int pos = 0; pos < recordCount(); ++pos) {
        const int row = visible_[pos];
        bool match = true;
        // The inner loop stops at the first field that differs.
        for (int i = 0; i < indexes.size() && match; ++i)
            match = rows_.value(row, indexes[i]) == values.value(i);
        if (match) {
            setCursor(pos);
            return true;
        }
    }
    return false;
}

void DataSet::setFilter(RowFilter filter) {
    filter_ = std::move(filter);
    if (!isOpen())
        return;
    applyFilter();
    emit reset();
    setCursor(0);
}

void DataSet::applyFilter() {
    visible_.clear();
    for (int i = 0; i < rows_.rowCount(); ++i)
        if (!filter_ || filter_(*this, i))
            visible_.append(i);
}

void DataSet::setUpdateTable(const QString& table, const QString& keyField) {
    updateTable_ = table;
    keyField_ = keyField;
}

void DataSet::requireKey() const {
    if (updateTable_.isEmpty() || keyField_.isEmpty())
        throw DbError(QStringLiteral("55000"), QStringLiteral("Bu veri kümesi düzenlenemez."));
    if (state_ == State::Inactive)
        throw DbError(QStringLiteral("55000"), QStringLiteral("Veri kümesi açık değil."));
}

void DataSet::edit() {
    requireKey();
    // With an edit already open this does nothing, so the buffered values are kept.
    if (state_ != State::Browse)
        return;
    if (currentRow() < 0)
        throw DbError(QStringLiteral("55000"), QStringLiteral("Düzenlenecek kayıt yok."));
    editBuffer_ = rows_.row(currentRow());
    changed_ = QList<bool>(columns_.size(), false);
    state_ = State::Edit;
}

void DataSet::append() {
    requireKey();
    if (state_ != State::Browse)
        post();
    // One empty value per column. Only those set later are sent, so the server fills in its
    // defaults for the rest.
    editBuffer_ = Row(columns_.size());
    changed_ = QList<bool>(columns_.size(), false);
    state_ = State::Insert;
}

void DataSet::setValue(const QString& field, const Value& value) {
    if (state_ != State::Edit && state_ != State::Insert)
        throw DbError(QStringLiteral("55000"), QStringLiteral("Kayıt düzenleme modunda değil."));
    const int index = requireField(field);
    editBuffer_[index] = value;
    changed_[index] = true;
}

void DataSet::post() {
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    const int key = requireField(keyField_);
    QStringList names, placeholders;
    Values params;
    for (int i = 0; i < columns_.size(); ++i) {
        if (!changed_[i])
            continue;
        params.append(editBuffer_[i]);
        names.append(quoted(columns_[i].name));
        // The number is taken after the append, so it matches the parameter's place: the second
        // changed column gets $2.
        placeholders.append(QStringLiteral("$%1").arg(params.size()));
    }
    std::unique_ptr<Result> res;
    if (state_ == State::Insert) {
        const QString sql =
            names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING *").arg(updateTable_)
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING *")
                                  .arg(updateTable_, names.join(u", "), placeholders.join(u", "));
        res = conn_.exec(sql, params);
    } else {
        // Nothing was changed, so no statement is sent.
        if (names.isEmpty()) {
            state_ = State::Browse;
            return;
        }
        QStringList sets;
        for (int i = 0; i < names.size(); ++i)
            sets.append(names[i] + QStringLiteral(" = ") + placeholders[i]);
        // The key comes from the stored row, not the buffer, so a changed key still finds the old
        // record. With two changed columns it is $3.
        params.append(rows_.value(currentRow(), key));
        res = conn_.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = $%4 RETURNING *")
                             .arg(updateTable_, sets.join(u", "), quoted(columns_[key].name))
                             .arg(params.size()),
                         params);
        if (res->rowCount() == 0)
            throw DbError(
                QStringLiteral("02000"),
                QStringLiteral("Kayıt bulunamadı; başka bir kullanıcı tarafından silinmiş olabilir."));
    }
    // Starts from the buffer so that columns the table does not return keep their values; returned
    // ones, matched by name, overwrite it. A statement that throws never gets here, leaving the
    // edit open for another try or a cancel.
    Row stored = editBuffer_;
    for (int c = 0; c < res->columnCount(); ++c) {
        const int index = fieldIndex(res->columnName(c));
        if (index >= 0)
            stored[index] = res->value(0, c);
    }
    if (state_ == State::Insert) {
        rows_.append(stored);
        // The new row is shown without asking the filter, so the cursor can be placed on it.
        visible_.append(rows_.rowCount() - 1);
        state_ = State::Browse;
        emit reset();
        setCursor(recordCount() - 1);
    } else {
        const int row = currentRow();
        rows_.set(row, stored);
        state_ = State::Browse;
        emit rowChanged(row);
    }
}

void DataSet::cancel() {
    if (state_ == State::Edit || state_ == State::Insert)
        state_ = State::Browse;
}

void DataSet::remove() {
    requireKey();
    // Must precede currentRow(), which gives -1 during an insert.
    cancel();
    const int row = currentRow();
    if (row < 0)
        return;
    const int key = requireField(keyField_);
    // The server goes first: if it fails, the row stays in the set.
    conn_.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = $1").arg(updateTable_, quoted(columns_[key].name)),
               {rows_.value(row, key)});
    rows_.remove(row);
    const int position = cursor_;
    // Removing a row shifts the raw indexes after it, so the visible list is rebuilt.
    applyFilter();
    emit reset();
    // The cursor keeps its position unless the last row went: from position 2 of 3 rows it goes to
    // 1.
    setCursor(std::min(position, std::max(0, recordCount() - 1)));
}

} // namespace db
