/*
 * Records the statements sent through PQexecParams and replays them on a bare connection to give a
 * floor to compare with. The two extern "C" functions stand in front of libpq's own, copy what
 * passes and forward it. Between start() and stop() the statements collect in a global list, which
 * a Replayer turns into a batch and runs. Its ids_ pairs each recorded key with the key its own
 * insert received, so that later statements reach its own rows. The globals have no lock, so
 * recorded calls must come from one thread.
 */
#include "StatementLog.h"

#include <cctype>
#include <dlfcn.h>
#include <libpq-fe.h>
#include <stdexcept>

namespace {

bool recording = false;
std::vector<bench::Statement> recorded;
bench::ConnectParams lastConnectParams;

template <typename F> F libraryFunction(const char* name) {
    // RTLD_NEXT looks past this program's own definition; finding that one instead would make the
    // wrapper call itself without end.
    void* function = dlsym(RTLD_NEXT, name);
    if (!function)
        throw std::runtime_error(std::string("libpq işlevi bulunamadı: ") + name);
    return reinterpret_cast<F>(function);
}

using ExecParams = PGresult* (*)(PGconn*, const char*, int, const Oid*, const char* const*, const int*,
                                 const int*, int);
using ConnectDbParams = PGconn* (*)(const char* const*, const char* const*, int);

ExecParams realExecParams() {
    // The static keeps the address, so the lookup happens once and later calls don't pay for it.
    static const ExecParams function = libraryFunction<ExecParams>("PQexecParams");
    return function;
}

ConnectDbParams realConnectDbParams() {
    static const ConnectDbParams function = libraryFunction<ConnectDbParams>("PQconnectdbParams");
    return function;
}

bool isReturningId(const std::string& sql) {
    const auto at = sql.rfind("RETURNING ID");
    // The text must end exactly here, 12 being the length of "RETURNING ID"; a trailing semicolon
    // or a second column makes it no match. The npos test comes first because adding 12 to npos
    // would wrap round.
    return at != std::string::npos && at + 12 == sql.size();
}

bool isWordChar(char c) {
    // The dot counts as part of a word so that neither half of 12.50 is taken for an ID. The cast
    // is needed because isalnum is undefined for negative char values, as in UTF-8 text.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

} // namespace

// The layer's calls land here first (this program's definitions take precedence over the
// library's) and go on to libpq unchanged.
extern "C" PGresult* PQexecParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                                  const char* const* paramValues, const int* paramLengths,
                                  const int* paramFormats, int resultFormat) {
    PGresult* res = realExecParams()(conn, command, nParams, paramTypes, paramValues, paramLengths,
                                     paramFormats, resultFormat);
    if (!recording)
        return res;
    bench::Statement statement;
    statement.sql = command;
    for (int i = 0; i < nParams; ++i) {
        // A null pointer is SQL NULL and is kept apart from an empty string.
        statement.params.push_back(paramValues && paramValues[i] ? std::optional<std::string>(paramValues[i])
                                                                 : std::nullopt);
        statement.lengths.push_back(paramLengths ? paramLengths[i] : 0);
        statement.formats.push_back(paramFormats ? paramFormats[i] : 0);
    }
    // Only the first row's key is kept, as the recorded side of a pair in ids_.
    if (isReturningId(statement.sql) && PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) > 0)
        statement.returnedId = PQgetvalue(res, 0, 0);
    recorded.push_back(std::move(statement));
    return res;
}

extern "C" PGconn* PQconnectdbParams(const char* const* keywords, const char* const* values,
                                     int expand_dbname) {
    // Copied as strings, because the caller's arrays need not outlive the call. The keyword array
    // ends with a null pointer.
    bench::ConnectParams params;
    for (int i = 0; keywords[i]; ++i) {
        params.keys.emplace_back(keywords[i]);
        params.values.push_back(values[i] ? std::optional<std::string>(values[i]) : std::nullopt);
    }
    params.expandDbname = expand_dbname;
    lastConnectParams = std::move(params);
    return realConnectDbParams()(keywords, values, expand_dbname);
}

