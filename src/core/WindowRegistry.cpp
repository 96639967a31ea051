#include "WindowRegistry.h"

#include <QHash>

namespace {
QHash<QString, TWindowOpener>& registry() {
    static QHash<QString, TWindowOpener> windows;
    return windows;
}
} // namespace

void RegisterWindow(const QString& name, TWindowOpener open) {
    registry().insert(name, std::move(open));
}

TWindowOpener RegisteredWindow(const QString& name) {
    return registry().value(name);
}
