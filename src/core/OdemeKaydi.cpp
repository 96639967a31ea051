#include "OdemeKaydi.h"

#include "DMUnit.h"
#include "RoomAccount.h"
#include "platform/db/ColumnLimit.h"
#include "shared/Routines.h"

using db::Money;

Money TOdemeKaydi::Odeme::Toplam() const {
    Money total;
    for (const Money amount : Tutarlar)
        total += amount;
    return total;
}

TOdemeKaydi::TOdemeKaydi(TDM& dm, const TBilgiler& bilgiler)
    : dm_(dm)
    , bilgiler_(bilgiler) {}

void TOdemeKaydi::CheckAmounts(const Odeme& odeme) {
    // The columns of A_Adisyon the kinds are booked in, as Kaydet writes them.
    static const std::array<const char*, TurSayisi> columns = {"ONAKIT", "OKK", "OTICKET", "OACIK",
                                                               "MUSTERIBAKIYE"};
    for (int kind = 0; kind < TurSayisi; ++kind)
        db::checkFits(dm_.Conn, QStringLiteral("A_Adisyon"), QString::fromLatin1(columns[kind]),
                      odeme.Tutarlar[kind], QStringLiteral("Ödeme tutarı"));
    db::checkFits(dm_.Conn, QStringLiteral("A_MusIslem"), QStringLiteral("BORC"), odeme.Tutarlar[Cari],
                  QStringLiteral("Cari tutarı"));
}

TOdemeKaydi::Sonuc TOdemeKaydi::Kaydet(int adisyonId, const Odeme& odeme) {
    CheckAmounts(odeme);
    roomError_.clear();
    db::Transaction unit(dm_.Conn);
    // Until a refusal below nothing but the bill's recomputed totals is written, and those are
    // kept: the kind buttons then put the right total, and the cashier sees it.
    const auto refuse = [&unit](Sonuc sonuc) {
        unit.commit();
        return sonuc;
    };
    // The bill's row stays locked until the end: a second completion, here or on another
    // terminal, waits and then finds the bill paid.
    db::Query bill(dm_.Conn,
                   QStringLiteral("SELECT DEPKODU, KSAATI FROM A_Adisyon WHERE ID = :ID FOR UPDATE"));
    bill.setParam(QStringLiteral("ID"), adisyonId);
    bill.open();
    if (bill.isEmpty())
        return refuse(AdisyonYok);
    // Closed is paid. A device document stored on an open bill (paid on the device, then
    // reopened) does not stop this payment: it books the bill and sends no second document.
    if (!bill.value(QStringLiteral("KSAATI")).isNull())
        return refuse(OdemeAlinmis);

    dm_.RecalcBill(adisyonId);
    // The total may have changed on the server meanwhile.
    total_ =
        dm_.ScalarVar(QStringLiteral("SELECT TOPLAM FROM A_Adisyon WHERE ID = :ID"), {adisyonId}).toMoney();
    if (odeme.OdemeGerekli && odeme.Toplam() != total_)
        return refuse(TutarTutmuyor);
    if (!odeme.Tutarlar[Cari].isZero() &&
        (odeme.MusteriKodu.isEmpty() ||
         !dm_.QueryExists(QStringLiteral("SELECT 1 FROM A_Musteri WHERE code_trim(Kodu) = :KODU"),
                          {TrimCode(odeme.MusteriKodu)})))
        return refuse(CariYok);
    if (dm_.HasPendingLines(QString::number(adisyonId))) {
        const bool quickSale = bill.text(QStringLiteral("DEPKODU")) == bilgiler_.HizliSatisDepartmani;
        if (!quickSale || dm_.GetSetting(QStringLiteral("Odeme Islem"),
                                         QStringLiteral("Hizli mod Odeme alirken uretim fisi gonder"),
                                         QStringLiteral("0")) != u"1")
            return refuse(BekleyenSiparis);
        // The production slip takes the pending lines: they count as sent from now on.
        dm_.QueueOrderSlip(adisyonId);
        dm_.ExecPos(QStringLiteral("UPDATE A_AdsSatir SET SIP = 1 WHERE FISID = :FISID AND SIP = 0"),
                    {adisyonId});
    }

    // FADRESI stays as the customer choice wrote it.
    dm_.ExecPos(
        QStringLiteral("UPDATE A_Adisyon SET ONAKIT = :ONAKIT, OTICKET = :OTICKET, OKK = :OKK, "
                       "OACIK = :OACIK, MUSTERIBAKIYE = :MUSTERIBAKIYE, MUSTERIKODU = :MUSTERIKODU, "
                       "MUSTERIADI = :MUSTERIADI, ACIKLAMA = :ACIKLAMA, FUNVANI = :FUNVANI, FVD = :FVD, "
                       "FVDNO = :FVDNO, FATURALI = :FATURALI, FISLI = :FISLI WHERE ID = :ID"),
        {odeme.Tutarlar[Nakit], odeme.Tutarlar[Ticket], odeme.Tutarlar[KrediKarti], odeme.Tutarlar[Oda],
         odeme.Tutarlar[Cari], odeme.MusteriKodu, odeme.MusteriAdi, odeme.Aciklama, odeme.Funvani, odeme.Fvd,
         odeme.Fvdno, odeme.Faturali ? 1 : 0, odeme.Fisli ? 1 : 0, adisyonId});

    // One account movement per bill: whatever an earlier payment put on the account goes first.
    dm_.RemoveBillAccountMovement(adisyonId);
    if (!odeme.Tutarlar[Cari].isZero()) {
        const QDate today = dm_.Clock().date();
        dm_.ExecPos(QStringLiteral("INSERT INTO A_MusIslem (KODU, TARIH, ACOUNTER, DEPT, ENO, BORC, ALACAK, "
                                   "KULLANICI, ACIKLAMA, SonTarihKullanici, MODU) VALUES (:KODU, :TARIH, "
                                   ":ACOUNTER, :DEPT, :ENO, :BORC, :ALACAK, :KULLANICI, :ACIKLAMA, "
                                   ":SonTarihKullanici, :MODU)"),
                    {odeme.MusteriKodu.left(20), today.startOfDay(), adisyonId,
                     bilgiler_.DepartmanKodu.left(20),
                     QString::number(adisyonId) + QStringLiteral(" Nolu Adisyon"), odeme.Tutarlar[Cari],
                     Money(), (dm_.UserStamp + u' ' + today.toString(QStringLiteral("dd.MM.yyyy"))).left(70),
                     odeme.Aciklama, QString(), 0});
    }

    dm_.ExecPos(
        QStringLiteral("UPDATE A_Adisyon SET KSAATI = :KSAATI, MASANO = 'Z' || btrim(COALESCE(MASANO, '')) "
                       "WHERE ID = :ID"),
        {dm_.Clock(), adisyonId});

    // The room-account library books last, once every statement has gone through; a refusal
    // rolls everything back.
    if (!odeme.Tutarlar[Oda].isZero()) {
        roomError_ = RoomAccountTransfer(adisyonId, odeme.Tutarlar[Oda]);
        if (!roomError_.isEmpty())
            return OdaAktarilamadi;
    }
    unit.commit();
    return Kaydedildi;
}

