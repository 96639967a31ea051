#pragma once

#include <functional>

class TDM;
struct TBilgiler;

// The price change of one bill line, opened by the sales screen and the payment window. Its
// window belongs to the records, above this layer, so the program installs it for its run
// (hooks::Install<TLinePriceChange>(&TFUrunFiyatDegis::Open)). Returns when the window has closed.
struct TLinePriceChange {
    using Function = std::function<void(TDM& dm, const TBilgiler& bilgiler, int satirId)>;
};

// Throws std::logic_error when no window is installed.
void OpenLinePriceChange(TDM& dm, const TBilgiler& bilgiler, int satirId);
