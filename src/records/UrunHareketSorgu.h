#pragma once

#include <QString>

class QDate;
namespace db {
class Query;
}

// The statements of the product movements: the URUNHAR rows of one product (or of every product
// when the code is empty) with the product's name, of all dates or of a range of days, opened in
// the window's own query and sorted by the chosen column, TARIH or KODU.
class TUrunHareketSorgu {
public:
    static const QStringList& OrderColumns();

    static void AllDates(db::Query& list, const QString& urunKodu, const QString& orderColumn);
    // From bas's midnight up to, not including, the day after son.
    static void DateRange(db::Query& list, const QString& urunKodu, const QDate& bas, const QDate& son,
                          const QString& orderColumn);
};
