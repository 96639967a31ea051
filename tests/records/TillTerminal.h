#pragma once

#include "core/DMUnit.h"
#include "core/SatisVerisi.h"
#include "support/FakeSalesScreen.h"
#include "support/TestDatabase.h"

// Another terminal on the same database: a till with an open quick sale, selling from the product
// buttons it showed before, on a connection of its own.
struct TillTerminal {
    TillTerminal() {
        dm.Conn.setConnInfo(TestDatabase::conninfo());
        dm.Connect(true);
        dm.Screen = &screen;
        dm.NewQuickSale(QStringLiteral("1"));
    }

    // One piece of the product with this code.
    TBillStep sell(const QString& kodu) {
        return TSatisVerisi(dm).AddLine(QStringLiteral("1"),
                                        {kodu, QString(), db::Money::fromInt(25), db::Money::fromInt(10)},
                                        db::Money::fromInt(1));
    }

    FakeSalesScreen screen;
    TDM dm;
};
