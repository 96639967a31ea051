#include "Money.h"

#include <QRegularExpression>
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
    if (den == 0)
        return 0;
    const bool negative = (num < 0) != (den < 0);
    __int128 n = num < 0 ? -num : num;
    const __int128 d = den < 0 ? -den : den;
    const __int128 q = (n + d / 2) / d;
    return int64_t(negative ? -q : q);
}

QString fixed(int64_t units, int decimals, QChar decimalSep, bool grouped) {
    const int64_t step = pow10(4 - decimals);
    const int64_t r = divRound(units, step);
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

Money Money::fromDouble(double value) {
    return fromUnits(int64_t(std::llround(value * Scale)));
}

std::optional<Money> Money::parse(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\s*([+-])?(\\d*)(?:\\.(\\d*))?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    const QString whole = m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2);
    QString frac = m.captured(3);
    if (whole.size() > 14)
        return std::nullopt;
    __int128 units = __int128(whole.toLongLong()) * Scale;
    if (frac.size() <= 4) {
        units += frac.leftJustified(4, u'0').toLongLong();
    } else {
        const QString digits = frac.left(18);
        units += divRound(__int128(digits.toLongLong()), __int128(pow10(int(digits.size()) - 4)));
    }
    return fromUnits(int64_t(m.captured(1) == u"-" ? -units : units));
}

std::optional<Money> Money::parseTyped(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Money();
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
    QString text = fixed(units_, 4, u'.', false);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString Money::toAmountText() const { return fixed(units_, 2, u',', true); }

QString Money::toQuantityText() const { return fixed(units_, 3, u',', false); }

QString Money::toEditText() const { return toPlainString().replace(u'.', u','); }

Money Money::operator*(Money o) const { return fromUnits(divRound(__int128(units_) * o.units_, Scale)); }

Money Money::operator/(Money o) const { return fromUnits(divRound(__int128(units_) * Scale, o.units_)); }

} // namespace db
