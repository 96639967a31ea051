// The layouts shipped in db/rapor, as the demo data defines them, on data shaped as the printing
// windows give it.
#include "core/PrintHook.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportEngine.h"
#include "reports/ReportNames.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <gtest/gtest.h>

namespace {

// Layout files are named by the ID of their RAPOR row, not by the report name; the barcode layout
// is the exception and goes by its own name.
QString shipped(const QString& id) {
    return QStringLiteral(TEZGO_SOURCE_DB_DIR "/rapor/%1.fr3").arg(id);
}

// The name is the one the layout's fields refer to, and the SQL has to return columns named as
// those fields are.
struct DataSample {
    const char* name;
    QString sql;
};

// Per report name: its datasets and a text its first page shows from them.
struct Sample {
    const char* report;
    QList<DataSample> dataSets;
    // Compared with whole texts of the page, so it must be written exactly as printed. Null where
    // a test does not look at it.
    const char* shows;
};

// The order matters: it has to equal that of reportnames::all(), which one test compares with it.
// Several expected texts differ from the raw value on purpose, to check the layout's formatting:
// 68.18 prints as "68,18" and 1300 as "1.300,00".
const QList<Sample>& samples() {
    static const QList<Sample> list = {
        {"AdsKasaRapor1", {{"Rapor1", "SELECT * FROM up_KasaYillik(2025)"}}, "Mart"},
        {"AdsKasaRapor2", {{"Rapor2", "SELECT * FROM up_KasaAylik(2025, 3)"}}, "200,00"},
        {"AdsKasaRapor3",
         {{"Rapor3", "SELECT * FROM up_KasaTarihAraligi('2025-03-15', '2025-03-15')"}},
         "15.03.2025"},
        {"UrunSatisTopMalLis",
         {{"UrunTopMal",
           "SELECT DATE '2025-03-15' AS Tarih, 'Salon' AS Departman, 'Çay' AS UrunAdi, 3 AS SatAdet, "
           "'Adet' AS Birim, 10 AS KDV, 25 AS SatFiyat, 22.73 AS FiyatKdvSiz, 68.18 AS KDVsizTutar, "
           "6.82 AS KDVTutar, 75 AS SatTutar, 8.75 AS Maliyet, 26.25 AS MaliyetTutar"}},
         "68,18"},
        {"Siladisyon",
         {{"Rapor",
           "SELECT 'Salon' AS DEPT, 'M1' AS MASANO, 'Ayşe' AS GARSON, TIMESTAMP '2025-03-15 14:30' AS "
           "SILINMETARIHI, 'Çay' AS ADI, 25 AS BIRIMFIYAT, 2 AS ADET, 50 AS TUTAR, 7 AS ID, "
           "'Yanlış masa' AS ACIKLAMA"}},
         "15.03.2025 14:30"},
        {"DetayliSatis",
         {{"DetayliSatis",
           "SELECT '15.03.2025' AS PTARIH, 'Salon' AS DEPT, '5' AS MASA, '12:00:00' AS BASLANGIC, "
           "'12:40:00' AS BITIS, 'Çay' AS URUN, 2 AS ADET, 50 AS TUTAR, 'Ayşe' AS YETKILI, "
           "'Ayşe' AS GARSON, '12:05:00' AS URUNSIPARISTARIHI, '12:10:00' AS URUNTESLIMTARIHI"}},
         "12:40:00"},
        {"PosDepGunlukToplam",
         {{"GunlukToplam",
           "SELECT TIMESTAMP '2025-03-15' AS PTARIH, 'Salon' AS DEPARTMAN, '0101' AS URUNKODU, "
           "'Çay' AS URUNADI, 12.5 AS SATISADETI, 1300 AS SATISTUTARI"}},
         "1.300,00"},
        {"Durum",
         {{"DurumRaporu", "SELECT '0' AS O, 'Salon' AS DEPT, '10' AS DEPKODU, DATE '2025-03-15' AS PTARIH, "
                          "100 AS STOPLAM, 90 AS GTOPLAM, 10 AS GIND, 0 AS GSRV, 0 AS GIADE, 50 AS GNAKIT, "
                          "40 AS GKK, 0 AS GCARI, 0 AS GTICKET, 0 AS GACIK"}},
         "90,00"},
        {"LogListe",
         {{"DBQLOGLISTE",
           "SELECT LOGID, TARIH, SAAT, KULLANICI, ISLEM, TABLO, KAYITNO, DEGISIKLIK FROM LOG"}},
         "ADI: Çay --> Demlik Çay/ "},
        {"UrunGrupListesi",
         {{"DMQUGRUP",
           "SELECT KODU, ADI, KULLANICI, RESIM, ID, SonTarihKullanici, MODU FROM UGRUP ORDER BY KODU"}},
         "Sıcak İçecekler"},
        {"UrunDetayRapor",
         {{"DMQURUNHAR", "SELECT H.*, (SELECT ADI FROM URUN WHERE KODU = H.KODU) AS URUNADI FROM URUNHAR H"}},
         "Türk Kahvesi"},
        {"Urun Listesi",
         {{"QUrunList", "SELECT U.*, G.ADI AS GRUPADI FROM URUN U LEFT JOIN UGRUP G ON G.KODU = U.GRUP "
                        "ORDER BY U.KODU"}},
         "Soğuk İçecekler"},
        {"SatistakiUrunler", {{"AdsIsl", "SELECT * FROM URUN ORDER BY KODU"}}, "1000000000016"},
        {"Musteri Listesi",
         {{"MusteriListe", "SELECT * FROM A_Musteri ORDER BY Unvan"}},
         "Bora Yazılım A.Ş."},
        {"Müşteri Hareket Listesi", {{"DMMusIsl", "SELECT * FROM A_MusIslem"}}, "1.250,00"},
        {"Müşteri Bakiye Listesi",
         {{"DMMusBakiye", "SELECT 'CARI' AS GRUP, 'M0003' AS KODU, 'Deniz Mimarlık' AS UNVAN, '0216' AS TEL, "
                          "'' AS MAIL, 500 AS TBORC, 200 AS TALACAK, 300 AS BAKIYE"}},
         "300,00"},
        {"AcikAdisyonFis",
         {{"Adisyon", "SELECT A.*, D.ADI AS DEPT, G.ADI AS GARSON FROM A_Adisyon A "
                      "LEFT JOIN DEPARTMAN D ON D.KODU = A.DEPKODU "
                      "LEFT JOIN korvalis.\"user\" G ON G.KODU = CAST(A.GARSONKODU AS varchar)"},
          {"Detay", "SELECT 0 AS IADEMI, URUNKODU, ADET FROM A_AdsSatir"}},
         "Hızlı Satış"},
        {"AdisyonFisi",
         {{"DMQ1", "SELECT * FROM A_Adisyon"},
          {"DMQ2", "SELECT * FROM A_AdsSatir S INNER JOIN URUN U ON S.URUNKODU = U.KODU ORDER BY S.ID"},
          {"DMQ3", "SELECT * FROM A_Musteri WHERE KODU = ''"}},
         "Karışık Tost"},
    };
    return list;
}

// The widest values a café realistically prints, by field name: products, customers and
// descriptions of 50 characters, people, departments and groups of 25, 13-digit codes, unit prices
// of six digits and every other amount of seven (1.234.567,89); fields not named keep the value of
// their sample.
const QString LongName = QStringLiteral("Ev Yapımı Fıstıklı Baklava ve Dondurma, Büyük Boy"); // 50
const QString PersonName = QStringLiteral("Mehmet Ali Karaosmanoğlu");
const QString PlaceName = QStringLiteral("Teras ve Bahçe Salonu 12");
const QString LongCode = QStringLiteral("8690123456789");
// Money units are ten-thousandths: 12345678900 units are 1,234,567.89.
const db::Money Amount = db::Money::fromUnits(12345678900);
// 1234567800 units are 123,456.78, six digits before the comma.
const db::Money UnitPrice = db::Money::fromUnits(1234567800);

// No value means that the sample's own is kept. That happens for text fields not in the table and
// for kinds that are neither text nor number, such as dates. A number is always replaced, by
// Amount if its field is not named.
std::optional<db::Value> wideValue(const QString& field, db::Value::Kind kind) {
    static const QHash<QString, db::Value> texts = {
        {"ADI", LongName},
        {"URUNADI", LongName},
        {"URUN", LongName},
        {"UNVAN", LongName},
        {"GRUPADI", QStringLiteral("Sıcak İçecekler ve Tatlılar")},
        {"MUSTERIADI", LongName},
        {"DEPT", PlaceName},
        {"DEPARTMAN", PlaceName},
        {"GARSON", PersonName},
        {"YETKILI", PersonName},
        {"ACIKLAMA", LongName},
        {"KODU", LongCode},
        {"URUNKODU", LongCode},
        {"BARKOD", LongCode},
        {"VD", QStringLiteral("Boğaziçi Kurumlar")},
        {"VDNO", QStringLiteral("12345678901")},
        {"TEL", QStringLiteral("0 (216) 555 12 34")},
        {"GRUP", QStringLiteral("KURUMSAL")},
        {"BIRIM", QStringLiteral("Porsiyon")},
        {"MASANO", QStringLiteral("BAHÇE 12")},
        {"NO", QStringLiteral("A-2025-0012345")},
        {"ENO", QStringLiteral("1234567")},
        {"KAYITNO", QStringLiteral("1234567")},
        {"KULLANICI", QStringLiteral("12: Ayşe Demir: 31.12.2025")},
        {"DEGISIKLIK", QStringLiteral("ADI: %1 --> %1/ FIYAT: 1234,5 --> 1345,75/ ").arg(LongName)},
    };
    // Fields that would be unrealistic at the size of Amount. The quantities are 12,345.125, so
    // all three decimals are used, and BAKIYE is negative because the minus sign takes room too.
    static const QHash<QString, db::Value> numbers = {
        {"ID", 1234567},
        {"LOGID", 1234567},
        {"KDV", 20},
        {"ADET", db::Money::fromUnits(123451250)},
        {"SATADET", db::Money::fromUnits(123451250)},
        {"SATISADETI", db::Money::fromUnits(123451250)},
        {"FIYAT", UnitPrice},
        {"BIRIMFIYAT", UnitPrice},
        {"SATFIYAT", UnitPrice},
        {"FIYATKDVSIZ", UnitPrice},
        {"MALIYET", UnitPrice},
        {"BAKIYE", -Amount},
    };
    const QString name = field.toUpper();
    switch (kind) {
    case db::Value::Kind::Text:
        // Asked first, because value() on a missing name would return a default value, which would
        // blank the field instead of keeping the sample's text.
        if (texts.contains(name))
            return texts.value(name);
        return std::nullopt;
    case db::Value::Kind::Int:
    case db::Value::Kind::Money:
    case db::Value::Kind::Double:
        return numbers.value(name, Amount);
    default:
        return std::nullopt;
    }
}

// The rows of a sample, each field at its widest (see wideValue).
class WideRows : public db::DataSet {
public:
    // Copies all it needs from the sample, so the query behind it may be destroyed as soon as this
    // returns. The number of rows stays that of the sample; a sample without rows would leave
    // nothing to measure.
    WideRows(db::Connection& conn, const db::DataSet& sample)
        : DataSet(conn) {
        QList<db::Row> rows;
        for (int r = 0; r < sample.rawRowCount(); ++r) {
            db::Row row;
            for (int c = 0; c < sample.columns().size(); ++c)
                row.append(wideValue(sample.columns()[c].name, sample.columnKind(c))
                               .value_or(sample.rawValue(r, c)));
            rows.append(row);
        }
        load(sample.columns(), rows);
    }

protected:
    // The rows were loaded in the constructor, so there is nothing to get from the database.
    void fetch() override {}
};

// Text objects of a prepared report whose text needs more room than the object has.
QStringList overflowingTexts(const report::PreparedReport& prepared) {
    // Goes through every page, as a text may overflow only in a band on a later one. Each entry
    // gives the text and its object's width, enough to find the object in the layout.
    QStringList out;
    for (const report::Page& page : prepared.pages)
        for (const report::DrawItem& item : page.items)
            if (report::textOverflows(item.object))
                out << QStringLiteral("%1 (%2 mm)").arg(item.object.text).arg(item.object.rect.width());
    return out;
}

// A file that cannot be opened gives a null string, not an error.
QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The rows are made once and shared by all tests of the suite, so a test must not change them.
// Each test gets a connection of its own.
class DefaultLayouts : public ::testing::Test {
protected:
    // The demo data once, with a bill, a product movement, a customer movement and a change-log row.
    static void SetUpTestSuite() {
        // A local connection, as this static function runs before any fixture object, and so any
        // member connection, exists.
        db::Connection conn;
        conn.setConnInfo(TestDatabase::conninfo());
        // Comes before the inserts below, whose rows use product, department and customer codes of
        // the demo data.
        conn.execScript(readFile(QStringLiteral(TEZGO_SOURCE_DB_DIR "/demo.sql")));
        // These rows give the samples what they look for: the two lines of 50 and 150 make the
        // bill's 200, the customer's 1250 prints as "1.250,00", and the log text appears as it is.
        // The bill has the fixed ID 1 because its lines and the receipt test refer to it.
        conn.execScript(QStringLiteral(
            "INSERT INTO A_Adisyon (ID, DEPKODU, MASANO, PTARIH, TARIH, ASAATI, GARSONKODU, STOPLAM, TOPLAM, "
            "ONAKIT) VALUES (1, '22', 'HIZLI', '2025-03-15', '2025-03-15 12:00', '2025-03-15 12:00', 1, 200, "
            "200, 200);"
            "INSERT INTO A_AdsSatir (FISID, URUNKODU, ADET, BIRIMFIYAT, TUTAR) VALUES (1, '0101', 2, 25, "
            "50), "
            "(1, '0402', 1, 150, 150);"
            "INSERT INTO URUNHAR (TARIH, SAAT, NO, ISLEMTURU, CDEPART, KODU, ADET, FIYAT, TUTAR) VALUES "
            "('2025-03-15', '14:30', 'A1', 'GIRIS', '01', '0102', 10, 30, 300);"
            "INSERT INTO A_MusIslem (KODU, TARIH, DEPT, ENO, BORC, ALACAK, ACIKLAMA) VALUES "
            "('M0003', '2025-03-15', '22', '1', 1250, 0, 'Ay sonu');"
            "INSERT INTO LOG (TARIH, SAAT, KULLANICI, ISLEM, TABLO, KAYITNO, DEGISIKLIK) VALUES "
            "('2025-03-15', '14:30:00', '1: ALI:', 'DUZENLE', 'URUN', '5', 'ADI: Çay --> Demlik Çay/ ');"));
    }

