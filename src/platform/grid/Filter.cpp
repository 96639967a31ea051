/*
 * Writes a filter out as condition text and tests dataset rows against it, in both cases with AND
 * between groups and OR within a group. FilterMatcher looks up field indexes and builds the LIKE
 * patterns once, then runs each row through its tests and remembers the answers for texts. It
 * keeps a reference to the dataset, which must outlive it, and must be built anew when the fields
 * or the filter change. Its const calls fill that memory without a lock, so threads must not share
 * a matcher.
 */
#include "Filter.h"

#include "DisplayFormat.h"
#include "ValueOrder.h"

namespace grid {

using Op = Condition::Op;
using Kind = db::Value::Kind;

namespace {

QString literal(const db::Value& value) {
    switch (value.kind()) {
    case Kind::Null:
        return QStringLiteral("NULL");
    case Kind::Int:
    case Kind::Money:
    case Kind::Double:
    case Kind::Bool:
        return value.toString();
    case Kind::Date:
    case Kind::DateTime:
    case Kind::Time:
        return u'\'' + displayText(value, Format::Auto) + u'\'';
    default:
        // Doubling keeps a quote inside the literal: O'Neil becomes 'O''Neil'.
        return u'\'' + value.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
    }
}

QString opText(Op op) {
    switch (op) {
    case Op::Equal:
        return QStringLiteral("=");
    case Op::NotEqual:
        return QStringLiteral("<>");
    case Op::Less:
        return QStringLiteral("<");
    case Op::LessOrEqual:
        return QStringLiteral("<=");
    case Op::Greater:
        return QStringLiteral(">");
    case Op::GreaterOrEqual:
        return QStringLiteral(">=");
    case Op::Like:
        return QStringLiteral("LIKE");
    case Op::NotLike:
        return QStringLiteral("NOT LIKE");
    case Op::IsNull:
        return QStringLiteral("IS NULL");
    case Op::IsNotNull:
        return QStringLiteral("IS NOT NULL");
    }
    return {};
}

bool concernsOnly(const Filter::Group& group, const QString& field) {
    // A group that mixes two fields belongs to neither, so setFieldConditions leaves it in place.
    // An empty group would pass, but addGroup lets none in.
    return std::all_of(group.begin(), group.end(),
                       [&](const Condition& c) { return c.field.compare(field, Qt::CaseInsensitive) == 0; });
}

QRegularExpression likePattern(const QString& pattern) {
    QString re;
    // The pattern is folded just as the subject is in holds, which is what makes the match ignore
    // case. Other characters are escaped, so "5.5%" becomes 5\.5.* and its dot matches only a dot.
    for (const QChar ch : foldCase(pattern)) {
        if (ch == u'%')
            re += QStringLiteral(".*");
        else if (ch == u'_')
            re += u'.';
        else
            re += QRegularExpression::escape(QString(ch));
    }
    // Anchored at both ends, so "çay%" finds only texts that begin with çay; the option lets % run
    // across line breaks.
    return QRegularExpression(QRegularExpression::anchoredPattern(re),
                              QRegularExpression::DotMatchesEverythingOption);
}

// A LIKE reads texts as they are and other values as a cell shows them.
QString likeSubject(const db::Value& value) {
    return value.kind() == Kind::Text ? value.toString() : displayText(value, Format::Auto);
}

} // namespace

QString Condition::text() const {
    if (op == Op::IsNull || op == Op::IsNotNull)
        return field + u' ' + opText(op);
    return field + u' ' + opText(op) + u' ' + literal(value);
}

void Filter::addGroup(const Group& anyOf) {
    // An empty group could never hold, and since all groups must hold it would hide every row.
    if (!anyOf.isEmpty())
        groups_.append(anyOf);
}

void Filter::setFieldConditions(const QString& field, const Group& anyOf) {
    // Takes out all groups on this field, both halves of a date range included. The new group goes
    // to the end, so the order in text() can change.
    groups_.removeIf([&](const Group& g) { return concernsOnly(g, field); });
    addGroup(anyOf);
}

Filter::Group Filter::fieldConditions(const QString& field) const {
    const Group* found = nullptr;
    for (const Group& g : groups_) {
        if (!concernsOnly(g, field))
            continue;
        if (found)
            return {};
        found = &g;
    }
    return found ? *found : Group();
}

QString Filter::text() const {
    QStringList parts;
    for (const Group& g : groups_) {
        QStringList conditions;
        for (const Condition& c : g)
            conditions.append(c.text());
        // The parentheses matter because AND binds tighter than OR.
        parts.append(u'(' + conditions.join(QStringLiteral(" OR ")) + u')');
    }
    return parts.join(QStringLiteral(" AND "));
}

FilterMatcher::FilterMatcher(const Filter& filter, const db::DataSet& dataSet)
    : dataSet_(dataSet) {
    for (const Filter::Group& g : filter.groups()) {
        QList<Test> tests;
        for (const Condition& c : g) {
            const bool like = c.op == Op::Like || c.op == Op::NotLike;
            // A field the dataset lacks keeps its negative index, which holds reads as Null.
            tests.append({dataSet.fieldIndex(c.field),
                          c.op,
                          c.value,
                          like ? likePattern(c.value.toString()) : QRegularExpression(),
                          {}});
        }
        groups_.append(tests);
    }
}

bool FilterMatcher::matches(int rawRow) const {
    // With no groups, all_of is true and every row passes.
    return std::all_of(groups_.begin(), groups_.end(), [&](const QList<Test>& g) {
        return std::any_of(g.begin(), g.end(), [&](const Test& t) { return holds(t, rawRow); });
    });
}

bool FilterMatcher::holds(const Test& test, int rawRow) const {
    // For a missing field IS NULL thus holds on every row, and LIKE and NOT LIKE on none.
    if (test.field < 0)
        return holds(test, db::Value());
    const auto text = dataSet_.rawText(rawRow, test.field);
    if (!text)
        return holds(test, dataSet_.rawValue(rawRow, test.field));
    // A view of the dataset's own bytes, enough for the lookup; emplace below makes the key a
    // std::string of its own, so the memory does not depend on the dataset's buffer.
    const std::string_view bytes(text->data(), size_t(text->size()));
    if (const auto known = test.byText.find(bytes); known != test.byText.end())
        return known->second;
    const bool result = holds(test, db::Value(QString::fromUtf8(text->data(), text->size())));
    test.byText.emplace(bytes, result);
    return result;
}

bool FilterMatcher::holds(const Test& test, const db::Value& value) const {
    switch (test.op) {
    case Op::IsNull:
        return value.isNull();
    case Op::IsNotNull:
        return !value.isNull();
    case Op::Like:
    case Op::NotLike: {
        // Null fails NOT LIKE as well as LIKE, as in SQL, so the result is not simply turned
        // round.
        if (value.isNull())
            return false;
        const bool match = test.pattern.match(foldCase(likeSubject(value))).hasMatch();
        return test.op == Op::Like ? match : !match;
    }
    default:
        break;
    }
    const auto order = compareValues(value, test.value);
    switch (test.op) {
    case Op::Equal:
        return order == std::partial_ordering::equivalent;
    case Op::NotEqual:
        // Not written as "not equivalent", because values that cannot be ordered against each
        // other must fail this test like all the other comparisons.
        return order == std::partial_ordering::less || order == std::partial_ordering::greater;
    case Op::Less:
        return order == std::partial_ordering::less;
    case Op::LessOrEqual:
        return order == std::partial_ordering::less || order == std::partial_ordering::equivalent;
    case Op::Greater:
        return order == std::partial_ordering::greater;
    case Op::GreaterOrEqual:
        return order == std::partial_ordering::greater || order == std::partial_ordering::equivalent;
    default:
        return false;
    }
}

} // namespace grid
