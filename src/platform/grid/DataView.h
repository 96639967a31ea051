#pragma once

#include "Column.h"
#include "GridController.h"

#include <QJsonObject>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractItemView;
class QVBoxLayout;

namespace grid {

class FilterBox;
class GridModel;
class Navigator;

// What the table view and the card view share: the rows over a dataset with the view's filter
// and sort, the filter box above, the navigator below, the pop-up menu that a tap (a release
// of the left button) or the right button opens, and the layout file.
class DataView : public QWidget {
    Q_OBJECT
public:
    GridController& controller() { return controller_; }
    const GridController& controller() const { return controller_; }

    void setDataSet(db::DataSet* dataSet) { controller_.setDataSet(dataSet); }
    db::DataSet* dataSet() const { return controller_.dataSet(); }
    void setKeyField(const QString& field) { keyField_ = field; }
    const QString& keyField() const { return keyField_; }
    // The key of the current row; Null when the view stands on no row.
    db::Value currentKey() const;
    // The key of the row that was current last, kept while the view stands on no row (its dataset
    // closed, say, with a lost link): a window reads it before reloading, to find the row again.
    const db::Value& lastCurrentKey() const { return lastKey_; }
    // Makes the row with that key current; false, with the current row unchanged, when no row shown
    // has it.
    bool setCurrentKey(const db::Value& key);
    // The rows the view shows (after its filter).
    int recordCount() const { return controller_.rowCount(); }

    const Filter& filter() const { return controller_.filter(); }
    void setFilter(const Filter& filter) { controller_.setFilter(filter); }
    void clearFilter() { controller_.setFilter(Filter()); }
    // Reads the dataset's rows again through read, to be shown with the filter given. When read
    // fails, the dataset having kept its rows, the view keeps the filter it had.
    void reload(const Filter& filter, const std::function<void()>& read);
    void setFilterActive(bool active) { controller_.setFilterActive(active); }
    bool isFilterActive() const { return controller_.isFilterActive(); }
    // The filter in force as text, for a report's row selection; empty when there is none.
    QString filterText() const { return controller_.filterText(); }
    // The dataset's raw rows that the view shows, in its order.
    const QList<int>& filteredRawRows() const { return controller_.rawRows(); }

    void setFilterBoxVisible(bool visible);
    void setNavigatorVisible(bool visible);
    // The window's menu; the view does not own it.
    void setPopupMenu(QMenu* menu) { menu_ = menu; }
    QMenu* popupMenu() const { return menu_; }
    // A tap opens the menu too (the default); otherwise only the right button does.
    void setMenuOnTap(bool on) { menuOnTap_ = on; }

    // The columns as shown (visible ones, in screen order, with their widths): what an export writes.
    virtual QList<Column> shownColumns() const = 0;

    // A file name is taken in the home folder. Storing replaces the file; a failure throws
    // GridError. Restoring a missing file returns false and leaves the design layout; an
    // unreadable one throws GridError.
    void storeLayout(const QString& fileName) const;
    bool restoreLayout(const QString& fileName);

signals:
    // A failed edit in the view (unreadable text, database error), for the window to show.
    void errorOccurred(const QString& message);

protected:
    explicit DataView(QWidget* parent = nullptr);

    void setBody(QWidget* body);
    // Keeps the item view's current row and the controller's together; opens the menu on a tap.
    void attachItemView(QAbstractItemView* view, GridModel* model);
    virtual int defaultColumn() const { return 0; }

    virtual QString layoutKind() const = 0;
    virtual QJsonObject layoutToJson() const = 0;
    virtual void applyLayout(const QJsonObject& layout) = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followController(int row);

    GridController controller_;
    QVBoxLayout* layout_;
    FilterBox* filterBox_;
    Navigator* navigator_;
    QAbstractItemView* itemView_ = nullptr;
    GridModel* model_ = nullptr;
    QPointer<QMenu> menu_;
    QString keyField_;
    db::Value lastKey_;
    bool following_ = false;
    bool menuOnTap_ = true;
};

} // namespace grid
