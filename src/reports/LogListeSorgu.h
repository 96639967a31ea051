#pragma once

#include "platform/db/Query.h"

#include <QDate>

// The texts of the change-log list's four search fields; an empty one searches nothing.
struct TLogArama {
    QString KayitNo;
    QString Kullanici;
    QString Degisiklik;
    QString Tablo;
};

// The statements of the change-log list: the rows of LOG, all of them, of a date range or as the
// search fields find them.
class TLogListeSorgu {
public:
    explicit TLogListeSorgu(db::Connection& conn);

    db::Query QLOGLISTE;

    // Every row, the newest day first.
    void AllRows();
    // The rows of the days from start to end, both included, the oldest first; none when the
    // end lies before the start.
    void DateRange(const QDate& start, const QDate& end);
    // The rows whose columns contain the typed texts (LIKE wildcards keep their meaning, case is
    // ignored), in LOGID order; with no text, every row.
    void Search(const TLogArama& arama);
};
