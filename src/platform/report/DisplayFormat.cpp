/*
 * Formats database values as display text and adds amounts within a checked range. formatValue()
 * decides from the pattern whether to treat it as a date or a number, and falls back to the
 * default text where pattern and value do not match. Numbers pass through exact Money amounts, so
 * one that has no exact amount gives no result rather than a rounded guess. An empty string is a
 * valid result and differs from no result.
 */
#include "DisplayFormat.h"

#include <algorithm>
#include <optional>

namespace report {

namespace {

using db::Money;
using db::Value;

bool isNumeric(const Value& v) {
    return v.kind() == Value::Kind::Int || v.kind() == Value::Kind::Money || v.kind() == Value::Kind::Double;
}

// MM, NN or SS alone do not make a date pattern, and lower case does not count. Such a pattern is
// tried as a number pattern next.
bool isDatePattern(const QString& pattern) {
    return pattern.contains(u"DD") || pattern.contains(u"YY") || pattern.contains(u"HH");
}

// The pattern's letters as Qt's date-time format: DD day, MM month, YYYY/YY year, HH hour,
// NN minute, SS second; other characters are kept, Qt's own letters quoted.
QString qtDateFormat(const QString& pattern) {
    static const struct {
        const char16_t* ours;
        const char16_t* qt;
    } tokens[] = {{u"YYYY", u"yyyy"}, {u"YY", u"yy"}, {u"DD", u"dd"}, {u"MM", u"MM"},
                  {u"HH", u"HH"},     {u"NN", u"mm"}, {u"SS", u"ss"}};
    QString out;
    for (int i = 0; i < pattern.size();) {
        bool matched = false;
        for (const auto& t : tokens) {
            const QString ours = QString::fromUtf16(t.ours);
            if (pattern.mid(i, ours.size()) == ours) {
                out += QString::fromUtf16(t.qt);
                i += int(ours.size());
                matched = true;
                break;
            }
        }
        if (!matched) {
            const QChar c = pattern[i++];
            out += c.isLetter() ? QStringLiteral("'%1'").arg(c) : QString(c);
        }
    }
    return out;
}

QString formatDate(const Value& v, const QString& pattern) {
    if (v.kind() == Value::Kind::Date)
        return v.toDate().toString(qtDateFormat(pattern));
    if (v.kind() == Value::Kind::DateTime)
        return v.toDateTime().toString(qtDateFormat(pattern));
    if (v.kind() == Value::Kind::Time)
        return v.toTime().toString(qtDateFormat(pattern));
    // Empty for a value that is no date or time; formatValue() then uses the default text.
    return {};
}

// A number pattern split into literal text around its core of '#', '0', ',' and '.'.
struct NumberPattern {
    QString prefix;
    QString suffix;
    bool grouped = false;
    int minDecimals = 0;
    int maxDecimals = 0;
};

bool isCoreChar(QChar c) {
    return c == u'#' || c == u'0' || c == u',' || c == u'.';
}

// Takes the first unbroken run of core characters, so "#,##0.00 TL" has the suffix " TL". Without
// a '0' or '#' in that run there is no number pattern.
std::optional<NumberPattern> parseNumberPattern(const QString& pattern) {
    const qsizetype first = std::find_if(pattern.begin(), pattern.end(), isCoreChar) - pattern.begin();
    qsizetype last = first;
    while (last < pattern.size() && isCoreChar(pattern[last]))
        ++last;
    const QString core = pattern.mid(first, last - first);
    if (!core.contains(u'0') && !core.contains(u'#'))
        return std::nullopt;
    NumberPattern p;
    p.prefix = pattern.left(first);
    p.suffix = pattern.mid(last);
    // '.' is the decimal point and ',' groups thousands; without a '.', a ',' after the first
    // '0' is the decimal point ("0,000" shows three decimals, as quantities are written).
    qsizetype point = core.indexOf(u'.');
    if (point < 0) {
        const qsizetype comma = core.lastIndexOf(u',');
        // In "0,000" the comma at 1 follows the '0' at 0 and starts three decimals. In "#,##0" it
        // comes before the '0' at 4 and groups.
        if (comma > core.indexOf(u'0') && core.indexOf(u'0') >= 0)
            point = comma;
    }
    const QString whole = point < 0 ? core : core.left(point);
    const QString decimals = point < 0 ? QString() : core.mid(point + 1);
    p.grouped = whole.contains(u',');
    p.minDecimals = int(decimals.count(u'0'));
    // formatNumber() has four fraction digits to work with, so longer patterns are cut to four.
    p.maxDecimals = std::min(4, int(decimals.count(u'0') + decimals.count(u'#')));
    p.minDecimals = std::min(p.minDecimals, p.maxDecimals);
    return p;
}

QString formatNumber(Money m, const NumberPattern& p) {
    const Money r = m.rounded(p.maxDecimals);
    // The sign is read after rounding, so -0.001 with two decimals shows as "0,00" without a
    // minus.
    const bool negative = r.units() < 0;
    const uint64_t units = uint64_t(negative ? -r.units() : r.units());
    QString whole = QString::number(units / Money::Scale);
    if (p.grouped)
        whole = db::formatGrouped(whole);
    // Padding keeps leading zeros: the fraction of 1.05 is "0500", not "500". For "#0.##", 12.5
    // has "5000", cut to "50" and then trimmed to "5", giving "12,5".
    QString fraction = QString::number(units % Money::Scale).rightJustified(4, u'0').left(p.maxDecimals);
    while (fraction.size() > p.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    QString text = fraction.isEmpty() ? whole : whole + u',' + fraction;
    return p.prefix + (negative ? u'-' + text : text) + p.suffix;
}

// Has no result just for a Money or Double without an exact amount; the remaining kinds always
// give text.
std::optional<QString> defaultText(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Money:
    case Value::Kind::Double:
        if (const auto amount = db::exactAmount(v))
            return amount->toEditText();
        return std::nullopt;
    case Value::Kind::Date:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case Value::Kind::DateTime:
        return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    default:
        return v.toString();
    }
}

} // namespace

std::optional<Money> addAmounts(Money a, Money b) {
    int64_t sum = 0;
    // The built-in catches a wrapped 64-bit sum; the comparisons then apply the narrower exact
    // range on both sides.
    if (__builtin_add_overflow(a.units(), b.units(), &sum) || sum > Money::MaxExactUnits ||
        sum < -Money::MaxExactUnits)
        return std::nullopt;
    return Money::fromUnits(sum);
}

// The order matters: null gives empty text whatever the pattern, and date patterns are tested
// before number patterns. TextTemplate::evaluate() turns a missing result into an error.
std::optional<QString> formatValue(const Value& value, const QString& pattern) {
    if (value.isNull())
        return QString();
    if (pattern.isEmpty())
        return defaultText(value);
    if (isDatePattern(pattern)) {
        const QString text = formatDate(value, pattern);
        return text.isEmpty() ? defaultText(value) : text;
    }
    const auto number = parseNumberPattern(pattern);
    if (!number)
        return defaultText(value);
    if (isNumeric(value)) {
        if (const auto amount = db::exactAmount(value))
            return formatNumber(*amount, *number);
        return std::nullopt;
    }
    // Text that reads as an amount is formatted like one; other text is shown unchanged.
    if (value.kind() == Value::Kind::Text)
        if (const auto m = Money::parse(value.toString()))
            return formatNumber(*m, *number);
    return defaultText(value);
}

} // namespace report
