#pragma once

#include <QDate>

namespace db {
class Query;
}

// The bill list's date query without its window: every bill of a range of business dates, open
// or closed, through the list's own statement (TAdisyonListesiSorgu) without the invoiced-only
// condition; the rows stay in the query as the list holds them. Returns the number of rows.
int OpenBillList(db::Query& list, const QDate& bas, const QDate& son);
