#include "ValueWidths.h"

#include "DisplayFormat.h"
#include "GridController.h"
#include "GridModel.h"

#include <QFontMetrics>
#include <QSet>
#include <algorithm>

namespace grid {

namespace {

using Kind = db::Value::Kind;

// Up to this many rows every row is measured; beyond it the first rows stand for the dates, times
// and codes, whose texts are alike in width.
constexpr int MeasuredRows = 2000;
// The rows with the most characters of a text column: a few, as letters differ in width.
constexpr int LongestTexts = 16;
constexpr int CharacterSlack = 2;

// The characters of a UTF-8 text: every byte that does not continue a character.
int characters(QByteArrayView utf8) {
    return int(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (uchar(c) & 0xc0) != 0x80; }));
}

// The rows whose text has (nearly) the most characters. A text has no more characters than bytes:
// only a text with enough bytes is counted.
QList<int> longestTexts(const db::DataSet& rows, int field) {
    int most = 0;
    for (int raw = 0; raw < rows.rawRowCount(); ++raw)
        if (const auto text = rows.rawText(raw, field); text && text->size() > most)
            most = std::max(most, characters(*text));
    QList<int> longest;
    for (int raw = 0; raw < rows.rawRowCount() && longest.size() < LongestTexts; ++raw)
        if (const auto text = rows.rawText(raw, field);
            text && text->size() >= most - CharacterSlack && characters(*text) >= most - CharacterSlack)
            longest.append(raw);
    return longest;
}

// The rows of the smallest and the largest number: the one with the most digits is among them.
QList<int> extremeNumbers(const db::DataSet& rows, int field) {
    int smallest = -1, largest = -1;
    double low = 0, high = 0;
    for (int raw = 0; raw < rows.rawRowCount(); ++raw) {
        // Whole numbers and amounts are compared as stored: a Value for each of a million cells
        // would cost more than the list's reading.
        double number = 0;
        if (const std::optional<int64_t> stored = rows.rawWholeNumber(raw, field)) {
            number = double(*stored);
        } else {
            const db::Value value = rows.rawValue(raw, field);
            if (!isNumeric(value.kind()))
                continue;
            number = value.toDouble();
        }
        if (smallest < 0 || number < low)
            smallest = raw, low = number;
        if (largest < 0 || number > high)
            largest = raw, high = number;
    }
    QList<int> extremes;
    for (const int raw : {smallest, largest})
        if (raw >= 0)
            extremes.append(raw);
    return extremes;
}

} // namespace

ValueWidths::ValueWidths(const GridController& controller, const GridModel& model)
    : controller_(controller)
    , model_(model) {}

int ValueWidths::widest(int column, const QFont& base) {
    if (base != font_) {
        widths_.clear();
        font_ = base;
    }
    auto known = widths_.constFind(column);
    if (known == widths_.cend())
        known = widths_.insert(column, measure(column, candidateRows(column)));
    return *known;
}

void ValueWidths::widen(int rawRow) {
    for (auto it = widths_.begin(); it != widths_.end(); ++it)
        *it = std::max(*it, measure(it.key(), {rawRow}));
}

QList<int> ValueWidths::candidateRows(int column) const {
    const db::DataSet* rows = controller_.dataSet();
    if (!rows || !rows->isOpen())
        return {};
    QList<int> candidates;
    const int count = rows->rawRowCount();
    for (int raw = 0; raw < std::min(count, MeasuredRows); ++raw)
        candidates.append(raw);
    const int field = controller_.fieldIndex(model_.columns()[column].field);
    // While a list is still read in parts, its first rows stand for it; the whole list is
    // searched once, when its last part has come.
    if (count <= MeasuredRows || field < 0 || rows->isFetching())
        return candidates;
    const Kind kind = rows->columnKind(field);
    if (kind == Kind::Text)
        candidates += longestTexts(*rows, field);
    else if (isNumeric(kind))
        candidates += extremeNumbers(*rows, field);
    return candidates;
}

int ValueWidths::measure(int column, const QList<int>& rawRows) const {
    const db::DataSet* rows = controller_.dataSet();
    const int field = controller_.fieldIndex(model_.columns()[column].field);
    if (!rows || field < 0)
        return 0;
    const Format format = model_.columns()[column].format;
    const QFontMetrics plain(font_);
    // A text is measured once per font: a column of dates holds few distinct ones.
    QSet<QString> measured;
    int widest = 0;
    for (const int raw : rawRows) {
        const QString text = displayText(rows->rawValue(raw, field), format);
        const std::optional<CellStyle> style = model_.rawCellStyle(raw, column);
        if (!style && measured.contains(text))
            continue;
        const int advance =
            style ? QFontMetrics(style->font).horizontalAdvance(text) : plain.horizontalAdvance(text);
        if (!style)
            measured.insert(text);
        widest = std::max(widest, advance);
    }
    return widest;
}

} // namespace grid
