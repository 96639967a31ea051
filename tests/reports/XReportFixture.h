/*
 * Fills the test database with a small set of bills and works out in C++ what the day routine must
 * answer, so that the SQL is compared with separate arithmetic. SetUp writes the vectors through
 * admin, and expectedDayRows adds up the same vectors without asking the database. Lines and
 * returns name a bill by its index, which ids turns into the database ID. A changed bill moves
 * expectedDayRows along, but not the literal rows spelled out in the tests.
 */
#pragma once

#include "ReportsFixture.h"
#include "reports/FDarYazdir.h"

#include <QMap>
#include <QTextBlock>
#include <QTextEdit>
#include <vector>

using db::Money;

// A business day, 15 March 2025, with the bills, lines, returns, deletions, devices and customer
// movements the X report reads, a day before and after it that must never count, and the
// independent sums of the day's bill totals.
class XReportFixture : public ReportsFixture {
protected:
    // Amounts are decimal text, so the same string goes to the database and into Money::parse.
    // Discount comes off the total and service goes on: bill 0 has 100 - 10 = 90, bill 1 has 200 +
    // 10 = 210. Bill 2 splits its 50 into 20 + 5 + 10 + 15.
    struct Bill {
        QString ptarih, dep, tur;
        int faturali;
        QString stoplam, ind, toplam, nakit, kart, ticket, ticket2, oda, cari;
        int kisi, garson;
        QString cihaz, servis;
        bool open;
    };
    // bill is an index into bills, not a database ID. The waiter may differ from the bill's: bill
    // 0 is waiter 7's, yet its U3 line is waiter 8's.
    struct Line {
        int bill;
        QString urun, adet, tutar;
        int garson;
        QString iskonto, kdvHaric;
    };
    struct Return {
        int bill;
        QString urun, adet, tutar;
        int garson;
    };

    static inline const QDate Day{2025, 3, 15};

    // Bills 0 to 8 stay; 9 and 10 are deleted into the archive.
    const std::vector<Bill> bills = {
        {"2025-03-15", "22", "SATIS", 0, "100", "10", "90", "50", "40", "0", "0", "0", "0", 2, 7, "", "0",
         false},
        {"2025-03-15", "22", " SATIS ", 1, "200", "0", "210", "0", "210", "0", "0", "0", "0", 3, 8, "D1",
         "10", false},
        {"2025-03-15", "30", "SATIS", 1, "50", "0", "50", "0", "0", "20", "5", "10", "15", 1, 9, "D9", "0",
         false},
        {"2025-03-15", "22", "IKRAM", 0, "30", "0", "30", "0", "0", "0", "0", "0", "0", 1, 7, "", "0", false},
        {"2025-03-15", "22", "satis", 0, "70", "0", "70", "70", "0", "0", "0", "0", "0", 1, 7, "", "0",
         false},
        {"2025-03-15", "22", "IPTAL", 0, "25", "0", "25", "0", "0", "0", "0", "0", "0", 0, 7, "D1", "0",
         false},
        {"2025-03-15", "22", "SATIS", 0, "40", "0", "44", "0", "0", "0", "0", "0", "0", 2, 7, "", "4", true},
        {"2025-03-14", "22", "SATIS", 0, "999", "0", "999", "999", "0", "0", "0", "0", "0", 5, 7, "D1", "9",
         false},
        {"2025-03-16", "22", "SATIS", 1, "888", "8", "880", "0", "880", "0", "0", "0", "0", 4, 8, "D1", "0",
         false},
        {"2025-03-15", "22", "SATIS", 0, "120", "0", "120", "120", "0", "0", "0", "0", "0", 1, 7, "", "0",
         false},
        {"2025-03-14", "22", "SATIS", 0, "10", "0", "10", "10", "0", "0", "0", "0", "0", 1, 7, "", "0",
         false},
    };
    // In bill 0 the last figure is the amount less discount, divided by 1.1: (40 - 4) / 1.1 =
    // 32.7273. U4 gets no URUN row in SetUp.
    const std::vector<Line> lines = {
        {0, "U1", "2", "40", 7, "4", "32.7273"},   {0, "U3", "1", "60", 8, "6", "49.0909"},
        {1, "U2", "4", "200", 8, "0", "181.8182"}, {2, "U4", "1", "50", 9, "0", "45.4545"},
        {3, "U1", "1", "30", 7, "0", "27.2727"},   {4, "U2", "1", "70", 7, "0", "63.6364"},
        {6, "U3", "1", "40", 7, "0", "36.3636"},   {7, "U1", "9", "999", 7, "1", "908.1818"},
        {8, "U1", "8", "888", 8, "8", "800"},      {9, "U1", "3", "60", 7, "0", "54.5455"},
        {9, "U3", "1", "60", 8, "0", "54.5455"},   {10, "U2", "1", "10", 7, "0", "9.0909"},
    };
    // The first two belong to Day, on a SATIS and an IKRAM bill; the others hang on the bills of
    // the neighbouring days.
    const std::vector<Return> returns = {
        {0, "U1", "1", "20", 7},
        {3, "U3", "1", "15", 9},
        {7, "U1", "2", "40", 7},
        {8, "U2", "1", "110", 8},
    };

