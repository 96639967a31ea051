/*
 * Checks the two directions between a stored value and its text in a grid cell, with tables of
 * cases run through a loop. displayText gives the text shown under a column's Format, editText the
 * text an editor starts from, and parseInput reads typed text back as a value of the column's
 * kind. Money counts ten-thousandths, so 12345000 units are 1234.50. The tests share no state.
 */
#include "platform/grid/DisplayFormat.h"

#include <gtest/gtest.h>

using namespace grid;
using db::Money;
using db::Value;

// Null shows as nothing, and a text in an amount column shows unchanged instead of failing. The
// sale time carries seconds so that the cases tell DateTime and Time, which drop them, from Auto,
// which keeps them.
TEST(DisplayFormat, ShowsValuesWithTurkishSeparators) {
    const QDateTime sale(QDate(2024, 3, 5), QTime(14, 30, 15));
    const struct {
        Value value;
        Format format;
        const char* text;
    } cases[] = {
        {Money::fromUnits(12345000), Format::Amount, "1.234,50"},
        {Money::fromUnits(-5000), Format::Amount, "-0,50"},
        {Value(3), Format::Amount, "3,00"},
        {Money::fromUnits(12500), Format::Quantity, "1,250"},
        {Money::fromUnits(125000), Format::Auto, "12,5"},
        {QDate(2024, 3, 5), Format::Date, "05.03.2024"},
        {sale, Format::Date, "05.03.2024"},
        {sale, Format::DateTime, "05.03.2024 14:30"},
        {sale, Format::Time, "14:30"},
        {sale, Format::Auto, "05.03.2024 14:30:15"},
        {Value(), Format::Amount, ""},
        {Value("O'Neil"), Format::Amount, "O'Neil"},
        {Value(1), Format::Check, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayText(c.value, c.format), QString::fromUtf8(c.text)) << c.text;
}

// Display rounds to the format's decimals while the edit text keeps the stored digits:
// 999999999999999.995 carries over to sixteen digits when shown, but is edited as
// 999999999999999,995. Halves round away from zero, so -…0005 shows as -…001.
TEST(DisplayFormat, ShowsANumericBeyondAnAmountExactly) {
    const struct {
        const char* stored;
        Format format;
        const char* text;
        const char* edit;
    } cases[] = {
        {"1234567890123456.78", Format::Amount, "1.234.567.890.123.456,78", "1234567890123456,78"},
        {"-1234567890123456.78", Format::Amount, "-1.234.567.890.123.456,78", "-1234567890123456,78"},
        {"1234567890123456.78", Format::Auto, "1234567890123456,78", "1234567890123456,78"},
        {"-1234567890123456.50", Format::Auto, "-1234567890123456,5", "-1234567890123456,5"},
        {"999999999999999.995", Format::Amount, "1.000.000.000.000.000,00", "999999999999999,995"},
        {"-1234567890123456.0005", Format::Quantity, "-1234567890123456,001", "-1234567890123456,0005"},
    };
    for (const auto& c : cases) {
        const Value value = Value::wideNumeric(QString::fromLatin1(c.stored));
        EXPECT_EQ(displayText(value, c.format), QString::fromUtf8(c.text)) << c.stored;
        EXPECT_EQ(editText(value, c.format), QString::fromUtf8(c.edit)) << c.stored;
    }
}

TEST(DisplayFormat, ReadsTypedTextAsTheColumnsKind) {
    using Kind = Value::Kind;
    const struct {
        const char* text;
        Kind kind;
        // No value means the text was refused, which differs from a Null: empty input is Null for
        // Money but an empty string for Text.
        std::optional<Value> value;
    } cases[] = {
        {"12,5", Kind::Money, Value(Money::fromUnits(125000))},
        {"1.234,5", Kind::Money, std::nullopt},
        {"", Kind::Money, Value()},
        {"42", Kind::Int, Value(42)},
        {"4,2", Kind::Int, std::nullopt},
        {"5.3.2024", Kind::Date, Value(QDate(2024, 3, 5))},
        {"31.02.2024", Kind::Date, std::nullopt},
        {"05.03.2024 14:30", Kind::DateTime, Value(QDateTime(QDate(2024, 3, 5), QTime(14, 30)))},
        {"", Kind::Text, Value("")},
        {"  çay ", Kind::Text, Value("  çay ")},
    };
    for (const auto& c : cases) {
        const auto read = parseInput(QString::fromUtf8(c.text), c.kind);
        // This must stop the test on a mismatch, because *c.value below is read on the strength of
        // it.
        ASSERT_EQ(read.has_value(), c.value.has_value()) << c.text;
        if (read) {
            EXPECT_EQ(read->kind(), c.value->kind()) << c.text;
            EXPECT_EQ(*read, *c.value) << c.text;
        }
    }
}
