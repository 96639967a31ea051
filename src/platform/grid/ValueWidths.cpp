#include "ValueWidths.h"

#include "DisplayFormat.h"
#include "GridController.h"
#include "GridModel.h"

#include <QFontMetrics>
#include <QSet>
#include <QtMath>
#include <algorithm>

namespace grid {

namespace {

using Kind = db::Value::Kind;

// Up to this many rows every row is laid out; beyond it the first rows stand for the dates and
// times, whose texts are alike in width, while every text of a text column is counted.
constexpr int MeasuredRows = 2000;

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
        known = widths_.insert(column, measureColumn(column));
    return *known;
}

void ValueWidths::widen(int rawRow) {
    for (auto it = widths_.begin(); it != widths_.end(); ++it)
        *it = std::max(*it, measure(it.key(), {rawRow}));
}

int ValueWidths::measureColumn(int column) {
    const db::DataSet* rows = controller_.dataSet();
    if (!rows || !rows->isOpen())
        return 0;
    const int count = rows->rawRowCount();
    QList<int> firstRows;
    for (int raw = 0; raw < std::min(count, MeasuredRows); ++raw)
        firstRows.append(raw);
    const int widest = measure(column, firstRows);
    const int field = controller_.fieldIndex(model_.columns()[column].field);
    // While a list is still read in parts, its first rows stand for it; the whole list is
    // searched once, when its last part has come. A column that stretches takes the room the
    // others leave and may end a long text in "…": its first rows always stand for it.
    if (count <= MeasuredRows || field < 0 || rows->isFetching() || model_.columns()[column].stretch)
        return widest;
    const Kind kind = rows->columnKind(field);
    if (kind == Kind::Text)
        return std::max(widest, widestLaterText(column, field));
    if (isNumeric(kind))
        return std::max(widest, measure(column, extremeNumbers(*rows, field)));
    return widest;
}

int ValueWidths::widestLaterText(int column, int field) {
    const db::DataSet& rows = *controller_.dataSet();
    const Format format = model_.columns()[column].format;
    TextAdvance& plain = advanceIn(font_);
    qreal widest = 0;
    int widestRow = -1;
    // A row that repeats the text of the row above, both in the grid's font, adds nothing: sorted
    // lists repeat dates, names and codes row after row.
    QByteArrayView above;
    for (int raw = MeasuredRows; raw < rows.rawRowCount(); ++raw) {
        const std::optional<CellStyle> style = model_.rawCellStyle(raw, column);
        const std::optional<QByteArrayView> text = rows.rawText(raw, field);
        if (!style && text && *text == above)
            continue;
        above = text && !style ? *text : QByteArrayView();
        TextAdvance& advance = style ? advanceIn(style->font) : plain;
        qreal estimate = 0;
        if (text)
            estimate = advance.of(*text);
        else if (const db::Value value = rows.rawValue(raw, field); !value.isNull())
            estimate = advance.of(displayText(value, format).toUtf8()); // a column no longer compact
        if (estimate > widest)
            widest = estimate, widestRow = raw;
    }
    // The widest is laid out too, for the ligatures its advance leaves out.
    return widestRow < 0 ? 0 : std::max(qCeil(widest), measure(column, {widestRow}));
}

TextAdvance& ValueWidths::advanceIn(const QFont& font) {
    return advances_.try_emplace(font, font).first->second;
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