TBillStep TOdemeKaydi::PayAllByKind(int adisyonId, Tur tur) {
    return TBillStep::Run(dm_.Conn, QStringLiteral("bill_pay_all_by_kind(:ID, :TUR)"),
                          {{QStringLiteral("ID"), adisyonId}, {QStringLiteral("TUR"), int(tur)}});
}

TBillStep TOdemeKaydi::ResetPayments(int adisyonId) {
    return TBillStep::Run(dm_.Conn, QStringLiteral("bill_reset_payments(:ID)"),
                          {{QStringLiteral("ID"), adisyonId}});
}

TBillStep TOdemeKaydi::SetInvoiced(int adisyonId, bool faturali) {
    return TBillStep::Run(dm_.Conn, QStringLiteral("bill_set_invoiced(:ID, :FATURALI)"),
                          {{QStringLiteral("ID"), adisyonId}, {QStringLiteral("FATURALI"), faturali}});
}

TBillStep TOdemeKaydi::GiveRateDiscount(int adisyonId, Money yuzde) {
    return TBillStep::Run(dm_.Conn, QStringLiteral("up_AdisyonIndirimOranEkle(:AdisyonID, :Yuzde)"),
                          {{QStringLiteral("AdisyonID"), adisyonId}, {QStringLiteral("Yuzde"), yuzde}});
}

TBillStep TOdemeKaydi::GiveAmountDiscount(int adisyonId, Money tutar) {
    return TBillStep::Run(dm_.Conn, QStringLiteral("up_AdisyonIndirimTutarEkle(:AdisyonID, :Tutar)"),
                          {{QStringLiteral("AdisyonID"), adisyonId}, {QStringLiteral("Tutar"), tutar}});
}

TBillStep TOdemeKaydi::CancelDiscount(int adisyonId) {
    return TBillStep::Run(dm_.Conn, QStringLiteral("bill_cancel_discount(:ID)"),
                          {{QStringLiteral("ID"), adisyonId}});
}

bool TOdemeKaydi::QueueBillSlip(int adisyonId) {
    db::Transaction unit(dm_.Conn);
    // The bill's key is held until the job is queued: a delete elsewhere waits for it, or is seen.
    if (!dm_.QueryExists(QStringLiteral("SELECT 1 FROM A_Adisyon WHERE ID = :ID FOR KEY SHARE"), {adisyonId}))
        return false;
    dm_.QueueBillSlip(adisyonId);
    unit.commit();
    return true;
}
