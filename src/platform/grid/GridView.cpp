/*
 * Joins a table with a filter header, a footer, a model and a delegate, and keeps them in step
 * with the controller. The model holds the width each column wants, while the header holds the
 * width it has; fitColumns derives the second from the first, the captions, the footer and the
 * values. Text typed in the filter row becomes conditions of the view's filter, and filter changes
 * made elsewhere are written back into the row. The flags fitting_ and typingInFilterRow_ mark the
 * view's own changes, so that the signals they raise are not handled as outside ones.
 */
#include "GridView.h"

#include "CellDelegate.h"
#include "ColumnFit.h"
#include "FilterHeader.h"
#include "FooterBar.h"
#include "GridTable.h"
#include "platform/command/Command.h"

#include <QJsonArray>
#include <QScrollBar>
#include <QVBoxLayout>
#include <numeric>

namespace grid {

namespace {

QString sectionStyle(const QString& name) {
    const CellStyle& look = styles::get(name);
    return QStringLiteral(
               "QHeaderView::section { background-color: %1; color: %2; border: 0px; "
               "border-right: 1px solid #b8c4d0; border-bottom: 1px solid #b8c4d0; padding: 2px 6px; }")
        .arg(look.background.name(), look.text.name());
}

// What the filter row shows for a column: the text that made its condition, when one did.
QString filterRowText(const Filter::Group& conditions, Format format) {
    // The filter row makes at most one condition per field, so a group of several came from
    // elsewhere, and the edit stays blank rather than show a part of it.
    if (conditions.size() != 1)
        return {};
    const Condition& c = conditions.front();
    if (c.op == Condition::Op::Equal)
        return editText(c.value, format);
    const QString pattern = c.value.toString();
    // Undoes the wrapping done by applyFilterRowText: %abc% shows as abc, while abc% shows
    // nothing. The length test is for a lone %, which both begins and ends with the sign.
    if (c.op == Condition::Op::Like && pattern.size() >= 2 && pattern.startsWith(u'%') &&
        pattern.endsWith(u'%'))
        return pattern.mid(1, pattern.size() - 2);
    return {};
}

// layoutToJson writes these keys and applyLayout reads them back, so a renamed key makes layouts
// stored before lose that part.
const QString ColumnsKey = QStringLiteral("sutunlar");
const QString FieldKey = QStringLiteral("alan");
const QString WidthKey = QStringLiteral("genislik");
const QString VisibleKey = QStringLiteral("gorunur");
const QString SortKey = QStringLiteral("siralama");
const QString DescendingKey = QStringLiteral("azalan");

// The room of the header's sort arrow, and a cell's padding either side of its text (more than the
// style's text margins and the grid line take).
constexpr int SortArrowWidth = 14;
constexpr int CellPadding = 12;

// The row indicator's width as the table lays it out: what it asks for within its limits. A window
// shrunk to fit its screen lowers the minimum, yet the indicator keeps the width it asks for.
int indicatorWidth(const QHeaderView& indicator) {
    if (indicator.isHidden())
        return 0;
    // After setFixedWidth(24) with the minimum later lowered to 10, a hint of 24 still gives 24,
    // and a hint of 40 is cut to the maximum of 24.
    return std::min(std::max(indicator.minimumWidth(), indicator.sizeHint().width()),
                    indicator.maximumWidth());
}

} // namespace

GridView::GridView(QWidget* parent)
    : DataView(parent)
    , model_(new GridModel(controller(), this))
    , table_(new GridTable(this))
    , header_(new FilterHeader(table_))
    , delegate_(new CellDelegate(*model_, *table_, table_))
    , footer_(new FooterBar(*table_, this))
    , valueWidths_(controller(), *model_) {
    // The header is installed before the model, so that setModel hands the model to this header
    // too.
    table_->setHorizontalHeader(header_);
    table_->setModel(model_);
    table_->setItemDelegate(delegate_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Agrees with the model, which starts read-only; setReadOnly later switches both.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAlternatingRowColors(true);
    table_->setWordWrap(false);
    table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->setFont(styles::get(styles::Content).font);
    setFocusProxy(table_);

    QPalette palette = table_->palette();
    palette.setColor(QPalette::Base, styles::get(styles::Content).background);
    palette.setColor(QPalette::AlternateBase, styles::get(styles::ContentOdd).background);
    palette.setColor(QPalette::Text, styles::get(styles::Content).text);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        const CellStyle& look = styles::get(group == QPalette::Active ? styles::Selection : styles::Inactive);
        palette.setColor(group, QPalette::Highlight, look.background);
        palette.setColor(group, QPalette::HighlightedText, look.text);
    }
    table_->setPalette(palette);

    header_->setStyleSheet(sectionStyle(styles::Header));
    header_->setFont(styles::get(styles::Header).font);
    // No section carries the arrow at first, in line with the controller's empty sort field. This
    // happens before the signal is connected, so it starts no sort.
    header_->setSortIndicator(-1, Qt::AscendingOrder);
    header_->setSortIndicatorShown(true);
    header_->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* indicator = table_->verticalHeader();
    indicator->setStyleSheet(sectionStyle(styles::Indicator));
    indicator->setFont(styles::get(styles::Indicator).font);
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setFixedWidth(24);
    setRowHeight(rowHeight_);

    // A click on a caption moves the indicator, and the sort follows from there. Section -1 stands
    // for no sort and passes an empty field.
    connect(header_, &QHeaderView::sortIndicatorChanged, this, [this](int logical, Qt::SortOrder order) {
        if (sortingEnabled_)
            controller().setSort(
                logical >= 0 && logical < columns().size() ? columns()[logical].field : QString(), order);
    });
    connect(header_, &QWidget::customContextMenuRequested, this, &GridView::showColumnMenu);
    connect(header_, &FilterHeader::filterEdited, this, &GridView::applyFilterRowText);
    connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, header_, &FilterHeader::placeEditors);
    connect(&controller(), &GridController::filterChanged, this, &GridView::showFilterInRow);
    // Connected ahead of fitColumns on the same signal, because the fit reserves room for the
    // footer texts that this call renews.
    connect(&controller(), &GridController::rowsReset, this, &GridView::refreshFooter);
    // valuesReplaced comes before rowsReset, so the old widths are gone by the time fitColumns
    // measures. A new sort or filter sends no valuesReplaced and keeps them.
    connect(&controller(), &GridController::valuesReplaced, this, [this] { valueWidths_.clear(); });
    connect(&controller(), &GridController::rowsReset, this, &GridView::fitColumns);
    connect(&controller(), &GridController::rowChanged, this, [this](int row) {
        // Passes on just the changed row, which spares measuring the whole list after one edit.
        valueWidths_.widen(controller().rawRowAt(row));
        fitColumns();
    });
    connect(table_, &GridTable::viewportResized, this, &GridView::fitColumns);
    connect(header_, &QHeaderView::sectionResized, this, [this](int logical, int, int width) {
        // A width that the user drags or a layout restores becomes the column's wish. Widths set
        // by fitColumns are kept out, or each fit in a narrow window would overwrite the wish that
        // the next one starts from.
        if (!fitting_ && logical < model_->columnCount())
            model_->column(logical).width = width;
    });
    connect(&controller(), &GridController::rowChanged, this, &GridView::refreshFooter);
    // A list read in parts shows its first part at once, while the rest is still being read.
    connect(&controller(), &GridController::rowsReset, this, [this] {
        // repaint draws at once, where update would wait for the event loop to run again.
        if (dataSet() && dataSet()->isFetching() && isVisible())
            window()->repaint();
    });

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(table_, 1);
    layout->addWidget(footer_);
    footer_->hide();
    setBody(body);
    attachItemView(table_, model_);
}

