/*
 * Turns database values into the text of a cell or an editor, and typed text back into values.
 * displayText goes by the column's format and falls back to autoText, which goes by the value's
 * own kind, when the two do not suit each other. editText gives numbers without the format's
 * padding, and parseInput goes by the column's kind. No state is kept between calls.
 */
#include "DisplayFormat.h"

namespace grid {

using Kind = db::Value::Kind;

namespace {

const QString DateFormat = QStringLiteral("dd.MM.yyyy");

// A number rounded as an amount; a numeric beyond what an amount holds from its exact digits.
QString fixedText(const db::Value& value, int decimals, bool grouped) {
    return value.isWideNumeric() ? value.toFixedText(decimals, grouped)
                                 : value.toMoney().toFixedText(decimals, grouped);
}

// The shortest decimal text with a decimal comma, as Money::toEditText writes it.
QString shortestText(const db::Value& value) {
    return value.isWideNumeric() ? db::withoutTrailingZeros(value.toFixedText(4), u',')
                                 : value.toMoney().toEditText();
}

// Keeps the seconds, which the DateTime and Time formats drop: 14:05:30 stays whole here but shows
// as 14:05 there. Bytes have no text.
QString autoText(const db::Value& value) {
    switch (value.kind()) {
    case Kind::Money:
    case Kind::Double:
        return shortestText(value);
    case Kind::Date:
        return value.toDate().toString(DateFormat);
    case Kind::DateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case Kind::Time:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case Kind::Bytes:
        return {};
    default:
        return value.toString();
    }
}

QDateTime readDateTime(const QString& text) {
    // A pattern must match the whole text, so each fits one way of typing: "5.3.2024 14:30" fails
    // the first for want of seconds and is read by the second, while "5.3.2024" reaches the third
    // and means midnight.
    for (const char* pattern : {"d.M.yyyy H:m:s", "d.M.yyyy H:m", "d.M.yyyy"}) {
        const QDateTime dt = QDateTime::fromString(text, QString::fromLatin1(pattern));
        if (dt.isValid())
            return dt;
    }
    return {};
}

} // namespace

bool isNumeric(Kind kind) {
    // Bool counts as a number here, so callers that must tell it apart, such as editText, exclude
    // it themselves.
    return kind == Kind::Int || kind == Kind::Money || kind == Kind::Double || kind == Kind::Bool;
}

bool isTemporal(Kind kind) {
    return kind == Kind::Date || kind == Kind::DateTime || kind == Kind::Time;
}

QString displayText(const db::Value& value, Format format) {
    if (value.isNull())
        return {};
    switch (format) {
    case Format::Amount:
        return isNumeric(value.kind()) ? fixedText(value, 2, true) : autoText(value);
    case Format::Quantity:
        return isNumeric(value.kind()) ? fixedText(value, 3, false) : autoText(value);
    case Format::Date:
        return isTemporal(value.kind()) ? value.toDate().toString(DateFormat) : autoText(value);
    case Format::DateTime:
        return isTemporal(value.kind()) ? value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))
                                        : autoText(value);
    case Format::Time:
        return isTemporal(value.kind()) ? value.toTime().toString(QStringLiteral("HH:mm")) : autoText(value);
    case Format::Check:
        return {};
    case Format::Auto:
        break;
    }
    return autoText(value);
}

QString editText(const db::Value& value, Format format) {
    // The column's format is passed over for numbers: an amount shown as 1.234,50 is edited as
    // 1234,5.
    if (isNumeric(value.kind()) && value.kind() != Kind::Bool)
        return shortestText(value);
    return format == Format::Check ? value.toString() : displayText(value, format);
}

// There are three outcomes: a value, a Null value for blank text, and nullopt for text that cannot
// be read. Callers must not take the last two for the same.
std::optional<db::Value> parseInput(const QString& text, Kind kind) {
    const QString t = text.trimmed();
    // Text columns get the text as typed, not trimmed, here and at the end.
    if (t.isEmpty())
        return kind == Kind::Text || kind == Kind::Null ? db::Value(text) : db::Value();
    switch (kind) {
    case Kind::Int: {
        bool ok = false;
        // Fails on a fraction such as "12,5" and on a number beyond 64 bits.
        const qlonglong v = t.toLongLong(&ok);
        return ok ? std::optional<db::Value>(db::Value(int64_t(v))) : std::nullopt;
    }
    case Kind::Money:
    case Kind::Double: {
        // A Double column also gets a Money value from typed text.
        const auto m = db::Money::parseTyped(t);
        return m ? std::optional<db::Value>(db::Value(*m)) : std::nullopt;
    }
    case Kind::Bool:
        if (t == u"1" || t == u"0")
            return db::Value(t == u"1");
        return std::nullopt;
    case Kind::Date: {
        // An impossible day such as 31.2.2024 gives an invalid date and so is not read.
        const QDate d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
        return d.isValid() ? std::optional<db::Value>(db::Value(d)) : std::nullopt;
    }
    case Kind::DateTime: {
        const QDateTime dt = readDateTime(t);
        return dt.isValid() ? std::optional<db::Value>(db::Value(dt)) : std::nullopt;
    }
    case Kind::Time: {
        QTime tm = QTime::fromString(t, QStringLiteral("H:m:s"));
        if (!tm.isValid())
            tm = QTime::fromString(t, QStringLiteral("H:m"));
        return tm.isValid() ? std::optional<db::Value>(db::Value(tm)) : std::nullopt;
    }
    case Kind::Bytes:
        // Bytes cannot be typed, only emptied, since blank text has already returned Null above.
        return std::nullopt;
    case Kind::Text:
    case Kind::Null:
        break;
    }
    return db::Value(text);
}

} // namespace grid
