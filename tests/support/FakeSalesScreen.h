#pragma once

#include "core/SalesScreen.h"

#include <QList>

// The sales screen of tests: holds the record of the user and the bill on screen and logs what
// the data module asked of it.
class FakeSalesScreen : public TSalesScreen {
public:
    struct ShownBill {
        QString adisyonIdText;
        QString departmanKodu;
        bool operator==(const ShownBill&) const = default;
    };

    TBilgiler Bilgiler;
    bool lcdAktif = false;
    int lcdNewBills = 0;
    QList<ShownBill> shownBills;

    TBilgiler& bilgiler() override { return Bilgiler; }
    void ShowBill(const QString& adisyonIdText, const QString& departmanKodu) override {
        shownBills.append({adisyonIdText, departmanKodu});
    }
    bool LcdAktif() const override { return lcdAktif; }
    void LcdYeniAdisyon() override { ++lcdNewBills; }
    // The waiter list stays empty, as on the real screen.
    QString Bul(int, bool, const QString&) const override { return {}; }
};
