/*
 * Serves a product card with list names and codes, the next free SIRA, barcode proposals, its
 * cost, its printable text and its label data. Proposals are worked out from the stored products
 * and only returned, so a number counts as used once a product is saved with it. RecomputeCost is
 * the method that changes a product. LastSira feeds NextSira, and serial barcodes get their last
 * digit from Ean13CheckDigit.
 */
#include "UrunKartVerisi.h"

#include "core/DMUnit.h"
#include "platform/db/Query.h"
#include "platform/error/UserError.h"
#include "platform/report/Barcode.h"

#include <QSet>
#include <algorithm>

namespace {

// The installation's own prefix of serial barcodes.
const QString SerialPrefix = QStringLiteral("100");
// Nine digits after the three of the prefix make the twelve from which the check digit is
// computed.
constexpr qint64 LastSerialNumber = 999999999;
constexpr int LastScaleNumber = 99999;

// Table names come from this list only, never from what a user typed.
QString tableOf(TNameList list) {
    switch (list) {
    case TNameList::Group:
        return QStringLiteral("UGRUP");
    case TNameList::Depot:
        return QStringLiteral("DEPO");
    case TNameList::IncomeGroup:
        return QStringLiteral("GELIRGRUP");
    }
    return {};
}

// Fills with zeros on the left: 42 at width 9 gives 000000042. A number wider than the width is
// not cut, so callers check their limit first.
QString padded(qint64 number, int width) {
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

} // namespace

QString Ean13CheckDigit(const QString& code12) {
    if (code12.size() != 12)
        throw platform::UserError(QStringLiteral("EAN-13 için 12 haneli kod girilmeli"));
    // The range is compared directly because QChar::isDigit also accepts the digits of other
    // scripts.
    if (!std::all_of(code12.begin(), code12.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        throw platform::UserError(QStringLiteral("EAN-13 kodu yalnızca rakamlardan oluşmalıdır."));
    return QString::number(report::ean13CheckDigit(code12));
}

TUrunKartVerisi::TUrunKartVerisi(TDM& dm)
    : dm_(dm) {}

QStringList TUrunKartVerisi::Names(TNameList list) {
    QStringList names;
    db::Query rows(dm_.Conn, QStringLiteral("SELECT ADI FROM %1 ORDER BY ADI ASC").arg(tableOf(list)));
    rows.open();
    for (; !rows.eof(); rows.next())
        names << rows.text(QStringLiteral("ADI"));
    return names;
}

QString TUrunKartVerisi::NameOf(TNameList list, const QString& kodu) {
    return dm_.ScalarStr(
        QStringLiteral("SELECT ADI FROM %1 WHERE KODU = :KODU ORDER BY ID LIMIT 1").arg(tableOf(list)),
        {kodu});
}

// Several rows may carry the same name; the one with the lowest ID decides, so the answer does not
// vary between calls.
QString TUrunKartVerisi::CodeOf(TNameList list, const QString& adi) {
    return dm_.ScalarStr(
        QStringLiteral("SELECT KODU FROM %1 WHERE ADI = :ADI ORDER BY ID LIMIT 1").arg(tableOf(list)), {adi});
}

QStringList TUrunKartVerisi::PrinterNames() {
    QStringList names;
    db::Query rows(dm_.Conn, QStringLiteral("SELECT Adi FROM A_Yazicilar ORDER BY Adi ASC, ID"));
    rows.open();
    for (; !rows.eof(); rows.next())
        names << rows.text(QStringLiteral("Adi"));
    return names;
}

// The numeric order holds only while every SIRA of the group is made of digits. One other text
// makes the CASE Null for all rows, and the text order decides: 9 and 10 give 10, but 9, 10 and 1A
// give 9. Blank entries are left out, so they neither win nor switch the order.
QString TUrunKartVerisi::LastSira(const QString& grup) {
    // Digits alone compare as numbers, so that "10" follows "9"; any other text compares as text.
    return dm_.ScalarStr(
        QStringLiteral(
            "WITH S AS (SELECT btrim(SIRA) AS SIRA FROM URUN WHERE GRUP = :GRUP AND btrim(SIRA) <> '') "
            "SELECT SIRA FROM S ORDER BY "
            "CASE WHEN (SELECT bool_and(SIRA ~ '^[0-9]+$') FROM S) THEN SIRA::numeric END "
            "DESC NULLS LAST, SIRA DESC LIMIT 1"),
        {grup});
}

QString TUrunKartVerisi::NextSira(const QString& grup, const QString& none) {
    const QString last = LastSira(grup);
    // The start itself is not proposed, since the search begins at the code after it. This goes
    // for none as well, which stands in when the group has no SIRA.
    const QString start = last.isEmpty() ? none : last;
    // Every stored code the proposal could meet, whatever group it belongs to.
    QSet<QString> stored;
    // Codes are matched by their beginning, not by GRUP, because groups can meet: group 1 with
    // SIRA 23 and group 12 with SIRA 3 both make 123. left() takes the group literally, where LIKE
    // would read % and _ as wildcards.
    db::Query codes(dm_.Conn,
                    QStringLiteral("SELECT KODU FROM URUN WHERE left(KODU, length(:GRUP)) = :GRUP"));
    codes.setParam(QStringLiteral("GRUP"), grup);
    for (codes.open(); !codes.eof(); codes.next())
        stored.insert(codes.text(QStringLiteral("KODU")));
    // NextCode runs through every SIRA of the length before it comes back to the start, so each
    // step either finds a free code or passes a stored one.
    for (QString sira = TDM::NextCode(start); sira != start; sira = TDM::NextCode(sira))
        if (!stored.contains(grup + sira))
            return sira;
    // The search has come round to its start, so no code of this length is free; the caller gets
    // an empty text.
    return {};
}

QString TUrunKartVerisi::RecomputeCost(int id) {
    // The sum over no recipe rows is Null, so a product without a recipe gets a cost of 0.
    // RETURNING hands back the product's code from the same statement, for UpdateCost and the
    // caller.
    const QString kodu = dm_.ScalarStr(
        QStringLiteral("UPDATE URUN SET MALIYET = COALESCE((SELECT SUM(SONBMALIYET) FROM RECETE "
                       "WHERE URUNKODU = URUN.KODU), 0) WHERE ID = :ID RETURNING KODU"),
        {id});
    dm_.UpdateCost(kodu);
    return kodu;
}

QList<TCardTextLine> TUrunKartVerisi::CardText(const QString& kodu) {
    QList<TCardTextLine> lines = {{QStringLiteral("--- Ürün Kartı ---"), true}};
    // The left joins keep a product that has no group or no extra features. The product's own
    // columns repeat on each row, one row per feature.
    db::Query rows(dm_.Conn,
                   QStringLiteral("SELECT u.KODU, u.ADI AS URUNADI, u.FIYAT AS SATISFIYAT, u.YAZICI, u.KDV, "
                                  "u.BIRIM, u.SIRA, u.EKKOD, g.ADI AS GRUPADI, uz.ACIKLAMA AS OZELLIK, "
                                  "uz.EKFIYAT AS OZELFIYAT FROM URUN u LEFT JOIN UGRUP g ON u.GRUP = g.KODU "
                                  "LEFT JOIN UOZELLIK uz ON uz.URUNKODU = u.KODU WHERE u.KODU = :URUNKODU "
                                  "ORDER BY uz.ID"));
    rows.setParam(QStringLiteral("URUNKODU"), kodu);
    rows.open();
    if (rows.isEmpty()) {
        lines.append({QStringLiteral("Ürün bulunamadı.")});
        return lines;
    }
    // Reads the row the query stands on at the moment of the call, so the same helper serves the
    // head and the feature lines.
    const auto field = [&rows](const char* name) { return rows.text(QString::fromLatin1(name)); };
    lines += {{QStringLiteral("Grup: ") + field("GRUPADI"), true},
              {QStringLiteral("Ürün Kodu: ") + field("KODU")},
              {QStringLiteral("Ürün Adı: ") + field("URUNADI"), true},
              {QStringLiteral("Yazıcı: ") + field("YAZICI")},
              {QStringLiteral("Birim: ") + field("BIRIM")},
              {QStringLiteral("EkKod: ") + field("EKKOD")},
              {QStringLiteral("Sıra: ") + field("SIRA")},
              {QStringLiteral("KDV %: ") + field("KDV")},
              {QStringLiteral("Satış Fiyatı: ") + rows.money(QStringLiteral("SATISFIYAT")).toAmountText() +
               QStringLiteral(" TL")},
              {QString()},
              {QStringLiteral("EkÖzellikler    Fiyatı"), true},
              {QStringLiteral("-----------------------")}};
    // The head was read without moving the query, so the loop still begins at the first feature.
    // Names are padded on the right to 16 characters and prices on the left to 6; longer texts are
    // not cut.
    for (; !rows.eof(); rows.next())
        lines.append({QStringLiteral("%1 %2 TL")
                          .arg(field("OZELLIK"), -16)
                          .arg(rows.money(QStringLiteral("OZELFIYAT")).toAmountText(), 6)});
    return lines;
}

TBarcodeProposal TUrunKartVerisi::NextSerialBarcode() {
    // Only complete serial barcodes count: a shorter code that begins with the prefix would
    // otherwise sort above them and restart the sequence on a number already used. Barcodes are
    // read without surrounding blanks, as the save's uniqueness check reads them.
    const QString last =
        dm_.ScalarStr(QStringLiteral("SELECT btrim(BARKOD) AS BARKOD FROM URUN WHERE btrim(BARKOD) ~ "
                                     "'^100[0-9]{10}$' ORDER BY 1 DESC LIMIT 1"));
    // Takes the nine digits between the prefix and the check digit: 1000000000412 gives 41, the
    // next number is 42 and the new barcode is 1000000000429. All candidates have the same length,
    // so the highest text is also the highest number. Without any, the series begins at 1.
    const qint64 number = last.isEmpty() ? 1 : last.mid(3, 9).toLongLong() + 1;
    // A tenth digit would make the code too long for Ean13CheckDigit, which would throw; the
    // refusal is returned as an empty code with a message instead.
    if (number > LastSerialNumber)
        return {{},
                QStringLiteral("Seri barkod numarası %1 sınırını aşmıştır. Yeni seri başlatılmalıdır.")
                    .arg(LastSerialNumber)};
    const QString code = SerialPrefix + padded(number, 9);
    return {code + Ean13CheckDigit(code), {}};
}

TBarcodeProposal TUrunKartVerisi::ScaleBarcode(const QString& kodu) {
    // A product that already has a barcode beginning with 2 gets it back unchanged, so asking
    // again uses up no new number.
    const QString stored = dm_.ScalarStr(
        QStringLiteral(
            "SELECT btrim(BARKOD) FROM URUN WHERE KODU = :KODU AND btrim(BARKOD) LIKE '2%' LIMIT 1"),
        {kodu});
    if (!stored.isEmpty())
        return {stored, QStringLiteral("Bu ürün için zaten terazi barkodu mevcut: ") + stored};
    // Barcodes whose characters 2 to 6 are not digits have no scale number; blanks around a
    // barcode do not count, as in the save's uniqueness check.
    const int next = dm_.ScalarInt(QStringLiteral(
        "SELECT COALESCE(MAX(CAST(SUBSTRING(btrim(BARKOD) FROM 2 FOR 5) AS integer)), 100) + 1 "
        "FROM URUN WHERE btrim(BARKOD) ~ '^2[0-9]{5}'"));
    // Without any scale barcode the maximum falls back to 100, so the first number is 101 and its
    // barcode 200101. After 200150 comes 200151; gaps below the highest number are not filled. A
    // number above the limit would not fit the five digits.
    if (next > LastScaleNumber)
        return {
            {},
            QStringLiteral("PLU Numarası (Terazi Kodu) 99999 sınırını aşmıştır. Yeni seri başlatılmalıdır.")};
    const QString barcode = u'2' + padded(next, 5);
    // A message comes with success as well as with refusal, so callers tell the two apart by
    // whether the code is empty.
    return {barcode, QStringLiteral("Yeni PLU Kodu (Terazi Programlama Kodu) oluşturuldu: ") + barcode};
}

std::unique_ptr<db::Query> TUrunKartVerisi::LabelProduct(int id) {
    // The query is handed over open and belongs to the caller. It is empty when no product has the
    // ID, so that has to be tested before a field is read.
    auto product = std::make_unique<db::Query>(
        dm_.Conn, QStringLiteral("SELECT KODU, ADI, KDV, FIYAT, BARKOD FROM URUN WHERE ID = :pID"));
    product->setParam(QStringLiteral("pID"), id);
    product->open();
    return product;
}
