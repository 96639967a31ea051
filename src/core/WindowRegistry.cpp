/*
 * Looks up a window's opener by name in the hook registry.
 */
#include "WindowRegistry.h"

TWindowOpener RegisteredWindow(const QString& name) {
    return hooks::get<TWindowHook>(name);
}
