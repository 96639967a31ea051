#pragma once

#include "BillStep.h"

#include <functional>
#include <optional>

class TDM;
struct TBilgiler;

// The price change of one line of a bill, opened by the sales screen and the payment window. Its
// window belongs to the records, above this layer, so the program installs it for its run
// (hooks::Install<TLinePriceChange>(&TFUrunFiyatDegis::Open)). Returns when the window has closed:
// the price step it ran, refused (Acik false) when the bill was no longer open when the window
// read the line or saved it, so that the caller tells why and shows the bill as it now is; nothing
// when nothing was saved (cancelled, or refused for a reason the window told itself).
struct TLinePriceChange {
    using Function = std::function<std::optional<TBillStep>(TDM& dm, const TBilgiler& bilgiler, int adisyonId,
                                                            int satirId)>;
};

// Throws std::logic_error when no window is installed.
std::optional<TBillStep> OpenLinePriceChange(TDM& dm, const TBilgiler& bilgiler, int adisyonId, int satirId);
