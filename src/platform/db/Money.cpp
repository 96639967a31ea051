/*
 * Reads, writes and calculates amounts held as whole counts of ten-thousandths. The parse
 * functions differ only in how they prepare the text before parseText reads it; the text functions
 * all go through fixed, which rounds first and then splits the digits. Products and quotients are
 * formed in 128 bits and come back to 64 through divRound, so one rounding rule holds throughout.
 */
#include "Money.h"

#include <algorithm>
#include <cmath>

namespace db {

namespace {

int64_t pow10(int n) {
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Divides rounding half away from zero.
int64_t divRound(__int128 num, __int128 den) {
    // This is what makes operator/ give zero for a zero divisor.
    if (den == 0)
        return 0;
    const bool negative = (num < 0) != (den < 0);
    __int128 n = num < 0 ? -num : num;
    const __int128 d = den < 0 ? -den : den;
    // Half the divisor is added to the magnitude, with the sign put back afterwards: -12350 / 100
    // becomes (12350 + 50) / 100 = 124, then -124.
    const __int128 q = (n + d / 2) / d;
    return int64_t(negative ? -q : q);
}

// Needs decimals in 0..4. For 12345678 units, two decimals and grouping, step 100 gives r =
// 123457, which splits into 1234 and 57: "1.234,57".
QString fixed(int64_t units, int decimals, QChar decimalSep, bool grouped) {
    const int64_t step = pow10(4 - decimals);
    const int64_t r = divRound(units, step);
    // The sign comes from the rounded value, so -10 units at two decimals show as "0,00" without a
    // minus.
    const bool negative = r < 0;
    const uint64_t absR = negative ? uint64_t(-r) : uint64_t(r);
    const uint64_t scale = uint64_t(pow10(decimals));
    QString whole = QString::number(absR / scale);
    if (grouped)
        whole = formatGrouped(whole);
    QString text = whole;
    if (decimals > 0)
        text += decimalSep + QString::number(absR % scale).rightJustified(decimals, u'0');
    return negative ? u'-' + text : text;
}

} // namespace

// Takes bare digits: a sign would be counted as one of them.
QString formatGrouped(const QString& digits) {
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u'.';
        out += digits[i];
    }
    return out;
}

QString withoutTrailingZeros(QString text, QChar separator) {
    // Without this check a whole number would lose its own zeros, "100" becoming "1".
    if (!text.contains(separator))
        return text;
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(separator))
        text.chop(1);
    return text;
}

Money Money::fromDouble(double value) {
    return fromUnits(int64_t(std::llround(value * Scale)));
}

std::optional<Money> Money::parse(const QString& text) {
    return parseText(QStringView(text).trimmed());
}

std::optional<Money> Money::parseLatin1(QLatin1String text) {
    // The server's texts have no blanks around them: trimming is left to the rare text that has.
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    if (!text.isEmpty() && (blank(text.front().toLatin1()) || blank(text.back().toLatin1())))
        return parseText(text.trimmed());
    return parseText(text);
}

template <typename Text> std::optional<Money> Money::parseText(Text t) {
    // Read by hand: every numeric value of every result passes here, a month's bill list alone
    // brings hundreds of thousands.
    qsizetype i = 0;
    const bool negative = i < t.size() && t[i].unicode() == u'-';
    if (i < t.size() && (t[i].unicode() == u'-' || t[i].unicode() == u'+'))
        ++i;
    const auto digitsEnd = [&t](qsizetype from) {
        while (from < t.size() && t[from].unicode() >= u'0' && t[from].unicode() <= u'9')
            ++from;
        return from;
    };
    const qsizetype wholeEnd = digitsEnd(i);
    const Text whole = t.sliced(i, wholeEnd - i);
    Text frac;
    qsizetype end = wholeEnd;
    if (end < t.size() && t[end].unicode() == u'.') {
        const qsizetype fracEnd = digitsEnd(end + 1);
        frac = t.sliced(end + 1, fracEnd - end - 1);
        end = fracEnd;
    }
    // The whole text must be used up, with a digit on at least one side of the dot: ".5" and "3."
    // pass, "-" and "1e5" do not. Leading zeros count towards WholeDigits.
    if (end != t.size() || (whole.isEmpty() && frac.isEmpty()) || whole.size() > WholeDigits)
        return std::nullopt;
    const auto number = [](Text digits) {
        int64_t n = 0;
        for (qsizetype k = 0; k < digits.size(); ++k)
            n = n * 10 + (digits[k].unicode() - u'0');
        return n;
    };
    __int128 units = __int128(number(whole)) * Scale;
    if (frac.size() <= 4) {
        units += number(frac) * pow10(4 - int(frac.size()));
    } else {
        // Eighteen digits are the most that surely fit an int64_t; later ones are dropped.
        // "0.12345" gives 12345 / 10, rounded to 1235 units, and "0.99995" gives 10000, which
        // carries into the whole part.
        const Text digits = frac.first(std::min<qsizetype>(frac.size(), 18));
        units += divRound(__int128(number(digits)), __int128(pow10(int(digits.size()) - 4)));
    }
    return fromUnits(int64_t(negative ? -units : units));
}

std::optional<Money> Money::parseTyped(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Money();
    // A single dot is a decimal separator, so "1.234" reads as a little over one, while "1.234,50"
    // is refused.
    if (t.count(u',') + t.count(u'.') > 1)
        return std::nullopt;
    QString plain = t;
    plain.replace(u',', u'.');
    return parse(plain);
}

Money Money::rounded(int decimals) const {
    const int64_t step = pow10(4 - std::clamp(decimals, 0, 4));
    return fromUnits(divRound(units_, step) * step);
}

QString Money::toPlainString() const {
    const QString text = withoutTrailingZeros(fixed(units_, 4, u'.', false), u'.');
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString Money::toAmountText() const {
    return fixed(units_, 2, u',', true);
}

QString Money::toFixedText(int decimals, bool grouped) const {
    return fixed(units_, std::clamp(decimals, 0, 4), u',', grouped);
}

QString Money::toQuantityText() const {
    return fixed(units_, 3, u',', false);
}

// With up to 14 whole digits, parseTyped reads this text back to the same amount.
QString Money::toEditText() const {
    return toPlainString().replace(u'.', u',');
}

Money Money::operator*(Money o) const {
    return fromUnits(divRound(__int128(units_) * o.units_, Scale));
}

std::optional<Money> Money::timesChecked(Money o) const {
    // The cut-off quotient is compared with both limits excluded, which leaves the one unit that
    // rounding in operator* may add.
    const __int128 product = __int128(units_) * o.units_ / Scale;
    if (product >= INT64_MAX || product <= INT64_MIN)
        return std::nullopt;
    return *this * o;
}

Money Money::operator/(Money o) const {
    // Scaling before dividing keeps the four decimals: 1 / 3 is 100000000 / 30000, rounded to 3333
    // units.
    return fromUnits(divRound(__int128(units_) * Scale, o.units_));
}

} // namespace db
