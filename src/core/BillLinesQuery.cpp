#include "BillLinesQuery.h"

TBillLinesQuery::TBillLinesQuery(db::Connection& conn, const QString& sql)
    : db::Query(conn, sql) {}

void TBillLinesQuery::Load(int adisyonId) {
    // Another bill's lines go before the read: they never stand under this bill, not even when its
    // own cannot be read.
    if (adisyonId != adisyonId_ || adisyonId <= 0)
        close();
    adisyonId_ = adisyonId;
    if (adisyonId <= 0)
        return;
    setParam(QStringLiteral("FISID"), adisyonId);
    open();
}
