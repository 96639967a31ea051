/*
 * Decides who may use the program: it checks user and administrator passwords inside the database,
 * and reads the flags and rights that go with a user. SignIn goes through CheckLogin before it
 * fills in anything, and AdminPassword passes the typed text to AdminPasswordMatches; both checks
 * share one SQL expression. HasRight looks rows up by UserCode, which SignIn does not set, so that
 * field must be filled before rights are asked for.
 */
#include "DMUnit.h"
#include "FSifreGir.h"
#include "platform/dialogs/DialogService.h"

#include <QLineEdit>

namespace {

// SQL that tells whether the text :SIFRE matches the stored hash column: an empty stored value
// is "no password" and matches only an empty text; a value that is no bcrypt hash matches nothing
// (crypt would refuse it as a salt).
QString passwordMatches(const QString& column) {
    // crypt reads salt and cost from the stored hash, so the right password gives the same text
    // back. The pattern wants 60 characters: 7 for "$2a$", two digits and "$", then 53 more. CASE
    // tests it first, so crypt is not reached with anything else.
    return QStringLiteral("CASE WHEN COALESCE(%1, '') = '' THEN CAST(:SIFRE AS text) = '' "
                          "WHEN %1 ~ '^\\$2a\\$\\d\\d\\$.{53}$' THEN crypt(:SIFRE, %1) = %1 "
                          "ELSE false END")
        .arg(column);
}

} // namespace

// Runs in Q1, so a result another caller left open there is lost. An unknown code and a wrong
// password look the same: no row.
bool TDM::CheckLogin(const QString& kodu, const QString& sifre) {
    OpenQ1(QStringLiteral("SELECT 1 FROM korvalis.\"user\" WHERE KODU = :KODU AND ") +
               passwordMatches("SIFRESI"),
           {kodu, sifre});
    const bool found = !Q1.isEmpty();
    Q1.close();
    return found;
}

void TDM::LogIfSuperuser() {
    // The SELECT has no FROM: it gives one row for a superuser and none otherwise, which ScalarStr
    // turns into an empty text.
    const QString login =
        ScalarStr(QStringLiteral("SELECT current_user WHERE current_setting('is_superuser') = 'on'"));
    if (login.isEmpty())
        return;
    const QString line =
        QStringLiteral("Uyarı: Database.ini'deki veritabanı kullanıcısı (%1) sunucunun süper "
                       "kullanıcısı; terminal yetkisi sınırlı kendi rolüyle bağlanmalı.")
            .arg(login);
    try {
        AppendExeLog(line);
    } catch (const std::exception&) {
        // A program log that cannot be written does not stop the sign-in.
        WriteLog(line);
    }
}

QList<TGarson> TDM::SignInUsers() {
    db::Query users(Conn, QStringLiteral("SELECT KODU, ADI FROM korvalis.\"user\" ORDER BY ADI, KODU"));
    users.open();
    QList<TGarson> list;
    for (users.first(); !users.eof(); users.next())
        list.append({users.text(QStringLiteral("KODU")), users.text(QStringLiteral("ADI"))});
    return list;
}

bool TDM::SignIn(const QString& kodu, const QString& adi, const QString& sifre, TBilgiler& bilgiler) {
    if (!CheckLogin(kodu, sifre))
        return false;
    bilgiler.KullaniciAdi = adi;
    bilgiler.KullaniciKodu = kodu;
    // A column name cannot be a parameter, so it is built into the SQL; pass only literals, as
    // below.
    const auto flag = [this, &kodu](const char* column) {
        db::Value value;
        ScalarVar2(
            QStringLiteral("SELECT %1 FROM korvalis.\"user\" WHERE KODU = :KODU").arg(QLatin1String(column)),
            value, {kodu});
        return value.toInt() == 1;
    };
    bilgiler.KasaYetkisi = flag("KASAYETKISI");
    bilgiler.SysAdmin = flag("SYSADMIN");
    return true;
}

bool TDM::HasRight(const QString& form, const QString& right) {
    if (!QYetki.isOpen())
        QYetki.open();
    // QYetki holds the module's rows of all users, so the user code has to be part of the search.
    if (!QYetki.locate({QStringLiteral("KODU"), QStringLiteral("FORM"), QStringLiteral("MODUL")},
                       {UserCode, form, QStringLiteral("A")}))
        return false;
    return QYetki.value(right).toBool();
}

bool TDM::AdminPasswordMatches(const QString& typed) {
    // Creates the row with an empty value the first time it is asked for.
    RunQ1(false, QStringLiteral("INSERT INTO gizli.YONETICI (SIFRESI) VALUES ('') ON CONFLICT DO NOTHING"));
    // Without the row inserted above, this SELECT would find nothing and ScalarVar would return
    // Null instead of an answer.
    return ScalarVar(QStringLiteral("SELECT ") + passwordMatches("SIFRESI") +
                         QStringLiteral(" FROM gizli.YONETICI"),
                     {typed})
        .toBool();
}

void TDM::SetAdminPassword(const QString& sifre) {
    // The fixed ID 1 makes a second call overwrite the first password instead of adding a row.
    // gen_salt('bf') yields the "$2a$" form that passwordMatches accepts.
    RunQ1(false,
          QStringLiteral(
              "INSERT INTO gizli.YONETICI (ID, SIFRESI) VALUES (1, CASE WHEN CAST(:SIFRE AS text) = '' "
              "THEN '' ELSE crypt(:SIFRE, gen_salt('bf')) END) "
              "ON CONFLICT (ID) DO UPDATE SET SIFRESI = EXCLUDED.SIFRESI"),
          {sifre});
}

bool TDM::AdminPassword() {
    TFSifreGir prompt;
    // A cancelled prompt counts as a refusal, but without the message a wrong password gets.
    if (dialogs::service().execModal(prompt) != QDialog::Accepted)
        return false;
    if (AdminPasswordMatches(prompt.txtPass->text()))
        return true;
    Info(QStringLiteral("Yanlis sifre"));
    return false;
}
