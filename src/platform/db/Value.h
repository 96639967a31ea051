#pragma once

#include "Money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>
#include <variant>

namespace db {

// One database value with its type; Null is kept apart from every value.
class Value {
public:
    // Double: a floating-point number, or a numeric beyond what a Money holds, which keeps the
    // server's decimal text so that it is shown and sent back exactly.
    enum class Kind { Null, Int, Money, Double, Text, Bool, Date, Time, DateTime, Bytes };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v)
        : data_(int64_t(v)) {}
    Value(int64_t v)
        : data_(v) {}
    Value(long long v)
        : data_(int64_t(v)) {}
    Value(Money v)
        : data_(v) {}
    Value(double v)
        : data_(v) {}
    Value(bool v)
        : data_(v) {}
    Value(const QString& v)
        : data_(v) {}
    Value(const char* v)
        : data_(QString::fromUtf8(v)) {}
    Value(const QDate& v)
        : data_(v) {}
    Value(const QTime& v)
        : data_(v) {}
    Value(const QDateTime& v)
        : data_(v) {}
    Value(const QByteArray& v)
        : data_(v) {}
    // A numeric as the server writes it ("-1234567890123456.78") that no Money holds.
    static Value wideNumeric(const QString& serverText) {
        Value v;
        v.data_ = WideNumeric{serverText};
        return v;
    }

    Kind kind() const {
        return std::holds_alternative<WideNumeric>(data_) ? Kind::Double : Kind(data_.index());
    }
    bool isNull() const { return kind() == Kind::Null; }
    bool isWideNumeric() const { return std::holds_alternative<WideNumeric>(data_); }

    // Conversions never throw: a Null or an unreadable value gives 0, "", false or an invalid date.
    int64_t toInt64() const;
    int toInt() const { return int(toInt64()); }
    Money toMoney() const;
    double toDouble() const;
    QString toString() const;
    // The number with `decimals` (0..4) after a decimal comma, rounded half away from zero, as
    // Money::toFixedText writes it; exact also for a numeric beyond what a Money holds.
    QString toFixedText(int decimals, bool grouped = false) const;
    bool toBool() const;
    QDate toDate() const;
    QDateTime toDateTime() const;
    QTime toTime() const;
    QByteArray toBytes() const;

    // The value as PostgreSQL reads it as a text parameter; empty for Null.
    QByteArray toParamText() const;

    bool operator==(const Value& o) const;

private:
    struct WideNumeric {
        QString text;
        bool operator==(const WideNumeric&) const = default;
    };

    double doubleValue() const;

    std::variant<std::monostate, int64_t, Money, double, QString, bool, QDate, QTime, QDateTime, QByteArray,
                 WideNumeric>
        data_;
};

using Values = QList<Value>;

// A value as the fixed-point amount that is computed and shown with: numbers exactly, other
// values as Value::toMoney reads them. Nothing for a number beyond the amounts Money holds
// (about ±9,2·10^14) or one that is not finite, which would otherwise turn up wrapped around.
std::optional<Money> exactAmount(const Value& value);
// A whole number as such an amount; nothing beyond them.
std::optional<Money> exactAmount(int64_t whole);

} // namespace db
