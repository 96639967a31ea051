/*
 * Stores table rows column by column, with cells as 64-bit numbers or spans of UTF-8 bytes where
 * the column's kind allows. Appending and setting try Null or a wide numeric first, then the
 * compact form; failing both, makePlain() rewrites the column as a list of Values, and it stays
 * that way. Reading reverses the encoding, so encode() and value() must change together. The Null
 * bits, the numbers or spans and the map of wide numerics share one row index and must stay in
 * step. RowStore hands whole rows to its columns and counts the rows itself.
 */
#include "RowStore.h"

#include <bit>

namespace db {

namespace {

using Kind = Value::Kind;

// A moment is packed as day * MsecsPerDay + milliseconds of the day: Julian day 2460000 at 01:00
// becomes 212544003600000, and division and remainder give back 2460000 and 3600000.
constexpr int64_t MsecsPerDay = 24 * 60 * 60 * 1000;

// Kinds that have a compact form; the others (bytes) are kept as plain values from the start.
bool hasCompactForm(Kind kind) {
    return kind != Kind::Null && kind != Kind::Bytes;
}

} // namespace

ColumnValues::ColumnValues(Kind kind)
    : kind_(kind)
    , plain_(!hasCompactForm(kind)) {}

Value ColumnValues::value(int row) const {
    if (plain_)
        return values_[row];
    // The bit is set for a real Null and for a wide numeric alike, so only the map tells the two
    // apart.
    if (nulls_[row]) {
        const auto kept = wide_.find(row);
        return kept == wide_.end() ? Value() : kept->second;
    }
    if (kind_ == Kind::Text) {
        const QByteArrayView utf8 = bytesOf(spans_[row]);
        return Value(QString::fromUtf8(utf8.data(), utf8.size()));
    }
    const int64_t n = numbers_[row];
    switch (kind_) {
    case Kind::Int:
        return Value(n);
    case Kind::Money:
        return Value(Money::fromUnits(n));
    case Kind::Double:
        return Value(std::bit_cast<double>(n));
    case Kind::Bool:
        return Value(n != 0);
    case Kind::Date:
        return Value(QDate::fromJulianDay(n));
    case Kind::Time:
        return Value(QTime::fromMSecsSinceStartOfDay(int(n)));
    case Kind::DateTime:
        // Division and remainder round toward zero, so they split the number correctly only
        // because days before 0 are never packed.
        return Value(QDateTime(QDate::fromJulianDay(n / MsecsPerDay),
                               QTime::fromMSecsSinceStartOfDay(int(n % MsecsPerDay))));
    default:
        return {};
    }
}

std::optional<QByteArrayView> ColumnValues::text(int row) const {
    if (plain_ || kind_ != Kind::Text || nulls_[row])
        return std::nullopt;
    return bytesOf(spans_[row]);
}

// The kind must match exactly: an Int given to a Money column is refused, since it would read back
// as Money.
bool ColumnValues::encode(const Value& value, int64_t& number) const {
    if (value.kind() != kind_)
        return false;
    switch (kind_) {
    case Kind::Int:
        number = value.toInt64();
        return true;
    case Kind::Money:
        number = value.toMoney().units();
        return true;
    case Kind::Double:
        // The bits are copied, not converted, so fractions and NaN come back unchanged.
        number = std::bit_cast<int64_t>(value.toDouble());
        return true;
    case Kind::Bool:
        number = value.toBool() ? 1 : 0;
        return true;
    case Kind::Date:
        // An invalid date has a Julian day of its own, which reads back as an invalid date.
        number = value.toDate().toJulianDay();
        return true;
    case Kind::Time: {
        const QTime time = value.toTime();
        number = time.msecsSinceStartOfDay();
        // An invalid time must be refused, as its number would read back as midnight.
        return time.isValid();
    }
    case Kind::DateTime: {
        // Only the wall-clock moments a result brings: local time, a day from the start of the
        // Julian calendar on.
        const QDateTime moment = value.toDateTime();
        if (!moment.isValid() || moment.timeSpec() != Qt::LocalTime || moment.date().toJulianDay() < 0)
            return false;
        number = moment.date().toJulianDay() * MsecsPerDay + moment.time().msecsSinceStartOfDay();
        return true;
    }
    default:
        return false;
    }
}

// Only files the value under the row; the caller must also set the row's Null bit, or value()
// would never look in the map.
bool ColumnValues::keepWide(int row, const Value& value) {
    if (!value.isWideNumeric() || (kind_ != Kind::Int && kind_ != Kind::Money && kind_ != Kind::Double))
        return false;
    wide_[row] = value;
    return true;
}

void ColumnValues::makePlain() {
    if (plain_)
        return;
    QList<Value> values;
    values.reserve(size());
    // size() and value() still read the compact form here, so plain_ may change only after this
    // loop.
    for (int row = 0; row < size(); ++row)
        values.append(value(row));
    values_ = std::move(values);
    plain_ = true;
    nulls_ = {};
    numbers_ = {};
    spans_ = {};
    bytes_ = {};
    wide_ = {};
}

void ColumnValues::append(const Value& value) {
    if (!plain_) {
        // size() is the index of the row about to be added, so keepWide() has to run before
        // appendNull() grows the column.
        if (value.isNull() || keepWide(size(), value)) {
            appendNull();
            return;
        }
        if (kind_ == Kind::Text && value.kind() == Kind::Text) {
            const QByteArray utf8 = value.toString().toUtf8();
            if (appendCompactText(utf8.constData(), utf8.size()))
                return;
        } else if (int64_t number = 0; encode(value, number)) {
            nulls_.push_back(false);
            numbers_.push_back(number);
            return;
        }
        // Reached by a value of another kind, one that encode() refuses, or a text for which the
        // block of bytes has no room.
        makePlain();
    }
    values_.append(value);
}

void ColumnValues::set(int row, const Value& value) {
    if (!plain_) {
        // Drops the old wide numeric first; left behind, it would show up again once the cell is
        // set to Null.
        wide_.erase(row);
        if (value.isNull() || keepWide(row, value)) {
            nulls_[row] = true;
            return;
        }
        if (kind_ == Kind::Text && value.kind() == Kind::Text) {
            // The old bytes stay in the block unused; edits are few beside the rows a list holds.
            const QByteArray utf8 = value.toString().toUtf8();
            if (Span span{}; appendBytes(utf8, span)) {
                spans_.set(size_t(row), span);
                nulls_[row] = false;
                return;
            }
        } else if (int64_t number = 0; encode(value, number)) {
            numbers_.set(size_t(row), number);
            nulls_[row] = false;
            return;
        }
        makePlain();
    }
    values_[row] = value;
}

void ColumnValues::remove(int row) {
    if (plain_) {
        values_.removeAt(row);
        return;
    }
    nulls_.erase(nulls_.begin() + row);
    if (!wide_.empty()) {
        // The wide numerics below the row move up with their rows.
        std::map<int, Value> kept;
        // With wide numerics at rows 2, 5 and 7, removing row 5 leaves them at 2 and 6. Keys stay
        // in ascending order, so each one goes in at the end.
        for (auto& [at, value] : wide_)
            if (at != row)
                kept.emplace_hint(kept.end(), at > row ? at - 1 : at, std::move(value));
        wide_ = std::move(kept);
    }
    if (kind_ == Kind::Text)
        spans_.erase(size_t(row));
    else
        numbers_.erase(size_t(row));
}

void ColumnValues::appendDateTime(const QDate& date, int msecsOfDay) {
    const auto moment = [&] { return Value(QDateTime(date, QTime::fromMSecsSinceStartOfDay(msecsOfDay))); };
    // Such a day has no packed form, so the Value goes through append(), where encode() refuses it
    // and the column turns plain.
    if (date.toJulianDay() < 0)
        append(moment());
    else
        appendNumber(Kind::DateTime, date.toJulianDay() * MsecsPerDay + msecsOfDay, moment);
}

RowStore::RowStore(const QList<Value::Kind>& kinds) {
    columns_.reserve(size_t(kinds.size()));
    for (const Kind kind : kinds)
        columns_.emplace_back(kind);
}

Row RowStore::row(int row) const {
    Row values;
    values.reserve(columnCount());
    for (const ColumnValues& column : columns_)
        values.append(column.value(row));
    return values;
}

void RowStore::append(const Row& row) {
    // QList::value() gives a default Value, which is Null, past the end of a short row; values
    // beyond the last column are ignored.
    for (int c = 0; c < columnCount(); ++c)
        columns_[size_t(c)].append(row.value(c));
    ++rows_;
}

void RowStore::set(int row, const Row& values) {
    // Replaces the whole row: columns for which `values` is too short become Null rather than
    // keeping their old content.
    for (int c = 0; c < columnCount(); ++c)
        columns_[size_t(c)].set(row, values.value(c));
}

void RowStore::remove(int row) {
    for (ColumnValues& column : columns_)
        column.remove(row);
    --rows_;
}

} // namespace db
