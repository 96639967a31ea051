#pragma once

#include "platform/error/UserError.h"

#include <QString>

namespace report {

// A failure of the report engine (layout file, layout, data, barcode, output).
class ReportError : public platform::UserError {
public:
    using UserError::UserError;
};

} // namespace report
