#include "BillListPath.h"

#include "platform/db/Query.h"

int OpenBillList(db::Query& list, const QDate& bas, const QDate& son) {
    list.close();
    list.setSql(
        QStringLiteral("SELECT A.ID, D.ADI AS DEPT, A.MASANO, G.ADI AS GARSON, A.TUR, A.MUSTERIKODU, "
                       "A.MUSTERIADI, A.ODERNO, "
                       "A.INDTOPLAM, A.SERVISTUTAR, A.TOPLAM, A.DEPKODU, A.PTARIH, A.TARIH, A.ASAATI, "
                       "A.KSAATI, A.ONAKIT, A.OKK, "
                       "A.OTICKET, A.OACIK, A.YTOPLAM, A.ITOPLAM, A.DTOPLAM, A.FaturaETTN, A.OKCCihazNo, "
                       "A.FATURALI, A.ACIKLAMA, "
                       "A.MUSTERIBAKIYE, A.KREDILI, A.ADISYONNO, A.FISNO, A.ETTN, A.ALAN "
                       "FROM A_Adisyon A LEFT JOIN DEPARTMAN D ON D.KODU = A.DEPKODU "
                       "LEFT JOIN korvalis.\"user\" G ON G.KODU = CAST(A.GARSONKODU AS varchar) WHERE "
                       "(A.PTARIH >= :BAS AND A.PTARIH < :SON) AND  1=1 ORDER BY A.TARIH, D.ADI NULLS FIRST, "
                       "A.MASANO, A.ID"));
    list.setParams({bas, son.addDays(1)});
    list.open();
    return list.recordCount();
}
