/*
 * Paints one line of summary texts beneath a table, asking the table's header at each paint where
 * the columns stand, so no column geometry is stored here. Signals of the header and the scroll
 * bar, like new texts, do no more than schedule a repaint. Texts and alignments are indexed by
 * logical column, so a moved column needs no reordering.
 */
#include "FooterBar.h"

#include "Styles.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace grid {

namespace {

// The room either side of a text in its cell.
constexpr int TextMargin = 6;

} // namespace

FooterBar::FooterBar(QTableView& table, QWidget* parent)
    : QWidget(parent)
    , table_(table) {
    setFont(styles::get(styles::Footer).font);
    QHeaderView* header = table.horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::geometriesChanged, this, qOverload<>(&QWidget::update));
    connect(table.horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

void FooterBar::setTexts(const QStringList& texts, const QList<Qt::Alignment>& alignments) {
    texts_ = texts;
    alignments_ = alignments;
    update();
}

// A text 80 pixels wide needs 92, as paintEvent takes the margin off both sides. A column past the
// end of the list reads as empty and gives 0.
int FooterBar::textWidth(int logical) const {
    const QString text = texts_.value(logical);
    return text.isEmpty() ? 0 : fontMetrics().horizontalAdvance(text) + 2 * TextMargin;
}

QSize FooterBar::sizeHint() const {
    return {100, fontMetrics().height() + 16};
}

void FooterBar::paintEvent(QPaintEvent*) {
    const CellStyle& look = styles::get(styles::Footer);
    QPainter painter(this);
    painter.fillRect(rect(), look.background);
    painter.setPen(look.text);
    const QHeaderView* header = table_.horizontalHeader();
    // Section positions count from the viewport's left edge, which lies right of the row
    // indicator, so that edge is mapped into this widget through their common window.
    const int origin = table_.viewport()->mapTo(window(), QPoint()).x() - mapTo(window(), QPoint()).x();
    // Without the clip a column scrolled partly out would draw over the strip beside the viewport.
    painter.setClipRect(QRect(origin, 0, table_.viewport()->width(), height()));
    for (int logical = 0; logical < texts_.size(); ++logical) {
        if (texts_[logical].isEmpty() || header->isSectionHidden(logical))
            continue;
        const QRect cell(origin + header->sectionViewportPosition(logical), 0, header->sectionSize(logical),
                         height());
        painter.drawText(cell.adjusted(TextMargin, 0, -TextMargin, 0),
                         int(alignments_.value(logical, Qt::AlignLeft) | Qt::AlignVCenter), texts_[logical]);
    }
}

} // namespace grid