    void SetUp() override {
        ReportsFixture::SetUp();
        // Waiter 9, product U4, device D9 and customer C2 get no row, so the routines must cope
        // with a missing name. The movements at 00:00 and 23:59:59 test both ends of Day; a wrong
        // bound lets in one of the two amounts of 100.
        admin.execScript(QStringLiteral(
            "DELETE FROM A_AdsIade; DELETE FROM A_SilAdisyon; DELETE FROM A_SilAdsSatir; DELETE FROM "
            "A_SilAdsIade; "
            "DELETE FROM UGRUP; DELETE FROM PosCihazlar; DELETE FROM DEPARTMAN; "
            "INSERT INTO korvalis.\"user\" (KODU, ADI) VALUES ('7', 'AYŞE'), ('8', 'MEHMET'); "
            "INSERT INTO UGRUP (KODU, ADI) VALUES ('G1', 'İçecek'), ('G2', 'Yemek'); "
            "INSERT INTO URUN (KODU, ADI, GRUP) VALUES ('U1', 'Çay', 'G1'), ('U2', 'Kahve', 'G1'), "
            "('U3', 'Köfte', 'G2'); "
            "INSERT INTO PosCihazlar (PavoCihazNo, CihazAdi, Aktif) VALUES ('D1', 'Kasa POS', 1); "
            "INSERT INTO A_Musteri (Kodu, Unvan) VALUES ('C1', 'Ahmet Yılmaz'); "
            "INSERT INTO A_MusIslem (KODU, TARIH, DEPT, BORC, ALACAK) VALUES "
            "('C1', '2025-03-15 10:00', '22', 15, 0), ('C1', '2025-03-15 00:00', '30', 0, 5), "
            "('C2', '2025-03-15 23:59:59', '22', 7, 0), ('C1', '2025-03-16 00:00', '22', 100, 0), "
            "('C1', '2025-03-14 23:59:59', '22', 100, 0);"));
        ids.clear();
        // Inserted one by one in vector order, so that ids[i] is the ID of bills[i]; lines and
        // returns need it as FISID. An open bill gets HIZLI and a null KSAATI.
        for (const Bill& b : bills)
            ids.push_back(
                admin
                    .exec(QStringLiteral(
                              "INSERT INTO A_Adisyon (PTARIH, DEPKODU, TUR, FATURALI, STOPLAM, INDTOPLAM, "
                              "TOPLAM, "
                              "ONAKIT, OKK, OTICKET, OTICKET2, OACIK, MUSTERIBAKIYE, KISI, GARSONKODU, "
                              "OKCCihazNo, "
                              "SERVISTUTAR, MASANO, KSAATI) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, "
                              "$11, "
                              "$12, $13, $14, $15, $16, $17, CASE WHEN $18 THEN 'HIZLI' ELSE 'ZHIZLI' END, "
                              "CASE WHEN $18 THEN NULL ELSE LOCALTIMESTAMP END) RETURNING ID"),
                          {b.ptarih, b.dep, b.tur, b.faturali, b.stoplam, b.ind, b.toplam, b.nakit, b.kart,
                           b.ticket, b.ticket2, b.oda, b.cari, b.kisi, b.garson, b.cihaz, b.servis, b.open})
                    ->value(0, 0)
                    .toInt());
        for (const Line& l : lines)
            admin.exec(QStringLiteral("INSERT INTO A_AdsSatir (FISID, URUNKODU, ADET, TUTAR, GARSONKODU, "
                                      "IskontaTutar, KDVHaricTutar) VALUES ($1, $2, $3, $4, $5, $6, $7)"),
                       {ids[l.bill], l.urun, l.adet, l.tutar, l.garson, l.iskonto, l.kdvHaric});
        for (const Return& r : returns)
            admin.exec(QStringLiteral("INSERT INTO A_AdsIade (FISID, URUNKODU, ADET, TUTAR, GARSONKODU) "
                                      "VALUES ($1, $2, $3, $4, $5)"),
                       {ids[r.bill], r.urun, r.adet, r.tutar, r.garson});
        // Comes last, when the lines already exist and can go into the archive with their bills.
        // The 3 Çay and 1 Köfte of bill 9 are what the deleted products section expects.
        for (int deleted : {9, 10})
            admin.exec(QStringLiteral("SELECT * FROM up_AdisyonSil('', $1)"), {ids[deleted]});
    }

