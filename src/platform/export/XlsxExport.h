#pragma once

#include "platform/error/UserError.h"

#include <QString>

namespace grid {
class DataView;
}

namespace xlsx {

// An export that could not be written.
class ExportError : public platform::UserError {
public:
    using UserError::UserError;
};

// Rows one Excel sheet holds, the caption row among them.
constexpr int SheetRows = 1048576;

// Throws ExportError, saying why and what to do, when the view's rows under the caption row
// do not fit one sheet.
void requireOneSheet(const grid::DataView& view);

// Writes a view to an Excel workbook: its shown columns with their captions as the first row,
// then every row the view's filter passes (not only those on screen), in the view's order.
// Numbers stay numbers (amounts with "#,##0.00"), dates stay dates, texts are UTF-8. Rows go to
// the file as they are written, so memory does not grow with the list. A view that does not fit
// one sheet is refused before anything is written; on any failure no file is left behind and
// ExportError is thrown.
void exportToXlsx(const grid::DataView& view, const QString& path);

} // namespace xlsx
