#pragma once

#include <QStyledItemDelegate>

namespace grid {

class GridModel;
class GridTable;

// Draws the cells with the grid styles (the incremental-search cell in INCSERC) and edits
// them: a pick list column gets a combo box that also takes typed text.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CellDelegate(const GridModel& model, const GridTable& table, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    const GridModel& model_;
    const GridTable& table_;
};

} // namespace grid
