#pragma once

#include "core/DMUnit.h"
#include "support/DbRows.h"
#include "support/FakeSalesScreen.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// A signed-in cashier on the quick-sale screen of a fresh database connection, with quick bills
// made through the data module as the sales screen makes them.
class BillFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dm.Conn.setConnInfo(TestDatabase::conninfo());
        dm.Connect(true);
        dm.Screen = &screen;
        dm.Clock = [] { return QDateTime(QDate(2025, 3, 15), QTime(14, 30)); };
        dm.UserStamp = QStringLiteral("7: Kasiyer:");
        dm.SetSetting(QStringLiteral("POS Genel"), QStringLiteral("Hizli Satis Departmani"),
                      QStringLiteral("22"));
        TBilgiler& bilgi = screen.Bilgiler;
        bilgi.KullaniciKodu = QStringLiteral("7");
        bilgi.HizliSatisDepartmani = QStringLiteral("22");
        bilgi.DepartmanKodu = QStringLiteral("22");
        bilgi.KasaYetkisi = true;
        bilgi.IndirimKurali = QStringLiteral("0");
        bilgi.IndirimYuzdesi = QStringLiteral("10");
    }

    static db::Money money(const char* text) { return *db::Money::parse(QString::fromLatin1(text)); }

    // A product with its own price; the tests of a binary share the database.
    void addProduct(const char* kodu, const char* adi, const char* fiyat) {
        dm.ExecPos(
            QStringLiteral("INSERT INTO URUN (KODU, ADI, FIYAT, KDV) VALUES (:KODU, :ADI, :FIYAT, 10) "
                           "ON CONFLICT (KODU) DO UPDATE SET ADI = EXCLUDED.ADI, FIYAT = EXCLUDED.FIYAT"),
            {QString::fromUtf8(kodu), QString::fromUtf8(adi), money(fiyat)});
    }

    // An open quick bill with lines of (product code, quantity, unit price), its totals computed.
    int newBill(std::initializer_list<std::tuple<const char*, const char*, const char*>> lines) {
        dm.NewQuickSale(QStringLiteral("7"));
        for (const auto& [kodu, adet, fiyat] : lines) {
            storeProduct(dm.Conn, QString::fromLatin1(kodu));
            dm.AddBillLine(QStringLiteral("7"), QStringLiteral("0"), QString::fromLatin1(kodu), QString(),
                           money(adet), money(fiyat), db::Money::fromInt(10));
        }
        dm.RecalcBill();
        return screen.Bilgiler.AdisyonId;
    }

    // The values of the first row, joined with "|" (Null as empty); "" without a row.
    QString row(const QString& sql, const db::Values& params = {}) {
        return firstRowTexts(dm.Conn, sql, params).join(u'|');
    }

    dialogs::ScriptedDialogs script;
    FakeSalesScreen screen;
    TDM dm;
};
