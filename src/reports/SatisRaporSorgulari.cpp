#include "SatisRaporSorgulari.h"

namespace {

void reopen(db::Query& query, const db::Values& params) {
    query.setParams(params);
    query.open();
}

// The net part of an amount T at the product's VAT rate: T × 100 / (100 + KDV). The rate is one
// per row, so the net parts are worked out once from the exact sums, not line by line: a sum of
// rounded quotients can fall below a half cent that the exact sum reaches, and the divisions of
// every line cost more than the rest of the report. A line of quantity 0 has no unit price, but
// its quantity and amount still count. A product without a name (gone from URUN) comes first, as
// in the other product reports.
const QString CostTotals = QStringLiteral(
    "SELECT S.PTARIH AS Tarih, D.ADI AS Departman, U.ADI AS UrunAdi, SUM(S.ADET) AS SatAdet, U.BIRIM AS "
    "Birim, "
    "U.KDV, SUM(S.TUTAR / NULLIF(S.ADET, 0)) AS SatFiyat, "
    "ROUND(SUM(S.TUTAR / NULLIF(S.ADET, 0)) * 100 / (100 + U.KDV), 2) AS FiyatKdvSiz, "
    "ROUND(SUM(S.TUTAR) * 100 / (100 + U.KDV), 2) AS KDVsizTutar, "
    "ROUND(SUM(S.TUTAR) - SUM(S.TUTAR) * 100 / (100 + U.KDV), 2) AS KDVTutar, SUM(S.TUTAR) AS SatTutar, "
    "U.MALIYET AS Maliyet, U.MALIYET * SUM(S.ADET) AS MaliyetTutar "
    "FROM A_AdsSatir S "
    "JOIN A_Adisyon A ON A.ID = S.FISID "
    "LEFT JOIN DepartmanAdlari D ON D.KODU = A.DEPKODU "
    "LEFT JOIN URUN U ON U.KODU = S.URUNKODU "
    "WHERE S.PTARIH >= :T1 AND S.PTARIH < :T2 "
    "GROUP BY S.PTARIH, D.ADI, U.ADI, A.FATURALI, U.KDV, U.MALIYET, U.BIRIM "
    "ORDER BY UrunAdi NULLS FIRST, Tarih, Departman NULLS FIRST");

const QString DeletedLines = QStringLiteral(
    "SELECT D.ADI DEPT, A.MASANO, G.ADI GARSON, A.SILINMETARIHI, U.ADI, S.BIRIMFIYAT, S.ADET, S.TUTAR, A.ID, "
    "A.ACIKLAMA "
    "FROM A_SilAdisyon A "
    "LEFT JOIN A_SilAdsSatir S ON S.FISID = A.ID "
    "LEFT JOIN DEPARTMAN D ON D.KODU = A.DEPKODU "
    "LEFT JOIN korvalis.\"user\" G ON G.KODU = A.SILEN "
    "LEFT JOIN URUN U ON U.KODU = S.URUNKODU "
    "WHERE A.SILINMETARIHI >= :T1 AND A.SILINMETARIHI < :T2 "
    "ORDER BY A.SILINMETARIHI, A.ID, S.ID");

const QString DaySales = QStringLiteral("SELECT * FROM TarihliDepartmanliUrunSatis "
                                        "WHERE PTARIH = :T1 "
                                        "ORDER BY PTARIH ASC, SATISTUTARI DESC, URUNKODU");

// The table number without the "Z" that closing put in front of it.
const QString AllLines = QStringLiteral(
    "SELECT to_char(A.PTARIH, 'DD.MM.YYYY') PTARIH, D.ADI DEPT, "
    "CASE WHEN substr(A.MASANO, 1, 1) = 'Z' THEN substr(A.MASANO, 2, 10) ELSE A.MASANO END AS MASA, "
    "to_char(A.ASAATI, 'HH24:MI:SS') BASLANGIC, to_char(A.KSAATI, 'HH24:MI:SS') BITIS, "
    "COALESCE(U.ADI, '** SIPARIS YOK **') URUN, COALESCE(S.ADET, 0) ADET, COALESCE(S.TUTAR, 0) TUTAR, "
    "Y.ADI YETKILI, COALESCE(G.ADI, Y.ADI) GARSON, to_char(S.SIPARISTARIHI, 'HH24:MI:SS') URUNSIPARISTARIHI, "
    "to_char(S.TESLIMTARIHI, 'HH24:MI:SS') URUNTESLIMTARIHI "
    "FROM A_Adisyon A "
    "LEFT JOIN A_AdsSatir S ON A.ID = S.FISID "
    "LEFT JOIN URUN U ON U.KODU = S.URUNKODU "
    "LEFT JOIN DEPARTMAN D ON D.KODU = A.DEPKODU "
    "LEFT JOIN korvalis.\"user\" G ON G.KODU = S.GARSONKODU::text "
    "LEFT JOIN korvalis.\"user\" Y ON Y.KODU = A.GARSONKODU::text "
    "ORDER BY A.PTARIH, URUNSIPARISTARIHI, A.ID, S.ID");

// Each bill counts once: its returns are summed per bill before they join it. The bills are summed
// per department code and day first, on those two keys alone, and the department's name and kind
// join the sums: the code decides both, and a hash of a code and a date is far cheaper than a sort
// of every bill of a year by name. A code that is no department counts as "Bilinmeyen";
// departments that take no bills (ADISYON 0) are left out.
const QString SalesAnalysis = QStringLiteral(
    "WITH B AS ("
    " SELECT A.DEPKODU, A.PTARIH, SUM(COALESCE(A.STOPLAM, 0)) AS STOPLAM,"
    " SUM(COALESCE(A.TOPLAM, 0)) AS GTOPLAM, SUM(COALESCE(A.INDTOPLAM, 0)) AS GIND,"
    " SUM(COALESCE(A.SERVISTUTAR, 0)) AS GSRV, SUM(COALESCE(I.TUTAR, 0)) AS GIADE,"
    " SUM(COALESCE(A.ONAKIT, 0)) AS GNAKIT, SUM(COALESCE(A.OKK, 0)) AS GKK,"
    " SUM(COALESCE(A.MUSTERIBAKIYE, 0)) AS GCARI, SUM(COALESCE(A.OTICKET, 0)) AS GTICKET,"
    " SUM(CASE WHEN A.KSAATI IS NULL THEN COALESCE(A.STOPLAM, 0) ELSE 0 END) AS GACIK"
    " FROM A_Adisyon A"
    " LEFT JOIN (SELECT R.FISID, SUM(R.TUTAR) AS TUTAR FROM A_AdsIade R GROUP BY R.FISID) I ON I.FISID = A.ID"
    " WHERE (NOT :FATURALI OR A.FATURALI = 1) AND A.PTARIH >= :T1 AND A.PTARIH < :T2"
    " GROUP BY A.DEPKODU, A.PTARIH), "
    "DR AS ("
    " SELECT COALESCE(D.ADI, 'Bilinmeyen') AS DEPT, B.* FROM B"
    " LEFT JOIN DepartmanAdlari D ON D.KODU = B.DEPKODU"
    " WHERE COALESCE(D.ADISYON, 1) = 1) "
    "SELECT '0' AS O, DEPT, DEPKODU, PTARIH, ROUND(STOPLAM, 2) AS STOPLAM, ROUND(GTOPLAM, 2) AS GTOPLAM,"
    " ROUND(GIND, 2) AS GIND, ROUND(GSRV, 2) AS GSRV, GIADE, GNAKIT, GKK, GCARI, GTICKET,"
    " ROUND(GACIK, 2) AS GACIK FROM DR "
    "UNION ALL "
    "SELECT '1' AS O, 'GENEL TOPLAM', '', NULL, ROUND(COALESCE(SUM(STOPLAM), 0), 2),"
    " ROUND(COALESCE(SUM(GTOPLAM), 0), 2), ROUND(COALESCE(SUM(GIND), 0), 2), ROUND(COALESCE(SUM(GSRV), 0), "
    "2),"
    " COALESCE(SUM(GIADE), 0), COALESCE(SUM(GNAKIT), 0), COALESCE(SUM(GKK), 0), COALESCE(SUM(GCARI), 0),"
    " COALESCE(SUM(GTICKET), 0), ROUND(COALESCE(SUM(GACIK), 0), 2) FROM DR "
    "ORDER BY 1, PTARIH, DEPKODU");

} // namespace

