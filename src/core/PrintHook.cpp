#include "PrintHook.h"

#include <stdexcept>

namespace {

TPrintLayout& installed() {
    static TPrintLayout print;
    return print;
}

} // namespace

void SetPrintLayout(TPrintLayout print) {
    installed() = std::move(print);
}

bool PrintLayoutAvailable() {
    return bool(installed());
}

void PrintLayout(const TPrintRequest& request) {
    if (!installed())
        throw std::logic_error("Çıktı seçimi programa bağlanmamış.");
    installed()(request);
}
