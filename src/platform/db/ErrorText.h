#pragma once

#include <QString>

namespace db {

class DbError;

// What the user is told about a database error, in Turkish and with what to do. The server's
// refusals are told by their SQLSTATE class (ErrorText.cpp holds the one table); the messages of
// this layer and of the system's own server routines (RAISE, P0001) are Turkish already and
// shown as they are.
QString userMessage(const DbError& error);

// The error as the error log keeps it: the SQLSTATE and the server's own text, on one line.
QString logText(const DbError& error);

} // namespace db
