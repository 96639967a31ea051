#include "OdemeKaydi.h"

#include "DMUnit.h"
#include "RoomAccount.h"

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

TOdemeKaydi::Sonuc TOdemeKaydi::Kaydet(int adisyonId, const Odeme& odeme) {
    db::Transaction unit(dm_.Conn);
    // Until a refusal below nothing but the bill's recomputed totals is written, and those are
    // kept: the kind buttons then put the right total, and the cashier sees it.
    const auto refuse = [&unit](Sonuc sonuc) {
        unit.commit();
        return sonuc;
    };
    // The bill's row stays locked until the end: a second completion, here or on another
    // terminal, waits and then finds the bill paid.
    db::Query bill(dm_.Conn, QStringLiteral("SELECT DEPKODU FROM A_Adisyon WHERE ID = :ID FOR UPDATE"));
    bill.setParam(QStringLiteral("ID"), adisyonId);
    bill.open();
    if (bill.isEmpty())
        return refuse(AdisyonYok);
    if (dm_.PaymentTaken(adisyonId))
        return refuse(OdemeAlinmis);

    dm_.RecalcBill(adisyonId);
    // The total may have changed on the server meanwhile.
    total_ =
        dm_.ScalarVar(QStringLiteral("SELECT TOPLAM FROM A_Adisyon WHERE ID = :ID"), {adisyonId}).toMoney();
    if (odeme.OdemeGerekli && odeme.Toplam() != total_)
        return refuse(TutarTutmuyor);
    if (!odeme.Tutarlar[Cari].isZero() &&
        (odeme.MusteriKodu.isEmpty() ||
         !dm_.QueryExists(QStringLiteral("SELECT 1 FROM A_Musteri WHERE Kodu = :KODU"), {odeme.MusteriKodu})))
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
    if (!odeme.Tutarlar[Oda].isZero() && !RoomAccountTransfer(adisyonId, odeme.Tutarlar[Oda]))
        return OdaAktarilamadi;
    unit.commit();
    return Kaydedildi;
}
