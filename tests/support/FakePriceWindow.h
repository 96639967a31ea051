#pragma once

#include "core/DMUnit.h"
#include "core/LinePriceChange.h"

// The records' price window reduced to its contract (core/LinePriceChange.h), for the windows of
// the core that open it: a line of a bill that is no longer open is refused when it is read;
// otherwise the cashier types 7 and saves it. Install it with hooks::Install<TLinePriceChange>.
inline std::optional<TBillStep> priceWindow(TDM& dm, const TBilgiler& bilgiler, int adisyonId, int satirId) {
    if (!dm.IsBillOpen(adisyonId))
        return TBillStep{};
    return dm.ChangeLinePrice(adisyonId, satirId, db::Money::fromInt(7), bilgiler.KullaniciKodu);
}
