#pragma once

namespace bench {

struct Options;

// The reports and record lists over two years: the X report, the monthly cash report, the product
// selection report, the cost totals, the sales analysis, the customer balances and statement, the
// change log and the two product searches.
void runReportFigures(const Options& options);

} // namespace bench
