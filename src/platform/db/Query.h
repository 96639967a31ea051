#pragma once

#include "DataSet.h"

#include <algorithm>

namespace db {

// A statement with :NAME placeholders (outside quotes, comments and :: casts), bound by name
// or by position (the order in which the names first appear), opened into rows or executed.
class Query : public DataSet {
    Q_OBJECT
public:
    explicit Query(Connection& conn, QObject* parent = nullptr);
    Query(Connection& conn, const QString& sql, QObject* parent = nullptr);

    // Closes the query and keeps the new text; the bound values are cleared.
    void setSql(const QString& sql);
    const QString& sql() const { return sql_; }
    const QStringList& paramNames() const { return names_; }
    bool hasParam(const QString& name) const;

    // Throws DbError when the statement has no parameter of that name.
    void setParam(const QString& name, const Value& value);
    // Binds values in parameter order; extra values are an error, missing ones stay Null.
    void setParams(const Values& values);

    // Rows read per round trip through a cursor, for lists of hundreds of thousands of rows: the
    // first rows are shown while the rest come, and libpq never holds the whole result at once.
    // 0 (the default) reads the whole result with one statement.
    void setFetchRows(int rows) { fetchRows_ = std::max(0, rows); }
    int fetchRows() const { return fetchRows_; }

    // Reads the statement's rows in place of those held, which stay until the new rows have
    // arrived: a read that fails leaves the set as it was, with the same rows and current row.
    void open();
    // The same with another statement and its values (bound in parameter order): a list that
    // cannot be read again keeps showing what it last read.
    void open(const QString& sql, const Values& params = {});
    // Runs the statement without a result set; returns the rows it changed.
    int execute();

    // The text sent to the server, with $n in place of the names.
    const QString& serverSql() const { return serverSql_; }

protected:
    void fetch() override;

private:
    // Takes the text and its placeholders; the bound values are cleared.
    void parse(const QString& sql);
    void fetchInParts();

    QString sql_;
    QString serverSql_;
    QStringList names_;
    Values values_;
    int fetchRows_ = 0;
};

} // namespace db
