/*
 * Shows the rows of a grid model as cards in a wrapping list view, each a framed block of
 * captioned fields. CardView keeps the items and decides which share a line; CardDelegate measures
 * and paints from those lines, and CardList handles typed search and resizing. An item's index in
 * items_ doubles as its column in the model, so both must be replaced together, as setItems does.
 * Changes to items, widths, data or view size end in relayoutCards, which sets the one width the
 * cards have and lays the list out again.
 */
#include "CardView.h"

#include "ColumnFit.h"
#include "GridModel.h"
#include "IncrementalSearch.h"
#include "Styles.h"

#include <QJsonArray>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <numeric>

namespace grid {

namespace {

constexpr int Padding = 10;
// Between two fields of a line.
constexpr int FieldGap = 6;
constexpr int Spacing = 10;
const QString ItemSeparator = QStringLiteral("   ");
// The rows whose shared lines size the cards: enough to meet the long codes of a list.
constexpr int SizingRows = 500;

// Used for both the card's height and the step between painted lines, so the two always agree.
int lineHeight() {
    return QFontMetrics(styles::get(styles::Content).font).height() + 10;
}

} // namespace

// The list under a CardView: cards of the view's width, incremental search on one field.
class CardList : public QListView {
public:
    CardList(CardView& view, GridModel& model)
        : QListView(&view)
        , view_(view)
        , model_(model) {
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        // Holds because sizeHint ignores the index: every card has the same size, and the view can
        // measure just one.
        setUniformItemSizes(true);
        setSpacing(Spacing / 2);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setModel(&model);
        setModelColumn(0);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Base, styles::get(styles::Background).background);
        setPalette(palette);
    }

    int width_ = 300;

    IncrementalSearch search_;
    QString searchField_;

    // A search field with no column falls back to the first item of the first visible line, which
    // exists because visibleLines drops empty lines. No match leaves the current card as it is.
    void keyboardSearch(const QString& typed) override {
        int column = model_.columnOf(searchField_);
        if (column < 0) {
            const auto lines = view_.visibleLines();
            if (lines.isEmpty())
                return;
            column = lines.front().front();
        }
        const int row =
            search_.type(typed, [&](const QString& text) { return model_.findPrefix(column, text); });
        if (row >= 0)
            setCurrentIndex(model_.index(row, 0));
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QListView::resizeEvent(event);
        view_.relayoutCards();
    }

private:
    CardView& view_;
    GridModel& model_;
};

// Draws one card: a frame and its lines of captions and values.
class CardDelegate : public QStyledItemDelegate {
public:
    CardDelegate(const CardView& view, const GridModel& model, QObject* parent)
        : QStyledItemDelegate(parent)
        , view_(view)
        , model_(model) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        // Three visible lines of height 30 give 3 * 30 + 2 * 10 = 110.
        return {view_.cardWidth(), int(view_.visibleLines().size()) * lineHeight() + 2 * Padding};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const bool active = option.state & QStyle::State_Active;
        const CellStyle& look =
            styles::get(selected ? (active ? styles::Selection : styles::Inactive) : styles::Content);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect card = option.rect.adjusted(1, 1, -1, -1);
        painter->setPen(QColor(0xb8, 0xc4, 0xd0));
        painter->setBrush(look.background);
        painter->drawRoundedRect(card, 6, 6);
        QFont captionFont = look.font;
        captionFont.setBold(true);
        const QFontMetrics captionMetrics(captionFont);
        int y = card.top() + Padding;
        for (const CardView::Line& line : view_.visibleLines()) {
            // Each field of a line takes the room its caption and value need; what is left is shared.
            QStringList captions, values;
            QList<ColumnNeed> needs;
            for (const int item : line) {
                captions.append(view_.items()[item].column.title() + QStringLiteral(": "));
                values.append(model_.displayText(index.row(), item));
                const int captionWidth = captionMetrics.horizontalAdvance(captions.last()) + FieldGap;
                // The first figure is the room for the caption and gap alone, the second adds the
                // whole value.
                needs.append(
                    {captionWidth, captionWidth + QFontMetrics(look.font).horizontalAdvance(values.last())});
            }
            const int room = card.width() - 2 * Padding;
            QList<int> widths = fitColumnWidths(needs, room);
            // With 280 of room and widths of 100 and 120, 60 is left and each field gains 30. A
            // negative rest counts as zero, so widths are never reduced here.
            const int left = room - std::accumulate(widths.begin(), widths.end(), 0);
            for (int& width : widths)
                width += std::max(0, left) / int(widths.size());
            int x = card.left() + Padding;
            for (int i = 0; i < int(line.size()); ++i) {
                const QRect cell(x, y, widths[i] - FieldGap, lineHeight());
                painter->setFont(captionFont);
                painter->setPen(look.text);
                painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, captions[i]);
                const QRect valueRect = cell.adjusted(captionMetrics.horizontalAdvance(captions[i]), 0, 0, 0);
                painter->setFont(look.font);
                painter->drawText(
                    valueRect, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(look.font).elidedText(values[i], Qt::ElideRight, valueRect.width()));
                x += widths[i];
            }
            y += lineHeight();
        }
        painter->restore();
    }

private:
    const CardView& view_;
    const GridModel& model_;
};

// The model is created before the list, which takes a reference to it; the initialisers run in the
// order the fields are declared.
CardView::CardView(QWidget* parent)
    : DataView(parent)
    , model_(new GridModel(controller(), this))
    , list_(new CardList(*this, *model_)) {
    list_->setItemDelegate(new CardDelegate(*this, *model_, list_));
    list_->setFont(styles::get(styles::Content).font);
    setFocusProxy(list_);
    setBody(list_);
    attachItemView(list_, model_);
    // New rows may bring longer codes.
    connect(model_, &QAbstractItemModel::modelReset, this, &CardView::relayoutCards);
}

