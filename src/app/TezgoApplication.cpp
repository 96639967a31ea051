/*
 * Passes every Qt event through a catch-all, so a handler's exception is reported and the event
 * returns false.
 */
#include "TezgoApplication.h"

#include "platform/command/Command.h"

TTezgoApplication::TTezgoApplication(int& argc, char** argv)
    : QApplication(argc, argv) {}

bool TTezgoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        command::reportCurrent();
    }
    return false;
}
