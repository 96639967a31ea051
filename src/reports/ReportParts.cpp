/*
 * Builds the date picker and the grid with the settings that report windows have in common, and
 * checks a user's right with a message on refusal.
 */
#include "ReportParts.h"

#include "core/DMUnit.h"
#include "platform/dialogs/TouchStyle.h"
#include "platform/grid/GridView.h"
#include "records/RecordParts.h"

#include <QDateEdit>

namespace reports {

// The parent widget owns the picker and deletes it; without a parent the caller has to.
QDateEdit* datePicker(QWidget* parent) {
    auto* picker = new QDateEdit(QDate::currentDate(), parent);
    picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    picker->setCalendarPopup(true);
    picker->setFont(dialogs::touch::font(12));
    return picker;
}

// Only the columns and the two heights differ between callers; a setting changed here changes
// every grid built through this function.
grid::GridView* reportGrid(QWidget* parent, const QList<grid::Column>& columns, int rowHeight,
                           int headerHeight) {
    auto* view = new grid::GridView(parent);
    view->setColumns(columns);
    view->setFilterRowVisible(true);
    view->setFilterRowHint(QStringLiteral("Arama İşlemi için tıklayınız."));
    view->setFilterBoxVisible(true);
    view->setIncrementalSearch(true);
    view->setNavigatorVisible(true);
    view->setRowHeight(rowHeight);
    view->setHeaderHeight(headerHeight);
    return view;
}

// The message has already been shown when this returns false, so a caller just stops.
bool hasRight(TDM& dm, const QString& form, const QString& right) {
    if (dm.HasRight(form, right))
        return true;
    TDM::Info(records::NoRightMessage);
    return false;
}

} // namespace reports