    void SetUp() override { conn.setConnInfo(TestDatabase::conninfo()); }

    db::Connection conn;
};

} // namespace

TEST_F(DefaultLayouts, EveryReportNameHasOneActiveDefinitionWithItsFile) {
    db::Query rows(conn, QStringLiteral("SELECT RAPORADI, ID FROM RAPOR WHERE AKTIF = 1 AND MODUL = 'A'"));
    rows.open();
    // Collects a list per name, so that a second active definition shows up as a size of 2 instead
    // of replacing the first.
    QMap<QString, QStringList> ids;
    for (; !rows.eof(); rows.next())
        ids[rows.text(QStringLiteral("RAPORADI"))] << rows.text(QStringLiteral("ID"));
    QStringList names;
    for (const TReportName& report : reportnames::all()) {
        names << report.name;
        // Stops the test here, because first() below needs a list that is not empty. A name
        // without a definition gives an empty list.
        ASSERT_EQ(ids.value(report.name).size(), 1) << report.name.toStdString();
        EXPECT_TRUE(QFile::exists(shipped(ids.value(report.name).first()))) << report.name.toStdString();
    }
    // The loop finds names that lack a definition; this comparison finds the opposite. QMap
    // returns its keys sorted, so the names are sorted as well before comparing.
    EXPECT_EQ(QStringList(ids.keys()), [&] {
        names.sort();
        return names;
    }()) << "definitions of names no print command asks for";
}

