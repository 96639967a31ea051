#include "DMUnit.h"

#include <functional>
#include <stdexcept>

// The terminal prints no slip itself: it queues jobs in A_YazimKuyrugu for the print service.

namespace {

enum JobKind { OrderSlip = 0, BillSlip = 1, EBillSlip = 4, PosSlip = 5 };

const QString Siparis = QStringLiteral("Siparis");
const QString Odeme = QStringLiteral("Odeme");

TSalesScreen& screenOf(const TDM& dm) {
    if (!dm.Screen)
        throw std::logic_error("Satış ekranı bağlı değil: yazım kuyruğuna iş eklenemez.");
    return *dm.Screen;
}

void queueJob(TDM& dm, int adisyonId, const QString& garsonKodu, JobKind kind) {
    dm.RunQ1(false,
             QStringLiteral("INSERT INTO A_YazimKuyrugu (AdisyonID, GarsonKodu, Tur) "
                            "VALUES (:AdisyonID, :GarsonKodu, :Tur)"),
             {adisyonId, garsonKodu, int(kind)});
}

// The waiter whose name is the signed-in user's code in the sales screen's waiter list.
QString waiterLookup(const TDM& dm) {
    TSalesScreen& screen = screenOf(dm);
    return screen.Bul(0, true, screen.bilgiler().KullaniciKodu);
}

// The signed-in user's code when the switch is exactly "1" (not trimmed), else the waiter lookup.
QString waiterBySwitch(TDM& dm, const QString& switchKey) {
    if (TDM::IniRead(Siparis, switchKey, QStringLiteral("0")) == u"1")
        return screenOf(dm).bilgiler().KullaniciKodu;
    return waiterLookup(dm);
}

// A three-way switch of the payment section, read trimmed: "0" no, "1" ask, "2" send; anything
// else is no.
enum class Switch { No, Ask, Send };

Switch readSwitch(const QString& key) {
    const QString value = TDM::IniRead(Odeme, key, QStringLiteral("1")).trimmed();
    return value == u"2" ? Switch::Send : value == u"1" ? Switch::Ask : Switch::No;
}

bool switchAllows(Switch value, const std::function<QString()>& question) {
    if (value == Switch::Ask)
        return TDM::Ask3(question(), QStringLiteral("Evet"), QStringLiteral("Hayır"), false) == 1;
    return value == Switch::Send;
}

} // namespace

void TDM::QueueOrderSlip(int adisyonId) {
    queueJob(
        *this, adisyonId,
        waiterBySwitch(*this, QStringLiteral("Uretim fisi gonderirken adisyonu acan garson ismini kullan")),
        OrderSlip);
}

void TDM::QueueBillSlip(int adisyonId) {
    if (adisyonId < 0)
        adisyonId = screenOf(*this).bilgiler().AdisyonId;
    queueJob(
        *this, adisyonId,
        waiterBySwitch(*this, QStringLiteral("Hesap fisi gönderirken adisyonu acan garson ismini kullan")),
        BillSlip);
}

void TDM::QueueEBillSlip(int adisyonId) {
    if (adisyonId > 0)
        queueJob(*this, adisyonId, waiterLookup(*this), EBillSlip);
}

void TDM::QueuePosSlip(int adisyonId) {
    if (adisyonId > 0)
        queueJob(*this, adisyonId, waiterLookup(*this), PosSlip);
}

void TDM::AfterEBill(int adisyonId) {
    // The switch is read (and so written when missing) even when there is no bill to queue.
    const Switch value =
        readSwitch(QStringLiteral("Eadsiyon Gidince EadisyonYazdir (0:HAYIR,1:SOR,2:GÖNDER)"));
    if (adisyonId > 0 && switchAllows(value, [] { return QStringLiteral("Eadsiyon Fiş Yazsın Mı?"); }))
        QueueEBillSlip(adisyonId);
}

void TDM::AfterPos(int adisyonId) {
    const Switch value = readSwitch(QStringLiteral("Pos Gidince PosFisiYazdir (0:HAYIR,1:SOR,2:GONDER)"));
    const auto question = [&] {
        // A bill that is not there counts as 0.
        const db::Money toplam =
            ScalarVar(QStringLiteral("SELECT TOPLAM FROM A_Adisyon WHERE ID = :ID"), {adisyonId}).toMoney();
        return QStringLiteral("         Pos Fişi Yazıcıya Gönderilsin Mi?\r\n         Adisyon No: ") +
               QString::number(adisyonId) + QStringLiteral("\r\n         Tutar: ") + toplam.toAmountText() +
               QStringLiteral(" ₺");
    };
    if (switchAllows(value, question))
        QueuePosSlip(adisyonId);
}
