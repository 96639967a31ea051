#pragma once

#include "platform/db/Money.h"
#include "platform/db/Value.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class DataSet;
}

// A statement with its parameters, for a list window to load.
struct TStatement {
    QString sql;
    db::Values params;
};

// The customer account's statements: a customer's movements in A_MusIslem, whole or between two
// days, the balance of loaded movements and the balances of every customer with movements.
namespace musterihesabi {

// Every movement of the customer of this code (as the customer has it), in date order. A
// movement counts for the customer of exactly its code, or else for one customer whose code
// differs from it only by blanks around it, never for two; one that no customer owns shows
// under every code it matches without blanks.
TStatement Movements(const QString& kodu);
// The customer's movements from the first day's midnight up to, not including, the day after
// the last day.
TStatement MovementsBetween(const QString& kodu, const QDate& first, const QDate& last);
// Per customer with movements (counted as Movements does): the sums of its debits (TBORC) and
// credits (TALACAK) and the balance TBORC - TALACAK; movements of a code no customer has make
// one row without group, code and title. Customers without movements are not listed. The rows
// add up to the sums of all movements.
TStatement Balances();

// The debits minus the credits of every row loaded in the dataset, whatever a view's filter
// shows; a Null amount counts as 0. Positive: the customer owes.
db::Money Balance(const db::DataSet& movements);
// "Bakiye : " and the balance as currency: "Bakiye : ₺1.250,00".
QString BalanceText(db::Money balance);

// The bill behind a movement written by the payment: its document text begins with the bill's
// number and a blank ("125 Nolu Adisyon"). None for any other text.
std::optional<int> BillOfMovement(const QString& eno);

} // namespace musterihesabi
