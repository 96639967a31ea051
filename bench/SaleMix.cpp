/*
 * Draws repeatable sales from product and customer lists read once in the constructor. The methods
 * share one random generator, so the sales depend on the order of calls as well as on the seed.
 */
#include "SaleMix.h"

#include "SalesPath.h"
#include "core/DMUnit.h"

#include <algorithm>
#include <stdexcept>

using db::Money;

namespace bench {

namespace {

// A share of an amount, to two decimals, as the payment columns keep it.
Money percentOf(Money amount, int percent) {
    // Multiplying before dividing keeps the digits that an integer division by 100 would drop
    // first.
    return Money::fromUnits(amount.units() * percent / 100).rounded(2);
}

} // namespace

SaleMix::SaleMix(TDM& dm, unsigned seed)
    : random_(seed) {
    // The fixed order matters: a seed picks list positions, and popular() favours the front of the
    // list.
    db::Query products(dm.Conn, QStringLiteral("SELECT KODU, BARKOD, BIRIM FROM URUN ORDER BY ID"));
    products.open();
    for (products.first(); !products.eof(); products.next()) {
        barcodes_.append(products.text(QStringLiteral("BARKOD")));
        if (products.text(QStringLiteral("BIRIM")) == u"Kilo")
            kiloCodes_.append(products.text(QStringLiteral("KODU")));
    }
    db::Query customers(dm.Conn,
                        QStringLiteral("SELECT Kodu, Unvan FROM A_Musteri WHERE Grup = 'CARI' ORDER BY ID"));
    customers.open();
    for (customers.first(); !customers.eof(); customers.next()) {
        accountCodes_.append(customers.text(QStringLiteral("Kodu")));
        accountNames_.append(customers.text(QStringLiteral("Unvan")));
    }
    // Later draws need filled lists, since uniform(0) would ask for the invalid range 0 to −1.
    if (barcodes_.isEmpty() || kiloCodes_.isEmpty() || accountCodes_.isEmpty())
        throw std::runtime_error("Veritabanında kıyaslama verisi yok: önce bench/generate.sh çalıştırın.");
}

int SaleMix::uniform(int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random_);
}

// Popular products are sold far more often, as in the generated bills.
int SaleMix::popular(int n) {
    const double u = std::uniform_real_distribution<double>(0, 1)(random_);
    // Cubing pulls draws towards 0: with n = 1000, u = 0.5 gives 125, so half the draws fall in
    // the first 125 products.
    return std::min(n - 1, int(n * u * u * u));
}

QString SaleMix::scannedCode() {
    QString code = barcodes_[popular(int(barcodes_.size()))];
    // The four digits run from 0100 to 1499, so a draw of 150 gives 0250.
    if (uniform(10) == 0)
        code = QStringLiteral("20") + kiloCodes_[uniform(int(kiloCodes_.size()))] +
               QStringLiteral("%1").arg(100 + uniform(1400), 4, 10, QChar(u'0')) + QStringLiteral("7");
    return code;
}

SaleMix::Touch SaleMix::chooseButton(TSalesPath& screen) {
    // Loading comes first, because the button index counts within the group just loaded.
    screen.LoadGroupProducts(screen.groups()[uniform(int(screen.groups().size()))].Kodu);
    const int button = uniform(int(screen.products().size()));
    return {button, Money::fromInt(1 + uniform(2))};
}

TPaymentInput SaleMix::payment(int adisyonId, Money total) {
    const int customer = uniform(int(accountCodes_.size()));
    TPaymentInput input;
    input.adisyonId = adisyonId;
    input.krediKarti = percentOf(total, 30);
    input.cari = percentOf(total, 20);
    // Cash takes the remainder, so rounding can't break the sum: 10.01 splits into 3.00 by card,
    // 2.00 on account and 5.01 in cash.
    input.nakit = total - input.krediKarti - input.cari;
    input.musteriKodu = accountCodes_[customer];
    input.musteriAdi = accountNames_[customer];
    return input;
}

} // namespace bench
