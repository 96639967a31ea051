/*
 * Orders cell values and sorts lists of row numbers by one field. compareValues gives a partial
 * order, reading a text as the other side's kind when only one side is a text; sortsBefore
 * completes it with a place for Nulls and a fallback by text. sortRows gives each distinct value
 * an id, sorts the values instead of the rows, and turns their order into ranks that place the
 * rows. When some value has no identity to tell it by, the rows themselves are sorted with the
 * same comparison.
 */
#include "ValueOrder.h"

#include "DisplayFormat.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <bit>
#include <string>
#include <string_view>
#include <unordered_map>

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

// Equivalent means that the two texts collate alike, not that they are the same: "Elma" and "elma"
// give 0.
std::partial_ordering fromInt(int c) {
    return c < 0 ? std::partial_ordering::less
                 : (c > 0 ? std::partial_ordering::greater : std::partial_ordering::equivalent);
}

// An invalid date or time has no place among the valid ones; the unordered result sends
// sortsBefore to its comparison by text.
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

// A number that tells a value apart from every other value of its kind; nothing for texts and
// bytes, which are told apart by their bytes.
std::optional<int64_t> identity(const db::Value& value) {
    // Unique within one kind only: Int 1 and Bool true both give 1, so DistinctValues pairs the
    // number with the kind.
    switch (value.kind()) {
    case Kind::Int:
        return value.toInt64();
    case Kind::Money:
        return value.toMoney().units();
    case Kind::Double:
        // The bits are taken, not the amount: 0.0 and -0.0 get separate ids, which does no harm,
        // as sortRows gives values that compare equal one rank.
        return std::bit_cast<int64_t>(value.toDouble());
    case Kind::Bool:
        return value.toBool() ? 1 : 0;
    case Kind::Date:
        return value.toDate().toJulianDay();
    case Kind::Time:
        return value.toTime().msecsSinceStartOfDay();
    case Kind::DateTime:
        return value.toDateTime().toMSecsSinceEpoch();
    default:
        return std::nullopt;
    }
}

struct KindNumberHash {
    size_t operator()(const std::pair<int, int64_t>& key) const {
        return std::hash<int64_t>()(key.second) ^ (size_t(key.first) << 1);
    }
};

// The distinct values of one field over some rows, each row given the id of its value.
struct DistinctValues {
    QList<db::Value> values;
    std::vector<int> ids;
    // False when a value could not be told apart from the others by its bytes or number.
    bool complete = true;

    // ids runs parallel to rows, and an id is an index into values: the texts "B", "a", "B" give
    // values {B, a} and ids {0, 1, 0}. After an early return ids is shorter than rows and must not
    // be used.
    DistinctValues(const QList<int>& rows, const db::DataSet& dataSet, int field) {
        std::unordered_map<std::string_view, int> texts;
        std::unordered_map<std::pair<int, int64_t>, int, KindNumberHash> numbers;
        int nullId = -1;
        ids.reserve(size_t(rows.size()));
        for (const int raw : rows) {
            if (const auto text = dataSet.rawText(raw, field)) {
                // The views point into the dataset, which does not change while it is sorted.
                const auto [at, added] = texts.try_emplace(
                    std::string_view(text->data(), size_t(text->size())), int(values.size()));
                // The id was taken from values.size() before this append, so it is the index the
                // new value lands on.
                if (added)
                    values.append(db::Value(QString::fromUtf8(text->data(), text->size())));
                ids.push_back(at->second);
                continue;
            }
            const db::Value value = dataSet.rawValue(raw, field);
            if (value.isNull()) {
                if (nullId < 0) {
                    nullId = int(values.size());
                    values.append(value);
                }
                ids.push_back(nullId);
                continue;
            }
            const auto number = identity(value);
            if (!number) {
                complete = false;
                return;
            }
            const auto [at, added] = numbers.try_emplace({int(value.kind()), *number}, int(values.size()));
            if (added)
                values.append(value);
            ids.push_back(at->second);
        }
    }
};

} // namespace

QString foldCase(const QString& text) {
    return turkish().toLower(text);
}

