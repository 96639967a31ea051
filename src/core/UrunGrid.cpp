/*
 * Shows products as a table of large cells and maps a cell back to its product. Fill copies the
 * list and creates one item per cell; UrunAt applies the same row-by-row numbering to that copy,
 * so the texts and the lookup agree only while the column count stays as it was at Fill. SetShape
 * therefore comes before Fill, which also divides by the column count. Both SetShape and a resize
 * recompute the column widths.
 */
#include "UrunGrid.h"

#include "TouchParts.h"
#include "platform/dialogs/TouchStyle.h"

#include <QHeaderView>
#include <QLocale>
#include <algorithm>

TUrunGrid::TUrunGrid(QWidget* parent)
    : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(true);
    setTextElideMode(Qt::ElideNone);
    setFont(dialogs::touch::font(12, true));
    // The price delegate relies on CellText putting the price after the line break, as the text's
    // last line. The view does not own its delegate; the parent given here deletes it.
    setItemDelegate(new touchparts::FittedCaptions(touchparts::FittedCaptions::LastLine::Price, this));
    setStyleSheet(QStringLiteral("QTableWidget { gridline-color: #9fb3c8; }"
                                 "QTableWidget::item:selected { background-color: #1f6fb2; color: white; }"));
}

void TUrunGrid::SetShape(int columns, int rowHeight) {
    setColumnCount(std::max(1, columns));
    verticalHeader()->setDefaultSectionSize(rowHeight);
    FitProductColumns();
}

QString TUrunGrid::CellText(const TUrun& urun) {
    QString price = urun.Fiyat.toPlainString();
    price.replace(u'.', QLocale().decimalPoint());
    // Both places are filled in one pass, so a name that itself contains "%2" stays untouched.
    return QStringLiteral("%1\n%2 TL").arg(urun.Adi, price);
}

void TUrunGrid::Fill(const QList<TUrun>& products) {
    clearContents();
    products_ = products;
    const int columns = columnCount();
    // Rounds up to whole rows: 7 products in 3 columns give (7 + 2) / 3 = 3 rows, the last with
    // two blank cells.
    if (!products_.isEmpty())
        setRowCount(int((products_.size() + columns - 1) / columns));
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columns; ++column) {
            auto* cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignCenter);
            if (const TUrun* urun = UrunAt(row, column)) {
                cell->setText(CellText(*urun));
                cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            } else {
                cell->setFlags(Qt::NoItemFlags);
            }
            // The table takes ownership of the item.
            setItem(row, column, cell);
        }
    }
    setCurrentCell(0, 0);
}

const TUrun* TUrunGrid::UrunAt(int row, int column) const {
    if (row < 0 || column < 0 || column >= columnCount())
        return nullptr;
    // With 4 columns, row 2 column 1 is product 9. The pointer returned points into products_, so
    // it must not be kept across the next Fill.
    const qsizetype index = qsizetype(row) * columnCount() + column;
    return index < products_.size() ? &products_[index] : nullptr;
}

void TUrunGrid::FitProductColumns() {
    // Whole pixels only: 1000 pixels over 3 columns give 333 each, and one pixel stays free at the
    // right.
    const int width = viewport()->width() / std::max(1, columnCount());
    for (int column = 0; column < columnCount(); ++column)
        setColumnWidth(column, width);
}

void TUrunGrid::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    FitProductColumns();
}
