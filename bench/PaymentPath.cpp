#include "PaymentPath.h"

#include "core/DMUnit.h"

using db::Money;

bool CompletePayment(TDM& dm, const TBilgiler& bilgiler, const TPaymentInput& input) {
    const bool card = !input.krediKarti.isZero();
    const bool faturali = card;
    const bool fisli = !card;
    db::Transaction unit(dm.Conn);
    const auto refuse = [&unit] {
        unit.commit();
        return false;
    };
    db::Query bill(dm.Conn, QStringLiteral("SELECT DEPKODU FROM A_Adisyon WHERE ID = :ID FOR UPDATE"));
    bill.setParam(QStringLiteral("ID"), input.adisyonId);
    bill.open();
    if (bill.isEmpty() || dm.PaymentTaken(input.adisyonId))
        return refuse();

    dm.RecalcBill(input.adisyonId);
    const Money total =
        dm.ScalarVar(QStringLiteral("SELECT TOPLAM FROM A_Adisyon WHERE ID = :ID"), {input.adisyonId})
            .toMoney();
    if (input.nakit + input.krediKarti + input.ticket + input.cari != total)
        return refuse();
    if (!input.cari.isZero() &&
        (input.musteriKodu.isEmpty() ||
         !dm.QueryExists(QStringLiteral("SELECT 1 FROM A_Musteri WHERE Kodu = :KODU"), {input.musteriKodu})))
        return refuse();
    if (dm.HasPendingLines(QString::number(input.adisyonId)))
        return refuse();

    dm.ExecPos(
        QStringLiteral("UPDATE A_Adisyon SET ONAKIT = :ONAKIT, OTICKET = :OTICKET, OKK = :OKK, "
                       "OACIK = :OACIK, MUSTERIBAKIYE = :MUSTERIBAKIYE, MUSTERIKODU = :MUSTERIKODU, "
                       "MUSTERIADI = :MUSTERIADI, ACIKLAMA = :ACIKLAMA, FUNVANI = :FUNVANI, FVD = :FVD, "
                       "FVDNO = :FVDNO, FATURALI = :FATURALI, FISLI = :FISLI WHERE ID = :ID"),
        {input.nakit, input.ticket, input.krediKarti, Money(), input.cari, input.musteriKodu,
         input.musteriAdi, QString(), QString(), QString(), QStringLiteral("11111111111"), faturali ? 1 : 0,
         fisli ? 1 : 0, input.adisyonId});
    if (!input.cari.isZero()) {
        const QDate today = dm.Clock().date();
        dm.ExecPos(QStringLiteral("INSERT INTO A_MusIslem (KODU, TARIH, ACOUNTER, DEPT, ENO, BORC, ALACAK, "
                                  "KULLANICI, ACIKLAMA, SonTarihKullanici, MODU) VALUES (:KODU, :TARIH, "
                                  ":ACOUNTER, :DEPT, :ENO, :BORC, :ALACAK, :KULLANICI, :ACIKLAMA, "
                                  ":SonTarihKullanici, :MODU)"),
                   {input.musteriKodu.left(20), today.startOfDay(), input.adisyonId,
                    bilgiler.DepartmanKodu.left(20),
                    QString::number(input.adisyonId) + QStringLiteral(" Nolu Adisyon"), input.cari, Money(),
                    (dm.UserStamp + u' ' + today.toString(QStringLiteral("dd.MM.yyyy"))).left(70), QString(),
                    QString(), 0});
    }
    dm.ExecPos(
        QStringLiteral("UPDATE A_Adisyon SET KSAATI = :KSAATI, MASANO = 'Z' || btrim(COALESCE(MASANO, '')) "
                       "WHERE ID = :ID"),
        {dm.Clock(), input.adisyonId});
    unit.commit();
    return true;
}
