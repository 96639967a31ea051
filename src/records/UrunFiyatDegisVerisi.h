#pragma once

#include "platform/db/Money.h"

#include <QString>
#include <memory>
#include <optional>

class TDM;

namespace db {
class Query;
}

// The statements of the bill-line price change, without its window.
class TUrunFiyatDegisVerisi {
public:
    explicit TUrunFiyatDegisVerisi(TDM& dm);

    // The line read with its bill in one statement, open: ACIK (the bill is open), SATIRID (Null
    // when the line is not on the bill), URUNKODU, ADI, ACIKLAMA, ADET, BIRIMFIYAT, TUTAR, KdvOran,
    // KdvTutari, KDVHaricTutar, IskontaOran and IskontaTutar. Empty when the bill is gone.
    std::unique_ptr<db::Query> Line(int adisyonId, int satirId);
    // FIYAT of the product; nothing when no product has that code.
    std::optional<db::Money> ProductPrice(const QString& urunKodu);
    // ADET of the line; 0 when it is gone.
    db::Money LineQuantity(int satirId);

private:
    TDM& dm_;
};
