#pragma once

#include "GridController.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

namespace grid {

// The bar above a view that shows its filter as text, switches it on and off and clears it;
// it is shown only while the view has a filter.
class FilterBox : public QWidget {
    Q_OBJECT
public:
    explicit FilterBox(GridController& controller, QWidget* parent = nullptr);

    // A view may do without the bar altogether.
    void setEnabledForView(bool enabled);

signals:
    void clearRequested();

private:
    void refresh();

    GridController& controller_;
    bool enabledForView_ = true;
    QCheckBox* active_;
    QLabel* text_;
    QToolButton* clear_;
};

} // namespace grid
