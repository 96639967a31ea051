#pragma once

#include "platform/UserError.h"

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

// Writes a view to an Excel workbook: its shown columns with their captions as the first row,
// then every row the view's filter passes (not only those on screen), in the view's order.
// Numbers stay numbers (amounts with "#,##0.00"), dates stay dates, texts are UTF-8. On failure
// no file is left behind and ExportError is thrown.
void exportToXlsx(const grid::DataView& view, const QString& path);

} // namespace xlsx
