#pragma once

#include "IncrementalSearch.h"

#include <QTableView>
#include <functional>

namespace grid {

// The table under a GridView: incremental search in the current column, and the keys that
// add (Insert) and delete (Ctrl+Delete) rows where the window allows it.
class GridTable : public QTableView {
    Q_OBJECT
public:
    explicit GridTable(QWidget* parent = nullptr);

    IncrementalSearch& search() { return search_; }
    const QString& searchText() const { return search_.text(); }

    void setInsertHandler(std::function<void()> handler) { insert_ = std::move(handler); }
    void setDeleteHandler(std::function<void()> handler) { delete_ = std::move(handler); }

    // Lays the headers and the rows out again after a header changed its height.
    void relayout() { updateGeometries(); }

    void keyboardSearch(const QString& search) override;

signals:
    void viewportResized();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    IncrementalSearch search_;
    std::function<void()> insert_;
    std::function<void()> delete_;
};

} // namespace grid
