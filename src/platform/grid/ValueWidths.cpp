#include "ValueWidths.h"

#include "DisplayFormat.h"
#include "GridController.h"
#include "GridModel.h"

#include <QFontMetrics>
#include <QSet>
#include <QtMath>
#include <algorithm>
#include <array>
#include <vector>

namespace grid {

namespace {

using Kind = db::Value::Kind;

// Up to this many rows every row is laid out; beyond it a text column counts every text, a column
// of numbers lays out those that may show the widest, and dates and times need no rows at all.
constexpr int MeasuredRows = 2000;

// The fonts the cells of a column are drawn in, numbered as first met: 0 is the grid's own.
class CellFonts {
public:
    CellFonts(const GridModel& model, int column, const QFont& grid)
        : model_(model)
        , column_(column)
        , fonts_{grid} {}

    int of(int rawRow) {
        const std::optional<CellStyle> style = model_.rawCellStyle(rawRow, column_);
        if (!style)
            return 0;
        qsizetype known = fonts_.indexOf(style->font);
        if (known < 0) {
            fonts_.append(style->font);
            known = fonts_.size() - 1;
        }
        return int(known);
    }
    const QList<QFont>& fonts() const { return fonts_; }

private:
    const GridModel& model_;
    int column_;
    QList<QFont> fonts_;
};

// A value of each kind of date and time whose text fills every place of its format.
db::Value fullTemporalValue(Kind kind) {
    switch (kind) {
    case Kind::Date:
        return QDate(2000, 12, 31);
    case Kind::Time:
        return QTime(23, 59, 59, 999);
    default:
        return QDateTime(QDate(2000, 12, 31), QTime(23, 59, 59, 999));
    }
}

// The text with each digit replaced by the font's widest: wider than, or as wide as, the text
// with any digits in their places.
QString withWidestDigits(QString text, const QFontMetrics& metrics) {
    QChar widest = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit)
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    for (QChar& c : text)
        if (c.isDigit())
            c = widest;
    return text;
}

// A number's text, in every format, is its sign, its digits and their separators. Of the numbers
// of one sign whose four decimals end in the same count of zeros (so that the automatic format
// shows as many decimals), the one of the largest magnitude has the most digits, also once
// rounded: it stands for its class. Whole numbers are classes of their own. The digits of the
// grid's fonts are equally wide.
class NumberClasses {
public:
    // A whole number, or an amount in units of 1/10000, as stored.
    void add(int rawRow, int font, int64_t number, bool whole) {
        if (size_t(font) >= classes_.size())
            classes_.resize(size_t(font) + 1);
        const uint64_t magnitude = number < 0 ? 0 - uint64_t(number) : uint64_t(number);
        Largest& largest =
            classes_[size_t(font)][(number < 0 ? 6 : 0) + (whole ? 5 : endingZeros(magnitude))];
        if (largest.row < 0 || magnitude > largest.magnitude)
            largest = {rawRow, magnitude};
    }
    QList<int> rows() const {
        QList<int> rows;
        for (const auto& ofFont : classes_)
            for (const Largest& largest : ofFont)
                if (largest.row >= 0)
                    rows.append(largest.row);
        return rows;
    }

private:
    struct Largest {
        int row = -1;
        uint64_t magnitude = 0;
    };
    static int endingZeros(uint64_t units) {
        if (units % 10000 == 0)
            return 4;
        int zeros = 0;
        for (; units % 10 == 0; units /= 10)
            ++zeros;
        return zeros;
    }

    // Per font: positive, then negative, each by the count of zeros and then whole.
    std::vector<std::array<Largest, 12>> classes_;
};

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
    if (count == 0 || field < 0)
        return widest;
    const Kind kind = rows->columnKind(field);
    if (isTemporal(kind))
        return std::max(widest, widestTemporalText(column, kind));
    // While a list is still read in parts, its first rows stand for it; the whole list is
    // searched once, when its last part has come. A column that stretches takes the room the
    // others leave and may end a long text in "…": its first rows always stand for it.
    if (count <= MeasuredRows || rows->isFetching() || model_.columns()[column].stretch)
        return widest;
    if (kind == Kind::Text)
        return std::max(widest, widestLaterText(column, field));
    if (isNumeric(kind))
        return std::max(widest, measure(column, widestLaterNumbers(column, field, kind)));
    return widest;
}

int ValueWidths::widestTemporalText(int column, Kind kind) const {
    CellFonts fonts(model_, column, font_);
    for (int raw = 0; raw < controller_.dataSet()->rawRowCount(); ++raw)
        fonts.of(raw);
    const QString text = displayText(fullTemporalValue(kind), model_.columns()[column].format);
    int widest = 0;
    for (const QFont& font : fonts.fonts()) {
        const QFontMetrics metrics(font);
        widest = std::max(widest, metrics.horizontalAdvance(withWidestDigits(text, metrics)));
    }
    return widest;
}

QList<int> ValueWidths::widestLaterNumbers(int column, int field, Kind kind) const {
    const db::DataSet& rows = *controller_.dataSet();
    CellFonts fonts(model_, column, font_);
    // A whole number or an amount as stored, without a Value: a list may hold a million of them.
    NumberClasses classes;
    const bool whole = kind == Kind::Int;
    // Numbers beyond every amount are rare: each is laid out.
    QList<int> beyond;
    for (int raw = MeasuredRows; raw < rows.rawRowCount(); ++raw) {
        const int font = fonts.of(raw);
        if (const std::optional<int64_t> stored = rows.rawWholeNumber(raw, field)) {
            classes.add(raw, font, *stored, whole);
            continue;
        }
        const db::Value value = rows.rawValue(raw, field);
        if (value.isNull() || !isNumeric(value.kind()))
            continue;
        if (const std::optional<db::Money> amount = db::exactAmount(value))
            classes.add(raw, font, amount->units(), false);
        else
            beyond.append(raw);
    }
    return classes.rows() + beyond;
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
