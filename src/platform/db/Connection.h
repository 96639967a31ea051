#pragma once

#include "ColumnLimit.h"
#include "Heartbeat.h"
#include "RowStore.h"
#include "Value.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>

struct pg_conn;
struct pg_result;

namespace db {

class DataSet;

// The kind of value a column of the given server type holds (Text for the types read as text).
Value::Kind kindOfType(unsigned type);

// A result of one statement, owned; rows are read as text and typed by the column's type.
class Result {
public:
    explicit Result(pg_result* res);
    ~Result();
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    int rowCount() const;
    int columnCount() const;
    QString columnName(int column) const;
    unsigned columnType(int column) const;
    Value value(int row, int column) const;
    // Every row, in the columns' compact forms.
    RowStore rows() const;
    // Appends every row to a store whose columns have this result's kinds.
    void appendTo(RowStore& store) const;
    int affectedRows() const;

private:
    pg_result* res_;
};

// The one link to the server. Connecting goes through a gate that may refuse it; every
// connect sets the session options the terminal relies on (day-first date texts).
class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    void setConnInfo(const QString& conninfo) { conninfo_ = conninfo; }
    const QString& connInfo() const { return conninfo_; }
    // Seconds a connect may take; 0 waits as long as the client library does.
    void setConnectTimeout(int seconds) { connectTimeout_ = seconds; }
    // Milliseconds a statement's reply may take; when it takes longer the link counts as lost and
    // is closed. 0 waits as long as the link lives. So a server that takes the packets but never
    // answers is found out too.
    void setReplyTimeout(int milliseconds) { replyTimeoutMs_ = milliseconds; }
    // The keep-alive's heartbeat of this link's server (none: nullptr); it must outlive the link's
    // use of it. While its checks run, a statement whose reply has waited the heartbeat's limit
    // while the server answered no check either is given up, the link closed and the server counted
    // as unreachable; a connect takes at most that limit. While the server counts as unreachable,
    // connect() fails at once, as a connect that timed out would, instead of holding its caller for
    // the connect time-out.
    void setHeartbeat(Heartbeat* heartbeat) { heartbeat_ = heartbeat; }
    bool serverUnreachable() const { return heartbeat_ && heartbeat_->unreachable(); }

    // Called before every connect; returning false refuses it with DbError::ConnectCancelled.
    void setConnectGate(std::function<bool()> gate) { gate_ = std::move(gate); }

    void connect();
    // Closes every attached dataset, in the order they were attached, then the link.
    void disconnect();
    // Closes the link alone: the attached datasets keep the rows they hold. Never waits on the
    // socket, even when its packets no longer arrive.
    void closeLink();
    // True when a link is up as far as the client library knows.
    bool isConnected() const;
    // Reads what has come in on an idle link, without waiting: a link that the server ended, or
    // whose socket failed, is then known to be down. True while the link is up.
    bool pollLink();

    // A unit of work begun here ends with commit() or rollback(); when the link is lost inside it,
    // every statement up to its end fails with UnitLostMessage instead of reconnecting.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    static inline const QString UnitLostMessage = QStringLiteral(
        "Sunucu bağlantısı işlem sırasında koptu; işlemin hiçbir adımı kaydedilmedi. Lütfen tekrar deneyin.");

    // Runs one statement with positional values ($1, $2, …). Connects first when needed.
    std::unique_ptr<Result> exec(const QString& sql, const Values& params = {});
    // Runs a script of several statements without parameters (schema files).
    void execScript(const QString& sql);

    const QList<DataSet*>& dataSets() const { return dataSets_; }
    // The column limits read so far (ColumnLimit.h), dropped at every connect.
    QHash<QString, ColumnLimit>& columnLimits() { return columnLimits_; }

signals:
    void connectedChanged(bool connected);

private:
    friend class DataSet;
    void attach(DataSet* ds) { dataSets_.append(ds); }
    void detach(DataSet* ds) { dataSets_.removeOne(ds); }
    std::unique_ptr<Result> run(const QString& sql, const Values& params);
    // The statement's result; closes the link and throws when it does not come within the reply
    // time-out, or is given up on by the heartbeat.
    pg_result* runWithin(const QByteArray& text, int count, const char* const* values, const int* lengths,
                         const int* formats);
    // Waits until a result can be read without blocking; false when the reply time-out passed or the
    // heartbeat gives up on a reply awaited since sent.
    bool awaitReply(const QDeadlineTimer& deadline, Heartbeat::Clock::time_point sent);
    // Closes the link and drops whatever of it the socket has not yet delivered, so that nothing of
    // a statement given up on reaches the server later, once its packets flow again.
    void abandonLink();
    // The seconds a connect may take now: at most the heartbeat's limit while its checks run.
    int connectTimeoutNow() const;

    QString conninfo_;
    int connectTimeout_ = 0;
    int replyTimeoutMs_ = 0;
    Heartbeat* heartbeat_ = nullptr;
    std::function<bool()> gate_;
    pg_conn* conn_ = nullptr;
    bool unitOpen_ = false;
    QList<DataSet*> dataSets_;
    QHash<QString, ColumnLimit> columnLimits_;
};

// Unit of work: begins a transaction unless one is open; only the unit that began it commits
// or rolls it back, and leaving the scope without commit() rolls it back, so a failed
// statement never leaves the connection inside an aborted transaction.
class Transaction {
public:
    explicit Transaction(Connection& conn);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    // Ends the unit at once, before its scope ends (to tell the user without holding locks).
    void rollback();
    bool ownsTransaction() const { return owner_; }

private:
    Connection& conn_;
    bool owner_ = false;
    bool done_ = false;
};

} // namespace db
