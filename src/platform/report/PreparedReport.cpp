/*
 * Looks up texts on prepared pages, in reading order.
 */
#include "PreparedReport.h"

#include <algorithm>

namespace report {

QStringList Page::texts() const {
    QList<const DrawItem*> textItems;
    for (const DrawItem& item : items)
        if (item.object.kind == ObjectKind::Text)
            textItems.append(&item);
    // Tops are compared exactly, so a text even slightly higher comes first: (50, 10.0) precedes
    // (5, 10.1). Being stable, the sort keeps texts at the same position in drawing order.
    std::stable_sort(textItems.begin(), textItems.end(), [](const DrawItem* a, const DrawItem* b) {
        const QRectF& ra = a->object.rect;
        const QRectF& rb = b->object.rect;
        return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
    });
    QStringList out;
    for (const DrawItem* item : textItems)
        out.append(item->object.text);
    return out;
}

int PreparedReport::pageOf(const QString& text) const {
    for (int p = 0; p < pages.size(); ++p)
        if (pages[p].texts().contains(text))
            return p;
    return -1;
}

} // namespace report
