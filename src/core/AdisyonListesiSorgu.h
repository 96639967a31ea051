#pragma once

#include <QString>

class QDate;
namespace db {
class Query;
}

// The bill list's statements: the bill headers of every department and table with their
// department and waiter names, the open ones or all of a range of business dates, opened in the
// list's own query. invoicedFilter is the condition put in front of the list's own: empty, or
// " FATURALI=1 AND ".
class TAdisyonListesiSorgu {
public:
    static void OpenBills(db::Query& list, const QString& invoicedFilter);
    // From bas to son, both days included.
    static void BillsOfDates(db::Query& list, const QDate& bas, const QDate& son,
                             const QString& invoicedFilter);
};
