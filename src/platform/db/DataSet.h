#pragma once

#include "RowStore.h"
#include "Value.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {

class Connection;

struct Column {
    QString name;
    unsigned type = 0;
};

// Rows held in memory with a cursor, fields found by name (case-insensitive) or index, an
// optional client-side filter, and editing by key. A Query fills it from a statement.
class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using RowFilter = std::function<bool(const DataSet&, int row)>;

    explicit DataSet(Connection& conn, QObject* parent = nullptr);
    ~DataSet() override;

    Connection& connection() const { return conn_; }
    State state() const { return state_; }
    // True while a list read in parts has shown its first part and the rest is still coming.
    bool isFetching() const { return fetching_; }
    bool isOpen() const { return state_ != State::Inactive; }
    virtual void close();
    // Fetches the rows again; a pending edit is posted first; the cursor goes to the first row.
    // A fetch that fails leaves the set as it was: the same rows, the same current row.
    virtual void requery();

    // Columns and rows of the whole result, filter or not.
    const QList<Column>& columns() const { return columns_; }
    int fieldIndex(const QString& name) const; // -1 when absent
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    int rawRowCount() const { return rows_.rowCount(); }
    Value rawValue(int row, int column) const { return rows_.value(row, column); }
    // The UTF-8 bytes of a text field as held, without making a QString: for going over many rows
    // (a filter, a sort). Nothing for Null or a field that does not hold plain texts.
    std::optional<QByteArrayView> rawText(int row, int column) const { return rows_.text(row, column); }
    std::optional<int64_t> rawWholeNumber(int row, int column) const {
        return rows_.wholeNumber(row, column);
    }
    // The kind of value a column holds: from its server type, else from its first value that is
    // not Null (Text for a column of Nulls without a type).
    Value::Kind columnKind(int column) const;

    // Navigation over the rows that pass the filter.
    int recordCount() const { return int(visible_.size()); }
    bool isEmpty() const { return visible_.isEmpty(); }
    bool eof() const { return cursor_ >= recordCount(); }
    void first();
    void next();
    void last();
    // Position among the visible rows; -1 when empty.
    int recNo() const { return eof() ? -1 : cursor_; }
    void setRecNo(int position);
    // Index into the raw rows of the current row, -1 when none.
    int currentRow() const;
    int rawRowOf(int position) const { return visible_.value(position, -1); }

    // The current row's field; throws DbError when the field does not exist.
    Value value(const QString& field) const;
    Value value(int column) const;
    QString text(const QString& field) const { return value(field).toString(); }
    int64_t toInt(const QString& field) const { return value(field).toInt64(); }
    Money money(const QString& field) const { return value(field).toMoney(); }
    bool toBool(const QString& field) const { return value(field).toBool(); }

    // Moves to the first visible row whose fields equal the values exactly; false leaves the cursor.
    bool locate(const QStringList& fields, const Values& values);
    bool locate(const QString& field, const Value& value) { return locate(QStringList{field}, {value}); }

    // Client-side filter; nullptr shows every row.
    void setFilter(RowFilter filter);
    bool isFiltered() const { return bool(filter_); }

    // Editing: rows are written to UpdateTable and found by KeyField alone.
    void setUpdateTable(const QString& table, const QString& keyField);
    const QString& updateTable() const { return updateTable_; }
    const QString& keyField() const { return keyField_; }
    void edit();
    void append();
    void setValue(const QString& field, const Value& value);
    // Writes the edited or new row; a new row gets the server's values back (its key among them).
    void post();
    void cancel();
    // Deletes the current row on the server and from the set.
    void remove();

signals:
    void reset();
    void currentChanged(int position);
    void rowChanged(int rawRow);

protected:
    void load(QList<Column> columns, const QList<Row>& rows);
    void load(QList<Column> columns, RowStore rows);
    // Reading in parts: the first part is shown (reset) with the cursor not yet placed, the next
    // parts are appended to the rows held, and the end shows every row from the first. Until the
    // end the rows the read replaces are kept: a read that fails on the way gives them back.
    void beginLoad(QList<Column> columns, RowStore firstRows);
    RowStore& loadingRows() { return rows_; }
    void endLoad();
    void cancelLoad();
    virtual void fetch() = 0;

private:
    // What a read in parts replaces, until its last part has arrived.
    struct Replaced {
        State state;
        QList<Column> columns;
        RowStore rows;
        QList<int> visible;
        int cursor;
    };

    void applyFilter();
    int requireField(const QString& field) const;
    void requireKey() const;
    void setCursor(int position);

    Connection& conn_;
    State state_ = State::Inactive;
    bool fetching_ = false;
    QList<Column> columns_;
    RowStore rows_;
    QList<int> visible_;
    int cursor_ = 0;
    RowFilter filter_;
    QString updateTable_;
    QString keyField_;
    Row editBuffer_;
    QList<bool> changed_;
    std::optional<Replaced> replaced_;
};

} // namespace db
