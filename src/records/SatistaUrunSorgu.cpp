/*
 * Opens one of the product lists in the caller's query. ID closes each sort, so products with
 * equal names or barcodes keep a fixed order. The two searches check the typed text first and
 * return false before they touch the list.
 */
#include "SatistaUrunSorgu.h"

#include "platform/db/Query.h"

void TSatistaUrunSorgu::All(db::Query& list) {
    list.open(QStringLiteral("SELECT * FROM URUN ORDER BY ADI ASC, ID ASC"));
}

// A product whose GOSTER is Null is in neither this list nor that of NotOnSale.
void TSatistaUrunSorgu::OnSale(db::Query& list) {
    list.open(QStringLiteral("SELECT * FROM URUN WHERE GOSTER = 1 ORDER BY ADI ASC, ID ASC"));
}

void TSatistaUrunSorgu::NotOnSale(db::Query& list) {
    list.open(QStringLiteral("SELECT * FROM URUN WHERE GOSTER = 0 ORDER BY ADI ASC, ID ASC"));
}

bool TSatistaUrunSorgu::ByName(db::Query& list, const QString& typed) {
    // Blanks are dropped for the length test only: " a " is refused, while "ab " is searched with
    // its blank.
    if (typed.trimmed().size() < 2)
        return false;
    // Both sides folded alike; the index on search_fold(ADI) serves the pattern.
    list.open(QStringLiteral("SELECT * FROM URUN WHERE search_fold(ADI) LIKE search_fold(:ADI) ESCAPE '' "
                             "ORDER BY ADI ASC, ID ASC"),
              {u'%' + typed + u'%'});
    return true;
}

bool TSatistaUrunSorgu::ByBarcode(db::Query& list, const QString& typed) {
    const QString barkod = typed.trimmed();
    if (barkod.isEmpty())
        return false;
    list.open(QStringLiteral("SELECT * FROM URUN WHERE btrim(BARKOD) = :BARKOD ORDER BY BARKOD ASC, ID ASC"),
              {barkod});
    return true;
}