TEST_F(DefaultLayouts, EachPreparesOnTheDataOfItsReport) {
    QStringList sampled;
    for (const Sample& sample : samples()) {
        const QString report = QString::fromUtf8(sample.report);
        SCOPED_TRACE(sample.report);
        sampled << report;
        db::Query definition(
            conn, QStringLiteral("SELECT ID, RAPORICERIK FROM RAPOR WHERE RAPORADI = :NAME AND MODUL = 'A'"));
        definition.setParam(QStringLiteral("NAME"), report);
        definition.open();
        ASSERT_FALSE(definition.isEmpty());
        // The engine is given plain pointers, so the queries must live until it has prepared the
        // report. Owning them through unique_ptr keeps their addresses when the vector grows, and
        // being declared before the engine they are destroyed after it.
        std::vector<std::unique_ptr<db::Query>> data;
        report::ReportEngine engine;
        // A fixed day, so that a date printed by a layout does not depend on when the test runs.
        engine.setClock([] { return QDate(2025, 3, 15); });
        for (const DataSample& set : sample.dataSets) {
            data.push_back(std::make_unique<db::Query>(conn, set.sql));
            data.back()->open();
            engine.registerDataSet(QString::fromUtf8(set.name), data.back().get());
        }
        engine.load(shipped(definition.text(QStringLiteral("ID"))));
        const report::PreparedReport prepared = engine.prepare();
        // Must hold before pages[0] is touched below.
        ASSERT_GE(prepared.pageCount(), 1);
        const QStringList texts = prepared.pages[0].texts();
        // contains() compares whole texts, so "200,00" is not satisfied by a text "1.200,00".
        EXPECT_TRUE(texts.contains(QString::fromUtf8(sample.shows))) << texts.join(u'|').toStdString();
        // Every list shows its caption as its title.
        const QString title = report == BillLayoutReport ? QStringLiteral("ADİSYON FİŞİ")
                                                         : definition.text(QStringLiteral("RAPORICERIK"));
        EXPECT_TRUE(texts.contains(title));
    }
    QStringList names;
    for (const TReportName& report : reportnames::all())
        names << report.name;
    // Compares as lists, so a report without a sample fails here, and so does a sample out of
    // order.
    EXPECT_EQ(sampled, names);
}

