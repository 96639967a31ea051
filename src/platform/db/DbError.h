#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A failure reported by the server or the client library, with the server's SQLSTATE when it
// gave one. The message never carries the connection's password.
//
// Errors this layer makes itself carry a Turkish message meant for the user. Errors of the
// server and the client library (fromServer) carry their own, often English, text: the user is
// shown userMessage() (ErrorText.h) instead and the text goes to the error log.
class DbError : public std::runtime_error {
public:
    DbError(const QString& sqlState, const QString& message)
        : std::runtime_error(message.toStdString())
        , sqlState_(sqlState)
        , message_(message) {}

    static DbError fromServer(const QString& sqlState, const QString& serverText) {
        DbError error(sqlState, serverText);
        error.fromServer_ = true;
        return error;
    }

    const QString& sqlState() const { return sqlState_; }
    const QString& message() const { return message_; }
    bool isFromServer() const { return fromServer_; }

    // SQLSTATE of a connect refused by the connection's gate.
    static inline const QString ConnectCancelled = QStringLiteral("08004");

private:
    QString sqlState_;
    QString message_;
    bool fromServer_ = false;
};

} // namespace db
