/*
 * Converts a typed database value to numbers, text, dates and PostgreSQL parameter text, and
 * compares two values. The conversions switch on kind(), and most numeric ones pass through Money.
 * A wide numeric reports itself as Double but holds text, so code for that kind must go through
 * doubleValue() or check for WideNumeric before it takes a double from the variant.
 * roundedDecimal() works on decimal digits alone and serves both toFixedText() and exactAmount(),
 * which keeps wide numerics exact there.
 */
#include "Value.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace db {

namespace {
const QString DateFormat = QStringLiteral("yyyy-MM-dd");
// Milliseconds are kept for parameters only; toString() writes times to the second.
const QString TimeFormat = QStringLiteral("HH:mm:ss.zzz");
const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

// Accepts ASCII digits only. An empty text passes, so roundedDecimal() checks for emptiness
// itself.
bool allDigits(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A decimal text of any length with '.' as the separator ("-1234567890123456.785") rounded half
// away from zero to `decimals`, with a decimal comma and, when grouped, the Turkish thousands
// separator; nothing for another text ("NaN").
std::optional<QString> roundedDecimal(QStringView text, int decimals, bool grouped) {
    const bool negative = text.startsWith(u'-');
    if (negative)
        text = text.sliced(1);
    const qsizetype point = text.indexOf(u'.');
    const QStringView whole = point < 0 ? text : text.first(point);
    const QStringView fraction = point < 0 ? QStringView() : text.sliced(point + 1);
    if ((whole.isEmpty() && fraction.isEmpty()) || !allDigits(whole) || !allDigits(fraction))
        return std::nullopt;
    // The extra leading zero gives a carry somewhere to go: "99.95" to one decimal starts as
    // "0999", rounds to "1000" and comes out as "100,0".
    QString digits = u'0' + whole.toString();
    digits.append(fraction.first(std::min<qsizetype>(decimals, fraction.size())));
    // Pads missing decimals with zeros: "5.2" to four decimals becomes "052000", then "5,2000".
    digits = digits.leftJustified(1 + whole.size() + decimals, u'0');
    // The first dropped digit decides alone. The sign is already off, so rounding up here means
    // away from zero.
    if (fraction.size() > decimals && fraction[decimals] >= u'5') {
        qsizetype i = digits.size() - 1;
        for (; digits[i] == u'9'; --i)
            digits[i] = u'0';
        digits[i] = QChar(digits[i].unicode() + 1);
    }
    QString wholeDigits = digits.first(digits.size() - decimals);
    // Removes the carry place and other leading zeros but leaves one digit, so a half reads "0,5".
    while (wholeDigits.size() > 1 && wholeDigits.startsWith(u'0'))
        wholeDigits.remove(0, 1);
    QString out = grouped ? formatGrouped(wholeDigits) : wholeDigits;
    if (decimals > 0)
        out += u',' + digits.last(decimals);
    // Avoids a negative zero: "-0.004" to two decimals gives "0,00".
    const bool zero = !std::any_of(digits.begin(), digits.end(), [](QChar c) { return c != u'0'; });
    return negative && !zero ? u'-' + out : out;
}
} // namespace

int64_t Value::toInt64() const {
    switch (kind()) {
    case Kind::Int:
        return std::get<int64_t>(data_);
    case Kind::Money:
        // Rounding to a whole amount first means the division by Scale has no fraction to cut off.
        return std::get<Money>(data_).rounded(0).units() / Money::Scale;
    case Kind::Double:
        // llround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        return int64_t(std::llround(doubleValue()));
    case Kind::Bool:
        return std::get<bool>(data_) ? 1 : 0;
    case Kind::Text: {
        const QString t = std::get<QString>(data_).trimmed();
        bool ok = false;
        // Whole numbers are tried first, so one too large for Money is still read exactly; a text
        // such as "12.50" goes on to Money::parse.
        const int64_t v = t.toLongLong(&ok);
        if (ok)
            return v;
        const auto m = Money::parse(t);
        return m ? m->rounded(0).units() / Money::Scale : 0;
    }
    default:
        return 0;
    }
}

Money Value::toMoney() const {
    switch (kind()) {
    case Kind::Int:
        return Money::fromInt(std::get<int64_t>(data_));
    case Kind::Money:
        return std::get<Money>(data_);
    case Kind::Double:
        return Money::fromDouble(doubleValue());
    case Kind::Bool:
        return Money::fromInt(std::get<bool>(data_) ? 1 : 0);
    case Kind::Text:
        return Money::parse(std::get<QString>(data_)).value_or(Money());
    default:
        return Money();
    }
}

// Call only when kind() is Double; std::get throws for other kinds. A wide numeric gives the
// nearest double, which may lose digits.
double Value::doubleValue() const {
    if (const auto* wide = std::get_if<WideNumeric>(&data_))
        return wide->text.toDouble();
    return std::get<double>(data_);
}

double Value::toDouble() const {
    return kind() == Kind::Double ? doubleValue() : toMoney().toDouble();
}

QString Value::toString() const {
    switch (kind()) {
    case Kind::Null:
        return {};
    case Kind::Int:
        return QString::number(std::get<int64_t>(data_));
    case Kind::Money:
        return std::get<Money>(data_).toPlainString();
    case Kind::Double:
        if (const auto* wide = std::get_if<WideNumeric>(&data_))
            return wide->text;
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 is written as 0.3.
        return QString::number(std::get<double>(data_), 'g', 15);
    case Kind::Text:
        return std::get<QString>(data_);
    case Kind::Bool:
        return std::get<bool>(data_) ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::Date:
        return std::get<QDate>(data_).toString(DateFormat);
    case Kind::Time:
        return std::get<QTime>(data_).toString(QStringLiteral("HH:mm:ss"));
    case Kind::DateTime:
        return std::get<QDateTime>(data_).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Kind::Bytes:
        return QString::fromUtf8(std::get<QByteArray>(data_));
    }
    return {};
}

QString Value::toFixedText(int decimals, bool grouped) const {
    if (kind() != Kind::Double)
        return toMoney().toFixedText(decimals, grouped);
    decimals = std::clamp(decimals, 0, 4);
    const auto* wide = std::get_if<WideNumeric>(&data_);
    // A plain double is already rounded here, so roundedDecimal() only changes the separators: 2.5
    // to two decimals is "2.50", then "2,50". A text it cannot read, such as that of NaN, is
    // returned as it is.
    const QString text = wide ? wide->text : QString::number(doubleValue(), 'f', decimals);
    return roundedDecimal(text, decimals, grouped).value_or(text);
}

bool Value::toBool() const {
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(data_);
    case Kind::Text: {
        const QString t = std::get<QString>(data_).trimmed().toLower();
        // Other texts, "yes" among them, count as false.
        return t == u"1" || t == u"true" || t == u"t";
    }
    case Kind::Null:
    case Kind::Date:
    case Kind::Time:
    case Kind::DateTime:
    case Kind::Bytes:
        return false;
    default:
        return toMoney().units() != 0;
    }
}

