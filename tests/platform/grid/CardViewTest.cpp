/*
 * Shows a dataset as cards and checks the card view against a table on the same query. Both views
 * share the dataset and its current row, while each has its own filter and layout. Items are
 * grouped into lines, and these lines decide the card's text and its automatic width. The tests
 * change the view, the query or the table behind it and then read the resulting lines, rows and
 * widths.
 */
#include "platform/grid/CardView.h"

#include "ProductRows.h"
#include "platform/grid/GridError.h"
#include "platform/grid/GridView.h"
#include "platform/grid/Styles.h"

#include <QListView>
#include <QTest>

using namespace grid;

namespace {

// The second value false keeps an item on the line of the one before it, so KODU stands beside ID.
// TARIH shares the line of NOTU, which starts hidden, and must not slide up to the line of FIYAT.
QList<CardItem> cardItems() {
    return {
        {{.field = "ID"}},
        {{.field = "KODU", .caption = "Kodu"}, false},
        {{.field = "ADI", .caption = "Ünvan"}},
        {{.field = "FIYAT", .caption = "Limit", .format = Format::Amount}},
        {{.field = "NOTU", .caption = "Not", .visible = false}},
        {{.field = "TARIH", .caption = "Tarih", .format = Format::Date}, false},
    };
}

} // namespace

TEST_F(ProductRows, CardViewShowsTheSameRowsAsTheTable) {
    GridView table;
    table.setColumns(columns());
    table.setDataSet(&query);
    CardView cards;
    cards.setItems(cardItems());
    cards.setDataSet(&query);
    cards.setGeometry(0, 0, 700, 500);
    cards.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cards));

    ASSERT_EQ(cards.recordCount(), table.recordCount());
    EXPECT_EQ(cards.filteredRawRows(), table.filteredRawRows());
    EXPECT_EQ(cards.cardLines(1),
              (QStringList{"ID: 2   Kodu: K2", "Ünvan: Şeker", "Limit: 1.234,50", "Tarih: 06.03.2024"}))
        << "a hidden item leaves the items sharing its line";
    // The third record has no date: the caption stays and the value is empty.
    EXPECT_EQ(cards.cardLines(2).last(), QStringLiteral("Tarih: "));

    Filter customers;
    // The match ignores case, so it finds both "Çay" and "çay bardağı".
    customers.add({QStringLiteral("ADI"), Condition::Op::Like, QStringLiteral("%çay%")});
    cards.setFilter(customers);
    EXPECT_EQ(cards.recordCount(), 2);
    EXPECT_EQ(table.recordCount(), 5) << "each view keeps its own filter";
    EXPECT_EQ(cards.filterText(), QStringLiteral("(ADI LIKE '%çay%')"));

    // The second card of the filtered view is K3. Selecting it moves the shared dataset, and the
    // unfiltered table, where K3 is the third row, goes to index 2.
    cards.list()->setCurrentIndex(cards.list()->model()->index(1, 0));
    EXPECT_EQ(query.text(QStringLiteral("KODU")), QStringLiteral("K3"));
    EXPECT_EQ(table.controller().currentRow(), 2) << "the table follows the dataset the cards moved";
    query.first();
    EXPECT_EQ(cards.list()->currentIndex().row(), 0);

    // Once visible, NOTU leads its line again and Tarih joins it. Card 1 is K3 here because the
    // filter is still set.
    cards.setItemVisible(QStringLiteral("NOTU"), true);
    EXPECT_EQ(cards.cardLines(1).last(), QStringLiteral("Not: kırık   Tarih: "));
    QStringList fields;
    for (const Column& c : cards.shownColumns())
        fields.append(c.field);
    EXPECT_EQ(fields, (QStringList{"ID", "KODU", "ADI", "FIYAT", "NOTU", "TARIH"}));
}

TEST_F(ProductRows, AutomaticCardWidthFillsTheViewAndTheLayoutKeepsHiddenItems) {
    CardView cards;
    cards.setItems(cardItems());
    cards.setDataSet(&query);
    // The width set by hand is the least the automatic width may use: in a view 700 wide, two
    // cards of 300 fit and are then widened to share the space.
    cards.setCardWidth(300);
    cards.setGeometry(0, 0, 700, 500);
    cards.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cards));
    EXPECT_EQ(cards.cardWidth(), 300);
    cards.setAutoCardWidth(true);
    const int viewport = cards.list()->viewport()->width();
    EXPECT_GT(cards.cardWidth(), 300);
    EXPECT_LE(2 * cards.cardWidth(), viewport) << "two columns of cards fill the width";

    cards.setItemVisible(QStringLiteral("FIYAT"), false);
    cards.storeLayout(QStringLiteral("CariTest.grid"));
    // The new view gets the original items, in which FIYAT is visible, so its missing line can
    // only come from the restored layout.
    CardView reopened;
    reopened.setItems(cardItems());
    reopened.setDataSet(&query);
    ASSERT_TRUE(reopened.restoreLayout(QStringLiteral("CariTest.grid")));
    EXPECT_EQ(reopened.cardLines(0), (QStringList{"ID: 1   Kodu: K1", "Ünvan: Çay", "Tarih: 05.03.2024"}));

    GridView table;
    table.setColumns(columns());
    table.storeLayout(QStringLiteral("Tablo.grid"));
    // A layout of the wrong kind is an error, not the false of a plain failed restore.
    EXPECT_THROW(reopened.restoreLayout(QStringLiteral("Tablo.grid")), GridError)
        << "a table layout is no card layout";
}

TEST_F(ProductRows, AutomaticCardWidthKeepsALineOfSeveralFieldsWhole) {
    CardView cards;
    cards.setItems(cardItems());
    cards.setDataSet(&query);
    cards.setCardWidth(200);
    cards.setAutoCardWidth(true);
    cards.setGeometry(0, 0, 700, 500);
    cards.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cards));
    // The width with short codes is the baseline for both changes below.
    const int shortCodes = cards.cardWidth();

    conn.exec(QStringLiteral("UPDATE urun_t SET ADI = repeat('Uzun Ünvan ', 4) WHERE ID = 2"));
    // The cards show what the dataset holds, so the update reaches them only through this requery.
    query.requery();
    EXPECT_EQ(cards.cardWidth(), shortCodes) << "a long name alone is cut rather than widening every card";

    // KODU shares its line with ID, and such a line must fit as a whole, unlike the name, which
    // has a line of its own.
    conn.exec(QStringLiteral("UPDATE urun_t SET KODU = 'M0000000000000000042' WHERE ID = 2"));
    query.requery();
    // Captions are drawn bold and values in the normal font, so the two are measured apart and
    // added. The sum leaves out the gap between the fields, so the card has to be wider than this,
    // not just equal.
    QFont captionFont = styles::get(styles::Content).font;
    captionFont.setBold(true);
    const int idAndCode = QFontMetrics(captionFont).horizontalAdvance(QStringLiteral("ID: Kodu: ")) +
                          QFontMetrics(styles::get(styles::Content).font)
                              .horizontalAdvance(QStringLiteral("2M0000000000000000042"));
    EXPECT_GT(cards.cardWidth(), idAndCode) << "the code is read whole beside the ID";
    EXPECT_GT(cards.cardWidth(), shortCodes);
}
