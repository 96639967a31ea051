/*
 * Supplies the queries that list bills and the checks and account update that go with correcting a
 * closed bill's payment. Refusal judges the entered amounts without touching the database.
 * ChangedSinceShown and FollowAccountAmount read the bill with FOR UPDATE, so they belong in the
 * same transaction as the save; the row lock then holds until that transaction ends.
 * FollowAccountAmount compares against the amount still stored on the bill, so it must run before
 * the new amount is written there.
 */
#include "FisDuzeltme.h"

#include "core/DMUnit.h"
#include "shared/Routines.h"

using db::Money;

namespace {

// Opens each refusal; the line break puts the reason on a line of its own.
const QString Refused = QStringLiteral("İşlem Onaylanmadı Nedeni :\r\n");

} // namespace

TListStatement TFisDuzeltme::BillsById(const QString& typed) {
    // No text, no condition: the newest bills come straight from the key's index.
    if (typed.isEmpty())
        return {QStringLiteral("SELECT * FROM A_Adisyon ORDER BY ID DESC"), {}};
    // The number is cast to text so that any part of it can match: "12" finds 12, 120 and 3125.
    return {QStringLiteral("SELECT * FROM A_Adisyon WHERE CAST(ID AS varchar) LIKE :ARA ORDER BY ID DESC"),
            {u'%' + typed + u'%'}};
}

TListStatement TFisDuzeltme::BillsOfBusinessDate(const QDate& ptarih) {
    return {QStringLiteral("SELECT * FROM A_Adisyon WHERE PTARIH = :PTARIH ORDER BY ID DESC"), {ptarih}};
}

TListStatement TFisDuzeltme::UnbalancedBills() {
    return {QStringLiteral("SELECT * FROM A_Adisyon WHERE ((ONAKIT + OACIK + OKK + OTICKET + MUSTERIBAKIYE) "
                           "<> TOPLAM) AND (MASANO LIKE 'Z%' OR MASANO = 'ZH') ORDER BY ID DESC"),
            {}};
}

// The first failing check decides the message. With STOPLAM 100, INDTOPLAM 10 and SERVISTUTAR 5
// the bill is due 95: ONAKIT 50 and OKK 45 pass, OKK 40 is refused as not covering it, and a
// TOPLAM other than 95 is refused even when the payment fits. There is no tolerance in either
// comparison.
std::optional<QString> TFisDuzeltme::Refusal(const TFisTutarlari& tutar) {
    const Money expected = tutar.STOPLAM - tutar.INDTOPLAM + tutar.SERVISTUTAR;
    const Money paid = tutar.ONAKIT + tutar.OKK + tutar.MUSTERIBAKIYE + tutar.OACIK + tutar.OTICKET;
    if (!tutar.MUSTERIBAKIYE.isZero() && tutar.MUSTERIKODU.isEmpty())
        return Refused + QStringLiteral("Müşteri Cari Hasap Uyuşmazlığı");
    if (paid != expected)
        return Refused + QStringLiteral("Ödeme miktarı adisyon tutarını karşılamıyor.");
    // The bill's total must agree with its own sums, which every report reads.
    if (tutar.TOPLAM != expected)
        return Refused + QStringLiteral("Fiş toplamı tutmuyor.");
    return std::nullopt;
}

// The names serve both as the SELECT list and as the keys of the shown values, so they must be
// real columns of A_Adisyon. KSAATI has to stay among them because ChangedSinceShown reads it from
// that query.
const QStringList& TFisDuzeltme::ShownColumns() {
    static const QStringList columns = {
        QStringLiteral("KSAATI"),      QStringLiteral("STOPLAM"),       QStringLiteral("TOPLAM"),
        QStringLiteral("ONAKIT"),      QStringLiteral("OKK"),           QStringLiteral("OTICKET"),
        QStringLiteral("OACIK"),       QStringLiteral("MUSTERIBAKIYE"), QStringLiteral("INDTOPLAM"),
        QStringLiteral("SERVISTUTAR"), QStringLiteral("MUSTERIKODU"),   QStringLiteral("ACIKLAMA")};
    return columns;
}

