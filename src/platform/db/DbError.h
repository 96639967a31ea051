#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A failure reported by the server or the client library, with the server's SQLSTATE when it
// gave one. The message is the server's own text and never carries the connection's password.
class DbError : public std::runtime_error {
public:
    DbError(const QString& sqlState, const QString& message)
        : std::runtime_error(message.toStdString())
        , sqlState_(sqlState)
        , message_(message) {}

    const QString& sqlState() const { return sqlState_; }
    const QString& message() const { return message_; }

    // SQLSTATE of a connect refused by the connection's gate.
    static inline const QString ConnectCancelled = QStringLiteral("08004");

private:
    QString sqlState_;
    QString message_;
};

} // namespace db