std::partial_ordering compareValues(const db::Value& a, const db::Value& b) {
    if (a.isNull() || b.isNull())
        return std::partial_ordering::unordered;
    const Kind ka = a.kind();
    const Kind kb = b.kind();
    if (isNumeric(ka) && isNumeric(kb)) {
        // A numeric beyond every amount is placed by its double.
        if (a.isWideNumeric() || b.isWideNumeric())
            return a.toDouble() <=> b.toDouble();
        return a.toMoney() <=> b.toMoney();
    }
    if (isTemporal(ka) && isTemporal(kb)) {
        // Time is tested before Date, and Date before the full date-time, so the narrower kind
        // decides what is compared: a date equals any date-time of that day.
        if (ka == Kind::Time || kb == Kind::Time)
            return order(a.toTime(), b.toTime());
        if (ka == Kind::Date || kb == Kind::Date)
            return order(a.toDate(), b.toDate());
        return order(a.toDateTime(), b.toDateTime());
    }
    if (ka == Kind::Text && kb == Kind::Text)
        return fromInt(collator().compare(a.toString(), b.toString()));
    // Two texts were handled above, so at most one of these two branches applies; a text that does
    // not read falls through to unordered.
    if (ka == Kind::Text)
        if (const auto read = asKindOf(a, kb); read && !read->isNull())
            return compareValues(*read, b);
    if (kb == Kind::Text)
        if (const auto read = asKindOf(b, ka); read && !read->isNull())
            return compareValues(a, *read);
    return std::partial_ordering::unordered;
}

bool sortsBefore(const db::Value& a, const db::Value& b) {
    // Two Nulls give false both ways and so count as equal, as a sort's comparison requires.
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    const auto order = compareValues(a, b);
    if (order != std::partial_ordering::unordered)
        return order == std::partial_ordering::less;
    return collator().compare(a.toString(), b.toString()) < 0;
}

void sortRows(QList<int>& rows, const db::DataSet& dataSet, int field, bool descending) {
    // Descending swaps the arguments; negating the result would make equal values sort before each
    // other, which std::stable_sort does not allow. The swap also puts Nulls last.
    const auto before = [descending](const db::Value& a, const db::Value& b) {
        return descending ? sortsBefore(b, a) : sortsBefore(a, b);
    };
    const DistinctValues distinct(rows, dataSet, field);
    if (!distinct.complete) {
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            return before(dataSet.rawValue(a, field), dataSet.rawValue(b, field));
        });
        return;
    }
    // The distinct values in order; values that sort neither way share a rank.
    std::vector<int> order(size_t(distinct.values.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return before(distinct.values[a], distinct.values[b]); });
    std::vector<int> rank(order.size());
    int current = 0;
    // Neighbours share a rank unless the first sorts strictly before the second: with values {B,
    // a, A}, order is {1, 2, 0} and rank, indexed by id, becomes {1, 0, 0}.
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && before(distinct.values[order[i - 1]], distinct.values[order[i]]))
            ++current;
        rank[size_t(order[i])] = current;
    }
    // A counting sort by rank keeps the rows of one rank in their order.
    std::vector<int> start(size_t(current) + 2, 0);
    // Each row is counted one slot above its rank, so that after the running sum start[r] is the
    // number of rows of lower rank, the first position of rank r. Ids {0, 1, 0, 2} with ranks {1,
    // 0, 0} count to {0, 2, 2} and sum to {0, 2, 4}.
    for (const int id : distinct.ids)
        ++start[size_t(rank[size_t(id)]) + 1];
    for (size_t r = 1; r < start.size(); ++r)
        start[r] += start[r - 1];
    QList<int> sorted(rows.size());
    // Going through the rows in their present order and advancing the rank's position after each
    // keeps equal rows in order: rows 7, 3, 9, 4 with those ids become 3, 4, 7, 9.
    for (qsizetype i = 0; i < rows.size(); ++i)
        sorted[start[size_t(rank[size_t(distinct.ids[size_t(i)])])]++] = rows[i];
    rows = std::move(sorted);
}

} // namespace grid
