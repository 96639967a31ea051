#include "Query.h"

#include "Connection.h"
#include "DbError.h"

#include <future>

namespace db {

namespace {

// Reads the parts of a list into its rows on a worker thread, each while the next part comes, so
// that the server and libpq make the next part meanwhile. Until the worker is waited for (by the
// next read, finish or the destructor) it alone touches the rows.
class PartReader {
public:
    explicit PartReader(RowStore& rows)
        : rows_(rows) {}
    ~PartReader() {
        if (reading_.valid())
            reading_.wait();
    }

    // Waits for the part before, whose failure is thrown here, and starts reading this one.
    void read(std::unique_ptr<Result> part) {
        finish();
        part_ = std::move(part);
        reading_ = std::async(std::launch::async, [this] { part_->appendTo(rows_); });
    }
    void finish() {
        if (reading_.valid())
            reading_.get();
        part_.reset();
    }

private:
    RowStore& rows_;
    std::unique_ptr<Result> part_;
    std::future<void> reading_;
};

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Skips from `i` (on the opening character) past a quoted run ending with `quote`; a doubled
// quote stays inside.
qsizetype skipQuoted(const QString& s, qsizetype i, QChar quote) {
    ++i;
    while (i < s.size()) {
        if (s[i] == quote) {
            if (i + 1 < s.size() && s[i + 1] == quote)
                i += 2;
            else
                return i + 1;
        } else {
            ++i;
        }
    }
    return i;
}

// A dollar-quoted body ($$…$$ or $tag$…$tag$) starting at i, or -1 when there is none.
qsizetype skipDollarQuoted(const QString& s, qsizetype i) {
    qsizetype j = i + 1;
    while (j < s.size() && isNameChar(s[j]) && !s[j].isDigit())
        ++j;
    if (j >= s.size() || s[j] != u'$')
        return -1;
    const QString tag = s.mid(i, j - i + 1);
    const qsizetype end = s.indexOf(tag, j + 1);
    return end < 0 ? s.size() : end + tag.size();
}

} // namespace

Query::Query(Connection& conn, QObject* parent)
    : DataSet(conn, parent) {}

Query::Query(Connection& conn, const QString& sql, QObject* parent)
    : DataSet(conn, parent) {
    setSql(sql);
}

void Query::setSql(const QString& sql) {
    close();
    parse(sql);
}

void Query::parse(const QString& sql) {
    sql_ = sql;
    names_.clear();
    serverSql_.clear();
    const qsizetype n = sql.size();
    serverSql_.reserve(n);
    qsizetype i = 0;
    // Text between placeholders is copied in one piece when the next placeholder or the end comes.
    qsizetype copied = 0;
    while (i < n) {
        const QChar c = sql[i];
        qsizetype next = i + 1;
        if (c == u'\'' || c == u'"') {
            next = skipQuoted(sql, i, c);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            next = sql.indexOf(u'\n', i);
            next = next < 0 ? n : next;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            next = sql.indexOf(QStringLiteral("*/"), i + 2);
            next = next < 0 ? n : next + 2;
        } else if (c == u'$' && i + 1 < n && !sql[i + 1].isDigit()) {
            const qsizetype end = skipDollarQuoted(sql, i);
            next = end < 0 ? i + 1 : end;
        } else if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            next = i + 2;
        } else if (c == u':' && i + 1 < n && isNameChar(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            qsizetype index = -1;
            for (qsizetype k = 0; k < names_.size() && index < 0; ++k)
                if (names_[k].compare(name, Qt::CaseInsensitive) == 0)
                    index = k;
            if (index < 0) {
                names_.append(name);
                index = names_.size() - 1;
            }
            serverSql_ += QStringView(sql).sliced(copied, i - copied);
            serverSql_ += u'$' + QString::number(index + 1);
            i = copied = j;
            continue;
        }
        i = next;
    }
    serverSql_ += QStringView(sql).sliced(copied);
    values_ = Values(names_.size());
}

bool Query::hasParam(const QString& name) const {
    for (const QString& n : names_)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void Query::setParam(const QString& name, const Value& value) {
    for (qsizetype k = 0; k < names_.size(); ++k) {
        if (names_[k].compare(name, Qt::CaseInsensitive) == 0) {
            values_[k] = value;
            return;
        }
    }
    throw DbError(QStringLiteral("42P02"), QStringLiteral("Parametre bulunamadı: %1").arg(name));
}

void Query::setParams(const Values& values) {
    if (values.size() > names_.size())
        throw DbError(QStringLiteral("42P02"), QStringLiteral("Sorguda %1 parametre var, %2 değer verildi.")
                                                   .arg(names_.size())
                                                   .arg(values.size()));
    for (qsizetype k = 0; k < values.size(); ++k)
        values_[k] = values[k];
}

void Query::open() {
    fetch();
}

void Query::open(const QString& sql, const Values& params) {
    parse(sql);
    setParams(params);
    fetch();
}

void Query::fetch() {
    if (fetchRows_ > 0) {
        fetchInParts();
        return;
    }
    const auto res = connection().exec(serverSql_, values_);
    QList<Column> columns;
    for (int c = 0; c < res->columnCount(); ++c)
        columns.append({res->columnName(c), res->columnType(c)});
    load(std::move(columns), res->rows());
}

void Query::fetchInParts() {
    // A screenful first, then the rest in large parts.
    constexpr int FirstPart = 500;
    static int cursors = 0;
    const QString cursor = QStringLiteral("tezgo_parca_%1").arg(++cursors);
    Connection& conn = connection();
    // A cursor lives in a unit of work; the list's own unit ends with its last part. Nothing else
    // runs on the connection in between: the parts are read here, one after the other.
    Transaction unit(conn);
    conn.exec(QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR %2").arg(cursor, serverSql_), values_);
    const auto part = [&](int rows) {
        return conn.exec(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(rows).arg(cursor));
    };
    auto res = part(FirstPart);
    QList<Column> columns;
    for (int c = 0; c < res->columnCount(); ++c)
        columns.append({res->columnName(c), res->columnType(c)});
    beginLoad(std::move(columns), res->rows());
    try {
        // Nothing here returns to the event loop: no one else reads the rows while they grow.
        PartReader reader(loadingRows());
        for (int last = FirstPart, arrived = res->rowCount(); arrived == last; last = fetchRows_) {
            res = part(fetchRows_);
            arrived = res->rowCount();
            reader.read(std::move(res));
        }
        reader.finish();
        conn.exec(QStringLiteral("CLOSE %1").arg(cursor));
        unit.commit();
    } catch (...) {
        // A list that did not arrive whole is not shown as if it had: the rows it was to replace
        // come back.
        cancelLoad();
        throw;
    }
    endLoad();
}

int Query::execute() {
    close();
    return connection().exec(serverSql_, values_)->affectedRows();
}

} // namespace db
