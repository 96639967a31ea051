/*
 * Forwards print requests to the installed chooser; callers test PrintLayoutAvailable first, since
 * PrintLayout throws without one.
 */
#include "PrintHook.h"

#include "platform/hooks/Hooks.h"

#include <stdexcept>

bool PrintLayoutAvailable() {
    return hooks::installed<TPrintLayout>();
}

void PrintLayout(const TPrintRequest& request) {
    const TPrintLayout::Function print = hooks::get<TPrintLayout>();
    if (!print)
        throw std::logic_error("Çıktı seçimi programa bağlanmamış.");
    print(request);
}