TEST_F(DefaultLayouts, NothingIsCutAtTheWidestRealisticValues) {
    // A copy, so that the barcode layout can be added without changing the shared list, which has
    // to match the report names.
    QList<Sample> cases = samples();
    cases.append(
        {"Barkod",
         {{"frxDSUrun", "SELECT KODU, ADI, FIYAT, KDV, '8690123456789' AS BARKOD FROM URUN LIMIT 1"}},
         nullptr});
    for (const Sample& sample : cases) {
        const QString reportName = QString::fromUtf8(sample.report);
        SCOPED_TRACE(sample.report);
        QString file = reportName;
        // The barcode layout is loaded straight by its file name; the others are looked up by
        // report name to get the ID that names their file.
        if (reportName != u"Barkod") {
            db::Query definition(
                conn, QStringLiteral("SELECT ID FROM RAPOR WHERE RAPORADI = :NAME AND MODUL = 'A'"));
            definition.setParam(QStringLiteral("NAME"), reportName);
            definition.open();
            ASSERT_FALSE(definition.isEmpty());
            file = definition.text(QStringLiteral("ID"));
        }
        std::vector<std::unique_ptr<db::DataSet>> data;
        report::ReportEngine engine;
        engine.setClock([] { return QDate(2025, 12, 31); });
        for (const DataSample& set : sample.dataSets) {
            // Lives only for this pass of the loop. WideRows takes its rows over, and the engine
            // gets the WideRows, which stays in data until the report is prepared.
            db::Query query(conn, set.sql);
            query.open();
            data.push_back(std::make_unique<WideRows>(conn, query));
            engine.registerDataSet(QString::fromUtf8(set.name), data.back().get());
        }
        engine.load(shipped(file));
        // Overflow is judged on the prepared report, where the objects hold the values put into
        // them, not the field names of the layout.
        const QStringList overflowing = overflowingTexts(engine.prepare());
        EXPECT_TRUE(overflowing.isEmpty()) << overflowing.join(u'\n').toStdString();
    }
}

