#pragma once

#include "RecordParts.h"

#include <QString>
#include <QStringList>

class TDM;
namespace db {
class Query;
}

// The statements of the product list: the products with their group names, opened in the
// list's own query, and the delete of a product with its recipe lines.
class TUrunListesiSorgu {
public:
    // The sort choices of the list.
    static const QStringList& SortColumns();

    // As the main menu opens the list: by group, then by code.
    static void ByGroup(db::Query& list);
    // Every product, sorted by the chosen column.
    static void All(db::Query& list, const QString& sortColumn);
    // The products whose code and name contain the typed texts, ignoring case (LIKE wildcards
    // keep their meaning); an empty text drops its condition.
    static void Search(db::Query& list, const QString& kodu, const QString& adi, const QString& sortColumn);
    // What refers to a product: stock movements, bill lines, recipe lines and features; each
    // guard counts on :URUNKODU.
    static const QList<TUsageGuard>& UsageGuards();
    // The product and its recipe lines, each logged as deleted, in one unit of work that first
    // locks the product and asks the usage guards again: a sale or a code change on another
    // terminal either waits for the delete or is seen by it. Returns why nothing was deleted
    // (the guards' texts, or the product is gone); empty when it was deleted.
    static QString Delete(TDM& dm, const QString& id);
};
