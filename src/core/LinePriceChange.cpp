#include "LinePriceChange.h"

#include "platform/hooks/Hooks.h"

#include <stdexcept>

void OpenLinePriceChange(TDM& dm, const TBilgiler& bilgiler, int satirId) {
    const TLinePriceChange::Function open = hooks::get<TLinePriceChange>();
    if (!open)
        throw std::logic_error("Fiyat değiştirme penceresi programa bağlanmamış.");
    open(dm, bilgiler, satirId);
}
