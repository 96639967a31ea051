/*
 * Puts a movement statement together from a fixed head, the conditions joined with AND and a
 * checked sort column, then opens it in the caller's query. The public methods choose the
 * conditions and list their values in the order in which the placeholders appear.
 */
#include "UrunHareketSorgu.h"

#include "platform/db/Query.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <stdexcept>

namespace {

// The name comes from a subquery, so a movement whose product no longer exists stays in the list
// with a Null URUNADI.
const QString Head = QStringLiteral(
    "SELECT URUNHAR.*, (SELECT ADI FROM URUN WHERE KODU = URUNHAR.KODU) AS URUNADI FROM URUNHAR");

// The order column is one of the fixed choices, never a typed text.
QString orderBy(const QString& column) {
    // A column name cannot be a bound parameter and goes into the statement as text. The
    // comparison is exact, so "tarih" is refused too, and the exception leaves before the list is
    // opened.
    if (!TUrunHareketSorgu::OrderColumns().contains(column))
        throw std::invalid_argument("Geçersiz sıralama alanı: " + column.toStdString());
    // Movements of one product code keep the order of their dates.
    return QStringLiteral(" ORDER BY %1 ASC, TARIH ASC, ID ASC").arg(column);
}

void openList(db::Query& list, const QStringList& conditions, const QString& orderColumn,
              const db::Values& params) {
    const QString where = conditions.isEmpty()
                              ? QString()
                              : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    list.open(Head + where + orderBy(orderColumn), params);
}

} // namespace

const QStringList& TUrunHareketSorgu::OrderColumns() {
    static const QStringList columns = {QStringLiteral("TARIH"), QStringLiteral("KODU")};
    return columns;
}

void TUrunHareketSorgu::AllDates(db::Query& list, const QString& urunKodu, const QString& orderColumn) {
    if (urunKodu.isEmpty())
        openList(list, {}, orderColumn, {});
    else
        openList(list, {QStringLiteral("KODU = :KODU")}, orderColumn, {urunKodu});
}

void TUrunHareketSorgu::DateRange(db::Query& list, const QString& urunKodu, const QDate& bas,
                                  const QDate& son, const QString& orderColumn) {
    const QString range = QStringLiteral("(TARIH >= :BAS AND TARIH < :SON)");
    const QDateTime from(bas, QTime(0, 0));
    // From the 1st to the 3rd reads from midnight of the 1st to before midnight of the 4th, so the
    // last moment of the 3rd still counts. Equal days cover one whole day; a son before bas gives
    // an empty list.
    const QDateTime until(son.addDays(1), QTime(0, 0));
    if (urunKodu.isEmpty())
        openList(list, {range}, orderColumn, {from, until});
    else
        openList(list, {QStringLiteral("KODU = :KODU"), range}, orderColumn, {urunKodu, from, until});
}