CardView::~CardView() = default;

QListView* CardView::list() const {
    return list_;
}

// Hidden items become model columns too, which keeps item indexes and column numbers equal.
void CardView::setItems(const QList<CardItem>& items) {
    items_ = items;
    QList<Column> columns;
    for (const CardItem& item : items)
        columns.append(item.column);
    model_->setColumns(columns);
    relayoutCards();
}

void CardView::setItemVisible(const QString& field, bool visible) {
    for (CardItem& item : items_)
        if (item.column.field.compare(field, Qt::CaseInsensitive) == 0)
            item.column.visible = visible;
    relayoutCards();
}

void CardView::setCardWidth(int width) {
    designWidth_ = width;
    relayoutCards();
}

void CardView::setAutoCardWidth(bool on) {
    autoWidth_ = on;
    relayoutCards();
}

int CardView::cardWidth() const {
    return list_->width_;
}

void CardView::setIncrementalSearch(bool on) {
    list_->search_.setEnabled(on);
}

void CardView::setSearchField(const QString& field) {
    list_->searchField_ = field;
}

// A hidden item can still open a line: with item 0 hidden, item 1 on its line and item 2 on a new
// one, the result is [1] and [2]. The first item opens a line even without newLine, so there is
// always one to append to. Lines left empty are dropped.
QList<CardView::Line> CardView::visibleLines() const {
    QList<Line> lines;
    bool lineOpen = false;
    for (int i = 0; i < items_.size(); ++i) {
        if (items_[i].newLine || i == 0) {
            lines.append(Line());
            lineOpen = true;
        }
        if (lineOpen && items_[i].column.visible)
            lines.back().append(i);
    }
    lines.removeIf([](const Line& line) { return line.isEmpty(); });
    return lines;
}

QStringList CardView::cardLines(int viewRow) const {
    QStringList texts;
    for (const Line& line : visibleLines()) {
        QStringList parts;
        for (const int item : line)
            parts.append(items_[item].column.title() + QStringLiteral(": ") +
                         model_->displayText(viewRow, item));
        texts.append(parts.join(ItemSeparator));
    }
    return texts;
}

QList<Column> CardView::shownColumns() const {
    QList<Column> shown;
    for (const Line& line : visibleLines())
        for (const int item : line)
            shown.append(items_[item].column);
    return shown;
}

int CardView::widestSharedLine() const {
    const CellStyle& look = styles::get(styles::Content);
    QFont captionFont = look.font;
    captionFont.setBold(true);
    const QFontMetrics captionMetrics(captionFont);
    const QFontMetrics valueMetrics(look.font);
    const QList<Line> lines = visibleLines();
    int widest = 0;
    for (int row = 0; row < std::min(model_->rowCount(), SizingRows); ++row) {
        for (const Line& line : lines) {
            if (line.size() < 2)
                continue;
            int width = 0;
            for (const int item : line)
                width +=
                    captionMetrics.horizontalAdvance(items_[item].column.title() + QStringLiteral(": ")) +
                    valueMetrics.horizontalAdvance(model_->displayText(row, item)) + FieldGap;
            widest = std::max(widest, width);
        }
    }
    // Adds the padding and the frame's inset of one pixel a side that paint takes away: 260
    // becomes 282. With no shared line the result is 22.
    return widest + 2 * Padding + 2;
}

// In automatic mode at least one column is kept, and the cards share the available width. A
// viewport of 1010 leaves 1000; with a design width of 300 and shared lines needing 282, 1000 /
// 310 gives 3 columns of 1000 / 3 - 10 = 323. In a viewport of 260 least is capped at 250, the
// division gives no column, and the single card takes 250.
void CardView::relayoutCards() {
    int width = designWidth_;
    if (autoWidth_) {
        const int available = list_->viewport()->width() - Spacing;
        const int least = std::min(available, std::max(designWidth_ / 2, widestSharedLine()));
        const int columns = std::max(1, available / (std::max(designWidth_, least) + Spacing));
        width = std::max(least, available / columns - Spacing);
    }
    // Stored before the layout, because sizeHint reads it through cardWidth.
    list_->width_ = width;
    list_->doItemsLayout();
    list_->viewport()->update();
}

namespace {
// These names tie layoutToJson to applyLayout; renaming one makes stored layouts lose that
// setting.
const QString WidthKey = QStringLiteral("kartGenisligi");
const QString ItemsKey = QStringLiteral("ogeler");
const QString FieldKey = QStringLiteral("alan");
const QString VisibleKey = QStringLiteral("gorunur");
} // namespace

QJsonObject CardView::layoutToJson() const {
    QJsonArray stored;
    for (const CardItem& item : items_)
        stored.append(QJsonObject{{FieldKey, item.column.field}, {VisibleKey, item.column.visible}});
    // The design width is stored, not the stretched one, which follows the view's size.
    return {{WidthKey, designWidth_}, {ItemsKey, stored}};
}

void CardView::applyLayout(const QJsonObject& layout) {
    // A missing, zero or negative width keeps the present one.
    if (const int width = layout.value(WidthKey).toInt(); width > 0)
        designWidth_ = width;
    for (const QJsonValue& entry : layout.value(ItemsKey).toArray()) {
        const QJsonObject stored = entry.toObject();
        // An entry without the visible flag shows its item, and a field no item has changes
        // nothing. Items the layout does not mention keep their state.
        setItemVisible(stored.value(FieldKey).toString(), stored.value(VisibleKey).toBool(true));
    }
    // Needed when the layout lists no items, since then only the width has changed.
    relayoutCards();
}

} // namespace grid
