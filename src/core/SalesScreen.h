#pragma once

#include "shared/STDTipler.h"

#include <QString>

// What the data module needs of the sales screen: the record of the user and the bill on
// screen, showing a bill, the customer display's new-bill call and the waiter lookup.
// The main window implements it; tests put a small fake in its place.
class TSalesScreen {
public:
    virtual ~TSalesScreen() = default;

    virtual TBilgiler& bilgiler() = 0;
    virtual void ShowBill(const QString& adisyonIdText, const QString& departmanKodu) = 0;
    virtual bool LcdAktif() const = 0;
    virtual void LcdYeniAdisyon() = 0;
    // Kind 0 searches the waiter list: by name gives the code, else the name; "" when absent.
    virtual QString Bul(int kind, bool byName, const QString& key) const = 0;
};
