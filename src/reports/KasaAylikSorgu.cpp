/*
 * Runs one database function per period, with the year, month or dates bound as parameters; the
 * rows stay open in the caller's query for reading.
 */
#include "KasaAylikSorgu.h"

#include "platform/db/Query.h"

void TKasaAylikSorgu::OpenYear(db::Query& query, int yil) {
    query.open(QStringLiteral("SELECT * FROM up_KasaYillik(:YIL)"), {yil});
}

void TKasaAylikSorgu::OpenMonth(db::Query& query, int yil, int ay) {
    query.open(QStringLiteral("SELECT * FROM up_KasaAylik(:YIL, :AY)"), {yil, ay});
}

void TKasaAylikSorgu::OpenDates(db::Query& query, const QDate& bas, const QDate& son) {
    query.open(QStringLiteral("SELECT * FROM up_KasaTarihAraligi(:T1, :T2)"), {bas, son});
}
