/*
 * Builds a row of four buttons and a position label that drive a GridController. A click only asks
 * the controller for another row. The label and the enabled states are then read back in refresh,
 * which runs on the controller's signals, so they also follow moves made elsewhere.
 */
#include "Navigator.h"

#include "Styles.h"

#include <QHBoxLayout>

namespace grid {

Navigator::Navigator(GridController& controller, QWidget* parent)
    : QWidget(parent)
    , controller_(controller)
    , first_(button(QStringLiteral("|◀"), QStringLiteral("İlk kayıt"), &Navigator::first))
    , prior_(button(QStringLiteral("◀"), QStringLiteral("Önceki kayıt"), &Navigator::prior))
    , next_(button(QStringLiteral("▶"), QStringLiteral("Sonraki kayıt"), &Navigator::next))
    , last_(button(QStringLiteral("▶|"), QStringLiteral("Son kayıt"), &Navigator::last))
    , position_(new QLabel(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    for (QToolButton* b : {first_, prior_, next_, last_})
        layout->addWidget(b);
    position_->setFont(styles::get(styles::Content).font);
    layout->addWidget(position_);
    layout->addStretch(1);
    // Both signals are needed: the row count can change while the current row stays the same.
    connect(&controller, &GridController::currentChanged, this, &Navigator::refresh);
    connect(&controller, &GridController::rowsReset, this, &Navigator::refresh);
    refresh();
}

QToolButton* Navigator::button(const QString& text, const QString& tip, void (Navigator::*action)()) {
    auto* b = new QToolButton(this);
    b->setText(text);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(52, 44);
    b->setFont(styles::get(styles::Header).font);
    connect(b, &QToolButton::clicked, this, action);
    return b;
}

// A row of -1 with 0 rows disables all four buttons and shows "0 / 0"; row 0 of 5 leaves next and
// last enabled and shows "1 / 5".
void Navigator::refresh() {
    const int row = controller_.currentRow();
    const int count = controller_.rowCount();
    first_->setEnabled(count > 0 && row != 0);
    prior_->setEnabled(row > 0);
    next_->setEnabled(row < count - 1);
    last_->setEnabled(count > 0 && row != count - 1);
    position_->setText(QStringLiteral("%1 / %2").arg(row + 1).arg(count));
}

} // namespace grid
