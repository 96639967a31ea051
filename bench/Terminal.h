#pragma once

#include "SalesPath.h"
#include "core/DMUnit.h"

namespace bench {

// The counter from connect to the sales screen's data: the sign-in window's connect and user list,
// the password check, the main window's settings and the quick-sale page with its bill and groups.
struct Terminal {
    TDM dm;
    TSalesPath sales{dm};

    Terminal() { dm.Screen = &sales; }
    ~Terminal() { dm.Screen = nullptr; }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    void start();
};

} // namespace bench
