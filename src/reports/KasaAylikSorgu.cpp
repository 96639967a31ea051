#include "KasaAylikSorgu.h"

#include "platform/db/Query.h"

namespace {

void reopen(db::Query& query, const QString& sql, const db::Values& params) {
    query.close();
    query.setSql(sql);
    query.setParams(params);
    query.open();
}

} // namespace

void TKasaAylikSorgu::OpenYear(db::Query& query, int yil) {
    reopen(query, QStringLiteral("SELECT * FROM up_KasaYillik(:YIL)"), {yil});
}

void TKasaAylikSorgu::OpenMonth(db::Query& query, int yil, int ay) {
    reopen(query, QStringLiteral("SELECT * FROM up_KasaAylik(:YIL, :AY)"), {yil, ay});
}

void TKasaAylikSorgu::OpenDates(db::Query& query, const QDate& bas, const QDate& son) {
    reopen(query, QStringLiteral("SELECT * FROM up_KasaTarihAraligi(:T1, :T2)"), {bas, son});
}