QDate Value::toDate() const {
    switch (kind()) {
    case Kind::Date:
        return std::get<QDate>(data_);
    case Kind::DateTime:
        return std::get<QDateTime>(data_).date();
    case Kind::Text:
        // The first ten characters are the date part, so "2024-03-05 14:30:00" also gives a date.
        return QDate::fromString(std::get<QString>(data_).left(10), DateFormat);
    default:
        return {};
    }
}

QDateTime Value::toDateTime() const {
    switch (kind()) {
    case Kind::DateTime:
        return std::get<QDateTime>(data_);
    case Kind::Date:
        // The first moment of the day in local time, which is later than midnight where a clock
        // change skips midnight.
        return std::get<QDate>(data_).startOfDay();
    case Kind::Text: {
        const QString t = std::get<QString>(data_);
        QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
        return dt.isValid() ? dt : QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default:
        return {};
    }
}

QTime Value::toTime() const {
    switch (kind()) {
    case Kind::Time:
        return std::get<QTime>(data_);
    case Kind::DateTime:
        return std::get<QDateTime>(data_).time();
    case Kind::Text:
        return QTime::fromString(std::get<QString>(data_), Qt::ISODateWithMs);
    default:
        return {};
    }
}

QByteArray Value::toBytes() const {
    return kind() == Kind::Bytes ? std::get<QByteArray>(data_) : toString().toUtf8();
}

// An empty text gives no bytes either, so the size alone does not tell it from Null. A wide
// numeric goes out as the server's own digits.
QByteArray Value::toParamText() const {
    switch (kind()) {
    case Kind::Null:
        return {};
    case Kind::Bool:
        return std::get<bool>(data_) ? "true" : "false";
    case Kind::Date:
        return std::get<QDate>(data_).toString(DateFormat).toLatin1();
    case Kind::Time:
        return std::get<QTime>(data_).toString(TimeFormat).toLatin1();
    case Kind::DateTime:
        return std::get<QDateTime>(data_).toString(DateTimeFormat).toLatin1();
    case Kind::Bytes:
        return std::get<QByteArray>(data_);
    default:
        return toString().toUtf8();
    }
}

std::optional<Money> exactAmount(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Int:
        return exactAmount(value.toInt64());
    case Value::Kind::Double: {
        if (value.isWideNumeric()) {
            // From its digits: a double has too few for an amount of fifteen whole digits.
            QString digits = roundedDecimal(value.toString(), 4, false).value_or(QString());
            bool ok = false;
            // Four decimals without the comma are the amount in units: "1234567.89" becomes
            // "1234567,8900", then 12345678900.
            const qlonglong units = digits.remove(u',').toLongLong(&ok);
            if (!ok || units > Money::MaxExactUnits || units < -Money::MaxExactUnits)
                return std::nullopt;
            return Money::fromUnits(units);
        }
        const double d = value.toDouble();
        // The limit may round when turned into a double, so reaching it already counts as too
        // large.
        if (!std::isfinite(d) || std::abs(d) * Money::Scale >= double(Money::MaxExactUnits))
            return std::nullopt;
        return Money::fromDouble(d);
    }
    default:
        // Null gives an amount of zero here, not an empty result.
        return value.toMoney();
    }
}

