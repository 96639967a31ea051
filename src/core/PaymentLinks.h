#pragma once

#include <functional>

class TFOdemeAl;

// What the payment window needs of the windows around it. The main window and the program
// install them for their lifetime (hooks::Install).

// TfMainForm.NotifyAdDisplay: the advertising display, told when a discount starts (false) and
// ends (true).
struct TPaymentAdDisplay {
    using Function = std::function<void(bool flag)>;
};
// The device payment of the bill (TPosOdeme::BtnPavoMasaOdemeAlClick), run after the window made
// its bill the bill on screen. "POS Ödeme İste " stays hidden without it.
struct TPaymentDevice {
    using Function = std::function<void(int adisyonId)>;
};
// The customer list as the chooser of the window's bill: it writes the customer into the bill and
// then calls SetCustomer. "Müşteri Listesi" is disabled without it.
struct TPaymentCustomerChooser {
    using Function = std::function<void(TFOdemeAl& window, int adisyonId)>;
};
