#include "ValueOrder.h"

#include "DisplayFormat.h"

#include <QCollator>
#include <QLocale>

namespace grid {

using Kind = db::Value::Kind;

namespace {

const QLocale& turkish() {
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

const QCollator& collator() {
    static const QCollator c = [] {
        QCollator tr(turkish());
        tr.setCaseSensitivity(Qt::CaseInsensitive);
        return tr;
    }();
    return c;
}

std::partial_ordering fromInt(int c) {
    return c < 0 ? std::partial_ordering::less
                 : (c > 0 ? std::partial_ordering::greater : std::partial_ordering::equivalent);
}

template <typename T> std::partial_ordering order(const T& a, const T& b) {
    if (!a.isValid() || !b.isValid())
        return std::partial_ordering::unordered;
    return a < b ? std::partial_ordering::less
                 : (b < a ? std::partial_ordering::greater : std::partial_ordering::equivalent);
}

// A text compared with a number or a date is read as one; nothing when it does not read.
std::optional<db::Value> asKindOf(const db::Value& text, Kind kind) {
    if (isNumeric(kind)) {
        if (const auto m = db::Money::parse(text.toString()))
            return db::Value(*m);
        return parseInput(text.toString(), Kind::Money);
    }
    if (isTemporal(kind))
        return parseInput(text.toString(), kind);
    return std::nullopt;
}

} // namespace

QString foldCase(const QString& text) {
    return turkish().toLower(text);
}

std::partial_ordering compareValues(const db::Value& a, const db::Value& b) {
    if (a.isNull() || b.isNull())
        return std::partial_ordering::unordered;
    const Kind ka = a.kind();
    const Kind kb = b.kind();
    if (isNumeric(ka) && isNumeric(kb))
        return a.toMoney() <=> b.toMoney();
    if (isTemporal(ka) && isTemporal(kb)) {
        if (ka == Kind::Time || kb == Kind::Time)
            return order(a.toTime(), b.toTime());
        if (ka == Kind::Date || kb == Kind::Date)
            return order(a.toDate(), b.toDate());
        return order(a.toDateTime(), b.toDateTime());
    }
    if (ka == Kind::Text && kb == Kind::Text)
        return fromInt(collator().compare(a.toString(), b.toString()));
    if (ka == Kind::Text)
        if (const auto read = asKindOf(a, kb); read && !read->isNull())
            return compareValues(*read, b);
    if (kb == Kind::Text)
        if (const auto read = asKindOf(b, ka); read && !read->isNull())
            return compareValues(a, *read);
    return std::partial_ordering::unordered;
}

bool sortsBefore(const db::Value& a, const db::Value& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    const auto order = compareValues(a, b);
    if (order != std::partial_ordering::unordered)
        return order == std::partial_ordering::less;
    return collator().compare(a.toString(), b.toString()) < 0;
}

} // namespace grid
