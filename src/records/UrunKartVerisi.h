#pragma once

#include "platform/db/Value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class TDM;

namespace db {
class Query;
}

// The EAN-13 check digit of a 12-digit code, as one character. Throws platform::UserError with
// "EAN-13 için 12 haneli kod girilmeli" for another length and a message of its own for a
// character that is not a digit.
QString Ean13CheckDigit(const QString& code12);

// One line of the product's card text; bold lines stand out in the print window.
struct TCardTextLine {
    QString text;
    bool bold = false;
    bool operator==(const TCardTextLine&) const = default;
};

// The lists a product card chooses codes from by name.
enum class TNameList { Group, Depot, IncomeGroup };

// A barcode a product card proposes, with what the user is told about it. An empty barcode
// leaves the box unchanged.
struct TBarcodeProposal {
    QString barcode;
    QString message;
};

// The statements of the product card, its barcode commands and its labels, without widgets.
class TUrunKartVerisi {
public:
    explicit TUrunKartVerisi(TDM& dm);

    // The names of a list (UGRUP, DEPO or GELIRGRUP), by name.
    QStringList Names(TNameList list);
    // The name of a code, empty when the list has no such code; and the code of a name.
    QString NameOf(TNameList list, const QString& kodu);
    QString CodeOf(TNameList list, const QString& adi);
    // The production printers of A_Yazicilar, by name.
    QStringList PrinterNames();

    // The greatest SIRA of a group's products, blanks trimmed (in numeric order when every one is
    // digits, else in text order); empty when the group has none.
    QString LastSira(const QString& grup);
    // The SIRA the group proposes for a new product: the one after the group's greatest SIRA
    // (after `none` when the group has none), passing over every SIRA whose code, the group code
    // followed by it, is already stored. Empty when every SIRA of that length is taken.
    QString NextSira(const QString& grup, const QString& none);

    // MALIYET from the recipe of the product with this ID, then the server's cost routine for
    // its code; the code the row is stored under.
    QString RecomputeCost(int id);

    // The lines of "F12 Yazdır" for the product with this code.
    QList<TCardTextLine> CardText(const QString& kodu);

    // "Adet Barkod Üret": "100", the next nine-digit serial number and the check digit.
    TBarcodeProposal NextSerialBarcode();
    // "Ağırlık Barkod Üret": the scale barcode the stored product with this code has, else the
    // next scale number.
    TBarcodeProposal ScaleBarcode(const QString& kodu);

    // The label data: KODU, ADI, KDV, FIYAT and BARKOD of the product with this ID, open; empty
    // when the product no longer exists.
    std::unique_ptr<db::Query> LabelProduct(int id);

private:
    TDM& dm_;
};
