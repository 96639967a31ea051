#pragma once

#include <QString>

class QDate;
class TDM;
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

    // Whether the bill is closed: a closing time and a table number beginning with "Z".
    static bool IsClosed(TDM& dm, int adisyonId);
    // Reopens a bill that is closed as the database has it now: table number without its "Z", no
    // closing time, and the account movement of its payment removed (logged), in one unit of
    // work. False when the bill is not closed.
    static bool Reopen(TDM& dm, int adisyonId);
    // Deletes a bill into the archive, the reason kept in its description, in one unit of work.
    static bool Delete(TDM& dm, int adisyonId, const QString& reason);
};
