#pragma once

#include "platform/grid/Column.h"

#include <QList>

class QDateEdit;
class QWidget;
class TDM;
namespace grid {
class GridView;
}

// Pieces the report windows share.
namespace reports {

// A touch-sized date picker "DD.MM.YYYY" on today, with a calendar.
QDateEdit* datePicker(QWidget* parent);

// A read-only report grid: the filter row with its hint, the filter box, incremental search and
// the navigator.
grid::GridView* reportGrid(QWidget* parent, const QList<grid::Column>& columns, int rowHeight,
                           int headerHeight);

// The user's right; a refusal is told ("Bu işlem için yetkiniz bulunmamaktadır.").
bool hasRight(TDM& dm, const QString& form, const QString& right);

} // namespace reports
