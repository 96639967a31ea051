/*
 * Holds the table of report names that print commands use and looks an entry up by its exact name.
 * The lookup walks the same list that callers can read whole, so a name that has no entry in the
 * table cannot be found. The list-printing hook goes through this lookup to learn under which
 * dataset name a list's query is handed to the layouts.
 */
#include "ReportNames.h"

#include "core/PrintHook.h"

#include <stdexcept>

namespace reportnames {

// The list is built on the first call and kept for the rest of the program, so references into it
// can be held. The entries are filled by position: their values must stay in the order of
// TReportName's fields, and {} in second place leaves the right empty.
const QList<TReportName>& all() {
    // name, right form, own module only, list dataset, row height, item shows the report name
    static const QList<TReportName> names = {
        {QStringLiteral("AdsKasaRapor1"), QStringLiteral("Rapor"), true, QStringLiteral("Rapor1"), 50, false},
        {QStringLiteral("AdsKasaRapor2"), QStringLiteral("Rapor"), true, QStringLiteral("Rapor2"), 50, false},
        {QStringLiteral("AdsKasaRapor3"), QStringLiteral("Rapor"), true, QStringLiteral("Rapor3"), 50, false},
        {QStringLiteral("UrunSatisTopMalLis"), QStringLiteral("Rapor"), true, QStringLiteral("UrunTopMal"),
         50, false},
        {QStringLiteral("Siladisyon"), QStringLiteral("Rapor"), true, QStringLiteral("Rapor"), 50, false},
        {QStringLiteral("DetayliSatis"), QStringLiteral("Rapor"), true, QStringLiteral("DetayliSatis"), 50,
         false},
        {QStringLiteral("PosDepGunlukToplam"), {}, true, QStringLiteral("GunlukToplam"), 50, false},
        {QStringLiteral("Durum"), {}, true, QStringLiteral("DurumRaporu"), 50, false},
        {QStringLiteral("LogListe"), QStringLiteral("Tanimlar"), true, QStringLiteral("DBQLOGLISTE"), 50,
         false},
        {QStringLiteral("UrunGrupListesi"), QStringLiteral("Urun"), true, QStringLiteral("DMQUGRUP"), 50,
         false},
        {QStringLiteral("UrunDetayRapor"), QStringLiteral("Urun"), true, QStringLiteral("DMQURUNHAR"), 50,
         false},
        {QStringLiteral("Urun Listesi"), QStringLiteral("Urun"), true, QStringLiteral("QUrunList"), 50,
         false},
        {QStringLiteral("SatistakiUrunler"), QStringLiteral("Urun"), false, QStringLiteral("AdsIsl"), 50,
         false},
        {QStringLiteral("Musteri Listesi"), QStringLiteral("Musteri"), false, QStringLiteral("MusteriListe"),
         55, true},
        {QStringLiteral("Müşteri Hareket Listesi"), QStringLiteral("Musteri"), true,
         QStringLiteral("DMMusIsl"), 50, false},
        {QStringLiteral("Müşteri Bakiye Listesi"), QStringLiteral("Musteri"), true,
         QStringLiteral("DMMusBakiye"), 50, false},
        {QStringLiteral("AcikAdisyonFis"), QStringLiteral("Urun"), true, QStringLiteral("Adisyon"), 50,
         false},
        // The payment window's bill, read from the data module's general datasets.
        {BillLayoutReport, {}, true, QStringLiteral("DMQ1"), 55, true},
    };
    return names;
}

// Returns a reference into the shared list, not a copy. The comparison is exact, in case and in
// Turkish letters: "urun listesi" does not find "Urun Listesi". The first match wins, so a second
// entry of the same name would never be reached.
const TReportName& find(const QString& name) {
    for (const TReportName& entry : all())
        if (entry.name == name)
            return entry;
    // The name goes into the message, encoded as UTF-8.
    throw std::logic_error(QStringLiteral("Tanımsız rapor adı: %1").arg(name).toStdString());
}

} // namespace reportnames
