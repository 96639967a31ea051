#pragma once

#include <QString>

namespace db {
class Query;
}

// The statements of the products on sale, each opened in the window's own query: every product,
// those on the sales screen (GOSTER 1), those off it (GOSTER 0), a name search blind to accents
// and case, and a barcode search.
class TSatistaUrunSorgu {
public:
    static void All(db::Query& list);
    static void OnSale(db::Query& list);
    static void NotOnSale(db::Query& list);
    // The products whose name contains the text as typed (LIKE wildcards keep their meaning);
    // false, the list unchanged, for a text shorter than two characters without its blanks.
    static bool ByName(db::Query& list, const QString& typed);
    // The products whose barcode, without blanks around it, is the typed one without its blanks;
    // false, the list unchanged, for an empty text.
    static bool ByBarcode(db::Query& list, const QString& typed);
};