std::optional<Money> exactAmount(int64_t whole) {
    // Dividing the limit, rather than multiplying the number, keeps the check itself from
    // overflowing.
    if (whole > Money::MaxExactUnits / Money::Scale || whole < -Money::MaxExactUnits / Money::Scale)
        return std::nullopt;
    return Money::fromInt(whole);
}

bool Value::operator==(const Value& o) const {
    if (isNull() || o.isNull())
        return isNull() && o.isNull();
    // Mixed numeric kinds compare as amounts, so Int 5 equals Double 5.0.
    const auto numeric = [](Kind k) { return k == Kind::Int || k == Kind::Money || k == Kind::Double; };
    if (numeric(kind()) && numeric(o.kind())) {
        // Whole numbers compare as such: beyond what an amount holds they have no Money.
        if (kind() == Kind::Int && o.kind() == Kind::Int)
            return std::get<int64_t>(data_) == std::get<int64_t>(o.data_);
        return toMoney() == o.toMoney();
    }
    // Bool is written "1" or "0", so true equals the text "1" but not "true".
    if (kind() == Kind::Text || o.kind() == Kind::Text)
        return toString() == o.toString();
    // Values of different kinds are unequal here: a Date never equals a DateTime, nor true the Int
    // 1.
    return data_ == o.data_;
}

} // namespace db
