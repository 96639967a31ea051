#include "Terminal.h"

namespace bench {

namespace {

// The cashier of the generated data who signs in.
const QString Cashier = QStringLiteral("2");
const QString CashierPassword = QStringLiteral("1234");

} // namespace

void Terminal::start() {
    dm.ConnStr = TDM::BuildConnStr();
    dm.Conn.setConnInfo(dm.ConnStr);
    dm.Conn.setConnectTimeout(TDM::ConnectTimeoutSeconds);
    dm.Connect(true);
    sales.SignIn(Cashier, CashierPassword);
    sales.ReadSaleSettings();
    sales.RefreshSalesScreen();
}

} // namespace bench
