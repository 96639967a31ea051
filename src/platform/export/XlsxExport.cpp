/*
 * Copies the shown columns and filtered rows of a view into a one-sheet workbook through
 * libxlsxwriter. The row count is checked first, then field names are resolved to indexes once,
 * and the Workbook class writes the caption row and the records from top to bottom. Library errors
 * become ExportError. Workbook owns the open book: close() finishes the file, while leaving its
 * scope by an exception discards it.
 */
#include "XlsxExport.h"

#include "platform/grid/DataView.h"

#include <QFile>
#include <QLocale>
#include <xlsxwriter.h>

namespace xlsx {

using grid::Format;
using Kind = db::Value::Kind;

namespace {

// Excel keeps at most this many characters in a cell.
constexpr int MaxCellText = 32767;

// A time of day to the second, as the sheet shows it: the milliseconds are dropped, never
// rounded, since a rounded 23:59:59.7 would show as the next day's 00:00:00.
lxw_datetime excelTime(const QTime& time) {
    // Zero year, month and day leave a bare time: 14:30:15.900 becomes 14:30:15 with no date part.
    return {0, 0, 0, time.hour(), time.minute(), double(time.second())};
}

lxw_datetime excelDateTime(const QDate& date, const QTime& time) {
    lxw_datetime moment = excelTime(time);
    moment.year = date.year();
    moment.month = date.month();
    moment.day = date.day();
    return moment;
}

lxw_workbook* newWorkbook(const QString& path) {
    // Each row goes to a temporary file once the next one begins: rows must be written in order.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    return workbook_new_opt(QFile::encodeName(path).constData(), &options);
}

class Workbook {
public:
    explicit Workbook(const QString& path)
        : path_(path)
        , book_(newWorkbook(path)) {
        // A constructor that throws gets no destructor call, and here there is no book to close
        // yet.
        if (!book_)
            fail();
        sheet_ = workbook_add_worksheet(book_, "Sayfa1");
        header_ = numberFormat(nullptr);
        format_set_bold(header_);
        amount_ = numberFormat("#,##0.00");
        quantity_ = numberFormat("0.000");
        date_ = numberFormat("dd.mm.yyyy");
        dateTime_ = numberFormat("dd.mm.yyyy hh:mm:ss");
        time_ = numberFormat("hh:mm:ss");
    }

    // Only an export that stopped before close() still has a book here. Closing frees the
    // library's memory but also writes the file, so the removal must come second.
    ~Workbook() {
        if (book_) {
            workbook_close(book_);
            QFile::remove(path_);
        }
    }

    void writeHeader(int column, const grid::Column& c) {
        check(worksheet_set_column_pixels(sheet_, lxw_col_t(column), lxw_col_t(column), c.width, nullptr));
        check(worksheet_write_string(sheet_, 0, lxw_col_t(column), c.title().toUtf8().constData(), header_));
    }

    void write(int row, int column, const db::Value& value, Format format) {
        const auto r = lxw_row_t(row);
        const auto c = lxw_col_t(column);
        switch (value.kind()) {
        case Kind::Null:
        case Kind::Bytes:
            return;
        case Kind::Bool:
            check(worksheet_write_boolean(sheet_, r, c, value.toBool(), nullptr));
            return;
        case Kind::Int:
        case Kind::Money:
        case Kind::Double:
            check(worksheet_write_number(sheet_, r, c, value.toDouble(), numberFormatOf(format)));
            return;
        case Kind::Date: {
            lxw_datetime dt = excelDateTime(value.toDate(), QTime(0, 0));
            check(worksheet_write_datetime(sheet_, r, c, &dt, date_));
            return;
        }
        case Kind::DateTime: {
            const QDateTime v = value.toDateTime();
            lxw_datetime dt = excelDateTime(v.date(), v.time());
            // Only the look depends on the format: the cell keeps date and time, even in a column
            // that shows just the date.
            check(worksheet_write_datetime(
                sheet_, r, c, &dt,
                format == Format::Date ? date_ : (format == Format::Time ? time_ : dateTime_)));
            return;
        }
        case Kind::Time: {
            lxw_datetime dt = excelTime(value.toTime());
            check(worksheet_write_datetime(sheet_, r, c, &dt, time_));
            return;
        }
        case Kind::Text: {
            QString text = value.toString();
            // Lengths count UTF-16 units. If unit 32767, the last that fits, is the first half of
            // a surrogate pair, the cut falls one earlier, at 32766, since half a pair is no valid
            // character.
            if (text.size() > MaxCellText)
                text.truncate(text.at(MaxCellText - 1).isHighSurrogate() ? MaxCellText - 1 : MaxCellText);
            check(worksheet_write_string(sheet_, r, c, text.toUtf8().constData(), nullptr));
            return;
        }
        }
    }

