#pragma once

#include "SatisVerisi.h"

#include <QTableWidget>

// The product buttons of the order page: a grid of large centred cells filled row by row,
// left to right, each holding a product. Empty cells cannot be selected. The columns share the
// grid's width equally and follow it when the window is resized.
class TUrunGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TUrunGrid(QWidget* parent = nullptr);

    // Column count (at least 1) and row height of the buttons.
    void SetShape(int columns, int rowHeight);
    // Empties every cell and lays the products out; an empty list keeps the row count. The
    // current cell becomes the first one.
    void Fill(const QList<TUrun>& products);
    // The product of a cell, of the current cell; nullptr for an empty one.
    const TUrun* UrunAt(int row, int column) const;
    const TUrun* SelectedUrun() const { return UrunAt(currentRow(), currentColumn()); }
    // The button text: the name over the price ("12,5 TL") with the locale's decimal separator.
    static QString CellText(const TUrun& urun);

    void FitProductColumns();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The products of the cells, row by row.
    QList<TUrun> products_;
};
