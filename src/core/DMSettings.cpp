#include "DMUnit.h"
#include "platform/db/DbError.h"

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
          QStringLiteral(
              "UPDATE AYAR SET Deger = :Deger WHERE Bolum = :Bolum AND Modul = :Modul AND Ayar = :Ayar"),
          {deger, bolum, PosModule, ayar});
}

bool TDM::IsAdminPassword(const QString& bolum, const QString& ayar) {
    return bolum == u"Sistem" && ayar == u"Yonetici sifresi";
}

void TDM::TAyarNewRecord() {
    TAyar.setValue(QStringLiteral("Modul"), PosModule);
}

bool TDM::TAyarBeforePost() {
    if (!TAyar.text(QStringLiteral("Ayar")).trimmed().isEmpty())
        return true;
    TAyar.cancel();
    return false;
}

void TDM::TAyarPost() {
    if (TAyar.state() != db::DataSet::State::Edit && TAyar.state() != db::DataSet::State::Insert)
        return;
    if (!TAyarBeforePost())
        return;
    try {
        const QString deger = TAyar.text(QStringLiteral("Deger"));
        // The administrator password's row holds the hash of gizli.YONETICI, not an AYAR row: a
        // new value is stored there. An edited AYAR row given its key is posted as it is, and the
        // server refuses that key in AYAR.
        const int row = TAyar.currentRow();
        const auto stored = [&](const char* field) {
            return TAyar.rawValue(row, TAyar.fieldIndex(QLatin1String(field))).toString();
        };
        const bool passwordRow =
            TAyar.state() == db::DataSet::State::Insert
                ? IsAdminPassword(TAyar.text(QStringLiteral("Bolum")), TAyar.text(QStringLiteral("Ayar")))
                : row >= 0 && IsAdminPassword(stored("Bolum"), stored("Ayar"));
        if (!passwordRow) {
            TAyar.post();
            return;
        }
        // The hash already stored stays; any other value is a typed one.
        const bool keptHash = TAyar.state() == db::DataSet::State::Edit && stored("Deger") == deger;
        if (!keptHash)
            SetAdminPassword(deger);
        TAyar.cancel();
    } catch (...) {
        TAyar.cancel();
        throw;
    }
}

void TDM::StoreSettings(const QList<TSettingChange>& changes) {
    db::Transaction unit(Conn);
    // Read again first: an earlier unit that failed may have left rows the server rolled back.
    TAyar.requery();
    try {
        for (const TSettingChange& change : changes) {
            if (change.Id.isNull()) {
                TAyar.append();
                TAyarNewRecord();
            } else if (TAyar.locate(QStringLiteral("ID"), change.Id)) {
                TAyar.edit();
            } else {
                throw db::DbError(QStringLiteral("02000"),
                                  QStringLiteral("Değiştirdiğiniz bir ayar başka bir kullanıcı tarafından "
                                                 "silinmiş; hiçbir değişiklik kaydedilmedi. Değişiklikleri "
                                                 "bırakıp yeniden yapın."));
            }
            for (const auto& [field, value] : change.Fields)
                TAyar.setValue(field, value);
            TAyarPost();
        }
    } catch (...) {
        TAyar.cancel();
        throw;
    }
    unit.commit();
    // The administrator password is not posted through TAyar.
    TAyar.requery();
}
