#pragma once

#include <QString>
#include <stdexcept>

namespace report {

// A failure of the report engine (layout file, layout, data, barcode, output) with a Turkish
// message the caller shows to the user.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message) {}

    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace report
