#pragma once

#include "GridController.h"

#include <QLabel>
#include <QToolButton>

namespace grid {

// First, previous, next and last row of a view, with the position among the rows shown.
// Its buttons never take the focus away from the view.
class Navigator : public QWidget {
    Q_OBJECT
public:
    explicit Navigator(GridController& controller, QWidget* parent = nullptr);

    void first() { controller_.setCurrentRow(0); }
    void prior() { controller_.setCurrentRow(std::max(0, controller_.currentRow() - 1)); }
    void next() { controller_.setCurrentRow(controller_.currentRow() + 1); }
    void last() { controller_.setCurrentRow(controller_.rowCount() - 1); }

private:
    QToolButton* button(const QString& text, const QString& tip, void (Navigator::*action)());
    void refresh();

    GridController& controller_;
    QToolButton* first_;
    QToolButton* prior_;
    QToolButton* next_;
    QToolButton* last_;
    QLabel* position_;
};

} // namespace grid
