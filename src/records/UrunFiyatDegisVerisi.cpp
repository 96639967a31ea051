/*
 * Reads what a price change on a bill line needs: the line with its bill, the product's price and
 * the line's quantity. Each call asks the database anew and nothing is written or kept.
 */
#include "UrunFiyatDegisVerisi.h"

#include "core/DMUnit.h"
#include "platform/db/Query.h"

TUrunFiyatDegisVerisi::TUrunFiyatDegisVerisi(TDM& dm)
    : dm_(dm) {}

std::unique_ptr<db::Query> TUrunFiyatDegisVerisi::Line(int adisyonId, int satirId) {
    // The bill leads and the line's ID stands in the join condition, so a bill without that line
    // still gives a row, with SATIRID Null. In the WHERE clause the condition would drop the row,
    // and a missing line would look like a missing bill.
    auto line = std::make_unique<db::Query>(
        dm_.Conn, QStringLiteral("SELECT B.KSAATI IS NULL AS ACIK, A.ID AS SATIRID, A.URUNKODU, U.ADI, "
                                 "A.ACIKLAMA, A.ADET, A.BIRIMFIYAT, A.TUTAR, A.KdvOran, A.KdvTutari, "
                                 "A.KDVHaricTutar, A.IskontaOran, A.IskontaTutar FROM A_Adisyon AS B "
                                 "LEFT JOIN A_AdsSatir AS A ON A.FISID = B.ID AND A.ID = :SATIRID "
                                 "LEFT JOIN URUN AS U ON A.URUNKODU = U.KODU WHERE B.ID = :FISID"));
    line->setParam(QStringLiteral("SATIRID"), satirId);
    line->setParam(QStringLiteral("FISID"), adisyonId);
    line->open();
    return line;
}

std::optional<db::Money> TUrunFiyatDegisVerisi::ProductPrice(const QString& urunKodu) {
    db::Query product(dm_.Conn, QStringLiteral("SELECT FIYAT FROM URUN WHERE KODU = :KODU"));
    product.setParam(QStringLiteral("KODU"), urunKodu);
    product.open();
    // No value keeps an unknown product apart from one whose price is 0.
    if (product.isEmpty())
        return std::nullopt;
    return product.money(QStringLiteral("FIYAT"));
}

db::Money TUrunFiyatDegisVerisi::LineQuantity(int satirId) {
    return dm_.ScalarVar(QStringLiteral("SELECT ADET FROM A_AdsSatir WHERE ID = :ID"), {satirId}).toMoney();
}
