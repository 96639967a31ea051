/*
 * Keeps one process-wide table of named cell looks, filled with defaults the first time any
 * function here is called. A hash answers lookups by name, while a separate list keeps the
 * registration order that the hash would lose. Both must hold the same names, so additions go
 * through add or set.
 */
#include "Styles.h"

#include <QHash>

namespace grid::styles {

namespace {

QFont font(int pointSize, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

struct Registry {
    QStringList order;
    QHash<QString, CellStyle> byName;

    // Appends without looking for duplicates, so each name may be added only once; set does the
    // check for later additions.
    void add(const QString& name, CellStyle style) {
        order.append(name);
        byName.insert(name, std::move(style));
    }

    Registry() {
        const QColor ink(0x1f, 0x29, 0x33);
        add(Content, {font(13), ink, QColor(0xff, 0xff, 0xff)});
        add(ContentOdd, {font(13), ink, QColor(0xf2, 0xf5, 0xf8)});
        add(Header, {font(12, true), ink, QColor(0xd9, 0xe2, 0xec)});
        add(Footer, {font(12, true), ink, QColor(0xe8, 0xee, 0xf4)});
        // An entry of its own with the same look as FOOTER; changing one through set leaves the
        // other as it was.
        add(QStringLiteral("FOTER"), {font(12, true), ink, QColor(0xe8, 0xee, 0xf4)});
        add(Background, {font(13), ink, QColor(0xf7, 0xf8, 0xfa)});
        add(QStringLiteral("GRUP"), {font(13, true), ink, QColor(0xe3, 0xea, 0xf5)});
        add(QStringLiteral("GRUPBYBOX"), {font(12), ink, QColor(0xc9, 0xd4, 0xe1)});
        add(Selection, {font(13, true), QColor(Qt::white), QColor(0x1f, 0x6f, 0xb2)});
        add(Indicator, {font(12), ink, QColor(0xd9, 0xe2, 0xec)});
        add(IncSearch, {font(13, true), ink, QColor(0xff, 0xd9, 0x4d)});
        add(Inactive, {font(13), ink, QColor(0xa9, 0xc4, 0xe0)});
        add(QStringLiteral("dggg"), {font(13, true), QColor(0xb0, 0x1c, 0x1c), QColor(0xff, 0xff, 0xff)});
        add(QStringLiteral("hlpasf"), {font(13), QColor(0x8a, 0x94, 0x9e), QColor(0xee, 0xee, 0xee)});
        const QColor extra[] = {QColor(0xff, 0xf4, 0xd6), QColor(0xdf, 0xf5, 0xe1), QColor(0xfd, 0xe2, 0xe2),
                                QColor(0xe0, 0xec, 0xfb), QColor(0xef, 0xe4, 0xf8), QColor(0xff, 0xe8, 0xcc),
                                QColor(0xe6, 0xe6, 0xe6)};
        // The names count from 1 and the colours from 0: cxStyle1 takes extra[0] and cxStyle7
        // takes extra[6].
        for (int i = 0; i < 7; ++i)
            add(QStringLiteral("cxStyle%1").arg(i + 1), {font(13), ink, extra[i]});
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

QStringList names() {
    return registry().order;
}

bool contains(const QString& name) {
    return registry().byName.contains(name);
}

// The fallback can be dereferenced unchecked because the constructor registers CONTENT and nothing
// removes entries. The reference points into the hash, so a later set can change or invalidate it;
// copy the style to keep it.
const CellStyle& get(const QString& name) {
    const auto& map = registry().byName;
    const auto it = map.constFind(name);
    return it != map.constEnd() ? *it : *map.constFind(Content);
}

void set(const QString& name, const CellStyle& style) {
    Registry& r = registry();
    if (!r.byName.contains(name))
        r.order.append(name);
    r.byName.insert(name, style);
}

} // namespace grid::styles
