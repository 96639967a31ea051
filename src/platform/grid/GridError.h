#pragma once

#include "platform/error/UserError.h"

#include <QString>

namespace grid {

// A failure of the grid layer (a layout file that cannot be read or written).
class GridError : public platform::UserError {
public:
    using UserError::UserError;
};

} // namespace grid
