/*
 * Delegates the statement to BillsOfDates, then counts the rows in the caller's query.
 */
#include "BillListPath.h"

#include "core/AdisyonListesiSorgu.h"
#include "platform/db/Query.h"

int OpenBillList(db::Query& list, const QDate& bas, const QDate& son) {
    TAdisyonListesiSorgu::BillsOfDates(list, bas, son, QString());
    return list.recordCount();
}
