#include "MusteriHesabi.h"

#include "platform/db/DataSet.h"
#include "shared/Routines.h"

namespace musterihesabi {

namespace {

const QString MovementColumns = QStringLiteral("SELECT * FROM A_MusIslem WHERE code_trim(KODU) = :KODU");
const QString DateOrder = QStringLiteral(" ORDER BY TARIH, ID");

} // namespace

TStatement Movements(const QString& kodu) {
    return {MovementColumns + DateOrder, {TrimCode(kodu)}};
}

TStatement MovementsBetween(const QString& kodu, const QDate& first, const QDate& last) {
    return {MovementColumns + QStringLiteral(" AND TARIH >= :BAS_TAR AND TARIH < :BIT_TAR") + DateOrder,
            {TrimCode(kodu), first.startOfDay(), last.addDays(1).startOfDay()}};
}

TStatement Balances() {
    return {QStringLiteral(
                "SELECT A_Musteri.GRUP, A_Musteri.KODU, A_Musteri.UNVAN, A_Musteri.TEL, A_Musteri.MAIL, "
                "SUM(A_MusIslem.BORC) AS TBORC, SUM(A_MusIslem.ALACAK) AS TALACAK, "
                "SUM(A_MusIslem.BORC) - SUM(A_MusIslem.ALACAK) AS BAKIYE "
                "FROM A_MusIslem LEFT OUTER JOIN A_Musteri ON code_trim(A_MusIslem.KODU) = "
                "code_trim(A_Musteri.KODU) "
                "GROUP BY A_Musteri.GRUP, A_Musteri.KODU, A_Musteri.UNVAN, A_Musteri.TEL, A_Musteri.MAIL "
                "ORDER BY A_Musteri.GRUP, A_Musteri.UNVAN, A_Musteri.KODU"),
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
