#pragma once

#include "platform/db/DataSet.h"

#include <QList>
#include <QRegularExpression>
#include <string>
#include <string_view>
#include <unordered_map>

namespace grid {

// One condition on one field. LIKE patterns take % for any text and _ for one character and
// ignore case (Turkish rules).
struct Condition {
    enum class Op {
        Equal,
        NotEqual,
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        Like,
        NotLike,
        IsNull,
        IsNotNull
    };

    QString field{};
    Op op = Op::Equal;
    db::Value value{};

    // "ADI LIKE '%çay%'", "FIYAT = 5", "KODU IS NULL".
    QString text() const;

    bool operator==(const Condition&) const = default;
};

// A grid's filter: groups of conditions that must all hold; a group holds when any of its
// conditions holds. The filter row gives one group per column; a window may add others
// (a date range is two groups on one column).
class Filter {
public:
    using Group = QList<Condition>;

    bool isEmpty() const { return groups_.isEmpty(); }
    const QList<Group>& groups() const { return groups_; }

    void add(const Condition& condition) { addGroup({condition}); }
    void addGroup(const Group& anyOf);
    // Replaces the groups that concern this field alone; an empty list only removes them.
    void setFieldConditions(const QString& field, const Group& anyOf);
    // The conditions of the one group that concerns this field alone; empty when there is none
    // or more than one.
    Group fieldConditions(const QString& field) const;
    void clear() { groups_.clear(); }

    // The filter as a report's row selection reads it: "(ADI LIKE '%çay%') AND (FIYAT = 5)",
    // texts quoted with quotes doubled, dates as 'DD.MM.YYYY'; empty when there is no condition.
    QString text() const;

    bool operator==(const Filter&) const = default;

private:
    QList<Group> groups_;
};

// A filter bound to the fields of one dataset, to test its raw rows quickly: a condition on a text
// is tested once for each distinct text (a million lines hold a few thousand product names).
class FilterMatcher {
public:
    FilterMatcher(const Filter& filter, const db::DataSet& dataSet);
    bool matches(int rawRow) const;

private:
    // Lets a std::string key be found by the bytes a dataset holds, without a copy.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    struct Test {
        int field;
        Condition::Op op;
        db::Value value;
        QRegularExpression pattern;
        // What the test gave for each text so far; it depends on nothing but the text.
        mutable std::unordered_map<std::string, bool, TextHash, std::equal_to<>> byText{};
    };
    bool holds(const Test& test, int rawRow) const;
    bool holds(const Test& test, const db::Value& value) const;

    const db::DataSet& dataSet_;
    QList<QList<Test>> groups_;
};

} // namespace grid
