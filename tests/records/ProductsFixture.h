/*
 * Gives the product tests their rows and a way to read lists back as one comparable string. SetUp
 * leaves the product tables empty, the add functions then insert over the admin connection, apart
 * from the windows under test, and column() and the print log supply what the tests compare.
 */
#pragma once

#include "RecordsFixture.h"
#include "records/RecordListWindow.h"

#include <QDateTime>

// Products, groups and what refers to them, written straight into the test database; a print
// chooser that records the report names it is asked for.
class ProductsFixture : public RecordsFixture {
protected:
    // A derived SetUp must call this before it adds rows, or they are deleted again. URUN goes
    // before UGRUP, as its GRUP column holds a group's code.
    void SetUp() override {
        RecordsFixture::SetUp();
        admin.execScript(QStringLiteral("DELETE FROM A_AdsSatir; DELETE FROM URUNHAR; DELETE FROM RECETE; "
                                        "DELETE FROM UOZELLIK; DELETE FROM UGRUPOZELLIK; DELETE FROM URUN; "
                                        "DELETE FROM UGRUP;"));
    }

    int addGroup(const QString& kodu, const QString& adi, int modu = 0) {
        return admin
            .exec(QStringLiteral("INSERT INTO UGRUP (KODU, ADI, KULLANICI, SonTarihKullanici, MODU) "
                                 "VALUES ($1, $2, '7: VELI: 01.03.2025', '', $3) RETURNING ID"),
                  {kodu, adi, modu})
            ->value(0, 0)
            .toInt();
    }

    // goster is a db::Value so that a test can store NULL as well as 0 and 1. A null barkod is
    // stored as NULL, an empty but non-null one as an empty text. The group code is written as
    // given; no group row is made for it.
    int addProduct(const QString& kodu, const QString& adi, const QString& grup = QStringLiteral("G1"),
                   const db::Value& goster = 1, const QString& barkod = QString()) {
        return admin
            .exec(QStringLiteral("INSERT INTO URUN (KODU, ADI, GRUP, GOSTER, BARKOD, FIYAT, KDV) "
                                 "VALUES ($1, $2, $3, $4::smallint, $5, 25, 10) RETURNING ID"),
                  {kodu, adi, grup, goster, barkod.isNull() ? db::Value() : db::Value(barkod)})
            ->value(0, 0)
            .toInt();
    }

    void addMovement(const QString& kodu, const QDateTime& tarih, int adet = 1) {
        admin.exec(
            QStringLiteral("INSERT INTO URUNHAR (KODU, TARIH, ADET, ISLEMTURU) VALUES ($1, $2, $3, 'GIRIS')"),
            {kodu, tarih, adet});
    }

    // The field of every row of a dataset, in its order, joined with ",".
    static QString column(db::DataSet& list, const QString& field) {
        QStringList values;
        // The walk below moves the dataset's cursor, so the position is kept and put back, unless
        // there was none (negative).
        const int position = list.recNo();
        for (list.first(); !list.eof(); list.next())
            values << list.text(field);
        if (position >= 0)
            list.setRecNo(position);
        return values.join(u',');
    }

    // Declared before chooser_, whose function writes to it, so it outlives the hook when the
    // fixture is destroyed.
    QStringList printed;

    // Held as a member, so the hook lasts as long as the fixture. An entry is the report name and
    // the row count at the time of the request, such as "UrunDetayRapor/0".
    const hooks::Install<TRecordListWindow::PrintChooser> chooser_{
        [this](const TRecordListWindow::PrintRequest& request) {
            printed << request.reportName + u'/' + QString::number(request.query.recordCount());
        }};
};
