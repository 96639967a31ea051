/*
 * Adds typed search and row keys to a table view. Typed characters go to search_, which is handed
 * a prefix lookup over the model and returns the row to move to. Keys not taken here go on to
 * QTableView, so without a handler Insert and Ctrl+Delete keep Qt's own treatment.
 */
#include "GridTable.h"

#include "GridModel.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace grid {

GridTable::GridTable(QWidget* parent)
    : QTableView(parent) {
    connect(&search_, &IncrementalSearch::ended, viewport(), qOverload<>(&QWidget::update));
}

void GridTable::keyboardSearch(const QString& typed) {
    const auto* model = qobject_cast<const GridModel*>(this->model());
    if (!model)
        return;
    // Without a current cell the search takes the leftmost column in the order the user has
    // arranged, which need not be logical column 0.
    const int column =
        currentIndex().isValid() ? currentIndex().column() : horizontalHeader()->logicalIndex(0);
    const int row = search_.type(typed, [&](const QString& text) { return model->findPrefix(column, text); });
    if (row >= 0) {
        setCurrentIndex(model->index(row, column));
        viewport()->update();
    }
}

void GridTable::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier && insert_) {
        insert_();
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier && delete_) {
        delete_();
        return;
    }
    // Escape first ends a search in progress, and reaches QTableView only when there is none.
    if (event->key() == Qt::Key_Escape && !search_.text().isEmpty()) {
        search_.end();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridTable::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    emit viewportResized();
}

} // namespace grid
