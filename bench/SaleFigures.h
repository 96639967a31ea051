#pragma once

namespace bench {

struct Options;

// The sale: the line steps, the payment, a month's bill list and the start-up, with the memory held.
void runSaleFigures(const Options& options);

} // namespace bench
