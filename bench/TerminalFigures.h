#pragma once

namespace bench {

struct Options;

// Eight counters selling at once, each a process of its own with its own connection and cashier,
// beside one counter selling alone: the line steps' times, and afterwards the server's word on
// deadlocks, lost or doubled lines and bill totals.
void runTerminalFigures(const Options& options);

// One counter of that run (the process started with --terminal): signs in, says it is ready,
// sells from the go on its standard input for the run's seconds and then writes what it did.
int sellAtCounter(const Options& options);

} // namespace bench
