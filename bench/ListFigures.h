#pragma once

namespace bench {

struct Options;

// The big lists: the receipt list's empty ID search (every bill, every column), the detailed sales
// list of every bill line, and the grid on that list (a filter-row keystroke, a sort, the footer's
// sums), with the memory the list holds beside the size of libpq's own result.
void runListFigures(const Options& options);

} // namespace bench
