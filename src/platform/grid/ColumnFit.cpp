#include "ColumnFit.h"

#include <algorithm>

namespace grid {

namespace {

// Takes up to excess pixels from the columns that stretch as given, each in proportion to its
// extra above the least; returns what was taken.
qint64 giveUp(QList<int>& widths, const QList<ColumnNeed>& columns, qint64 excess, bool stretching) {
    qint64 spare = 0;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].stretches == stretching)
            spare += widths[i] - columns[i].least;
    if (spare <= 0 || excess <= 0)
        return 0;
    excess = std::min(excess, spare);
    qint64 taken = 0;
    qint64 extraSoFar = 0;
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].stretches != stretching)
            continue;
        // Rounded on the running sum, so the columns give up exactly the excess together.
        extraSoFar += widths[i] - columns[i].least;
        const qint64 share = excess * extraSoFar / spare - taken;
        taken += share;
        widths[i] -= int(share);
    }
    return taken;
}

} // namespace

QList<int> fitColumnWidths(const QList<ColumnNeed>& columns, int room) {
    QList<int> widths;
    qint64 total = 0;
    int stretching = 0;
    for (const ColumnNeed& c : columns) {
        widths.append(std::max(c.wanted, c.least));
        total += widths.back();
        stretching += c.stretches ? 1 : 0;
    }
    if (total > room) {
        const qint64 excess = total - room;
        giveUp(widths, columns, excess - giveUp(widths, columns, excess, true), false);
        return widths;
    }
    // The room left goes to the stretching columns, shared out evenly.
    qint64 left = room - total;
    for (int i = 0; i < columns.size() && stretching > 0; ++i) {
        if (!columns[i].stretches)
            continue;
        const qint64 share = left / stretching--;
        widths[i] += int(share);
        left -= share;
    }
    return widths;
}

} // namespace grid
