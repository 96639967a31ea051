#include "ProductRows.h"
#include "platform/grid/ValueOrder.h"

#include <algorithm>

TEST_F(ProductRows, SortingByRanksOrdersAsComparingEveryPair) {
    // Ties of every kind: a text in other case, equal amounts, days and Nulls.
    conn.exec(
        QStringLiteral("INSERT INTO urun_t (KODU, ADI, FIYAT, MIKTAR, TARIH, SATIS, NOTU, AKTIF) VALUES "
                       "('K6', 'ÇAY', 5, 1.25, '2024-03-05', NULL, 'Kırık', 1), "
                       "('K7', 'su', 12.5, NULL, NULL, '2024-03-05 14:30:00', NULL, 0)"));
    query.requery();
    QList<int> all;
    for (int raw = 0; raw < query.rawRowCount(); ++raw)
        all.append(raw);
    // Some rows only, in an order of their own, as a filtered and sorted view hands them over.
    const QList<int> some{6, 2, 0, 4};
    for (const QList<int>& rows : {all, some})
        for (const db::Column& column : query.columns())
            for (const bool descending : {false, true}) {
                const int field = query.fieldIndex(column.name);
                QList<int> expected = rows;
                std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                    const db::Value va = query.rawValue(a, field);
                    const db::Value vb = query.rawValue(b, field);
                    return descending ? grid::sortsBefore(vb, va) : grid::sortsBefore(va, vb);
                });
                QList<int> sorted = rows;
                grid::sortRows(sorted, query, field, descending);
                EXPECT_EQ(sorted, expected) << column.name.toStdString() << (descending ? " azalan" : "");
            }
}
