/*
 * Checks Money, a decimal amount held as a whole number of ten-thousandths, so 12.5 is 125000
 * units. The tests follow an amount from server text or typed text into units, through arithmetic
 * and rounding, and out again as Turkish text. Most compare units(), which shows the exact result
 * without any formatting.
 */
#include "platform/db/Money.h"

#include <gtest/gtest.h>

using db::Money;

TEST(Money, ParsesServerTextExactly) {
    // A fifth decimal is rounded into the fourth: 1.23456 is 12345.6 units and becomes 12346, and
    // 0.00005 is half a unit and becomes 1.
    const struct {
        const char* text;
        int64_t units;
    } cases[] = {{"0", 0},           {"12.5", 125000}, {"-3.0001", -30001},           {"0.00005", 1},
                 {"1.23456", 12346}, {".5", 5000},     {"1234567.8912", 12345678912}, {" +7. ", 70000}};
    for (const auto& c : cases) {
        EXPECT_EQ(Money::parse(QString::fromLatin1(c.text))->units(), c.units) << c.text;
        EXPECT_EQ(Money::parseLatin1(QLatin1String(c.text))->units(), c.units) << c.text;
    }
    for (const char* bad : {"", "abc", "1,5", "1.2.3", "--1", ".", "-", "1 2", "123456789012345"}) {
        EXPECT_FALSE(Money::parse(QString::fromLatin1(bad))) << bad;
        EXPECT_FALSE(Money::parseLatin1(QLatin1String(bad))) << bad;
    }
}

TEST(Money, TypedAmountsRejectGroupSeparators) {
    EXPECT_EQ(Money::parseTyped(QStringLiteral("1,5"))->units(), 15000);
    EXPECT_EQ(Money::parseTyped(QStringLiteral("1.5"))->units(), 15000);
    // Blank typed text counts as zero. Either separator may mark the decimals, but a text with two
    // separators is refused rather than guessed at.
    EXPECT_EQ(Money::parseTyped(QStringLiteral("  "))->units(), 0);
    EXPECT_FALSE(Money::parseTyped(QStringLiteral("1.500,00")));
    EXPECT_FALSE(Money::parseTyped(QStringLiteral("1,500,00")));
}

TEST(Money, FormatsTurkishTexts) {
    const Money m = Money::fromUnits(12345675); // 1234.5675
    EXPECT_EQ(m.toAmountText(), QStringLiteral("1.234,57"));
    EXPECT_EQ(m.toQuantityText(), QStringLiteral("1234,568"));
    EXPECT_EQ(m.toEditText(), QStringLiteral("1234,5675"));
    EXPECT_EQ(m.toFixedText(0), QStringLiteral("1235"));
    EXPECT_EQ(m.toFixedText(2), QStringLiteral("1234,57"));
    EXPECT_EQ(m.toFixedText(2, true), m.toAmountText());
    EXPECT_EQ(Money::fromUnits(-5000).toAmountText(), QStringLiteral("-0,50"));
    EXPECT_EQ(Money::fromInt(1000000).toAmountText(), QStringLiteral("1.000.000,00"));
    EXPECT_EQ(Money::fromInt(3).toPlainString(), QStringLiteral("3"));
}

TEST(Money, ArithmeticRoundsHalfAwayFromZero) {
    EXPECT_EQ((Money::fromUnits(15000) * Money::fromUnits(33333)).units(), 50000); // 1.5 × 3.3333 = 4.99995
    // 3.33333… is cut to 33333 units. Dividing by zero, as in the next check, gives zero instead
    // of failing.
    EXPECT_EQ((Money::fromInt(10) / Money::fromInt(3)).units(), 33333);
    EXPECT_EQ((Money::fromInt(1) / Money()).units(), 0);
    EXPECT_EQ(Money::fromUnits(12345).rounded(2).units(), 12300);
    // -1.2350 lies halfway between -1.23 and -1.24 and goes to the one further from zero.
    EXPECT_EQ(Money::fromUnits(-12350).rounded(2).units(), -12400);
}
