/*
 * Drives a shown GridView with real key and mouse events over the five product rows of the
 * ProductRows fixture. Changes come from three sides, namely the user, the window's calls and SQL
 * run directly on the connection, and the tests compare what the grid, the dataset and the table
 * then hold. The view, the query and the connection are shared within a test, so its steps build
 * on one another and their order matters. Column widths are checked twice, as plain arithmetic in
 * fitColumnWidths and on grids filled with thousands of rows. TextAdvance is measured against Qt's
 * own font metrics.
 */
#include "platform/grid/GridView.h"

#include "ProductRows.h"
#include "platform/grid/ColumnFit.h"
#include "platform/grid/GridError.h"
#include "platform/grid/Styles.h"
#include "platform/grid/TextAdvance.h"
#include "platform/ini/Home.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <numeric>

using namespace grid;

namespace {

// Key by key, Turkish letters included (QTest::keyClicks only knows Latin-1).
void typeText(QWidget* widget, const QString& text) {
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Puts a visible grid over the rows of ProductRows, with ID as its key and the filter row open. It
// leaves the grid's defaults for editing, the Insert key and the pop-up menu alone, and the tests
// rely on them.
class Grid : public ProductRows {
protected:
    void SetUp() override {
        // Has to come first, since the view is handed the query a few lines below.
        ProductRows::SetUp();
        view.setGeometry(0, 0, 760, 480);
        view.setColumns(columns());
        view.setKeyField(QStringLiteral("ID"));
        view.setFilterRowVisible(true);
        view.setFilterRowHint(QStringLiteral("Arama için tıklayınız"));
        view.setDataSet(&query);
        view.show();
        // Mouse positions, focus and column widths need a window that is really on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Goes through the controller's rows, so the ids come in display order with the filter and the
    // sorting applied.
    QList<int> shownIds() const {
        QList<int> ids;
        for (int row = 0; row < view.recordCount(); ++row)
            ids.append(view.controller().value(row, QStringLiteral("ID")).toInt());
        return ids;
    }

    void typeInFilterRow(const char* field, const char* text) {
        QLineEdit* edit = view.filterRowEditor(QString::fromUtf8(field));
        // Without this a second call would add to the text of the first, and "5 Mart" would be
        // read together with the date before it.
        edit->clear();
        typeText(edit, QString::fromUtf8(text));
    }

    // Being a member of the derived fixture, it is destroyed before the members of ProductRows.
    GridView view;
};

} // namespace

// KODU's footer counts rows and FIYAT's adds up amounts, both over the shown rows: rows 1 and 3
// give 12,50 + 5,00 = 17,50. The checks follow the typing directly, so the filter has to apply
// without Return. A text column is searched for the typed part, while an amount must be equal.
TEST_F(Grid, FilterRowNarrowsRowsAndFooterFollowsTheFilter) {
    EXPECT_EQ(view.footerText(QStringLiteral("KODU")), QStringLiteral("5"));
    EXPECT_EQ(view.footerText(QStringLiteral("FIYAT")), QStringLiteral("1.354,75"));
    EXPECT_TRUE(view.filterText().isEmpty());

    typeInFilterRow("ADI", "ÇAY");
    EXPECT_EQ(shownIds(), (QList<int>{1, 3})) << "the filter row ignores case, Turkish letters included";
    EXPECT_EQ(view.filterText(), QStringLiteral("(ADI LIKE '%ÇAY%')"));
    EXPECT_EQ(view.footerText(QStringLiteral("KODU")), QStringLiteral("2"));
    EXPECT_EQ(view.footerText(QStringLiteral("FIYAT")), QStringLiteral("17,50"));
    // These are positions in the unfiltered query, not ids: ids 1 and 3 stand at 0 and 2.
    EXPECT_EQ(view.filteredRawRows(), (QList<int>{0, 2}));

    typeInFilterRow("FIYAT", "12,5");
    EXPECT_EQ(shownIds(), QList<int>{1});
    EXPECT_EQ(view.filterText(), QStringLiteral("(ADI LIKE '%ÇAY%') AND (FIYAT = 12.5)"));

    // Switching off keeps the conditions. That is why switching on again gives 12,50 with nothing
    // typed anew.
    view.setFilterActive(false);
    EXPECT_EQ(shownIds(), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(view.footerText(QStringLiteral("FIYAT")), QStringLiteral("1.354,75"));
    EXPECT_TRUE(view.filterText().isEmpty()) << "a filter switched off selects every row for a report";
    view.setFilterActive(true);
    EXPECT_EQ(view.footerText(QStringLiteral("FIYAT")), QStringLiteral("12,50"));

    view.clearFilter();
    EXPECT_EQ(view.recordCount(), 5);
    EXPECT_TRUE(view.filterRowEditor(QStringLiteral("ADI"))->text().isEmpty());
    EXPECT_EQ(view.footerText(QStringLiteral("KODU")), QStringLiteral("5"));

    query.requery();
    typeInFilterRow("TARIH", "05.03.2024");
    EXPECT_EQ(shownIds(), (QList<int>{1, 4}));
    // Unreadable input must not be dropped as if the editor were empty, or the user would take
    // five unfiltered rows for a result.
    typeInFilterRow("TARIH", "5 Mart");
    EXPECT_EQ(view.recordCount(), 0) << "a text that is no date matches nothing";
    EXPECT_EQ(view.footerText(QStringLiteral("FIYAT")), QStringLiteral("0,00"));
}

// Another program may store an amount with more whole digits than the terminal's amounts hold.
TEST_F(Grid, AnAmountBeyondEveryOtherIsShownSortedAndFilteredExactlyButNotSummed) {
    // The amount is written past the dataset, so the requery below is needed before the grid can
    // show it.
    conn.exec(QStringLiteral("UPDATE urun_t SET FIYAT = 1234567890123456.78 WHERE ID = 3"));
    query.requery();
    EXPECT_EQ(view.table()->model()->index(2, 3).data().toString(),
              QStringLiteral("1.234.567.890.123.456,78"));
    // One value too large for Money makes the sum impossible, so the footer shows a message in
    // place of a total that leaves it out.
    EXPECT_EQ(view.footerText(QStringLiteral("FIYAT")), QStringLiteral("Toplam çok büyük"));

    view.sortBy(QStringLiteral("FIYAT"), Qt::AscendingOrder);
    EXPECT_EQ(shownIds(), (QList<int>{4, 1, 5, 2, 3}));

    Filter dearer;
    dearer.add({QStringLiteral("FIYAT"), Condition::Op::Greater, db::Money::fromInt(1000)});
    view.setFilter(dearer);
    EXPECT_EQ(shownIds(), (QList<int>{2, 3}));
    dearer.clear();
    dearer.add({QStringLiteral("FIYAT"), Condition::Op::Less, db::Money::fromInt(2000)});
    view.setFilter(dearer);
    EXPECT_EQ(shownIds(), (QList<int>{4, 1, 5, 2}));
    // The filter hides row 3, and the total can be shown again: 1.354,75 less the 5,00 that row 3
    // held at first is 1.349,75.
    EXPECT_EQ(view.footerText(QStringLiteral("FIYAT")), QStringLiteral("1.349,75"));
}

TEST_F(Grid, AFilterSetByTheWindowShowsInTheRowAndSurvivesARequery) {
    Filter range;
    range.add({QStringLiteral("TARIH"), Condition::Op::GreaterOrEqual, QDate(2024, 3, 6)});
    range.add({QStringLiteral("NOTU"), Condition::Op::Like, QStringLiteral("%ı%")});
    view.setFilter(range);
    EXPECT_EQ(shownIds(), (QList<int>{5}));
    // The editor shows the pattern without its percent signs, as the user would have typed it. The
    // lower limit on TARIH is not something typing in the row produces, so that editor stays empty
    // although the condition applies.
    EXPECT_EQ(view.filterRowEditor(QStringLiteral("NOTU"))->text(), QStringLiteral("ı"));
    EXPECT_TRUE(view.filterRowEditor(QStringLiteral("TARIH"))->text().isEmpty());

    // Row 2 comes in by its new NOTU, which shows that the filter is worked out again on the
    // requeried rows and not kept as a list of old ones.
    conn.exec(QStringLiteral("UPDATE urun_t SET NOTU = 'ılık' WHERE ID = 2"));
    query.requery();
    EXPECT_EQ(shownIds(), (QList<int>{2, 5}));
}

TEST_F(Grid, CurrentRowFollowsTheDataSetBothWays) {
    QTableView* table = view.table();
    // First the dataset moves and the table has to follow, then the table moves and the dataset
    // has to follow.
    query.locate(QStringLiteral("KODU"), QStringLiteral("K4"));
    EXPECT_EQ(table->currentIndex().row(), 3);
    EXPECT_EQ(view.currentKey().toInt(), 4);

    table->setCurrentIndex(table->model()->index(1, 2));
    EXPECT_EQ(query.text(QStringLiteral("KODU")), QStringLiteral("K2"));

    // K2 was current in row 1 and has the highest price, so it has to be current in row 0 now.
    // Key_Down then goes by the sorted order and reaches K5, not K3.
    view.sortBy(QStringLiteral("FIYAT"), Qt::DescendingOrder);
    EXPECT_EQ(shownIds(), (QList<int>{2, 5, 1, 3, 4}));
    EXPECT_EQ(table->currentIndex().row(), 0) << "sorting keeps the same row current";
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(query.text(QStringLiteral("KODU")), QStringLiteral("K5"));

    typeInFilterRow("ADI", "su");
    EXPECT_EQ(query.text(QStringLiteral("KODU")), QStringLiteral("K4"))
        << "a hidden row leaves the dataset on the first shown";

    // K1 does not match "su". The grid then has no current row and a Null key; moving the dataset
    // back to K4 would undo the locate of whoever asked for it.
    query.locate(QStringLiteral("KODU"), QStringLiteral("K1"));
    EXPECT_EQ(view.controller().currentRow(), -1)
        << "the dataset is never pulled back from a row the grid hides";
    EXPECT_TRUE(view.currentKey().isNull());

    view.clearFilter();
    // Switching sorting off also drops the order by price, so the ids return to the query's order.
    view.setSortingEnabled(false);
    EXPECT_EQ(shownIds(), (QList<int>{1, 2, 3, 4, 5}));
    // The ten pixels put the click inside the FIYAT header, clear of the edge where a drag would
    // resize the column.
    QTest::mouseClick(view.table()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(view.table()->horizontalHeader()->sectionViewportPosition(3) + 10, 10));
    EXPECT_EQ(shownIds(), (QList<int>{1, 2, 3, 4, 5})) << "the window switched header sorting off";
    view.setSortingEnabled(true);
    QTest::mouseClick(view.table()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(view.table()->horizontalHeader()->sectionViewportPosition(3) + 10, 10));
    EXPECT_EQ(shownIds(), (QList<int>{4, 3, 1, 5, 2}));
}

TEST_F(Grid, TypingJumpsToTheFirstMatchInTheFocusedColumn) {
    QTableView* table = view.table();
    table->setFocus();
    table->setCurrentIndex(table->model()->index(0, 2));
    typeText(table, QStringLiteral("şe"));
    EXPECT_EQ(query.text(QStringLiteral("KODU")), QStringLiteral("K2"));
    // The typed letters add up, so this looks for "şex". Finding nothing leaves K2 current.
    typeText(table, QStringLiteral("x"));
    EXPECT_EQ(query.text(QStringLiteral("KODU")), QStringLiteral("K2"))
        << "a text nothing begins with stays put";
    // Escape ends the collected text; otherwise the next letter would be looked for as "şexı".
    QTest::keyClick(table, Qt::Key_Escape);
    typeText(table, QStringLiteral("ı"));
    EXPECT_EQ(query.text(QStringLiteral("KODU")), QStringLiteral("K5")) << "ı finds IŞIK";
}

TEST_F(Grid, EditsGoIntoTheDataSetAndBadInputIsReported) {
    // The grid is read-only until told otherwise, and the setData calls below would be refused.
    view.setReadOnly(false);
    view.setPickList(QStringLiteral("NOTU"), {QStringLiteral("Yazıcı 1"), QStringLiteral("Yazıcı 2")});
    QSignalSpy errors(&view, &GridView::errorOccurred);
    QAbstractItemModel* model = view.table()->model();

    // One setData call goes the whole way through the dataset to the table, which the SELECT
    // confirms. The footer follows: 1.354,75 - 1.234,50 + 99,90 = 220,15.
    EXPECT_TRUE(model->setData(model->index(1, 3), QStringLiteral("99,9"), Qt::EditRole));
    EXPECT_EQ(conn.exec(QStringLiteral("SELECT FIYAT FROM urun_t WHERE ID = 2"))->value(0, 0).toMoney(),
              db::Money::fromUnits(999000));
    EXPECT_EQ(view.footerText(QStringLiteral("FIYAT")), QStringLiteral("220,15"));

    // Input with a thousands point is refused, as parseInput does. The dataset must be back in
    // Browse with the old amount, or the half-done edit would hang on to the row.
    EXPECT_FALSE(model->setData(model->index(1, 3), QStringLiteral("1.000,5"), Qt::EditRole));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(query.state(), db::DataSet::State::Browse);
    EXPECT_EQ(query.money(QStringLiteral("FIYAT")), db::Money::fromUnits(999000));

    QTableView* table = view.table();
    table->setCurrentIndex(model->index(0, 6));
    table->edit(model->index(0, 6));
    auto* combo = table->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    combo->setEditText(QStringLiteral("\\\\sunucu\\mutfak"));
    QTest::keyClick(combo, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits on the next turn of the event loop
    // processEvents does not carry out a deleteLater called outside an event loop. Flushing it
    // here keeps findChild below from returning the combo box that has just been closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(conn.exec(QStringLiteral("SELECT NOTU FROM urun_t WHERE ID = 1"))->value(0, 0).toString(),
              QStringLiteral("\\\\sunucu\\mutfak"))
        << "a pick list takes free text";

    // Leaves "Bar" uncommitted in the editor of row 0 while another row is edited. The open text
    // has to be stored first and on its own row, because both edits go through the one current row
    // of the dataset.
    table->edit(model->index(0, 6));
    table->findChild<QComboBox*>()->setEditText(QStringLiteral("Bar"));
    EXPECT_TRUE(model->setData(model->index(3, 2), QStringLiteral("Maden suyu"), Qt::EditRole));
    const auto stored =
        conn.exec(QStringLiteral("SELECT ID, NOTU, ADI FROM urun_t WHERE ID IN (1, 4) ORDER BY ID"));
    EXPECT_EQ(stored->value(0, 1).toString(), QStringLiteral("Bar")) << "the open editor's text is kept";
    EXPECT_EQ(stored->value(0, 2).toString(), QStringLiteral("Çay"))
        << "and the other edit does not land on its row";
    EXPECT_EQ(stored->value(1, 2).toString(), QStringLiteral("Maden suyu"));

    // The grid still shows row 3, as nothing has been requeried, so the edit aims at a row the
    // table no longer has.
    conn.exec(QStringLiteral("DELETE FROM urun_t WHERE ID = 3"));
    EXPECT_FALSE(model->setData(model->index(2, 2), QStringLiteral("yok"), Qt::EditRole));
    EXPECT_EQ(errors.count(), 2) << "a row deleted elsewhere is reported, not silently lost";
    EXPECT_EQ(query.state(), db::DataSet::State::Browse);
}

// Both ways are closed: the flags keep the view from opening an editor, and setData refuses a call
// that does not ask the flags.
TEST_F(Grid, ReadOnlyGridTakesNoEdits) {
    QAbstractItemModel* model = view.table()->model();
    EXPECT_FALSE(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->setData(model->index(0, 2), QStringLiteral("x"), Qt::EditRole));
    EXPECT_EQ(query.text(QStringLiteral("ADI")), QStringLiteral("Çay"));
}

TEST_F(Grid, ReleasingTheLeftButtonOpensTheWindowsMenuThere) {
    QMenu menu;
    menu.addAction(QStringLiteral("Göster"));
    QWidget* rows = view.table()->viewport();
    QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_FALSE(menu.isVisible()) << "no menu, no pop-up";
    view.setPopupMenu(&menu);
    // The menu has to open at the point of the click itself, so the position is given in the
    // viewport and compared in screen coordinates.
    const QPoint tap(120, 60);
    QTest::mouseClick(rows, Qt::LeftButton, {}, tap);
    ASSERT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.pos(), rows->mapToGlobal(tap));
    menu.hide();
}

TEST_F(Grid, LayoutIsStoredAndRestoredInTheHomeFolder) {
    QHeaderView* header = view.table()->horizontalHeader();
    // moveSection takes visual positions but resizeSection takes the column's own index, hence the
    // visualIndex here. ADI moves to the front, and section 3 is still FIYAT.
    header->moveSection(header->visualIndex(2), 0);
    header->resizeSection(3, 150);
    view.setColumnVisible(QStringLiteral("NOTU"), false);
    view.sortBy(QStringLiteral("ADI"), Qt::DescendingOrder);
    view.storeLayout(QStringLiteral("UrunTest.grid"));
    ASSERT_TRUE(QFile::exists(ini::homePath(QStringLiteral("UrunTest.grid"))));

    // A second grid with the design columns shows that order, widths, hidden columns and sorting
    // come from the file and not from the first view.
    GridView reopened;
    reopened.setColumns(columns());
    reopened.setDataSet(&query);
    ASSERT_TRUE(reopened.restoreLayout(QStringLiteral("UrunTest.grid")));
    QStringList fields;
    QList<int> widths;
    for (const Column& c : reopened.shownColumns()) {
        fields.append(c.field);
        widths.append(c.width);
    }
    EXPECT_EQ(fields, (QStringList{"ADI", "ID", "KODU", "FIYAT", "MIKTAR", "TARIH"}));
    EXPECT_EQ(widths, (QList<int>{200, 60, 80, 150, 90, 110}));
    EXPECT_EQ(reopened.controller().sortField(), QStringLiteral("ADI"));
    // Şeker comes first in descending order, so the rows were really sorted and not just the sort
    // field remembered.
    EXPECT_EQ(reopened.controller().value(0, QStringLiteral("ADI")).toString(), QStringLiteral("Şeker"));

    GridView fresh;
    fresh.setColumns(columns());
    EXPECT_FALSE(fresh.restoreLayout(QStringLiteral("YokBoyle.grid")));
    EXPECT_EQ(fresh.shownColumns().size(), 7) << "a missing file leaves the design layout";

    // A missing file is normal and returns false, but a file that is there and cannot be read as a
    // layout throws, as does storing into a folder that does not exist.
    QFile broken(ini::homePath(QStringLiteral("Bozuk.grid")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("[Liste]\nKolon=1\n");
    broken.close();
    EXPECT_THROW(fresh.restoreLayout(QStringLiteral("Bozuk.grid")), GridError);
    EXPECT_THROW(view.storeLayout(ini::homePath(QStringLiteral("yok/klasor/Urun.grid"))), GridError);
}

TEST_F(Grid, InsertAndCtrlDeleteKeysWhereTheWindowAllowsThem) {
    QTableView* table = view.table();
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Insert);
    EXPECT_EQ(view.recordCount(), 5) << "off by default";

    view.setReadOnly(false);
    view.setInsertKey(true);
    bool answer = false;
    int asked = 0;
    // The callback is asked before a row is deleted, and true means go on. It captures by
    // reference, so the test can change the answer between two key presses.
    view.setDeleteKey([&] {
        ++asked;
        return answer;
    });
    QTest::keyClick(table, Qt::Key_Insert);
    ASSERT_EQ(view.recordCount(), 6);
    EXPECT_EQ(view.currentKey().toInt(), 6) << "the new row is current";
    // Moves off the new row, so that the deletion below has to take the dataset's current row and
    // not the last one inserted.
    query.locate(QStringLiteral("KODU"), QStringLiteral("K2"));
    QTest::keyClick(table, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(view.recordCount(), 6) << "a refused confirmation deletes nothing";
    answer = true;
    QTest::keyClick(table, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(conn.exec(QStringLiteral("SELECT count(*) FROM urun_t WHERE KODU = 'K2'"))->value(0, 0).toInt(),
              0);
    EXPECT_EQ(view.recordCount(), 5);
}

// A ColumnNeed is the least width, the design width and whether the column stretches. In the third
// case the extras are 100 and 50 with room for 100 beyond the least widths, so they shrink to 67
// and 33, giving 117 and 83. In the last case 150 must go: the stretching column gives its 140 and
// the other the remaining 10.
TEST(ColumnFit, ColumnsGiveUpTheirExtraStretchingOnesFirstButNeverTheirLeast) {
    struct Case {
        const char* what;
        QList<ColumnNeed> columns;
        int room;
        QList<int> widths;
    };
    const Case cases[] = {
        {"room for all", {{50, 100}, {60, 80}}, 400, {100, 80}},
        {"least wider than the design", {{120, 100}}, 400, {120}},
        {"extra given up in proportion", {{50, 150}, {50, 100}}, 200, {117, 83}},
        {"least alone too wide: at their least, the grid scrolls", {{150, 200}, {150, 160}}, 200, {150, 150}},
        {"a stretching column takes the room left", {{50, 100}, {60, 80, true}}, 400, {100, 300}},
        {"a stretching column gives up its extra first", {{50, 100}, {60, 200, true}}, 250, {100, 150}},
        {"then the others give up theirs", {{50, 100}, {60, 200, true}}, 150, {90, 60}},
    };
    for (const Case& c : cases) {
        const QList<int> widths = fitColumnWidths(c.columns, c.room);
        EXPECT_EQ(widths, c.widths) << c.what;
        // The total is held to the room just where the least widths fit into it. Rounding the
        // shares must not push the sum over, or the grid would scroll for a pixel.
        if (std::accumulate(c.columns.begin(), c.columns.end(), 0,
                            [](int sum, const ColumnNeed& n) { return sum + n.least; }) <= c.room) {
            EXPECT_LE(std::accumulate(widths.begin(), widths.end(), 0), c.room) << c.what;
        }
    }
}

// A column is as wide as its widest value, however far down the list it stands, and a narrow grid
// scrolls sideways rather than cut it; only a stretching column ends a long text in "…".
TEST_F(Grid, ColumnsAreAsWideAsTheirWidestValueAndANarrowGridScrolls) {
    conn.exec(QStringLiteral(
        "INSERT INTO urun_t (KODU, ADI, FIYAT, NOTU) SELECT 'K' || i, 'Ürün ' || i, i % 100, 'kısa' "
        "FROM generate_series(1, 5000) i"));
    // The long values go in after the 5000 short rows, so a width taken from the first rows alone
    // would cut them.
    conn.exec(QStringLiteral("INSERT INTO urun_t (KODU, ADI, FIYAT, NOTU) VALUES ('8690123456789', "
                             "'Organik Tam Buğdaylı Ekşi Mayalı Köy Ekmeği 750 gr', 9999999.99, 'kısa')"));
    QList<Column> design = columns();
    design.last().stretch = true;
    view.setColumns(design);
    query.requery();
    view.resize(500, 480);
    QApplication::processEvents();

    const QTableView& table = *view.table();
    const QFontMetrics metrics(table.font());
    const QString widest[] = {QStringLiteral("8690123456789"),
                              QStringLiteral("Organik Tam Buğdaylı Ekşi Mayalı Köy Ekmeği 750 gr"),
                              QStringLiteral("9.999.999,99")};
    // The texts belong to columns 1 to 3, since column 0 is ID. NOTU is left out because it is the
    // stretching one.
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(table.columnWidth(i + 1), metrics.horizontalAdvance(widest[i]) + 7)
            << widest[i].toStdString();
    EXPECT_GT(table.horizontalHeader()->length(), table.viewport()->width()) << "the grid scrolls sideways";

    view.resize(2400, 480);
    QApplication::processEvents();
    EXPECT_EQ(table.horizontalHeader()->length(), table.viewport()->width())
        << "the stretching column takes the room left";
}

// Far below the rows a grid lays out, a text of fewer but wider letters than the longest texts
// still sets its column's width.
TEST_F(Grid, AWideTextFarDownIsNotCutByLongerNarrowerOnes) {
    const QString wide = QStringLiteral("9: ŞÜKRÜ MÜMTAZ ÖĞÜTÇÜOĞLU GÜMÜŞHANELİ");
    conn.exec(QStringLiteral("INSERT INTO urun_t (KODU, ADI) SELECT 'K' || i, CASE WHEN i = 4000 THEN $1 "
                             "ELSE repeat('i', 50) END FROM generate_series(1, 5000) i"),
              {wide});
    query.requery();
    QApplication::processEvents();
    const QTableView& table = *view.table();
    const QFontMetrics metrics(table.font());
    // Guards the test itself: should the 38 letters not be wider than fifty i's in this font, the
    // check below would prove nothing.
    ASSERT_LT(metrics.horizontalAdvance(QString(50, u'i')), metrics.horizontalAdvance(wide));
    EXPECT_GE(table.columnWidth(2), metrics.horizontalAdvance(wide) + 7);
}

// Far below the rows a grid lays out, a number that is neither the smallest nor the largest but
// shows more decimals, a negative number smaller than a positive one but wider for its sign, and a
// date in a column empty until there, still set their columns' widths: as wide as the same numbers
// make it among the rows laid out.
TEST_F(Grid, ANumberOrADateFarDownIsNotCut) {
    QList<Column> design = columns();
    design[4].format = Format::Auto; // MIKTAR, numeric(18,4)
    // A design width far below the content, here and for SATIS, makes sure that the values decide
    // the width.
    design[4].width = 40;
    design.append({.field = "SATIS", .caption = "Satış", .width = 40});
    view.setColumns(design);
    const QTableView& table = *view.table();
    const QFontMetrics metrics(table.font());
    const struct {
        const char* number;
        const char* other;
        const char* shown;
    } cases[] = {{"1234.0001", "0", "1234,0001"},
                 {"-1.0001", "0", "-1,0001"},
                 {"99999999999", "-90000000000", "-90000000000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // MIKTAR's width with the case's numbers in the rows given.
        const auto quantityWidth = [&](int row, int otherRow) {
            conn.exec(QStringLiteral("DELETE FROM urun_t"));
            // Refills the table so that the cases differ just in where the two numbers stand. The
            // first arg fills %1 and %2 together, and the later ones take the lowest marker left,
            // so row is %3 and otherRow %4.
            conn.exec(
                QStringLiteral(
                    "INSERT INTO urun_t (KODU, MIKTAR, SATIS) SELECT 'K' || i, CASE i WHEN 1 THEN -99 WHEN "
                    "2 THEN 9999 WHEN %3 THEN %1 WHEN %4 THEN %2 ELSE 0 END, CASE WHEN i = 4000 THEN "
                    "timestamp '2026-12-28 23:58:48' END FROM generate_series(1, 5000) i")
                    .arg(QLatin1String(c.number), QLatin1String(c.other))
                    .arg(row)
                    .arg(otherRow));
            query.requery();
            QApplication::processEvents();
            return table.columnWidth(4);
        };
        const int farDown = quantityWidth(3000, 3500);
        EXPECT_GE(farDown, metrics.horizontalAdvance(QLatin1String(c.shown)) + 7);
        EXPECT_GE(table.columnWidth(7), metrics.horizontalAdvance(QStringLiteral("28.12.2026 23:58:48")) + 7);
        // The same numbers in rows 3 and 4 give the width to match, so a far-down value may make
        // the column neither too narrow nor too wide.
        EXPECT_EQ(farDown, quantityWidth(3, 4));
    }
}

// A text's advance worked out from its characters and their pairs is the laid-out one: kerned
// pairs, Turkish letters and characters of three and four UTF-8 bytes included.
TEST(TextAdvance, IsTheLaidOutAdvance) {
    const QFont font = styles::get(styles::Content).font;
    const QFontMetricsF metrics(font);
    // One object measures all the texts in turn, so whatever it keeps between calls must not
    // change a later result.
    TextAdvance advance(font);
    for (const char* text : {"", "AVATAR Y. To", "-J-J", "9: ŞÜKRÜ MÜMTAZ ÖĞÜTÇÜOĞLU", "Çay ığdır",
                             "12:30:05", "1.234,50 € … →", "kahve ☕ 😀"}) {
        SCOPED_TRACE(text);
        EXPECT_NEAR(advance.of(text), metrics.horizontalAdvance(QString::fromUtf8(text)), 0.01);
    }
}
