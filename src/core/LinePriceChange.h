#pragma once

#include <functional>

class TDM;
struct TBilgiler;

// The price change of one bill line, opened by the sales screen and the payment window. Its
// window belongs to the records, above this layer, so the program installs it at start
// (SetLinePriceChange(&TFUrunFiyatDegis::Open)). Returns when the window has closed.
using TLinePriceChange = std::function<void(TDM& dm, const TBilgiler& bilgiler, int satirId)>;

void SetLinePriceChange(TLinePriceChange open);
// Throws std::logic_error when no window is installed.
void OpenLinePriceChange(TDM& dm, const TBilgiler& bilgiler, int satirId);
