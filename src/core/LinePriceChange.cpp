#include "LinePriceChange.h"

#include <stdexcept>

namespace {

TLinePriceChange& installed() {
    static TLinePriceChange open;
    return open;
}

} // namespace

void SetLinePriceChange(TLinePriceChange open) {
    installed() = std::move(open);
}

void OpenLinePriceChange(TDM& dm, const TBilgiler& bilgiler, int satirId) {
    if (!installed())
        throw std::logic_error("Fiyat değiştirme penceresi programa bağlanmamış.");
    installed()(dm, bilgiler, satirId);
}
