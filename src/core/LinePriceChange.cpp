/*
 * Passes a price change on to the function installed for TLinePriceChange and returns its answer
 * untouched, throwing when none is installed.
 */
#include "LinePriceChange.h"

#include "platform/hooks/Hooks.h"

#include <stdexcept>

std::optional<TBillStep> OpenLinePriceChange(TDM& dm, const TBilgiler& bilgiler, int adisyonId, int satirId) {
    const TLinePriceChange::Function open = hooks::get<TLinePriceChange>();
    if (!open)
        throw std::logic_error("Fiyat değiştirme penceresi programa bağlanmamış.");
    return open(dm, bilgiler, adisyonId, satirId);
}
