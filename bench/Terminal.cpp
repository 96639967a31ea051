/*
 * Picks the cashier for a counter number and brings a counter up, from connecting through sign-in
 * to the sales screen's data.
 */
#include "Terminal.h"

namespace bench {

Terminal::Cashier Terminal::cashierOf(int number) {
    // Counters 1 to 7 get users 2 to 8, so counter 3 signs in as "4"; every other number gets user
    // "1".
    if (number >= 1 && number <= 7)
        return {QString::number(number + 1), QStringLiteral("1234")};
    return {QStringLiteral("1"), QStringLiteral("admin123")};
}

void Terminal::start(const Cashier& cashier) {
    dm.ConnStr = TDM::BuildConnStr();
    dm.Conn.setConnInfo(dm.ConnStr);
    dm.Conn.setConnectTimeout(TDM::ConnectTimeoutSeconds);
    dm.Connect(true);
    sales.SignIn(cashier.kodu, cashier.sifre);
    sales.ReadSaleSettings();
    sales.RefreshSalesScreen();
}

} // namespace bench
