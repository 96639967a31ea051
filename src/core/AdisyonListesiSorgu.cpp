/*
 * Builds and runs the statements behind the bill list, and the reopening and deleting of a single
 * bill. Both list queries share one SELECT head and add only their own condition and order.
 * IsClosed and Reopen share one condition, so they agree on which bill is closed.
 */
#include "AdisyonListesiSorgu.h"

#include "DMUnit.h"
#include "platform/db/Query.h"

#include <QDate>

namespace {

// Users are joined by their text code; bills carry the waiter as an integer.
const QString ListHead = QStringLiteral(
    "SELECT A.ID, D.ADI AS DEPT, A.MASANO, G.ADI AS GARSON, A.TUR, A.MUSTERIKODU, A.MUSTERIADI, A.ODERNO, "
    "A.INDTOPLAM, A.SERVISTUTAR, A.TOPLAM, A.DEPKODU, A.PTARIH, A.TARIH, A.ASAATI, A.KSAATI, A.ONAKIT, "
    "A.OKK, "
    "A.OTICKET, A.OACIK, A.YTOPLAM, A.ITOPLAM, A.DTOPLAM, A.FaturaETTN, A.OKCCihazNo, A.FATURALI, "
    "A.ACIKLAMA, "
    "A.MUSTERIBAKIYE, A.KREDILI, A.ADISYONNO, A.FISNO, A.ETTN, A.ALAN "
    "FROM A_Adisyon A LEFT JOIN DEPARTMAN D ON D.KODU = A.DEPKODU "
    "LEFT JOIN korvalis.\"user\" G ON G.KODU = CAST(A.GARSONKODU AS varchar) WHERE ");

// Names its columns without the alias A, because the statements that end with it do not alias
// A_Adisyon.
const QString Closed = QStringLiteral("ID = :ID AND KSAATI IS NOT NULL AND MASANO LIKE 'Z%'");

void openList(db::Query& list, const QString& tail, const db::Values& params) {
    list.open(ListHead + tail, params);
}

} // namespace

void TAdisyonListesiSorgu::OpenBills(db::Query& list, const QString& invoicedFilter) {
    // A bill counts as open by its table number alone; "ZH" is an open table.
    openList(list,
             invoicedFilter +
                 QStringLiteral("(A.MASANO NOT LIKE 'Z%' OR A.MASANO = 'ZH') ORDER BY D.ADI NULLS "
                                "FIRST, A.MASANO, A.ID"),
             {});
}

void TAdisyonListesiSorgu::BillsOfDates(db::Query& list, const QDate& bas, const QDate& son,
                                        const QString& invoicedFilter) {
    // The upper bound is the day after son, left out: with son 3 March the test is PTARIH < 4
    // March, so a time late on the 3rd still counts. The 1=1 gives the filter's trailing AND
    // something to join.
    openList(list,
             QStringLiteral("(A.PTARIH >= :BAS AND A.PTARIH < :SON) AND ") + invoicedFilter +
                 QStringLiteral(" 1=1 ORDER BY A.TARIH, D.ADI NULLS FIRST, A.MASANO, A.ID"),
             {bas, son.addDays(1)});
}

bool TAdisyonListesiSorgu::IsClosed(TDM& dm, int adisyonId) {
    return dm.QueryExists(QStringLiteral("SELECT 1 FROM A_Adisyon WHERE ") + Closed, {adisyonId});
}

bool TAdisyonListesiSorgu::Reopen(TDM& dm, int adisyonId) {
    db::Transaction unit(dm.Conn);
    db::Query reopen(dm.Conn,
                     QStringLiteral("UPDATE A_Adisyon SET MASANO = substr(MASANO, 2), KSAATI = NULL, "
                                    "ACIKLAMA = 'Kapalı Adisyon Geri Alındı' WHERE ") +
                         Closed);
    reopen.setParam(QStringLiteral("ID"), adisyonId);
    // The UPDATE tests the closed state itself, so no other session can change it between a check
    // and the write. "Z12" becomes "12" again.
    if (reopen.execute() == 0)
        return false;
    // The payment is undone: what it put on the customer's account goes with it.
    dm.RemoveBillAccountMovement(adisyonId);
    unit.commit();
    return true;
}

bool TAdisyonListesiSorgu::Delete(TDM& dm, int adisyonId, const QString& reason) {
    db::Transaction unit(dm.Conn);
    // Written before DeleteBill, while the bill's row is still there to take the reason; text
    // beyond 250 characters is cut.
    dm.ExecPos(QStringLiteral("UPDATE A_Adisyon SET ACIKLAMA = left(:ACIKLAMA, 250) WHERE ID = :ID"),
               {reason, adisyonId});
    if (!dm.DeleteBill(adisyonId))
        return false;
    unit.commit();
    return true;
}
