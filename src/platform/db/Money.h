#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace db {

// Fixed-point amount or quantity: the value times 10000, never a double.
class Money {
public:
    static constexpr int64_t Scale = 10000;
    // Digits before the decimal separator a parsed text may have: sums of such amounts still fit.
    static constexpr int WholeDigits = 14;
    // The largest amount that is added or shown: one step of room below the limit, so that
    // rounding one never wraps.
    static constexpr int64_t MaxExactUnits = INT64_MAX - Scale;

    constexpr Money() = default;
    static constexpr Money fromUnits(int64_t units) {
        Money m;
        m.units_ = units;
        return m;
    }
    static constexpr Money fromInt(int64_t whole) { return fromUnits(whole * Scale); }
    // Rounds half away from zero to four decimals.
    static Money fromDouble(double value);

    // Reads a decimal text with '.' as the separator ("-12.5", "3", "0.0001"); more than four
    // decimals are rounded. Returns nothing for anything else.
    static std::optional<Money> parse(const QString& text);
    // The same for a text of one byte per character, such as the server's numeric texts.
    static std::optional<Money> parseLatin1(QLatin1String text);
    // Reads an amount typed by a user: decimal comma (a dot is also taken as the decimal
    // separator), no group separators; blank counts as zero.
    static std::optional<Money> parseTyped(const QString& text);

    constexpr int64_t units() const { return units_; }
    double toDouble() const { return double(units_) / Scale; }
    bool isZero() const { return units_ == 0; }

    // Rounded half away from zero to the given number of decimals (0..4).
    Money rounded(int decimals) const;

    // "1234.5" style: '.' separator, trailing zeros dropped (the server's literal form).
    QString toPlainString() const;
    // "#,##0.00" with Turkish separators: "1.234,50".
    QString toAmountText() const;
    // "0,000": three decimals with a decimal comma, no group separator.
    QString toQuantityText() const;
    // Rounded half away from zero to decimals (0..4), with a decimal comma; grouped puts the
    // Turkish thousands separator in: toFixedText(2, true) is toAmountText().
    QString toFixedText(int decimals, bool grouped = false) const;
    // The shortest decimal text with a decimal comma and no group separators: "12,5", "3".
    QString toEditText() const;

    Money operator-() const { return fromUnits(-units_); }
    Money operator+(Money o) const { return fromUnits(units_ + o.units_); }
    Money operator-(Money o) const { return fromUnits(units_ - o.units_); }
    Money& operator+=(Money o) {
        units_ += o.units_;
        return *this;
    }
    Money& operator-=(Money o) {
        units_ -= o.units_;
        return *this;
    }
    // Product of two fixed-point values, rounded to four decimals.
    Money operator*(Money o) const;
    // The same, or nothing when the product lies beyond what a Money holds.
    std::optional<Money> timesChecked(Money o) const;
    // Quotient rounded to four decimals; division by zero gives zero.
    Money operator/(Money o) const;
    auto operator<=>(const Money&) const = default;

private:
    template <typename Text> static std::optional<Money> parseText(Text trimmed);

    int64_t units_ = 0;
};

QString formatGrouped(const QString& digits);
// A fixed decimal text without the zeros that end its fraction, and without the separator when
// nothing is left after it: "12.5000" gives "12.5", "3,00" gives "3".
QString withoutTrailingZeros(QString text, QChar separator);

} // namespace db
