#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace db {

using ConnParams = std::vector<std::pair<QByteArray, QByteArray>>;

// The keywords and values a connection is made with: everything the connection string (key=value
// pairs or a URI) names, kept as written, and what the terminal needs added to it. The session's
// date style and lock wait limit follow the string's own server options, its name and the link's time-outs
// are the terminal's only where the string names none, and texts always travel as UTF-8, the
// only encoding the terminal reads. Throws DbError when the string cannot be read, with a Turkish
// message that names the key at fault, and none that follows a password or may hold a piece of
// one. An address ("postgresql://…") whose user and password part cannot be told from the rest,
// or that holds a password in that part, is not read at all: the message then says which part to
// check.
ConnParams connParams(const QString& conninfo, int connectTimeoutSeconds);

// The connection string with some keywords changed, as keyword='value' pairs: each change sets its
// keyword, or leaves it out when its value is empty; everything else is kept as written. Throws
// DbError when the string cannot be read.
QString connInfoWith(const QString& conninfo, const std::vector<std::pair<QByteArray, QString>>& changes);

// Whether the string is an address with a user and password part ("postgresql://user:…@host"):
// nothing read from that part is logged or shown, nor a text of the server's that may quote it.
bool addressHoldsCredentials(const QString& conninfo);

// Whether the string holds a secret: a password (or the SSL key's) or an address's user and
// password part. The client library's texts about a connect with it may quote a piece of one:
// they quote the string's values (a server, a mode, the user), and a password run into the keys
// after it makes its pieces such values.
bool holdsSecret(const QString& conninfo);

// The connection string without its secrets (the password, the SSL key's password, and the user
// of an address's user and password part) and without every key written after a password's value,
// which may hold a piece of it, as keyword='value' pairs, for logs and messages. Empty
// when the string cannot be read (as connParams reads it): no piece of it is then known to lie
// outside a password.
QString connInfoWithoutSecrets(const QString& conninfo);

} // namespace db
