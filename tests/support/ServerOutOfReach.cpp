/*
 * Works over a second connection, server_, since the link's own session is the one that gets
 * ended; the destructor opens the database again.
 */
#include "ServerOutOfReach.h"

#include "TestDatabase.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>

ServerOutOfReach::ServerOutOfReach(db::Connection& link) {
    const int pid = link.exec(QStringLiteral("SELECT pg_backend_pid()"))->value(0, 0).toInt();
    server_.setConnInfo(TestDatabase::serverConninfo());
    // Barred before the session is ended, so that the link cannot reconnect in between.
    allowConnections(false);
    // Waits until the session has ended, so that the link's next statement meets a closed socket.
    server_.exec(QStringLiteral("SELECT pg_terminate_backend($1, 10000)"), {pid});
}

ServerOutOfReach::~ServerOutOfReach() {
    // An exception leaving a destructor would terminate the whole test binary.
    try {
        allowConnections(true);
    } catch (const db::DbError& e) {
        ADD_FAILURE() << "the test database takes no sessions again: " << e.message().toStdString();
    }
}

void ServerOutOfReach::allowConnections(bool allow) {
    server_.exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS %2")
                     .arg(TestDatabase::name(), allow ? QStringLiteral("true") : QStringLiteral("false")));
}
