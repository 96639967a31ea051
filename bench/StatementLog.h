#pragma once

#include <optional>
#include <string>
#include <vector>

struct pg_conn;

namespace bench {

// One statement as our data-access layer handed it to libpq.
struct Statement {
    std::string sql;
    std::vector<std::optional<std::string>> params;
    std::vector<int> lengths;
    std::vector<int> formats;
    // The first value of the first row of the statement's result, when it was
    // INSERT … RETURNING ID: the key the layer got back.
    std::string returnedId;
};

// The parameters of the layer's last connect, as handed to libpq.
struct ConnectParams {
    std::vector<std::string> keys;
    std::vector<std::optional<std::string>> values;
    int expandDbname = 0;
};

// Records what the layer sends to libpq between start() and stop(), so that the floor of a
// figure is made of exactly the same statements. It sits between the layer and libpq by
// defining libpq's PQexecParams and PQconnectdbParams in this program and passing every call on
// to the library's own functions.
class StatementLog {
public:
    static void start();
    static std::vector<Statement> stop();
    static const ConnectParams& lastConnect();
};

// Sends recorded statements straight through libpq, with no layer of ours: the floor. A key the
// server returns for an INSERT … RETURNING ID takes the place of the recorded key in every later
// statement of the same replayer (as a whole number in the text and in the parameters), so that a
// replay works on rows of its own (a twin bill) instead of the layer's.
class Replayer {
public:
    explicit Replayer(pg_conn* conn)
        : conn_(conn) {}

    // Recorded statements with the keys known so far put in, ready to send.
    struct Batch {
        std::vector<Statement> recorded;
        std::vector<Statement> ready;
        size_t knownIds = 0;
    };
    // Made before the clock starts, so that the floor holds nothing but libpq and the server.
    Batch prepare(std::vector<Statement> recorded) const;
    // Sends the batch; a statement after a newly returned key gets the keys put in again.
    void run(const Batch& batch);
    // The key the replay got in place of a recorded one; the recorded key when none.
    std::string mapped(const std::string& recordedId) const;

    // A connection opened with the recorded parameters; throws when it fails.
    static pg_conn* connect(const ConnectParams& params);

private:
    std::string substituted(const std::string& text) const;
    Statement substituted(const Statement& statement) const;

    pg_conn* conn_;
    std::vector<std::pair<std::string, std::string>> ids_;
};

} // namespace bench