GridView::~GridView() {
    // A grid shown as a window of its own is closed by QWidget's destructor, after the controller
    // has gone, and its table would ask the model, and so the controller, for the rows once more.
    hide();
}

QTableView* GridView::table() const {
    return table_;
}

void GridView::setColumns(const QList<Column>& columns) {
    model_->setColumns(columns);
    valueWidths_.clear();
    for (int i = 0; i < columns.size(); ++i) {
        // Undoes earlier moves by filling the places from the left: when column i is put at place
        // i, the places before it are settled and no longer shift.
        header_->moveSection(header_->visualIndex(i), i);
        header_->resizeSection(i, columns[i].width);
        header_->setSectionHidden(i, !columns[i].visible);
    }
    // Comes after the loop, since the fit reads the order and the hidden state of the sections.
    fitColumns();
    header_->placeEditors();
    footer_->setVisible(std::any_of(columns.begin(), columns.end(),
                                    [](const Column& c) { return c.summary != Summary::None; }));
    refreshFooter();
    showFilterInRow();
}

void GridView::setColumnVisible(const QString& field, bool visible) {
    // A field without a column gives -1 and is ignored.
    if (const int logical = model_->columnOf(field); logical >= 0)
        header_->setSectionHidden(logical, !visible);
}

void GridView::setPickList(const QString& field, const QStringList& items) {
    if (const int logical = model_->columnOf(field); logical >= 0)
        model_->column(logical).pickList = items;
}

