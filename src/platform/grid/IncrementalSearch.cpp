/*
 * Looks up the kept text plus the new keys through the caller's find, and keeps the longer text
 * only on a match, which also restarts the single-shot timer.
 */
#include "IncrementalSearch.h"

namespace grid {

namespace {
// Long enough for a cashier typing on the screen keyboard.
constexpr int PauseMs = 1500;
} // namespace

IncrementalSearch::IncrementalSearch(QObject* parent)
    : QObject(parent) {
    pause_.setSingleShot(true);
    pause_.setInterval(PauseMs);
    connect(&pause_, &QTimer::timeout, this, &IncrementalSearch::end);
}

int IncrementalSearch::type(const QString& typed, const std::function<int(const QString&)>& find) {
    if (!enabled_ || typed.isEmpty())
        return -1;
    const QString wanted = text_ + typed;
    const int row = find(wanted);
    if (row >= 0) {
        text_ = wanted;
        pause_.start();
    }
    return row;
}

// Also the timer's slot; ended is emitted only when there was text to drop.
void IncrementalSearch::end() {
    pause_.stop();
    if (text_.isEmpty())
        return;
    text_.clear();
    emit ended();
}

} // namespace grid
