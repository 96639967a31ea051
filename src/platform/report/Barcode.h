#pragma once

#include "Layout.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace report {

// A barcode symbol as shapes in the symbol's own units, to be scaled into an object's frame.
struct BarcodeShape {
    struct Label {
        QPointF baseline; // anchor on the text's baseline
        double fontSize = 0;
        Qt::Alignment align = Qt::AlignHCenter;
        QString text;
        bool operator==(const Label&) const = default;
    };
    QSizeF size;
    QList<QRectF> bars;
    QList<Label> labels;
    bool operator==(const BarcodeShape&) const = default;
};

// Draws data as a barcode of the given kind. EAN-13 takes 12 digits, or 13 whose last digit is
// the right check digit; Code 128 takes printable Latin-1 text; Auto draws a valid EAN-13 as
// EAN-13 and anything else as Code 128. Throws ReportError for data the kind cannot carry.
BarcodeShape encodeBarcode(BarcodeKind kind, const QString& data, bool withText);

// The symbology Auto draws this data in.
BarcodeKind autoBarcodeKind(const QString& data);

// The EAN-13 check digit of 12 digits.
int ean13CheckDigit(const QString& twelveDigits);

} // namespace report
