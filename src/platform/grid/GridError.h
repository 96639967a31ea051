#pragma once

#include <QString>
#include <stdexcept>

namespace grid {

// A failure of the grid layer (a layout file that cannot be read or written), with a Turkish
// message for the user.
class GridError : public std::runtime_error {
public:
    explicit GridError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace grid
