/*
 * Turns text into the bars and labels of a barcode, with zint doing the encoding. encodeBarcode()
 * settles the kind first and then checks the data against it, so unfit input ends in a ReportError
 * before zint runs. The zint symbol lives for that one call, and its shapes are copied into the
 * returned BarcodeShape. The automatic choice and the EAN-13 check both rest on ean13CheckDigit().
 */
#include "Barcode.h"

#include "ReportError.h"

#include <algorithm>
#include <memory>
#include <zint.h>

namespace report {

namespace {

// Accepts ASCII digits alone, not other Unicode digits. An empty string passes, so the callers
// check the length as well.
bool allDigits(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The 12 digits zint encodes; the check digit it adds is the one verified here.
QByteArray ean13Input(const QString& data) {
    if (!allDigits(data) || (data.size() != 12 && data.size() != 13))
        throw ReportError(
            QStringLiteral("Geçersiz EAN-13 barkod: \"%1\" (12 ya da 13 rakam olmalı).").arg(data));
    const QString body = data.left(12);
    if (data.size() == 13) {
        const int expected = ean13CheckDigit(body);
        if (data[12].digitValue() != expected)
            throw ReportError(QStringLiteral("Geçersiz EAN-13 barkod: \"%1\" (kontrol hanesi %2 olmalı).")
                                  .arg(data)
                                  .arg(expected));
    }
    return body.toLatin1();
}

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

bool isEan13(const QString& data) {
    return data.size() == 13 && allDigits(data) && data[12].digitValue() == ean13CheckDigit(data.left(12));
}

} // namespace

BarcodeKind autoBarcodeKind(const QString& data) {
    // Twelve digits stay Code 128 too: EAN-13 would add a check digit the stored code lacks.
    return isEan13(data) ? BarcodeKind::Ean13 : BarcodeKind::Code128;
}

// Weights alternate 1 and 3 from the left: 123456789012 sums to 92, so the digit is 10 - 2 = 8.
// The outer % 10 turns a 10 into 0 when the sum is a multiple of ten.
int ean13CheckDigit(const QString& twelveDigits) {
    int sum = 0;
    for (int i = 0; i < 12 && i < twelveDigits.size(); ++i)
        sum += twelveDigits[i].digitValue() * (i % 2 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

BarcodeShape encodeBarcode(BarcodeKind kind, const QString& data, bool withText) {
    if (kind == BarcodeKind::Auto)
        kind = autoBarcodeKind(data);
    QByteArray input;
    if (kind == BarcodeKind::Ean13) {
        input = ean13Input(data);
    } else {
        const bool printable = !data.isEmpty() && std::all_of(data.begin(), data.end(), [](QChar c) {
            return c.unicode() >= 32 && c.unicode() <= 255 && c.unicode() != 127;
        });
        if (!printable)
            throw ReportError(
                QStringLiteral("Geçersiz Code 128 barkod: \"%1\" (boş ya da yazdırılamayan karakter).")
                    .arg(data));
        // UTF-8 goes with UNICODE_MODE below. The length handed to zint counts bytes, so "ü"
        // counts as two.
        input = data.toUtf8();
    }
    // Owned from here on, so the throws below free the symbol too.
    const std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        throw ReportError(QStringLiteral("Barkod oluşturulamadı: bellek yetersiz."));
    symbol->symbology = kind == BarcodeKind::Ean13 ? BARCODE_EANX : BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = withText ? 1 : 0;
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(input.constData()), int(input.size()), 0);
    // Codes below ZINT_ERROR are warnings and still leave a usable symbol.
    if (rc >= ZINT_ERROR || !symbol->vector)
        throw ReportError(QStringLiteral("Barkod oluşturulamadı: \"%1\" (%2)")
                              .arg(data, QString::fromLatin1(symbol->errtxt)));
    BarcodeShape shape;
    shape.size = QSizeF(symbol->vector->width, symbol->vector->height);
    // Both lists are linked lists owned by the symbol, so they are copied before it is deleted on
    // return.
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        shape.bars.append(QRectF(r->x, r->y, r->width, r->height));
    for (const zint_vector_string* s = symbol->vector->strings; s; s = s->next) {
        const Qt::Alignment align = s->halign == 1   ? Qt::AlignLeft
                                    : s->halign == 2 ? Qt::AlignRight
                                                     : Qt::AlignHCenter;
        shape.labels.append({QPointF(s->x, s->y), s->fsize, align,
                             QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length)});
    }
    return shape;
}

} // namespace report
