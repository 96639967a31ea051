#include "DMUnit.h"

namespace {
const QString PosModule = QStringLiteral("POS");
const QString SelectSetting = QStringLiteral(
    "SELECT Deger FROM AYAR WHERE Bolum = :Bolum AND Modul = :Modul AND Ayar = :Ayar ORDER BY ID LIMIT 1");
// Two terminals reading a new key at once insert it once: the second insert does nothing.
const QString InsertSetting = QStringLiteral("INSERT INTO AYAR (Bolum, Modul, Ayar, Deger) "
                                             "VALUES (:Bolum, :Modul, :Ayar, :Deger) ON CONFLICT DO NOTHING");
} // namespace

void TDM::GetSetting(const QString& bolum, const QString& ayar, const QString& defaultValue, QString& deger) {
    OpenQ1(SelectSetting, {bolum, PosModule, ayar});
    if (Q1.isEmpty()) {
        RunQ1(false, InsertSetting, {bolum, PosModule, ayar, defaultValue});
        OpenQ1(SelectSetting, {bolum, PosModule, ayar});
    }
    deger = Q1.isEmpty() ? defaultValue : Q1.value(0).toString();
    Q1.close();
}

QString TDM::GetSetting(const QString& bolum, const QString& ayar, const QString& defaultValue) {
    QString deger;
    GetSetting(bolum, ayar, defaultValue, deger);
    return deger;
}

void TDM::SetSetting(const QString& bolum, const QString& ayar, const QString& deger) {
    RunQ1(false, InsertSetting, {bolum, PosModule, ayar, deger});
    RunQ1(false,
          QStringLiteral("UPDATE AYAR SET Deger = :Deger WHERE Bolum = :Bolum AND Modul = :Modul AND Ayar = :Ayar"),
          {deger, bolum, PosModule, ayar});
}
