#pragma once

#include "GrowingArray.h"
#include "Value.h"

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace db {

using Row = QList<Value>;

// The values of one column in the compact form of the column's kind: whole numbers, amounts,
// doubles, truth values, days, times and moments as one 64-bit number each, texts as UTF-8 side
// by side, with one bit for Null. A list of two years of bill lines holds millions of cells;
// a variant and a heap block for each would take several times the memory of the rows
// themselves. They grow in segments that never move, and the last rows of a column, as long as
// they repeat one value, keep it once (TailRunArray). A numeric beyond what an amount holds, rare
// in an amount or number column, is kept beside the rows, its cell marked Null in the compact
// form. Any other value that does not fit the column's form (another kind, an invalid date) turns
// the column into a list of plain values, so that every value reads back as it was stored.
class ColumnValues {
public:
    explicit ColumnValues(Value::Kind kind);

    // The kind the column keeps compactly; Null once it holds plain values.
    Value::Kind storedKind() const { return plain_ ? Value::Kind::Null : kind_; }
    int size() const { return plain_ ? int(values_.size()) : int(nulls_.size()); }
    Value value(int row) const;
    // The UTF-8 bytes of a text value as stored, without making a QString; nothing for Null or
    // for a column that does not keep texts compactly. Valid until the column changes.
    std::optional<QByteArrayView> text(int row) const;
    // A whole number or an amount (in units of 1/10000) as stored, without making a Value;
    // nothing for Null or for a column that keeps neither compactly.
    std::optional<int64_t> wholeNumber(int row) const {
        if (plain_ || (kind_ != Value::Kind::Int && kind_ != Value::Kind::Money) || nulls_[row])
            return std::nullopt;
        return numbers_[row];
    }

    void append(const Value& value);
    void set(int row, const Value& value);
    void remove(int row);

    // Appending what a result brings, without a Value in between (inline: a result of two years
    // of bill lines brings millions of cells).
    void appendNull() {
        if (plain_) {
            values_.append(Value());
            return;
        }
        nulls_.push_back(true);
        if (kind_ == Value::Kind::Text)
            spans_.push_back({});
        else
            numbers_.push_back(0);
    }
    void appendInt(int64_t value) {
        appendNumber(Value::Kind::Int, value, [value] { return Value(value); });
    }
    void appendMoney(Money value) {
        appendNumber(Value::Kind::Money, value.units(), [value] { return Value(value); });
    }
    void appendBool(bool value) {
        appendNumber(Value::Kind::Bool, value ? 1 : 0, [value] { return Value(value); });
    }
    void appendDate(const QDate& date) {
        appendNumber(Value::Kind::Date, date.toJulianDay(), [&date] { return Value(date); });
    }
    void appendDateTime(const QDate& date, int msecsOfDay);
    void appendText(const char* utf8, int length) {
        if (!plain_ && kind_ == Value::Kind::Text && appendCompactText(utf8, length))
            return;
        append(Value(QString::fromUtf8(utf8, length)));
    }

private:
    struct Span {
        uint32_t offset = 0;
        uint32_t length = 0;
        bool operator==(const Span&) const = default;
    };
    template <typename MakeValue> void appendNumber(Value::Kind kind, int64_t number, MakeValue makeValue) {
        if (plain_ || kind_ != kind) {
            append(makeValue());
            return;
        }
        nulls_.push_back(false);
        numbers_.push_back(number);
    }
    // False when the column's block of bytes is full.
    bool appendCompactText(const char* utf8, qsizetype length) {
        Span span{};
        if (!appendBytes(QByteArrayView(utf8, length), span))
            return false;
        nulls_.push_back(false);
        spans_.push_back(span);
        return true;
    }
    bool appendBytes(QByteArrayView utf8, Span& span) {
        // A text that repeats the last row's shares its bytes: lists repeat names and codes.
        if (utf8.isEmpty() || (spans_.size() > 0 && bytesOf(spans_.back()) == utf8)) {
            span = utf8.isEmpty() ? Span{} : spans_.back();
            return true;
        }
        const std::optional<size_t> offset = bytes_.appendRun(utf8.data(), size_t(utf8.size()));
        if (offset)
            span = {uint32_t(*offset), uint32_t(utf8.size())};
        return offset.has_value();
    }
    QByteArrayView bytesOf(Span span) const {
        return span.length == 0 ? QByteArrayView("", 0)
                                : QByteArrayView(bytes_.run(span.offset), span.length);
    }
    // The value as the column's number; false when it has no such form.
    bool encode(const Value& value, int64_t& number) const;
    // Keeps a numeric beyond what an amount holds beside the rows; false for another value.
    bool keepWide(int row, const Value& value);
    void makePlain();

    Value::Kind kind_;
    bool plain_ = false;
    std::vector<bool> nulls_;
    // A column that holds one value in every row (or Null) keeps it once.
    TailRunArray<int64_t, 4> numbers_;
    TailRunArray<Span, 4> spans_;
    // The texts' bytes, each text whole within one segment.
    GrowingArray<char, 8> bytes_;
    QList<Value> values_;
    // The wide numerics by row; empty in all but a few columns.
    std::map<int, Value> wide_;
};

// The rows of a dataset, kept column by column.
class RowStore {
public:
    RowStore() = default;
    // One column of each kind, no rows.
    explicit RowStore(const QList<Value::Kind>& kinds);

    int rowCount() const { return rows_; }
    int columnCount() const { return int(columns_.size()); }
    Value value(int row, int column) const { return columns_[column].value(row); }
    std::optional<QByteArrayView> text(int row, int column) const { return columns_[column].text(row); }
    std::optional<int64_t> wholeNumber(int row, int column) const {
        return columns_[column].wholeNumber(row);
    }
    Row row(int row) const;

    // A row has a value for every column; missing ones are Null.
    void append(const Row& row);
    void set(int row, const Row& values);
    void remove(int row);

    // Fills whole columns at once (a result is read column by column); every column must have
    // grown by the same number of rows before added() is called.
    ColumnValues& column(int column) { return columns_[column]; }
    void added(int rows) { rows_ += rows; }

private:
    std::vector<ColumnValues> columns_;
    int rows_ = 0;
};

} // namespace db