TUrunToplamSorgu::TUrunToplamSorgu(db::Connection& conn)
    : QUrunToplam(conn, CostTotals) {}

void TUrunToplamSorgu::Open(const QDate& start, const QDate& end) {
    reopen(QUrunToplam, {start, end.addDays(1)});
}

TSilinenFisSorgu::TSilinenFisSorgu(db::Connection& conn)
    : RAPOR(conn, DeletedLines)
    , QSilRapor(conn, QStringLiteral("SELECT * FROM A_SilAdisyon ORDER BY SILINMETARIHI, ID"))
    , QSilAdsSatir(conn, QStringLiteral("SELECT * FROM A_SilAdsSatir ORDER BY FISID, ID"))
    , qSILADSIADE(conn, QStringLiteral("SELECT * FROM A_SilAdsIade ORDER BY FISID, ID")) {}

void TSilinenFisSorgu::Open(const QDate& day) {
    reopen(RAPOR, {day.startOfDay(), day.addDays(1).startOfDay()});
}

TSecimliRaporSorgu::TSecimliRaporSorgu(db::Connection& conn)
    : QGunlukToplam(conn, DaySales)
    , QDetayliSatis(conn, AllLines) {
    // Two years of bill lines are a million rows and more: read in parts, the first shown at once.
    QDetayliSatis.setFetchRows(100000);
}

void TSecimliRaporSorgu::OpenDay(const QDate& day) {
    reopen(QGunlukToplam, {day});
}

void TSecimliRaporSorgu::OpenAllLines() {
    if (!QDetayliSatis.isOpen())
        QDetayliSatis.open();
}

TDurumSorgu::TDurumSorgu(db::Connection& conn)
    : QDurumRaporu(conn, SalesAnalysis) {}

void TDurumSorgu::Open(const QDate& start, const QDate& end, bool invoicedOnly) {
    reopen(QDurumRaporu, {invoicedOnly, start, end.addDays(1)});
}
