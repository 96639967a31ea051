/*
 * Takes the highest key of four tables before a run and afterwards deletes the rows above those
 * keys. The keys stay text from the query to the DELETE statements they are joined into.
 */
#include "RunRows.h"

#include <cstdio>
#include <libpq-fe.h>
#include <stdexcept>

namespace bench {

namespace {

// A failed query and an empty value both end as an exception carrying the SQL text. An empty table
// is no failure: COALESCE gives 0.
QByteArray scalar(pg_conn* raw, const char* sql) {
    PGresult* res = PQexec(raw, sql);
    const QByteArray value = PQresultStatus(res) == PGRES_TUPLES_OK ? QByteArray(PQgetvalue(res, 0, 0)) : "";
    PQclear(res);
    if (value.isEmpty())
        throw std::runtime_error(sql);
    return value;
}

} // namespace

RunRows::RunRows(pg_conn* raw)
    : raw_(raw)
    , lastBill_(scalar(raw, "SELECT COALESCE(max(ID), 0) FROM A_Adisyon"))
    , lastLine_(scalar(raw, "SELECT COALESCE(max(ID), 0) FROM A_AdsSatir"))
    , lastMovement_(scalar(raw, "SELECT COALESCE(max(ID), 0) FROM A_MusIslem"))
    , lastLog_(scalar(raw, "SELECT COALESCE(max(LOGID), 0) FROM LOG")) {}

// Lines go by FISID or by ID, so a new line on an older bill is removed too.
void RunRows::remove() const {
    const QByteArray deletion = "DELETE FROM A_AdsSatir WHERE FISID > " + lastBill_ + " OR ID > " +
                                lastLine_ + "; DELETE FROM A_MusIslem WHERE ID > " + lastMovement_ +
                                "; DELETE FROM A_Adisyon WHERE ID > " + lastBill_ +
                                "; DELETE FROM LOG WHERE LOGID > " + lastLog_;
    // The deletions are one unit; the clean-up of the dead rows runs on its own.
    for (const QByteArray& sql :
         {deletion, QByteArray("VACUUM (ANALYZE) A_Adisyon, A_AdsSatir, A_MusIslem, LOG")}) {
        PGresult* res = PQexec(raw_, sql.constData());
        const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
        PQclear(res);
        // Printed, not thrown: the sale run calls this from a scope guard, during whose destructor
        // an exception would end the program.
        if (!ok) {
            std::fprintf(stderr, "Kıyaslamanın eklediği satırlar silinemedi: %s", PQerrorMessage(raw_));
            return;
        }
    }
}

} // namespace bench
