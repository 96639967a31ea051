#pragma once

#include "ColumnFit.h"
#include "DataView.h"
#include "GridModel.h"
#include "ValueWidths.h"

#include <functional>
#include <utility>

class QLineEdit;
class QTableView;

namespace grid {

class CellDelegate;
class FilterHeader;
class FooterBar;
class GridTable;

// A data-bound table over a dataset: columns with captions, widths and formats, a row
// indicator, sorting by the headers, the filter row under them, footer summaries that follow
// the filter, incremental search, and read-only or editable cells whose edits go into the
// dataset. The current row follows the dataset's cursor and moves it.
class GridView : public DataView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

    // The design layout; a restored layout file rearranges it.
    void setColumns(const QList<Column>& columns);
    const QList<Column>& columns() const { return model_->columns(); }
    void setColumnVisible(const QString& field, bool visible);
    void setPickList(const QString& field, const QStringList& items);
    QList<Column> shownColumns() const override;

    // Read-only is the default; an editable grid still honours read-only columns.
    void setReadOnly(bool readOnly);
    void setCellStyler(CellStyler styler) { model_->setCellStyler(std::move(styler)); }
    void setRowHeight(int height);
    void setHeaderHeight(int height);
    // Rows grow to the height of their text (wrapped); otherwise every row has the row height.
    void setRowsFitText(bool fit);
    // The width of the row indicator; 0 hides it.
    void setIndicatorWidth(int width);
    // Every shown column stays in view: the grid is never narrower than their captions side by side,
    // so that a window too wide for its screen shrinks its fonts rather than hiding a column.
    void setAllColumnsInView(bool on);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    // Switching sorting off also returns the rows to the dataset's order.
    void setSortingEnabled(bool enabled);
    bool isSortingEnabled() const { return sortingEnabled_; }
    void sortBy(const QString& field, Qt::SortOrder order);

    void setFilterRowVisible(bool visible);
    void setFilterRowHint(const QString& hint);
    QLineEdit* filterRowEditor(const QString& field) const;
    void setIncrementalSearch(bool on);

    // Insert adds a row (the server's defaults) and Ctrl+Delete deletes the current one after
    // the window's confirmation; both are off unless set.
    void setInsertKey(bool enabled);
    void setDeleteKey(std::function<bool()> confirm);

    // The footer text under a column ("12", "1.234,50"); empty without a summary.
    QString footerText(const QString& field) const;

    QTableView* table() const;

protected:
    // The table is sized before it becomes visible, when it has no room to fit its columns to yet.
    void showEvent(QShowEvent* event) override;
    int defaultColumn() const override;
    QString layoutKind() const override { return QStringLiteral("tablo"); }
    QJsonObject layoutToJson() const override;
    void applyLayout(const QJsonObject& layout) override;

private:
    void applyFilterRowText(int column, const QString& text);
    void showFilterInRow();
    void refreshFooter();
    void showColumnMenu(const QPoint& pos);
    // Gives the shown columns the width their caption and values need, within the room.
    void fitColumns();
    // The shown columns in their order, each with the width it needs.
    QList<std::pair<int, ColumnNeed>> shownColumnNeeds() const;
    // The grid's width with each shown column as wide as width picks of its need.
    int columnsWidth(int ColumnNeed::*width) const;
    int captionWidth(int logical) const;
    // The widest value's text with the cell's padding; 0 without rows.
    int contentWidth(int logical) const;
    // The insert and delete keys: a failure is logged by the command wrapper and told through
    // errorOccurred.
    void runKey(const std::function<void()>& action);

    GridModel* model_;
    GridTable* table_;
    FilterHeader* header_;
    CellDelegate* delegate_;
    FooterBar* footer_;
    mutable ValueWidths valueWidths_;
    bool sortingEnabled_ = true;
    bool typingInFilterRow_ = false;
    bool fitting_ = false;
    bool allColumnsInView_ = false;
    int rowHeight_ = 35;
};

} // namespace grid
