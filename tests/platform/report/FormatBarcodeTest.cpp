/*
 * Checks how report values become what is printed: formatValue turns a value and a pattern into
 * text, and encodeBarcode turns a kind and a text into a shape of bars and labels, or throws
 * ReportError. The cases run from tables, and whole shapes are compared with one another, so no
 * bar pattern has to be spelled out here.
 */
#include "platform/report/Barcode.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportError.h"

#include <gtest/gtest.h>

using namespace report;
using db::Money;
using db::Value;

TEST(DisplayFormat, NumbersAndDatesShowWithTurkishSeparators) {
    // Patterns use the comma for thousands and the point for decimals, and the output swaps them.
    // In "0,000" the comma marks three decimals instead, so 1234.5678 shows as "1234,568" without
    // grouping. Money counts 10,000 units to one: 99950 is 9.995 and rounds up to "10,00", while
    // -40 is -0.004 and rounds to zero without a minus sign. Text that is no number passes
    // unchanged, and a null value prints nothing.
    const struct {
        Value value;
        const char* pattern;
        const char* shown;
    } cases[] = {
        {Money::fromUnits(12345000), "#,##0.00", "1.234,50"},
        {Money::fromUnits(-12345000), "#,##0.00", "-1.234,50"},
        {Money::fromUnits(50), "#,##0.00", "0,01"}, // 0.005 rounds half away from zero
        {Money::fromUnits(-40), "#,##0.00", "0,00"},
        {1234567, "#,##0", "1.234.567"},
        {1234567, ",0", "1.234.567"},
        {Money::fromUnits(15000), "0,000", "1,500"},
        {Money::fromUnits(12345678), "0,000", "1234,568"},
        {12.5, "#0.##", "12,5"},
        {Money::fromInt(7), "#0.##", "7"},
        {Money::fromUnits(99950), "#,##0.00 TL", "10,00 TL"},
        {QStringLiteral("1234.5"), "#,##0.00", "1.234,50"},
        {QStringLiteral("yok"), "#,##0.00", "yok"},
        {QDate(2025, 3, 5), "DD.MM.YYYY", "05.03.2025"},
        {QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9)), "DD.MM.YYYY HH:NN", "05.03.2025 14:07"},
        {QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9)), "", "05.03.2025 14:07:09"},
        {Money::fromUnits(125000), "", "12,5"},
        {Value(), "#,##0.00", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.shown))
            << c.pattern << " " << c.value.toString().toStdString();
}

namespace {
// The readable text may be spread over several labels, so they are joined in order before
// comparing.
QString labelText(const BarcodeShape& shape) {
    QString text;
    for (const auto& label : shape.labels)
        text += label.text;
    return text;
}
} // namespace

// The check digit makes the sum weighted 1, 3, 1, 3 and so on a multiple of ten. For 400638133393
// that sum is 89, so the digit is 1.
TEST(Barcode, Ean13IsDrawnWithItsCheckDigitAndRefusedWhenWrong) {
    const BarcodeShape shape = encodeBarcode(BarcodeKind::Ean13, QStringLiteral("4006381333931"), true);
    // Twelve drawn digits and three guards with two bars apiece make 30.
    EXPECT_GE(shape.bars.size(), 30);
    EXPECT_EQ(labelText(shape).remove(u' '), QStringLiteral("4006381333931"));
    EXPECT_EQ(encodeBarcode(BarcodeKind::Ean13, QStringLiteral("400638133393"), true), shape)
        << "twelve digits get the same check digit";
    EXPECT_TRUE(encodeBarcode(BarcodeKind::Ean13, QStringLiteral("4006381333931"), false).labels.isEmpty());

    const struct {
        const char* data;
        const char* message;
    } refused[] = {
        {"4006381333932", "kontrol hanesi 1 olmalı"},
        {"40063813339", "12 ya da 13 rakam olmalı"},
        {"40063813339312", "12 ya da 13 rakam olmalı"},
        {"400638133393A", "12 ya da 13 rakam olmalı"},
        {"", "12 ya da 13 rakam olmalı"},
    };
    // ADD_FAILURE doesn't stop the test, so the remaining cases still run.
    for (const auto& r : refused) {
        try {
            encodeBarcode(BarcodeKind::Ean13, QString::fromUtf8(r.data), true);
            ADD_FAILURE() << r.data << " was accepted";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(r.message))) << e.message().toStdString();
        }
    }
}

// A tab is refused although Code 128 itself can encode control characters.
TEST(Barcode, Code128TakesPrintableLatinTextOnly) {
    const BarcodeShape shape = encodeBarcode(BarcodeKind::Code128, QStringLiteral("URN-0042"), true);
    EXPECT_FALSE(shape.bars.isEmpty());
    EXPECT_EQ(labelText(shape), QStringLiteral("URN-0042"));
    EXPECT_THROW(encodeBarcode(BarcodeKind::Code128, QString(), true), ReportError);
    EXPECT_THROW(encodeBarcode(BarcodeKind::Code128, QStringLiteral("ŞEKER"), true), ReportError);
    EXPECT_THROW(encodeBarcode(BarcodeKind::Code128, QStringLiteral("A\tB"), true), ReportError);
}

// Auto picks EAN-13 only when the data is already complete and correct. Anything doubtful goes to
// Code 128, which carries the text unchanged.
TEST(Barcode, AutoDrawsAValidEan13AsEan13AndAnythingElseAsCode128) {
    const struct {
        const char* data;
        BarcodeKind drawnAs;
    } cases[] = {
        {"4006381333931", BarcodeKind::Ean13},
        {"4006381333932", BarcodeKind::Code128}, // a wrong check digit
        {"400638133393", BarcodeKind::Code128},  // EAN-13 would add a digit the data lacks
        {"200101", BarcodeKind::Code128},        // a scale code
        {"URN-0042", BarcodeKind::Code128},
    };
    for (const auto& c : cases) {
        const QString data = QString::fromLatin1(c.data);
        EXPECT_EQ(autoBarcodeKind(data), c.drawnAs) << c.data;
        EXPECT_EQ(encodeBarcode(BarcodeKind::Auto, data, true), encodeBarcode(c.drawnAs, data, true))
            << c.data;
    }
    // Without this difference the equality checks in the loop would pass whichever kind was drawn.
    EXPECT_NE(encodeBarcode(BarcodeKind::Code128, QStringLiteral("4006381333931"), true),
              encodeBarcode(BarcodeKind::Ean13, QStringLiteral("4006381333931"), true));
    EXPECT_THROW(encodeBarcode(BarcodeKind::Auto, QStringLiteral("ŞEKER"), true), ReportError)
        << "Code 128 carries no Turkish letters";
}
