#pragma once

class QDate;
namespace db {
class Query;
}

// The statements of the monthly cash report: the payment columns of the bills summed by month of
// a year, by day of a month or by day of a date range (business dates), each opened in its page's
// query with the columns first, NAKIT, K.KARTI, TOPLAM (cash and card), TICKET, OTEL, CARI and
// TOPLAM_1 (all kinds), rows in calendar order.
class TKasaAylikSorgu {
public:
    // First column Ay, the month's Turkish name.
    static void OpenYear(db::Query& query, int yil);
    // First column Gun, the day of the month; month 1 to 12.
    static void OpenMonth(db::Query& query, int yil, int ay);
    // First column Tarih, "DD.MM.YYYY"; both days included.
    static void OpenDates(db::Query& query, const QDate& bas, const QDate& son);
};
