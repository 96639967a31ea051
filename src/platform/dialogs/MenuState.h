#pragma once

class QMenu;
class QMenuBar;

namespace dialogs::menus {

// A menu whose items are all disabled is disabled itself, and comes back when one of them is
// enabled again; a menu disabled for another reason (a right) stays as it was set. Submenus count
// as items, so a menu of empty submenus is disabled as well.
void disableWhenEmpty(QMenu& menu);
void disableWhenEmpty(QMenuBar& bar);

} // namespace dialogs::menus