    // A null dep means no department filter, whereas an empty but non-null one would be compared
    // like a code. faturali 1 keeps the invoiced bills; another value lets both kinds through.
    bool counts(const Bill& b, const QDate& day, const QString& dep, int faturali) const {
        return QDate::fromString(b.ptarih, Qt::ISODate) == day && (dep.isNull() || b.dep == dep) &&
               (faturali != 1 || b.faturali == 1);
    }

    // The day routine's rows computed here from the bills: TUR → the sums and counts as text.
    QMap<QString, QString> expectedDayRows(const QDate& day, const QString& dep, int faturali) const {
        struct Sums {
            Money values[9];
            int count = 0, kisi = 0;
        };
        // Keyed by the untrimmed kind, so " SATIS " and "SATIS" stay separate rows.
        QMap<QString, Sums> byKind;
        // Stops before the two deleted bills, which must therefore stay at the end of the vector.
        for (std::size_t i = 0; i < 9; ++i) {
            const Bill& b = bills[i];
            if (!counts(b, day, dep, faturali))
                continue;
            Sums& s = byKind[b.tur];
            // ticket2 stands last and is added to index 5 below. For Day without filters, SATIS
            // takes bills 0, 2 and 6 and gives 190|10|184|50|40|25|10|15|3|5.
            const QString values[] = {b.stoplam, b.ind, b.toplam, b.nakit,  b.kart,
                                      b.ticket,  b.oda, b.cari,   b.ticket2};
            for (int c = 0; c < 9; ++c)
                s.values[c] += *Money::parse(values[c]);
            ++s.count;
            s.kisi += b.kisi;
        }
        QMap<QString, QString> rows;
        for (auto it = byKind.cbegin(); it != byKind.cend(); ++it) {
            const Money* v = it->values;
            // Meal tickets of every kind are one figure.
            rows.insert(it.key(),
                        QStringList{v[0].toPlainString(), v[1].toPlainString(), v[2].toPlainString(),
                                    v[3].toPlainString(), v[4].toPlainString(), (v[5] + v[8]).toPlainString(),
                                    v[6].toPlainString(), v[7].toPlainString(), QString::number(it->count),
                                    QString::number(it->kisi)}
                            .join(u'|'));
        }
        return rows;
    }

    // Every row of a result, its values joined with "|"; numbers in their shortest form.
    static QStringList texts(db::DataSet& rows) {
        QStringList out;
        for (rows.first(); !rows.eof(); rows.next()) {
            QStringList values;
            for (int c = 0; c < rows.columns().size(); ++c) {
                const db::Value v = rows.value(c);
                values << (v.kind() == db::Value::Kind::Money ? v.toMoney().toPlainString() : v.toString());
            }
            out << values.join(u'|');
        }
        return out;
    }

    // The text of a rich edit's line and the style and colour it begins with.
    static QTextCharFormat formatOf(const QTextEdit& edit, int line) {
        // Lines count from 0, blank ones included. The line must hold text, and a style that
        // changes further along it is not seen.
        return edit.document()->findBlockByNumber(line).begin().fragment().charFormat();
    }

    std::vector<int> ids;
};
