/*
 * Builds the SQL of the product list and runs it on a query the caller owns, and deletes one
 * product inside a transaction. Two of the three list statements share a product select and put a
 * checked sort column behind it; the third joins the groups and has a fixed order. The delete runs
 * in a strict order: lock the row, ask the guards, delete the recipe lines, delete the product,
 * commit.
 */
#include "UrunListesiSorgu.h"

#include "core/DMUnit.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <stdexcept>

namespace {

// The group name comes from a subselect, so a product whose GRUP matches no group still appears,
// with a null GRUPADI. The text ends at the table name so that a WHERE or ORDER BY can follow.
const QString Products =
    QStringLiteral("SELECT URUN.*, (SELECT ADI FROM UGRUP WHERE KODU = URUN.GRUP) AS GRUPADI FROM URUN");

// The sort column is one of the fixed choices, never a typed text.
QString orderBy(const QString& column) {
    // A column name cannot be bound as a parameter and goes into the text itself, so anything
    // outside SortColumns() throws before a statement is built.
    if (!TUrunListesiSorgu::SortColumns().contains(column))
        throw std::invalid_argument("Geçersiz sıralama alanı: " + column.toStdString());
    // ID breaks ties, so products with the same name or group keep one order from one opening to
    // the next.
    return QStringLiteral(" ORDER BY %1 ASC, ID ASC").arg(column);
}

} // namespace

const QStringList& TUrunListesiSorgu::SortColumns() {
    static const QStringList columns = {QStringLiteral("KODU"), QStringLiteral("ADI"),
                                        QStringLiteral("GRUP")};
    return columns;
}

void TUrunListesiSorgu::ByGroup(db::Query& list) {
    list.open(QStringLiteral("SELECT U.*, G.ADI AS GRUPADI FROM URUN U LEFT JOIN UGRUP G ON U.GRUP = G.KODU "
                             "ORDER BY U.GRUP, U.KODU ASC, U.ID ASC"));
}

void TUrunListesiSorgu::All(db::Query& list, const QString& sortColumn) {
    list.open(Products + orderBy(sortColumn));
}

void TUrunListesiSorgu::Search(db::Query& list, const QString& kodu, const QString& adi,
                               const QString& sortColumn) {
    // The always-true condition lets each optional part start with AND. With adi "çay" and an
    // empty kodu, one condition is added and params holds just "%çay%"; values are appended in the
    // order their placeholders enter the text.
    QString where = QStringLiteral(" WHERE 1=1");
    db::Values params;
    if (!adi.isEmpty()) {
        where += QStringLiteral(" AND (ADI ILIKE :ADI ESCAPE '')");
        params.append(u'%' + adi + u'%');
    }
    if (!kodu.isEmpty()) {
        where += QStringLiteral(" AND (KODU ILIKE :KODU ESCAPE '')");
        params.append(u'%' + kodu + u'%');
    }
    list.open(Products + where + orderBy(sortColumn), params);
}

const QList<TUsageGuard>& TUrunListesiSorgu::UsageGuards() {
    static const QList<TUsageGuard> guards = {
        {QStringLiteral("SELECT COUNT(*) AS SAYI FROM URUNHAR WHERE KODU = :URUNKODU"),
         QStringLiteral("-Ürün Fişi Hareketi Var Hareketlerini Silin /")},
        {QStringLiteral("SELECT COUNT(*) AS SAYI FROM A_AdsSatir WHERE URUNKODU = :URUNKODU"),
         QStringLiteral("-Adisyon Satış Var Silinemez / ")},
        {QStringLiteral("SELECT COUNT(*) AS SAYI FROM RECETE WHERE URUNKODU = :URUNKODU"),
         QStringLiteral("-Reçetesi Hareketi Var Silinemez / ")},
        {QStringLiteral("SELECT COUNT(*) AS SAYI FROM UOZELLIK WHERE URUNKODU = :URUNKODU"),
         QStringLiteral("-Ek Özelliği Var Silinemez / ")},
    };
    return guards;
}

QString TUrunListesiSorgu::Delete(TDM& dm, const QString& id) {
    const std::optional<int> key = records::keyOf(id);
    db::Transaction work(dm.Conn);
    // The lock waits for a sale of the product that is being written (the sale holds the row);
    // the guards then see its line. The code is the stored one, whatever the list still shows.
    const QString kodu =
        key ? dm.ScalarStr(QStringLiteral("SELECT KODU FROM URUN WHERE ID = :ID FOR UPDATE"), {*key})
            : QString();
    // An id that is no key and an ID without a row both arrive here as an empty code, and both
    // returns leave before the commit.
    if (kodu.isEmpty())
        return records::RecordGoneMessage;
    if (const QString refusal = records::usageRefusal(dm, UsageGuards(), kodu); !refusal.isEmpty())
        return refusal;
    dm.DeleteWithLog(QStringLiteral("RECETE"), QStringLiteral("URUNKODU"), dm.UserStamp, kodu);
    dm.DeleteWithLog(QStringLiteral("URUN"), QStringLiteral("ID"), dm.UserStamp, id);
    work.commit();
    return {};
}
