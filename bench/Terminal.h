#pragma once

#include "SalesPath.h"
#include "core/DMUnit.h"

namespace bench {

// The counter from connect to the sales screen's data: the sign-in window's connect and user list,
// the password check, the main window's settings and the quick-sale page with its bill and groups.
struct Terminal {
    // A user of the generated data who signs in at a counter.
    struct Cashier {
        QString kodu;
        QString sifre;
    };
    // The one who works at counter number 1 to 8: the seven cashiers at the first seven, the
    // manager at the eighth.
    static Cashier cashierOf(int number);

    TDM dm;
    TSalesPath sales{dm};

    Terminal() { dm.Screen = &sales; }
    ~Terminal() { dm.Screen = nullptr; }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    void start(const Cashier& cashier = cashierOf(1));
};

} // namespace bench
