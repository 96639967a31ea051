#include "Connection.h"

#include "ConnParams.h"
#include "DataSet.h"
#include "DbError.h"
#include "ErrorText.h"

#include <QDeadlineTimer>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <libpq-fe.h>
#include <limits>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <utility>

namespace db {

namespace {

enum Oid : unsigned {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    DateOid = 1082,
    TimeOid = 1083,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    NumericOid = 1700,
};

// The number written with count digits at text + from; -1 when a character there is no digit.
int digitsAt(const char* text, int from, int count) {
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

// The server's ISO texts "2024-03-05" and "2024-03-05 14:30:00.123456", read without Qt's format
// parsers: a month's bill list brings tens of thousands of them. Nothing for any other shape
// (years beyond four digits, BC, infinity), which the general parsers take.
std::optional<QDate> isoDate(const char* text, int length) {
    if (length < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const int y = digitsAt(text, 0, 4), m = digitsAt(text, 5, 2), d = digitsAt(text, 8, 2);
    if (y < 0 || m < 0 || d < 0)
        return std::nullopt;
    return QDate(y, m, d);
}

// The day and the milliseconds into it of "2024-03-05 14:30:00.123456"; nothing for another shape
// or a time of day that does not exist.
std::optional<std::pair<QDate, int>> isoMoment(const char* text, int length) {
    if (length < 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const std::optional<QDate> date = isoDate(text, length);
    const int h = digitsAt(text, 11, 2), m = digitsAt(text, 14, 2), s = digitsAt(text, 17, 2);
    if (!date || h < 0 || m < 0 || s < 0 || h > 23 || m > 59 || s > 59)
        return std::nullopt;
    // Milliseconds: the first three digits of the fraction, as before.
    int ms = 0;
    int i = 19;
    if (i < length && text[i] == '.') {
        ++i;
        for (int scale = 100; i < length && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10)
            ms += (text[i] - '0') * scale;
    }
    if (i != length)
        return std::nullopt;
    return std::pair(*date, ((h * 60 + m) * 60 + s) * 1000 + ms);
}

std::optional<QDateTime> isoDateTime(const char* text, int length) {
    const auto moment = isoMoment(text, length);
    if (!moment)
        return std::nullopt;
    return QDateTime(moment->first, QTime::fromMSecsSinceStartOfDay(moment->second));
}

Value typedValue(const char* text, int length, unsigned type) {
    if (type == DateOid && length == 10)
        if (const auto date = isoDate(text, length))
            return Value(*date);
    if (type == TimestampOid)
        if (const auto moment = isoDateTime(text, length))
            return Value(*moment);
    // Numbers are read from the bytes themselves, without a QString in between.
    if (type == Int2Oid || type == Int4Oid || type == Int8Oid || type == OidOid) {
        int64_t n = 0;
        std::from_chars(text, text + length, n);
        return Value(n);
    }
    if (type == NumericOid) {
        if (const auto m = Money::parseLatin1(QLatin1String(text, length)))
            return Value(*m);
        return Value::wideNumeric(QString::fromLatin1(text, length));
    }
    const QString s = QString::fromUtf8(text, length);
    switch (type) {
    case BoolOid:
        return Value(s == u"t");
    case Float4Oid:
    case Float8Oid:
        return Value(s.toDouble());
    case DateOid:
        return Value(QDate::fromString(s, QStringLiteral("yyyy-MM-dd")));
    case TimeOid:
        return Value(QTime::fromString(s, Qt::ISODateWithMs));
    case TimestampOid:
    case TimestampTzOid: {
        // "2024-03-05 14:30:00.123456" (no zone for the terminal's columns): ISO with a 'T', to milliseconds.
        if (s.size() < 19)
            return Value(s);
        QString iso = s.left(23);
        iso[10] = u'T';
        return Value(QDateTime::fromString(iso, Qt::ISODateWithMs));
    }
    case ByteaOid: {
        size_t n = 0;
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &n);
        QByteArray bytes(reinterpret_cast<const char*>(raw), qsizetype(n));
        PQfreemem(raw);
        return Value(bytes);
    }
    default:
        return Value(s);
    }
}

// Appends one non-Null cell to its column in the column's compact form, without a Value in
// between; false when the text takes the general reading (typedValue).
bool appendCompact(ColumnValues& column, unsigned type, const char* text, int length) {
    switch (type) {
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid: {
        int64_t n = 0;
        std::from_chars(text, text + length, n);
        column.appendInt(n);
        return true;
    }
    case NumericOid:
        if (const auto m = Money::parseLatin1(QLatin1String(text, length))) {
            column.appendMoney(*m);
            return true;
        }
        return false;
    case BoolOid:
        column.appendBool(length == 1 && text[0] == 't');
        return true;
    case DateOid:
        if (const auto date = length == 10 ? isoDate(text, length) : std::nullopt; date && date->isValid()) {
            column.appendDate(*date);
            return true;
        }
        return false;
    case TimestampOid:
        if (const auto moment = isoMoment(text, length); moment && moment->first.isValid()) {
            column.appendDateTime(moment->first, moment->second);
            return true;
        }
        return false;
    default:
        if (kindOfType(type) != Value::Kind::Text)
            return false;
        column.appendText(text, length);
        return true;
    }
}

// The SQLSTATE of a failed connect: 28P01 when the server refused the password, else 08001.
// libpq 15 gives a failed connect's SQLSTATE to no caller: PQresultErrorField needs a result,
// which a connect does not leave, and the error text holds the SQLSTATE only at the verbose
// setting, which reaches a connect only when the caller polls it by hand and so gives up libpq's
// time-out per server address. So a refused password is told by what libpq does report: the
// server asked for a password and none was at hand, or it asked, got one and answered with its
// text for a wrong one (English on the servers our set-up makes, whose lc_messages is C). Another
// refusal, or one in another language, stays a failed connection.
QString connectFailureState(const PGconn* conn, const QString& message) {
    const bool passwordRefused =
        PQconnectionNeedsPassword(conn) ||
        (PQconnectionUsedPassword(conn) && message.contains(u"password authentication failed for user"));
    return passwordRefused ? QStringLiteral("28P01") : QStringLiteral("08001");
}

// The events of the socket that come within milliseconds: 0 when none came or the wait was
// interrupted, -1 when the socket cannot be watched. A failed or hung-up socket counts as ready.
int socketEvents(int socket, short events, int milliseconds) {
    pollfd poller{socket, events, 0};
    const int ready = ::poll(&poller, 1, milliseconds);
    if (ready < 0)
        return errno == EINTR ? 0 : -1;
    return ready ? poller.revents : 0;
}

} // namespace

Value::Kind kindOfType(unsigned type) {
    switch (type) {
    case BoolOid:
        return Value::Kind::Bool;
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid:
        return Value::Kind::Int;
    case Float4Oid:
    case Float8Oid:
        return Value::Kind::Double;
    case NumericOid:
        return Value::Kind::Money;
    case DateOid:
        return Value::Kind::Date;
    case TimeOid:
        return Value::Kind::Time;
    case TimestampOid:
    case TimestampTzOid:
        return Value::Kind::DateTime;
    case ByteaOid:
        return Value::Kind::Bytes;
    default:
        return Value::Kind::Text;
    }
}

Result::Result(pg_result* res)
    : res_(res) {}
Result::~Result() {
    PQclear(res_);
}
int Result::rowCount() const {
    return PQntuples(res_);
}
int Result::columnCount() const {
    return PQnfields(res_);
}
QString Result::columnName(int column) const {
    return QString::fromUtf8(PQfname(res_, column));
}
unsigned Result::columnType(int column) const {
    return PQftype(res_, column);
}
int Result::affectedRows() const {
    return QByteArray(PQcmdTuples(res_)).toInt();
}

RowStore Result::rows() const {
    QList<Value::Kind> kinds;
    for (int c = 0; c < columnCount(); ++c)
        kinds.append(kindOfType(columnType(c)));
    RowStore store(kinds);
    appendTo(store);
    return store;
}

void Result::appendTo(RowStore& store) const {
    const int rows = rowCount();
    const int columns = columnCount();
    std::vector<unsigned> types;
    for (int c = 0; c < columns; ++c)
        types.push_back(columnType(c));
    // Row by row, as libpq keeps them: each column's block grows at its end.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            ColumnValues& column = store.column(c);
            const int length = PQgetlength(res_, r, c);
            // A Null reads as an empty text: only an empty one is asked whether it is Null, one
            // call fewer for each of the millions of cells a long list brings.
            if (length == 0 && PQgetisnull(res_, r, c)) {
                column.appendNull();
                continue;
            }
            const char* text = PQgetvalue(res_, r, c);
            if (!appendCompact(column, types[size_t(c)], text, length))
                column.append(typedValue(text, length, types[size_t(c)]));
        }
    }
    store.added(rows);
}

Value Result::value(int row, int column) const {
    if (PQgetisnull(res_, row, column))
        return {};
    return typedValue(PQgetvalue(res_, row, column), PQgetlength(res_, row, column), PQftype(res_, column));
}

Connection::Connection(QObject* parent)
    : QObject(parent) {}

Connection::~Connection() {
    if (conn_)
        PQfinish(conn_);
}

void Connection::connect() {
    if (gate_ && !gate_())
        throw DbError(DbError::ConnectCancelled, QStringLiteral("Bağlantı kurulması iptal edildi."));
    // Told as a connect that the client library gave up on.
    if (serverUnreachable())
        throw DbError::fromServer(
            QStringLiteral("08001"),
            QStringLiteral("Sunucu yanıt vermiyor; yeniden yanıt verene dek bağlanılmıyor."));
    if (conn_) {
        PQfinish(conn_);
        conn_ = nullptr;
    }
    columnLimits_.clear();
    const ConnParams params = connParams(conninfo_, connectTimeoutNow());
    std::vector<const char*> keys, values;
    for (const auto& [key, value] : params) {
        keys.push_back(key.constData());
        values.push_back(value.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    conn_ = PQconnectdbParams(keys.data(), values.data(), 0);
    if (PQstatus(conn_) != CONNECTION_OK) {
        const QString reason = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        const DbError error = DbError::fromServer(connectFailureState(conn_, reason), reason);
        PQfinish(conn_);
        conn_ = nullptr;
        // The client library's reason quotes the string's values, any of which may then be a piece
        // of its secret: the terminal's own reason stands in, for every log and screen.
        if (holdsSecret(conninfo_))
            throw DbError::fromServer(error.sqlState(), userMessage(error));
        throw error;
    }
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    emit connectedChanged(true);
}

int Connection::connectTimeoutNow() const {
    if (!heartbeat_ || !heartbeat_->beating())
        return connectTimeout_;
    // libpq counts whole seconds.
    const auto limit = int(std::chrono::ceil<std::chrono::seconds>(heartbeat_->limit()).count());
    return connectTimeout_ > 0 ? std::min(connectTimeout_, limit) : limit;
}

void Connection::disconnect() {
    for (DataSet* ds : QList<DataSet*>(dataSets_))
        ds->close();
    closeLink();
}

void Connection::closeLink() {
    if (conn_) {
        // The goodbye to the server goes only as far as the socket takes it at once.
        PQsetnonblocking(conn_, 1);
        PQfinish(conn_);
        conn_ = nullptr;
        emit connectedChanged(false);
    }
}

bool Connection::isConnected() const {
    return conn_ && PQstatus(conn_) == CONNECTION_OK;
}

bool Connection::pollLink() {
    if (!isConnected())
        return false;
    // An idle link gets only what the server sends of its own accord: when it ends the session,
    // its last message and then the end of the stream, which two reads find.
    for (int read = 0; read < 2 && isConnected() && socketEvents(PQsocket(conn_), POLLIN, 0) > 0; ++read)
        PQconsumeInput(conn_);
    if (isConnected())
        return true;
    emit connectedChanged(false);
    return false;
}

bool Connection::inTransaction() const {
    if (!isConnected())
        return false;
    const auto status = PQtransactionStatus(conn_);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

void Connection::begin() {
    exec(QStringLiteral("BEGIN"));
    unitOpen_ = true;
}

void Connection::commit() {
    if (!inTransaction()) {
        const bool lost = std::exchange(unitOpen_, false);
        throw DbError(lost ? QStringLiteral("08003") : QStringLiteral("25P01"),
                      lost ? UnitLostMessage : QStringLiteral("Açık bir işlem (transaction) yok."));
    }
    unitOpen_ = false;
    if (PQtransactionStatus(conn_) == PQTRANS_INERROR) {
        rollback();
        throw DbError(QStringLiteral("25P02"), QStringLiteral("İşlem hatalı olduğu için geri alındı."));
    }
    exec(QStringLiteral("COMMIT"));
}

void Connection::rollback() {
    unitOpen_ = false;
    if (inTransaction())
        exec(QStringLiteral("ROLLBACK"));
}

std::unique_ptr<Result> Connection::exec(const QString& sql, const Values& params) {
    // The server dropped the unit with its link: the unit's remaining statements never run on a
    // new link, where each would be committed on its own.
    if (unitOpen_ && !inTransaction())
        throw DbError(QStringLiteral("08003"), UnitLostMessage);
    if (!isConnected())
        connect();
    return run(sql, params);
}

void Connection::execScript(const QString& sql) {
    if (!isConnected())
        connect();
    pg_result* res = PQexec(conn_, sql.toUtf8().constData());
    const auto status = PQresultStatus(res);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY) {
        PQclear(res);
        return;
    }
    const QString state = QString::fromLatin1(PQresultErrorField(res, PG_DIAG_SQLSTATE));
    const QString message = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
    PQclear(res);
    throw DbError::fromServer(state.isEmpty() ? QStringLiteral("08006") : state, message);
}

std::unique_ptr<Result> Connection::run(const QString& sql, const Values& params) {
    const QByteArray text = sql.toUtf8();
    std::vector<QByteArray> buffers;
    std::vector<const char*> pointers;
    std::vector<int> lengths, formats;
    buffers.reserve(size_t(params.size()));
    for (const Value& v : params) {
        buffers.push_back(v.toParamText());
        pointers.push_back(v.isNull() ? nullptr : buffers.back().constData());
        lengths.push_back(int(buffers.back().size()));
        formats.push_back(v.kind() == Value::Kind::Bytes ? 1 : 0);
    }
    // Parameter types are left to the server, as for literals in the text: a text bound
    // against an integer column is read as an integer, a Null takes the column's type.
    // A link with a limit on its waits sends without blocking and watches the time; one without
    // (the benchmark's, a test's) lets the client library wait, which is slightly quicker.
    pg_result* res =
        replyTimeoutMs_ > 0 || (heartbeat_ && heartbeat_->beating())
            ? runWithin(text, int(params.size()), pointers.data(), lengths.data(), formats.data())
            : PQexecParams(conn_, text.constData(), int(params.size()), nullptr, pointers.data(),
                           lengths.data(), formats.data(), 0);
    const auto status = PQresultStatus(res);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return std::make_unique<Result>(res);
    QString state = QString::fromLatin1(PQresultErrorField(res, PG_DIAG_SQLSTATE));
    QString message = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY));
    if (message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
    PQclear(res);
    if (state.isEmpty())
        state = QStringLiteral("08006");
    if (PQstatus(conn_) != CONNECTION_OK)
        emit connectedChanged(false);
    throw DbError::fromServer(state, message);
}

pg_result* Connection::runWithin(const QByteArray& text, int count, const char* const* values,
                                 const int* lengths, const int* formats) {
    const auto sent = Heartbeat::Clock::now();
    const QDeadlineTimer deadline =
        replyTimeoutMs_ > 0 ? QDeadlineTimer(replyTimeoutMs_) : QDeadlineTimer(QDeadlineTimer::Forever);
    // Sending waits on nothing either: the time-outs alone say how long the statement may take.
    PQsetnonblocking(conn_, 1);
    if (!PQsendQueryParams(conn_, text.constData(), count, nullptr, values, lengths, formats, 0))
        return nullptr;
    // The last result counts, as with PQexecParams.
    pg_result* last = nullptr;
    while (awaitReply(deadline, sent)) {
        pg_result* res = PQgetResult(conn_);
        if (!res)
            return last;
        PQclear(last);
        last = res;
    }
    PQclear(last);
    // The server may still run the statement it has taken: what it wrote is read again after the
    // reconnect, never sent a second time.
    abandonLink();
    // Told as a link the client library lost.
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Heartbeat::Clock::now() - sent);
    throw DbError::fromServer(
        QStringLiteral("08006"),
        QStringLiteral("Sunucu %1 ms içinde yanıt vermedi; bağlantı kapatıldı.").arg(waited.count()));
}

bool Connection::awaitReply(const QDeadlineTimer& deadline, Heartbeat::Clock::time_point sent) {
    // With a heartbeat the wait looks at it again at least this often.
    constexpr int HeartbeatSliceMs = 100;
    for (;;) {
        const int unsent = PQflush(conn_);
        // A failed link is reported by the next result, which then comes at once.
        if (unsent < 0 || (unsent == 0 && !PQisBusy(conn_)))
            return true;
        if (deadline.hasExpired())
            return false;
        if (heartbeat_ && heartbeat_->outwaited(sent)) {
            // As a check that got no answer: the next command fails at once.
            heartbeat_->unanswered();
            return false;
        }
        // Forever: -1.
        int wait = int(std::min<qint64>(deadline.remainingTime(), std::numeric_limits<int>::max()));
        if (heartbeat_)
            wait = wait < 0 ? HeartbeatSliceMs : std::min(wait, HeartbeatSliceMs);
        const int events = socketEvents(PQsocket(conn_), short(POLLIN | (unsent ? POLLOUT : 0)), wait);
        // A socket that cannot be watched counts as no reply.
        if (events < 0)
            return false;
        if (events > 0 && !PQconsumeInput(conn_))
            return true;
    }
}

void Connection::abandonLink() {
    // Closed with no lingering, the socket is reset at once: the kernel neither keeps the bytes
    // that the server has not acknowledged nor sends them again when the packets flow again, as it
    // does for a socket closed the usual way. Such a late statement would run after its caller was
    // told that the link was lost, and after the screen read what the server holds.
    if (conn_) {
        const linger reset{1, 0};
        setsockopt(PQsocket(conn_), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }
    closeLink();
}

Transaction::Transaction(Connection& conn)
    : conn_(conn) {
    if (!conn_.inTransaction()) {
        conn_.begin();
        owner_ = true;
    }
}

Transaction::~Transaction() {
    if (owner_ && !done_) {
        try {
            conn_.rollback();
        } catch (const DbError&) {
            // The link is gone; the server has dropped the transaction with it.
        }
    }
}

void Transaction::commit() {
    if (owner_ && !done_) {
        done_ = true;
        conn_.commit();
    }
}

void Transaction::rollback() {
    if (owner_ && !done_) {
        done_ = true;
        conn_.rollback();
    }
}

} // namespace db
