#pragma once

#include "platform/db/Connection.h"

// The test database out of a terminal's reach while this lives, as when the server stops or the
// network drops: the server takes no new session on it, and the session of the link given is ended
// (the next statement on the link fails, and so does every connect after it). Sessions of other
// links stay. When this ends, sessions are let in again.
class ServerOutOfReach {
public:
    explicit ServerOutOfReach(db::Connection& link);
    ~ServerOutOfReach();
    ServerOutOfReach(const ServerOutOfReach&) = delete;
    ServerOutOfReach& operator=(const ServerOutOfReach&) = delete;

private:
    void allowConnections(bool allow);

    db::Connection server_;
};
