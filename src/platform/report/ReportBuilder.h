#pragma once

#include "Layout.h"
#include "PreparedReport.h"

#include <QDate>

namespace report {

class DataSetRegistry;

// Lays a layout out over the registered datasets into pages. Throws ReportError for a layout it
// cannot print (bands in a wrong order, an unknown dataset, field or expression, barcode data
// the barcode cannot carry) and db::DbError when a dataset cannot be opened.
PreparedReport buildReport(const Layout& layout, DataSetRegistry& dataSets, const QDate& today);

} // namespace report