TEST_F(DefaultLayouts, TheReceiptIsAsLongAsItsLinesWithItsHeaderOnEveryPiece) {
    db::Query definition(conn, QStringLiteral("SELECT ID FROM RAPOR WHERE RAPORADI = :NAME AND MODUL = 'A'"));
    definition.setParam(QStringLiteral("NAME"), BillLayoutReport);
    definition.open();
    report::ReportEngine engine;
    engine.load(shipped(definition.text(QStringLiteral("ID"))));
    // The bill inserted for the whole suite; it feeds the receipt's header.
    db::Query bill(conn, QStringLiteral("SELECT * FROM A_Adisyon WHERE ID = 1"));
    bill.open();
    // Registered while it still has no SQL. The engine keeps the pointer, and receipt() gives the
    // query its statement before each prepare.
    db::Query lines(conn);
    engine.registerDataSet(QStringLiteral("DMQ1"), &bill);
    engine.registerDataSet(QStringLiteral("DMQ2"), &lines);
    // Prepares the same layout with the given number of lines and returns the result by value, so
    // earlier receipts stay usable after the query is opened again.
    const auto receipt = [&](int count) {
        // The statement is set before its parameter, and both before open(). The lines are
        // numbered, so the last one can be recognised: 60 lines end with "Ürün 60".
        lines.setSql(QStringLiteral("SELECT 'Ürün ' || n AS ADI, 1 AS ADET, 25 AS BIRIMFIYAT, 25 AS TUTAR "
                                    "FROM generate_series(1, :N) AS n"));
        lines.setParam(QStringLiteral("N"), count);
        lines.open();
        return engine.prepare();
    };
    const report::PreparedReport shortBill = receipt(2);
    const report::PreparedReport longBill = receipt(60);
    ASSERT_EQ(shortBill.pageCount(), 1);
    ASSERT_EQ(longBill.pageCount(), 1);
    const double shortLength = shortBill.pages[0].size.height();
    const double longLength = longBill.pages[0].size.height();
    EXPECT_EQ(shortBill.pages[0].size.width(), 80);
    EXPECT_LT(shortLength, 120) << "a short bill leaves no blank roll";
    // Each line adds its band's height, and only that.
    const double lineHeight = (longLength - shortLength) / 58;
    // Loose bounds: a line must take up room, but no more than a line or two of text would need.
    EXPECT_GT(lineHeight, 3);
    EXPECT_LT(lineHeight, 15);
    EXPECT_GT(longLength, 200) << "a long bill is one piece, longer than a sheet";
    // The last line is really on the page; the length alone would not show that it was printed.
    EXPECT_TRUE(longBill.pages[0].texts().contains(QStringLiteral("Ürün 60")));

    // Beyond the longest piece the bill goes on on a new one, under the same header.
    const report::PreparedReport veryLong = receipt(400);
    // At least two pages, or the loop below would say nothing about a header being repeated.
    ASSERT_GE(veryLong.pageCount(), 2);
    for (const report::Page& page : veryLong.pages) {
        EXPECT_TRUE(page.texts().contains(QStringLiteral("ADİSYON FİŞİ")));
        // Comes from the bill's data, so the header is filled again on each piece and not just
        // drawn as a fixed title.
        EXPECT_TRUE(page.texts().contains(QStringLiteral("Fiş No: 1")));
    }
    // Nothing is lost where the pieces are divided: the last of the 400 lines ends up on the last
    // piece.
    EXPECT_TRUE(veryLong.pages.last().texts().contains(QStringLiteral("Ürün 400")));
}
