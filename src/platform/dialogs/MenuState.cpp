/*
 * Keeps menus enabled or disabled after their items by listening to each item's changed signal. A
 * menu's own action is an item of the menu above, so a change deep down travels up level by level.
 */
#include "MenuState.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

namespace dialogs::menus {

namespace {

// Set on a menu's action while it is disabled only for having no enabled item.
const char* const EmptyMark = "disabledForNoItem";

void follow(QMenu& menu) {
    QAction* own = menu.menuAction();
    const QList<QAction*> items = menu.actions();
    const bool anyItem = std::any_of(items.begin(), items.end(), [](const QAction* item) {
        return !item->isSeparator() && item->isVisible() && item->isEnabled();
    });
    // Only a menu that is still enabled gets the mark. One disabled elsewhere has none, so the
    // branch below never enables it.
    if (!anyItem && own->isEnabled()) {
        own->setProperty(EmptyMark, true);
        own->setEnabled(false);
    } else if (anyItem && own->property(EmptyMark).toBool()) {
        own->setProperty(EmptyMark, false);
        own->setEnabled(true);
    }
}

} // namespace

// Call it once the menu is filled: only items present now are listened to.
void disableWhenEmpty(QMenu& menu) {
    for (QAction* item : menu.actions()) {
        // Submenus are settled first, so that follow() below already sees their final state.
        if (QMenu* sub = item->menu())
            disableWhenEmpty(*sub);
        QObject::connect(item, &QAction::changed, &menu, [&menu] { follow(menu); });
    }
    follow(menu);
}

void disableWhenEmpty(QMenuBar& bar) {
    for (QAction* item : bar.actions())
        if (QMenu* menu = item->menu())
            disableWhenEmpty(*menu);
}

} // namespace dialogs::menus
