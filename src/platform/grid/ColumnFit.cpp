#include "ColumnFit.h"

#include <algorithm>

namespace grid {

QList<int> fitColumnWidths(const QList<ColumnNeed>& columns, int room) {
    QList<int> widths;
    qint64 total = 0;
    qint64 spare = 0;
    for (const ColumnNeed& c : columns) {
        const int wanted = std::max(c.wanted, c.least);
        widths.append(wanted);
        total += wanted;
        spare += wanted - c.least;
    }
    if (total <= room || spare == 0)
        return widths;
    const qint64 excess = std::min<qint64>(total - room, spare);
    qint64 taken = 0;
    qint64 extraSoFar = 0;
    for (int i = 0; i < columns.size(); ++i) {
        // Rounded on the running sum, so the columns give up exactly the excess together.
        extraSoFar += widths[i] - columns[i].least;
        const qint64 share = excess * extraSoFar / spare - taken;
        taken += share;
        widths[i] -= int(share);
    }
    return widths;
}

} // namespace grid
