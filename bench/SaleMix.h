#pragma once

#include "PaymentPath.h"
#include "platform/db/Money.h"

#include <QStringList>
#include <random>

class TDM;
class TSalesPath;

namespace bench {

// What the customers of a busy counter buy and how they pay, drawn from the generated products
// and customers: popular products far more often, one scan in ten a scale label, a split payment
// over cash, card and a customer's account. The same seed gives the same sales.
class SaleMix {
public:
    SaleMix(TDM& dm, unsigned seed);

    // 0 to n − 1, evenly.
    int uniform(int n);
    // What the scanner reads: a product's barcode or a scale label of a product sold by weight.
    QString scannedCode();
    // A product button to touch: the group chosen on the screen (its buttons loaded) and the
    // quantity typed before the touch.
    struct Touch {
        int button = 0;
        db::Money adet;
    };
    Touch chooseButton(TSalesPath& screen);
    // A total split as 30 % by card, 20 % on a customer's account and the rest in cash.
    TPaymentInput payment(int adisyonId, db::Money total);

private:
    int popular(int n);

    std::mt19937 random_;
    QStringList barcodes_;
    QStringList kiloCodes_;
    QStringList accountCodes_;
    QStringList accountNames_;
};

} // namespace bench