// Returns copies in on-screen order, carrying the width each section has now instead of the wish
// kept in the model.
QList<Column> GridView::shownColumns() const {
    QList<Column> shown;
    for (int visual = 0; visual < header_->count(); ++visual) {
        const int logical = header_->logicalIndex(visual);
        if (header_->isSectionHidden(logical))
            continue;
        Column c = columns()[logical];
        c.width = header_->sectionSize(logical);
        shown.append(c);
    }
    return shown;
}

// The leftmost visible column, as a logical index; 0 when all are hidden or there are none.
int GridView::defaultColumn() const {
    for (int visual = 0; visual < header_->count(); ++visual)
        if (const int logical = header_->logicalIndex(visual); !header_->isSectionHidden(logical))
            return logical;
    return 0;
}

// Two switches have to agree: the model's flag decides whether a cell accepts a value, and the
// triggers decide which user actions open an editor.
void GridView::setReadOnly(bool readOnly) {
    model_->setReadOnly(readOnly);
    table_->setEditTriggers(readOnly
                                ? QAbstractItemView::NoEditTriggers
                                : QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                      QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
}

void GridView::setRowHeight(int height) {
    rowHeight_ = height;
    QHeaderView* rows = table_->verticalHeader();
    // Qt does not let the default height fall below the minimum, so the minimum gives way to small
    // rows: a height of 12 sets it to 12, a height of 30 leaves it at 16.
    rows->setMinimumSectionSize(std::min(height, 16));
    rows->setDefaultSectionSize(height);
    header_->setFilterRowHeight(height);
    // The filter row is as high as a data row, so the header's height may have changed too and the
    // table must lay itself out again.
    table_->relayout();
}

void GridView::setHeaderHeight(int height) {
    header_->setCaptionHeight(height);
    table_->relayout();
}

// Wrapping and row sizing change together: wrapped text in rows of fixed height would be cut, and
// rows sized to unwrapped text would have nothing to grow for.
void GridView::setRowsFitText(bool fit) {
    table_->setWordWrap(fit);
    table_->verticalHeader()->setSectionResizeMode(fit ? QHeaderView::ResizeToContents : QHeaderView::Fixed);
}

void GridView::setIndicatorWidth(int width) {
    // A width of 0 or less hides the indicator and leaves its fixed width as it was.
    table_->verticalHeader()->setVisible(width > 0);
    if (width > 0)
        table_->verticalHeader()->setFixedWidth(width);
}

void GridView::setAllColumnsInView(bool on) {
    allColumnsInView_ = on;
    // Both size hints depend on the flag, and the surrounding layout asks for them again only when
    // told.
    updateGeometry();
}

QSize GridView::minimumSizeHint() const {
    QSize size = DataView::minimumSizeHint();
    if (allColumnsInView_)
        size.setWidth(std::max(size.width(), columnsWidth(&ColumnNeed::least)));
    return size;
}

QSize GridView::sizeHint() const {
    QSize size = DataView::sizeHint();
    if (allColumnsInView_)
        size.setWidth(std::max(size.width(), columnsWidth(&ColumnNeed::wanted)));
    return size;
}

// The member pointer selects which need is added up. A wish may lie below the least width: a
// column set to 40 whose caption needs 70 counts as 70. The vertical scroll bar's room is counted
// whether or not the bar shows.
int GridView::columnsWidth(int ColumnNeed::*width) const {
    int total = 2 * table_->frameWidth() + indicatorWidth(*table_->verticalHeader()) +
                table_->verticalScrollBar()->sizeHint().width();
    for (const auto& [logical, need] : shownColumnNeeds())
        total += std::max(need.least, need.*width);
    return total;
}

void GridView::setSortingEnabled(bool enabled) {
    sortingEnabled_ = enabled;
    header_->setSortIndicatorShown(enabled);
    // Taking the arrow away would otherwise reach the sort handler as a change made by the user;
    // the controller's sort is cleared directly below.
    const QSignalBlocker block(header_);
    header_->setSortIndicator(-1, Qt::AscendingOrder);
    controller().clearSort();
}

// An unknown or empty field gives section -1, which removes the arrow and clears the sort. The
// signal is blocked so that setSort is called once, from here.
void GridView::sortBy(const QString& field, Qt::SortOrder order) {
    const int logical = model_->columnOf(field);
    const QSignalBlocker block(header_);
    header_->setSortIndicator(logical, order);
    controller().setSort(logical >= 0 ? columns()[logical].field : QString(), order);
}

void GridView::setFilterRowVisible(bool visible) {
    header_->setFilterRowVisible(visible);
    // Showing or hiding the row changes the header's height, and the table has to move its rows
    // accordingly.
    table_->relayout();
}

void GridView::setFilterRowHint(const QString& hint) {
    header_->setHint(hint);
}

// Returns nullptr for a field that has no column, as -1 finds no edit in the header's list.
QLineEdit* GridView::filterRowEditor(const QString& field) const {
    return header_->editor(model_->columnOf(field));
}

void GridView::setIncrementalSearch(bool on) {
    table_->search().setEnabled(on);
}

// Runs a key's action inside the command wrapper, so that a failed post or delete is reported
// through errorOccurred and no exception leaves the key handler.
void GridView::runKey(const std::function<void()>& action) {
    command::attempt(action, [this](const QString& message) { emit errorOccurred(message); });
}

void GridView::setInsertKey(bool enabled) {
    if (!enabled) {
        table_->setInsertHandler(nullptr);
        return;
    }
    table_->setInsertHandler([this] { runKey([this] { controller().appendRow(); }); });
}

void GridView::setDeleteKey(std::function<bool()> confirm) {
    if (!confirm) {
        table_->setDeleteHandler(nullptr);
        return;
    }
    table_->setDeleteHandler([this, confirm] {
        // confirm is asked only when there is a current row, so an empty view raises no question.
        const int row = controller().currentRow();
        if (row >= 0 && confirm())
            runKey([this, row] { controller().removeRow(row); });
    });
}

void GridView::applyFilterRowText(int column, const QString& text) {
    const Column& c = columns()[column];
    const db::Value::Kind kind = controller().fieldKind(c.field);
    // Kinds that are neither numeric nor temporal are searched as text: abc becomes Like %abc%,
    // while 12 in a number column becomes Equal 12. Blanks count in a text column and are ignored
    // in the others. An emptied edit leaves the group without conditions.
    const bool textColumn = !isNumeric(kind) && !isTemporal(kind);
    Filter::Group conditions;
    if (textColumn && !text.isEmpty()) {
        conditions.append({c.field, Condition::Op::Like, u'%' + text + u'%'});
    } else if (!textColumn && !text.trimmed().isEmpty()) {
        // A text that does not read as the column's kind matches no row, and the filter box shows it.
        const auto typed = parseInput(text, kind);
        conditions.append({c.field, Condition::Op::Equal, typed ? *typed : db::Value(text)});
    }
    // Works on a copy of the whole filter and replaces this field's conditions in it, so those of
    // other fields stay.
    Filter filter = this->filter();
    filter.setFieldConditions(c.field, conditions);
    // The filterChanged signal comes back to showFilterInRow while setFilter runs. Without the
    // flag the edit would be rewritten from the parsed value in the middle of typing.
    typingInFilterRow_ = true;
    setFilter(filter);
    typingInFilterRow_ = false;
}

void GridView::showFilterInRow() {
    if (typingInFilterRow_)
        return;
    // Walks all columns, so an edit whose field has lost its condition is blanked too.
    // setEditorText does not report the text as typed, which keeps this from setting the filter
    // again.
    for (int i = 0; i < columns().size(); ++i)
        header_->setEditorText(
            i, filterRowText(filter().fieldConditions(columns()[i].field), columns()[i].format));
}

QString GridView::footerText(const QString& field) const {
    const int logical = model_->columnOf(field);
    return logical >= 0 ? footer_->texts().value(logical) : QString();
}

void GridView::refreshFooter() {
    QStringList texts;
    QList<Qt::Alignment> alignments;
    for (const Column& c : columns()) {
        switch (c.summary) {
        case Summary::None:
            // The blank is needed, because the footer finds its texts by logical column and a
            // skipped one would shift those after it.
            texts.append(QString());
            break;
        case Summary::Count:
            texts.append(QString::number(controller().rowCount()));
            break;
        case Summary::Sum: {
            // No total means that a value or the sum is beyond what Money holds, and the cell then
            // says so in words instead of showing a number.
            const auto total = controller().sum(c.field);
            texts.append(total ? displayText(db::Value(*total), c.format)
                               : QStringLiteral("Toplam çok büyük"));
            break;
        }
        }
        alignments.append(Qt::AlignRight);
    }
    footer_->setTexts(texts, alignments);
}

int GridView::captionWidth(int logical) const {
    // Only the sorted column shows the arrow: the others need no room for it.
    const bool sorted = header_->isSortIndicatorShown() && header_->sortIndicatorSection() == logical;
    const int arrow = sorted ? SortArrowWidth : 0;
    // A title 60 wide with an inset of 13 needs 73, and 87 while the column is sorted.
    return header_->fontMetrics().horizontalAdvance(columns()[logical].title()) + header_->captionInset() +
           arrow;
}

int GridView::contentWidth(int logical) const {
    const int widest = valueWidths_.widest(logical, table_->font());
    // Where no width was measured the result stays 0, so the padding alone never widens a column.
    return widest > 0 ? widest + CellPadding : 0;
}

void GridView::showEvent(QShowEvent* event) {
    DataView::showEvent(event);
    // The first fit that can use the real viewport; those made before took the wanted widths.
    fitColumns();
}

QList<std::pair<int, ColumnNeed>> GridView::shownColumnNeeds() const {
    QList<std::pair<int, ColumnNeed>> needs;
    for (int visual = 0; visual < header_->count(); ++visual) {
        const int logical = header_->logicalIndex(visual);
        // The header's section count is not taken for granted to match the columns, so a section
        // beyond them is passed over.
        if (logical >= columns().size() || header_->isSectionHidden(logical))
            continue;
        // The header never makes a section narrower than its minimum; a sum under the column is
        // never cut, as a cut number reads as a different one; nor is a value, but in a column that
        // stretches.
        const int footer = footer_->isHidden() ? 0 : footer_->textWidth(logical);
        const int caption = std::max({captionWidth(logical), footer, header_->minimumSectionSize()});
        const int content = contentWidth(logical);
        const bool stretches = columns()[logical].stretch;
        // With a caption need of 70, values 120 wide and a set width of 100, an ordinary column
        // gets least 120 and wanted 120. A stretching one gets least 70 and wanted 120, so it can
        // give up room at the cost of cutting its values.
        needs.append({logical,
                      {stretches ? caption : std::max(caption, content),
                       std::max(columns()[logical].width, content), stretches}});
    }
    return needs;
}

void GridView::fitColumns() {
    // Kept as a list because the widths come back in the same order, and the logical index beside
    // each need says which section takes which width.
    const QList<std::pair<int, ColumnNeed>> shown = shownColumnNeeds();
    QList<ColumnNeed> needs;
    for (const auto& [logical, need] : shown)
        needs.append(need);
    // A grid not yet on screen has no room of its own yet: its columns take what they want, and it
    // is fitted when it is shown. The room of a vertical scroll bar that more rows may bring is kept
    // free, so that it never hides a column.
    int room = std::accumulate(needs.begin(), needs.end(), 0, [](int sum, const ColumnNeed& n) {
        return sum + std::max(n.least, n.wanted);
    });
    if (table_->isVisible()) {
        const QScrollBar* bar = table_->verticalScrollBar();
        const bool mayAppear =
            !bar->isVisible() && table_->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        // With a viewport of 500 and a bar 17 wide the columns share 483. A bar already visible
        // has been taken off the viewport by Qt and must not be subtracted twice.
        room = table_->viewport()->width() - (mayAppear ? bar->sizeHint().width() : 0);
    }
    const QList<int> widths = fitColumnWidths(needs, room);
    // Held during the resizing so that the sectionResized handler leaves the wanted widths in the
    // model alone.
    fitting_ = true;
    for (int i = 0; i < shown.size(); ++i)
        header_->resizeSection(shown[i].first, widths[i]);
    fitting_ = false;
    // The edits of the filter row do not follow the sections by themselves here and are laid out
    // once, after the last resize.
    header_->placeEditors();
}

void GridView::showColumnMenu(const QPoint& pos) {
    // exec returns only when the menu has closed, so a menu on the stack lives as long as its
    // actions are needed.
    QMenu menu(this);
    for (int visual = 0; visual < header_->count(); ++visual) {
        const int logical = header_->logicalIndex(visual);
        QAction* action = menu.addAction(columns()[logical].title());
        action->setCheckable(true);
        action->setChecked(!header_->isSectionHidden(logical));
        // Connected after setChecked, so ticking the visible columns while the menu is built does
        // not touch the header.
        connect(action, &QAction::toggled, this,
                [this, logical](bool on) { header_->setSectionHidden(logical, !on); });
    }
    menu.exec(header_->mapToGlobal(pos));
}

// Columns are stored from left to right, so the array's order is itself the column order and no
// position is written.
QJsonObject GridView::layoutToJson() const {
    QJsonArray stored;
    for (int visual = 0; visual < header_->count(); ++visual) {
        const int logical = header_->logicalIndex(visual);
        stored.append(QJsonObject{{FieldKey, columns()[logical].field},
                                  {WidthKey, header_->sectionSize(logical)},
                                  {VisibleKey, !header_->isSectionHidden(logical)}});
    }
    QJsonObject layout{{ColumnsKey, stored}};
    // Without a sort the key is left out, which applyLayout reads as an empty field.
    if (!controller().sortField().isEmpty())
        layout.insert(SortKey, QJsonObject{{FieldKey, controller().sortField()},
                                           {DescendingKey, controller().sortOrder() == Qt::DescendingOrder}});
    return layout;
}

void GridView::applyLayout(const QJsonObject& layout) {
    // Counts only stored columns that still exist. If the layout names A, X and B and there is no
    // X, A goes to place 0 and B to place 1. Columns the layout does not name end up to the right
    // of these.
    int visual = 0;
    for (const QJsonValue& entry : layout.value(ColumnsKey).toArray()) {
        const QJsonObject stored = entry.toObject();
        const int logical = model_->columnOf(stored.value(FieldKey).toString());
        if (logical < 0)
            continue;
        header_->moveSection(header_->visualIndex(logical), visual++);
        // The size of a hidden section is stored as 0, and a missing width also reads as 0; in
        // both cases the column keeps the width it has.
        if (const int width = stored.value(WidthKey).toInt(); width > 0)
            header_->resizeSection(logical, width);
        // An entry that does not say whether it is visible counts as visible.
        header_->setSectionHidden(logical, !stored.value(VisibleKey).toBool(true));
    }
    fitColumns();
    const QJsonObject sort = layout.value(SortKey).toObject();
    // Called even when the layout has no sort entry: the empty field then clears whatever sort was
    // set before.
    sortBy(sort.value(FieldKey).toString(),
           sort.value(DescendingKey).toBool() ? Qt::DescendingOrder : Qt::AscendingOrder);
}

} // namespace grid
