#pragma once

#include "platform/db/Connection.h"
#include "support/TestDatabase.h"

#include <QThread>
#include <gtest/gtest.h>

// Returns once a session of the test database waits for a lock another one holds: the step
// running on another thread has reached the row the test's open transaction holds.
inline void waitForLockWait() {
    db::Connection watcher;
    watcher.setConnInfo(TestDatabase::conninfo());
    for (int i = 0; i < 500; ++i) {
        if (watcher
                .exec(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE datname = current_database() "
                                     "AND wait_event_type = 'Lock'"))
                ->rowCount() > 0)
            return;
        QThread::msleep(10);
    }
    FAIL() << "no session waits for a lock";
}
