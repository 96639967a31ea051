/*
 * Filters the application's key presses and acts on those meant for one window. Enter is tried
 * first, through enterActions_ or focusNext, then the keys in actions_. Answering true keeps the
 * key from the control; false lets it through.
 */
#include "KeyPreview.h"

#include "platform/command/Command.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TKeyPreview::TKeyPreview(QWidget& window)
    : QObject(&window)
    , window_(window) {
    // Key events go to the focused control first; only an application filter sees them before it.
    qApp->installEventFilter(this);
}

// Binding a key again replaces its earlier action.
void TKeyPreview::bind(int key, std::function<void()> action) {
    actions_.insert(key, std::move(action));
}

void TKeyPreview::bindEnter(QWidget* control, std::function<void()> action) {
    enterActions_.insert(control, std::move(action));
}

// Ends when the chain returns to its start, leaving the focus where it was if nothing else can
// take it.
void TKeyPreview::focusNext(QWidget* from) {
    // The Tab order of the window: the next control that takes the focus by Tab.
    for (QWidget* next = from->nextInFocusChain(); next != from; next = next->nextInFocusChain()) {
        if (next->window() == &window_ && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled() &&
            next->isVisibleTo(&window_)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool TKeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    if (target->window() != &window_)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shift+F2 goes to the control, while Enter on the number pad, which carries KeypadModifier,
    // is still handled.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (const auto own = enterActions_.constFind(target); own != enterActions_.constEnd())
            command::run(*own);
        else
            focusNext(target);
        return true;
    }
    const auto action = actions_.constFind(key->key());
    if (action == actions_.constEnd())
        return false;
    command::run(*action);
    return true;
}