namespace bench {

void StatementLog::start() {
    // stop() moves the list out, which leaves its content unspecified, so each recording clears it
    // first.
    recorded.clear();
    recording = true;
}

std::vector<Statement> StatementLog::stop() {
    recording = false;
    return std::move(recorded);
}

const ConnectParams& StatementLog::lastConnect() {
    return lastConnectParams;
}

// Replaces whole numbers that stand alone and equal a recorded key. With 812 paired to 907, "ID =
// 812" becomes "ID = 907", while T812, 8120 and 812.50 stay as they are.
std::string Replayer::substituted(const std::string& text) const {
    if (ids_.empty())
        return text;
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // A digit that follows a word character belongs to a name or a longer number and is copied
        // as it is.
        if (!std::isdigit(static_cast<unsigned char>(text[i])) || (i > 0 && isWordChar(text[i - 1]))) {
            out += text[i++];
            continue;
        }
        size_t end = i;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        const std::string number = text.substr(i, end - i);
        out += end < text.size() && isWordChar(text[end]) ? number : mapped(number);
        i = end;
    }
    return out;
}

// The first matching pair wins, and a number without a pair comes back unchanged.
std::string Replayer::mapped(const std::string& recordedId) const {
    for (const auto& [from, to] : ids_)
        if (from == recordedId)
            return to;
    return recordedId;
}

Statement Replayer::substituted(const Statement& statement) const {
    Statement out = statement;
    out.sql = substituted(statement.sql);
    for (size_t i = 0; i < out.params.size(); ++i) {
        // Null and binary parameters are left alone; a replaced text may change size, so its
        // length is set again.
        if (out.params[i] && out.formats[i] == 0) {
            out.params[i] = substituted(*out.params[i]);
            out.lengths[i] = int(out.params[i]->size());
        }
    }
    return out;
}

// Substitution is done here, ahead of run(), so that the timed replay spends nothing on it. The
// recorded originals and the number of known pairs are kept in case run() must substitute again.
Replayer::Batch Replayer::prepare(std::vector<Statement> recorded) const {
    Batch batch;
    for (const Statement& statement : recorded)
        batch.ready.push_back(substituted(statement));
    batch.recorded = std::move(recorded);
    batch.knownIds = ids_.size();
    return batch;
}

void Replayer::run(const Batch& batch) {
    for (size_t n = 0; n < batch.ready.size(); ++n) {
        std::optional<Statement> late;
        // An insert earlier in the batch may have added a pair after prepare(). If it paired 812
        // with 907, the remaining statements are rebuilt with 907. They start from the recorded
        // text, so a number already replaced isn't mapped a second time.
        if (ids_.size() != batch.knownIds)
            late = substituted(batch.recorded[n]);
        const Statement& sent = late ? *late : batch.ready[n];
        std::vector<const char*> values;
        values.reserve(sent.params.size());
        for (const auto& param : sent.params)
            values.push_back(param ? param->c_str() : nullptr);
        // Calling the real function keeps the replay out of the log. The value pointers point into
        // sent, which lives until the end of this pass.
        PGresult* res = realExecParams()(conn_, sent.sql.c_str(), int(values.size()), nullptr, values.data(),
                                         sent.lengths.data(), sent.formats.data(), 0);
        const ExecStatusType status = PQresultStatus(res);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // The message belongs to the result, so it is copied before PQclear frees it.
            const std::string message = PQresultErrorMessage(res);
            PQclear(res);
            throw std::runtime_error("Taban sorgusu başarısız: " + message + sent.sql);
        }
        // returnedId is still the recorded key, as substitution leaves it alone, so this pairs the
        // old key with the new one.
        if (!sent.returnedId.empty() && PQntuples(res) > 0)
            ids_.emplace_back(sent.returnedId, PQgetvalue(res, 0, 0));
        PQclear(res);
    }
}

// The caller owns the connection and must close it with PQfinish. Going straight to the real
// function leaves lastConnect() as it was.
pg_conn* Replayer::connect(const ConnectParams& params) {
    std::vector<const char*> keys, values;
    for (size_t i = 0; i < params.keys.size(); ++i) {
        keys.push_back(params.keys[i].c_str());
        values.push_back(params.values[i] ? params.values[i]->c_str() : nullptr);
    }
    // libpq finds the end of the arrays by a null keyword.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* conn = realConnectDbParams()(keys.data(), values.data(), params.expandDbname);
    if (PQstatus(conn) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(conn);
        // A failed attempt still returns an object that must be released, after its message has
        // been copied.
        PQfinish(conn);
        throw std::runtime_error("Taban bağlantısı kurulamadı: " + message);
    }
    return conn;
}

} // namespace bench