    void close() {
        // The pointer is cleared before the result is looked at, so the destructor neither closes
        // the book twice nor deletes a finished file.
        const lxw_error result = workbook_close(std::exchange(book_, nullptr));
        if (result != LXW_NO_ERROR) {
            QFile::remove(path_);
            fail();
        }
    }

private:
    lxw_format* numberFormat(const char* pattern) {
        lxw_format* f = workbook_add_format(book_);
        if (pattern)
            format_set_num_format(f, pattern);
        return f;
    }

    lxw_format* numberFormatOf(Format format) const {
        switch (format) {
        case Format::Amount:
            return amount_;
        case Format::Quantity:
            return quantity_;
        default:
            return nullptr;
        }
    }

    // Throwing unwinds the export and lets the destructor drop the partial file.
    void check(lxw_error result) {
        if (result != LXW_NO_ERROR)
            fail();
    }

    [[noreturn]] void fail() const {
        throw ExportError(QStringLiteral("Excel dosyası yazılamadı: %1").arg(path_));
    }

    QString path_;
    lxw_workbook* book_;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* header_ = nullptr;
    lxw_format* amount_ = nullptr;
    lxw_format* quantity_ = nullptr;
    lxw_format* date_ = nullptr;
    lxw_format* dateTime_ = nullptr;
    lxw_format* time_ = nullptr;
};

} // namespace

void requireOneSheet(const grid::DataView& view) {
    const int rows = view.recordCount();
    // The caption takes one row: 1048575 records pass, 1048576 are refused.
    if (rows < SheetRows)
        return;
    const QLocale turkish(QLocale::Turkish);
    throw ExportError(QStringLiteral("Liste Excel'e aktarılamadı: listede %1 satır var, bir Excel sayfası "
                                     "başlık satırının altına en çok %2 satır alır. Listeyi filtreyle ya da "
                                     "daha dar bir tarih aralığıyla daraltıp yeniden deneyin.")
                          .arg(turkish.toString(rows), turkish.toString(SheetRows - 1)));
}

void exportToXlsx(const grid::DataView& view, const QString& path) {
    // Must come before the Workbook, whose destructor would remove the file at path.
    requireOneSheet(view);
    const QList<grid::Column> columns = view.shownColumns();
    const db::DataSet* dataSet = view.dataSet();
    QList<int> fields;
    // With no dataset, or a negative index, the column keeps its caption and its cells stay blank.
    for (const grid::Column& c : columns)
        fields.append(dataSet ? dataSet->fieldIndex(c.field) : -1);

    Workbook book(path);
    for (int c = 0; c < columns.size(); ++c)
        book.writeHeader(c, columns[c]);
    int row = 1;
    // raw is the record's place in the dataset, row its place in the sheet: raw rows 7 and 2 land
    // on sheet rows 1 and 2.
    for (const int raw : view.filteredRawRows()) {
        for (int c = 0; c < columns.size(); ++c)
            if (fields[c] >= 0)
                book.write(row, c, dataSet->rawValue(raw, fields[c]), columns[c].format);
        ++row;
    }
    book.close();
}

} // namespace xlsx
