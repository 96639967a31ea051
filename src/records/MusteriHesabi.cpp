#include "MusteriHesabi.h"

#include "platform/db/DataSet.h"

namespace musterihesabi {

namespace {

// A customer's movements: those the server's movement_customer() gives to this code (the code
// as the customer has it), and those no customer owns; found through the index on the trimmed code.
const QString MovementColumns =
    QStringLiteral("SELECT * FROM A_MusIslem WHERE code_trim(KODU) = code_trim(:KODU) "
                   "AND COALESCE(movement_customer(KODU), :KODU) = :KODU");
const QString DateOrder = QStringLiteral(" ORDER BY TARIH, ID");

} // namespace

TStatement Movements(const QString& kodu) {
    return {MovementColumns + DateOrder, {kodu}};
}

TStatement MovementsBetween(const QString& kodu, const QDate& first, const QDate& last) {
    return {MovementColumns + QStringLiteral(" AND TARIH >= :BAS_TAR AND TARIH < :BIT_TAR") + DateOrder,
            {kodu, first.startOfDay(), last.addDays(1).startOfDay()}};
}

TStatement Balances() {
    // The movements are summed per code as stored first, so each code asks for its customer once;
    // each code counts for one customer at most, so the sums of the rows add up to the movements'.
    return {QStringLiteral("SELECT C.GRUP, C.KODU, C.UNVAN, C.TEL, C.MAIL, SUM(M.BORC) AS TBORC, "
                           "SUM(M.ALACAK) AS TALACAK, SUM(M.BORC) - SUM(M.ALACAK) AS BAKIYE "
                           "FROM (SELECT movement_customer(KODU) AS MUSTERI, SUM(BORC) AS BORC, "
                           "SUM(ALACAK) AS ALACAK FROM A_MusIslem GROUP BY KODU) M "
                           "LEFT OUTER JOIN A_Musteri C ON C.KODU = M.MUSTERI "
                           "GROUP BY C.GRUP, C.KODU, C.UNVAN, C.TEL, C.MAIL "
                           "ORDER BY C.GRUP, C.UNVAN, C.KODU"),
            {}};
}

db::Money Balance(const db::DataSet& movements) {
    const int borc = movements.fieldIndex(QStringLiteral("BORC"));
    const int alacak = movements.fieldIndex(QStringLiteral("ALACAK"));
    db::Money total;
    if (borc < 0 || alacak < 0)
        return total;
    for (int row = 0; row < movements.rawRowCount(); ++row)
        total += movements.rawValue(row, borc).toMoney() - movements.rawValue(row, alacak).toMoney();
    return total;
}

QString BalanceText(db::Money balance) {
    const QString amount = (balance < db::Money() ? -balance : balance).toAmountText();
    return QStringLiteral("Bakiye : ") +
           (balance < db::Money() ? QStringLiteral("-₺") : QStringLiteral("₺")) + amount;
}

std::optional<int> BillOfMovement(const QString& eno) {
    const qsizetype blank = eno.indexOf(u' ');
    if (blank < 0)
        return std::nullopt;
    bool ok = false;
    const int id = eno.left(blank).trimmed().toInt(&ok);
    return ok && id > 0 ? std::optional<int>(id) : std::nullopt;
}

} // namespace musterihesabi