std::optional<QString> TFisDuzeltme::ChangedSinceShown(TDM& dm, int adisyonId,
                                                       const QHash<QString, db::Value>& shown) {
    db::Query bill(dm.Conn, QStringLiteral("SELECT %1 FROM A_Adisyon WHERE ID = :ID FOR UPDATE")
                                .arg(ShownColumns().join(QStringLiteral(", "))));
    bill.setParams({adisyonId});
    bill.open();
    if (bill.isEmpty())
        return std::nullopt;
    // Tested before the comparison: KSAATI is one of the compared columns, so a reopened bill
    // would otherwise be reported as merely changed.
    if (bill.value(QStringLiteral("KSAATI")).isNull())
        return ReopenedMessage;
    for (const QString& column : ShownColumns())
        if (bill.value(column) != shown.value(column))
            return ChangedMessage;
    return std::nullopt;
}

QString TFisDuzeltme::FollowAccountAmount(TDM& dm, int adisyonId, Money musteriBakiye) {
    db::Query bill(dm.Conn,
                   QStringLiteral("SELECT MUSTERIBAKIYE, MUSTERIKODU, DEPKODU, KSAATI FROM A_Adisyon "
                                  "WHERE ID = :ID FOR UPDATE"));
    bill.setParams({adisyonId});
    bill.open();
    if (bill.isEmpty() || bill.money(QStringLiteral("MUSTERIBAKIYE")) == musteriBakiye)
        return {};
    // In ID order, so the movement with the lowest ID supplies the old amount for the log and is
    // the one kept.
    db::Query movements(dm.Conn, QStringLiteral("SELECT ID, BORC FROM A_MusIslem WHERE ACOUNTER = :ACOUNTER "
                                                "ORDER BY ID FOR UPDATE"));
    movements.setParams({adisyonId});
    movements.open();
    QString before;
    if (!movements.isEmpty())
        before = movements.money(QStringLiteral("BORC")).toEditText();
    // Cut to 70 characters before it is stored in the movement's user columns.
    const QString stamp =
        (dm.UserStamp + u' ' + dm.Clock().date().toString(QStringLiteral("dd.MM.yyyy"))).left(70);
    // With movements 7 and 9, a new amount of 25 updates row 7 and deletes row 9; an amount of 0
    // deletes both; with no movement, 25 inserts one.
    if (musteriBakiye.isZero()) {
        dm.ExecPos(QStringLiteral("DELETE FROM A_MusIslem WHERE ACOUNTER = :ACOUNTER"), {adisyonId});
    } else if (!movements.isEmpty()) {
        // One movement per bill: any second one goes.
        const int kept = movements.value(QStringLiteral("ID")).toInt();
        dm.ExecPos(QStringLiteral("UPDATE A_MusIslem SET BORC = :BORC, KODU = :KODU, SonTarihKullanici = :S "
                                  "WHERE ID = :ID"),
                   {musteriBakiye, TrimCode(bill.text(QStringLiteral("MUSTERIKODU"))).left(20), stamp, kept});
        dm.ExecPos(QStringLiteral("DELETE FROM A_MusIslem WHERE ACOUNTER = :ACOUNTER AND ID <> :ID"),
                   {adisyonId, kept});
    } else {
        // As the payment writes it, on the day the bill was closed.
        dm.ExecPos(QStringLiteral("INSERT INTO A_MusIslem (KODU, TARIH, ACOUNTER, DEPT, ENO, BORC, ALACAK, "
                                  "KULLANICI, ACIKLAMA, SonTarihKullanici, MODU) VALUES (:KODU, :TARIH, "
                                  ":ACOUNTER, :DEPT, :ENO, :BORC, 0, :KULLANICI, '', '', 0)"),
                   {TrimCode(bill.text(QStringLiteral("MUSTERIKODU"))).left(20),
                    bill.value(QStringLiteral("KSAATI")).toDateTime().date().startOfDay(), adisyonId,
                    bill.text(QStringLiteral("DEPKODU")).left(20),
                    QString::number(adisyonId) + QStringLiteral(" Nolu Adisyon"), musteriBakiye, stamp});
    }
    // An empty side means no movement: nothing before the arrow when one was created, nothing
    // after it when it was removed. If both are empty the account did not change and nothing is
    // logged.
    const QString after = musteriBakiye.isZero() ? QString() : musteriBakiye.toEditText();
    if (before.isEmpty() && after.isEmpty())
        return {};
    return QStringLiteral("A_MusIslem BORC: %1 --> %2/ ").arg(before, after);
}
