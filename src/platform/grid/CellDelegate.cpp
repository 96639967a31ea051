/*
 * Paints table cells and supplies their editors, leaving the ordinary cases to
 * QStyledItemDelegate. The two special cases are the current cell during an incremental search,
 * which gets its own colours, and columns with a pick list, which get an editable combo box. For
 * such a column createEditor makes the box, setEditorData fills in its text and setModelData
 * writes that text back, the last two knowing it by its type.
 */
#include "CellDelegate.h"

#include "GridModel.h"
#include "GridTable.h"
#include "Styles.h"

#include <QComboBox>
#include <QPainter>

namespace grid {

CellDelegate::CellDelegate(const GridModel& model, const GridTable& table, QObject* parent)
    : QStyledItemDelegate(parent)
    , model_(model)
    , table_(table) {}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    if (table_.searchText().isEmpty() || index != table_.currentIndex()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const CellStyle& look = styles::get(styles::IncSearch);
    QStyleOptionViewItem searched = option;
    // With the selected state left on, the style would use the selection colours instead.
    searched.state &= ~QStyle::State_Selected;
    searched.backgroundBrush = look.background;
    searched.palette.setColor(QPalette::Text, look.text);
    painter->fillRect(option.rect, look.background);
    QStyledItemDelegate::paint(painter, searched, index);
}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const QStringList& pickList = model_.columns()[index.column()].pickList;
    if (pickList.isEmpty()) {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->setFont(styles::get(styles::Content).font);
        return editor;
    }
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // Typed text goes to the cell only and does not join the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFont(styles::get(styles::Content).font);
    combo->addItems(pickList);
    return combo;
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Setting the text, not an index, also shows a value the list lacks.
        combo->setEditText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace grid
