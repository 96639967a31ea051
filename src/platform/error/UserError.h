#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// A failure of a platform layer with a Turkish message that is shown to the user as it is.
// Each layer derives its own kind so that callers can tell where it came from.
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace platform
