/*
 * Shows the controller's filter as a bar and passes clicks on. The check box switches the filter
 * in the controller, and each filterChanged leads to refresh, which reads the text and the active
 * state back, so the bar keeps no copy of the filter. Clearing is only signalled, and the owner
 * carries it out.
 */
#include "FilterBox.h"

#include "Styles.h"

#include <QHBoxLayout>

namespace grid {

FilterBox::FilterBox(GridController& controller, QWidget* parent)
    : QWidget(parent)
    , controller_(controller)
    , active_(new QCheckBox(this))
    , text_(new QLabel(this))
    , clear_(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(active_);
    layout->addWidget(text_, 1);
    layout->addWidget(clear_);
    const CellStyle& look = styles::get(styles::Footer);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, look.background);
    palette.setColor(QPalette::WindowText, look.text);
    setPalette(palette);
    text_->setFont(styles::get(styles::Content).font);
    // Filter text can contain < and <>, which the label might otherwise take for markup.
    text_->setTextFormat(Qt::PlainText);
    active_->setFocusPolicy(Qt::NoFocus);
    active_->setToolTip(QStringLiteral("Filtreyi aç / kapat"));
    active_->setMinimumSize(36, 36);
    clear_->setText(QStringLiteral("Filtreyi Temizle"));
    clear_->setFocusPolicy(Qt::NoFocus);
    clear_->setMinimumHeight(36);
    connect(active_, &QCheckBox::toggled, &controller, &GridController::setFilterActive);
    connect(clear_, &QToolButton::clicked, this, &FilterBox::clearRequested);
    connect(&controller, &GridController::filterChanged, this, &FilterBox::refresh);
    refresh();
}

void FilterBox::setEnabledForView(bool enabled) {
    enabledForView_ = enabled;
    refresh();
}

void FilterBox::refresh() {
    const Filter& filter = controller_.filter();
    setVisible(enabledForView_ && !filter.isEmpty());
    // Without the blocker, setChecked would emit toggled and call the controller again from within
    // its own signal.
    const QSignalBlocker block(active_);
    active_->setChecked(controller_.isFilterActive());
    text_->setText(filter.text());
    text_->setToolTip(filter.text());
    text_->setEnabled(controller_.isFilterActive());
}

} // namespace grid
