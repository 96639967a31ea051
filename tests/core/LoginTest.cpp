#include "SignInFixture.h"
#include "core/FLogin.h"
#include "core/FSifreGir.h"
#include "core/MainForm.h"
#include "platform/db/ConnParams.h"
#include "platform/db/DbError.h"
#include "support/ScriptedDialogs.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QTest>

using dialogs::ScriptedDialogs;

namespace {

QPushButton* key(TFLogin& login, const QString& caption) {
    for (QPushButton* k : login.keypad)
        if (k->text() == caption)
            return k;
    return nullptr;
}

void press(TFLogin& login, const QStringList& captions) {
    for (const QString& caption : captions)
        QTest::mouseClick(key(login, caption), Qt::LeftButton);
}

} // namespace

class Login : public SignInFixture {
protected:
    void SetUp() override {
        SignInFixture::SetUp();
        addUser("2", "Kasiyer Ayşe", "1234", 1, 0);
        addUser("3", "Kasiyer Ayşe", "9999");
        addUser("4", "Boş Şifre", std::nullopt);
        addUser("5", "Boş Metin", "");
        addUser("1", "Yönetici", "admin123", 1, 1);
        admin.exec(
            QStringLiteral("INSERT INTO korvalis.\"user\" (KODU, ADI, SIFRESI) VALUES ('6', 'Düz', 'duz')"));
    }
};

TEST_F(Login, PasswordIsCheckedForTheChosenUsersCode) {
    signInAs(QString());
    struct Case {
        const char* kodu;
        const char* typed;
        bool signsIn;
    } cases[] = {
        {"2", "1234", true},  {"2", "12345", false}, {"2", "", false},
        {"3", "1234", false}, // same name, the other user's password
        {"3", "9999", true},  {"4", "", true},       {"4", "x", false},
        {"5", "", true},      {"5", "x", false},     {"1", "ADMIN123", false},
        {"6", "duz", false}, // a stored text that is no hash never matches
        {"9", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dm.CheckLogin(QString::fromUtf8(c.kodu), QString::fromUtf8(c.typed)), c.signsIn)
            << c.kodu << " / " << c.typed;
    EXPECT_FALSE(dm.Q1.isOpen());
}

TEST_F(Login, WindowListsUsersByNameAndSignsInWithTheKeypad) {
    TBilgiler bilgiler;
    TFLogin login(dm, bilgiler);
    ScriptedDialogs script;
    script.expectInfo();
    ASSERT_TRUE(login.ConnectAndFill());
    QStringList shown, codes;
    for (int i = 0; i < login.List_GarsonSec->count(); ++i) {
        shown << login.List_GarsonSec->item(i)->text();
        codes << login.List_GarsonSec->item(i)->data(Qt::UserRole).toString();
    }
    EXPECT_EQ(shown,
              QStringList({"Boş Metin", "Boş Şifre", "Düz", "Kasiyer Ayşe", "Kasiyer Ayşe", "Yönetici"}));
    EXPECT_EQ(codes, QStringList({"5", "4", "6", "2", "3", "1"}));
    EXPECT_EQ(login.List_GarsonSec->currentRow(), 0);

    login.show();
    login.List_GarsonSec->setCurrentRow(3);
    press(login, {"1", "/"});
    EXPECT_EQ(login.txtPass->text(), QStringLiteral("1/"));
    press(login, {"Sil", "9", "9", "9", "9"});
    QTest::mouseClick(login.btnGiris, Qt::LeftButton);
    EXPECT_EQ(script.texts(), QStringList({"Yanlis sifre girdiniz."}));
    EXPECT_TRUE(login.isVisible()) << "a wrong password leaves the window open";

    press(login, {"Sil", "1", "2", "3", "4"});
    QTest::keyClick(login.txtPass, Qt::Key_Return);
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_EQ(bilgiler.KullaniciAdi, QStringLiteral("Kasiyer Ayşe"));
    EXPECT_EQ(bilgiler.KullaniciKodu, QStringLiteral("2"));
    EXPECT_TRUE(bilgiler.KasaYetkisi);
    EXPECT_FALSE(bilgiler.SysAdmin);
}

TEST_F(Login, TheInstallationsConnectionStringKeepsItsSessionSettingsBesideTheTerminals) {
    const struct {
        const char* added;
        const char* shown; // statement_timeout | DateStyle | application_name | client_encoding
    } cases[] = {
        {" options='-c statement_timeout=4321 -c DateStyle=SQL,MDY' application_name='Kasa 3'",
         "4321ms|ISO, DMY|Kasa 3|UTF8"},
        {" client_encoding=LATIN5", "0|ISO, DMY|Korvalis Tezgo 2025|UTF8"},
    };
    for (const auto& c : cases) {
        writeDatabaseIni(TestDatabase::conninfo() + QString::fromUtf8(c.added));
        TBilgiler bilgiler;
        TFLogin login(dm, bilgiler);
        ASSERT_TRUE(login.ConnectAndFill()) << c.added;
        QStringList shown;
        for (const char* setting : {"statement_timeout", "DateStyle", "application_name", "client_encoding"})
            shown << dm.Conn.exec(QStringLiteral("SHOW ") + QLatin1String(setting))->value(0, 0).toString();
        EXPECT_EQ(shown.join(u'|'), QString::fromUtf8(c.shown)) << c.added;
        dm.Conn.disconnect();
    }
}

TEST_F(Login, ASuperuserLoginStillSignsInAndTheProgramLogSaysSoOnce) {
    const QString superuser =
        db::connInfoWith(TestDatabase::serverConninfo(), {{"dbname", TestDatabase::name()}});
    const struct {
        QString connStr;
        int warnings;
    } cases[] = {{TestDatabase::conninfo(), 0}, {superuser, 1}};
    for (const auto& c : cases) {
        QFile::remove(ini::homePath(QStringLiteral("Tezgo.log")));
        writeDatabaseIni(c.connStr);
        TBilgiler bilgiler;
        TFLogin login(dm, bilgiler);
        ASSERT_TRUE(login.ConnectAndFill());
        QFile log(ini::homePath(QStringLiteral("Tezgo.log")));
        const QString text = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
        EXPECT_EQ(text.count(QStringLiteral("süper kullanıcısı")), c.warnings) << text.toStdString();
        dm.Conn.disconnect();
    }
}

TEST_F(Login, UnreachableServerIsLoggedWithoutPasswordAndEndsTheProgram) {
    writeDatabaseIni(QStringLiteral("host=127.0.0.1 port=1 dbname=yok user=tezgo password=gizli-parola-77"));
    TfMainForm mainForm(dm);
    ScriptedDialogs script;
    script.expectInfo();
    EXPECT_FALSE(mainForm.FormShow());
    EXPECT_FALSE(mainForm.isVisible());
    ASSERT_EQ(script.shown().size(), 1u);
    const QString prefix = QStringLiteral("Hata, Veritabanina baglanilamadi.<br>");
    EXPECT_TRUE(script.texts()[0].startsWith(prefix)) << script.texts()[0].toStdString();
    EXPECT_GT(script.texts()[0].size(), prefix.size()) << "the server's error is shown";

    QFile log(ini::homePath(QStringLiteral("Tezgo.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_EQ(text.count(u'\n'), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("port='1'"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("gizli-parola-77"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("password"))) << text.toStdString();
}

// What a connect that fails leaves on screen and in the program log, and no run of three characters
// of the password the string holds: the passwords below share no such run with any fixed text of
// the terminal or of libpq, so a run found came from the password.
class RefusedConnect : public SignInFixture {
protected:
    void connectAndFail(const QString& connStr) {
        QFile::remove(ini::homePath(QStringLiteral("Tezgo.log")));
        writeDatabaseIni(connStr);
        TBilgiler bilgiler;
        TFLogin login(dm, bilgiler);
        ScriptedDialogs script;
        script.expectInfo();
        EXPECT_FALSE(login.ConnectAndFill());
        shown = script.texts().value(0);
        QFile file(ini::homePath(QStringLiteral("Tezgo.log")));
        logged = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        EXPECT_EQ(logged.count(u'\n'), 1) << "the refusal is logged on one line";
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Hata, Veritabanina baglanilamadi.")))
            << shown.toStdString();
    }

    // Nothing of the password on screen, in the log, or in the server name the connection looks up
    // (the keywords a connect hands the client library, or none when the string is refused).
    void expectNoPieceOf(const QString& password, const QString& connStr) const {
        QString lookedUp;
        try {
            for (const auto& [key, value] : db::connParams(connStr, 0))
                if (key == "host")
                    lookedUp = QString::fromUtf8(value);
        } catch (const db::DbError&) {
            // Refused before any connect.
        }
        QStringList pieces;
        for (qsizetype i = 0; i + 3 <= password.size(); ++i)
            for (const QString& text : {logged, shown, lookedUp})
                if (text.contains(password.mid(i, 3)))
                    pieces << password.mid(i, 3);
        EXPECT_TRUE(pieces.isEmpty())
            << pieces.join(u' ').toStdString() << "\nlog: " << logged.toStdString()
            << "\nshown: " << shown.toStdString() << "\nhost: " << lookedUp.toStdString();
    }

    QString shown;
    QString logged;
};

TEST_F(RefusedConnect, ARefusedConnectionStringLeavesNoPieceOfItsPasswordOnScreenOrInTheLog) {
    const struct {
        const char* connStr;
        const char* password; // as the string holds it
    } cases[] = {
        {"passwrd=Qz7Jx9Vw4K", "Qz7Jx9Vw4K"},
        {"password='Qz7Jx 9Vw4K", "Qz7Jx 9Vw4K"},
        {"password=Qz7Jx 9Vw4K", "Qz7Jx 9Vw4K"},
        {"password=Qz7Jx;9Vw4K dbname", "Qz7Jx;9Vw4K"},
        {"password=Qz7Jx 9V=w4K", "Qz7Jx 9V=w4K"},
        // Refused for a key elsewhere, the password first, in the middle and last.
        {"password=Qz7Jx9Vw4K host=db1 nosuchkey=1", "Qz7Jx9Vw4K"},
        {"password='Qz7Jx 9Vw4K' host=db1 nosuchkey=1", "Qz7Jx 9Vw4K"},
        {"host=db1 password=Qz7Jx9Vw4K nosuchkey=1", "Qz7Jx9Vw4K"},
        {"host=db1 password='Qz7Jx 9V=w4K' nosuchkey=1", "Qz7Jx 9V=w4K"},
        {"host=db1 nosuchkey=1 password=Qz7Jx9Vw4K", "Qz7Jx9Vw4K"},
        {"host=db1 nosuchkey=1 password='Qz7Jx 9Vw4K'", "Qz7Jx 9Vw4K"},
        // The password's key written wrong.
        {"password:Qz7Jx9Vw4K", "Qz7Jx9Vw4K"},
        {"password-Qz7Jx9Vw4K", "Qz7Jx9Vw4K"},
        {"passwordQz7Jx=9Vw4K", "Qz7Jx=9Vw4K"},
        // An address whose password holds "@", "/", "?" or "&" unencoded.
        {"postgresql://tezgo:Qz7Jx@9Vw4K@127.0.0.1:1/Korvalis_2025", "Qz7Jx@9Vw4K"},
        {"postgresql://tezgo:Qz7Jx/9Vw4K@127.0.0.1:1/Korvalis_2025", "Qz7Jx/9Vw4K"},
        {"postgresql://tezgo:Qz7Jx?9V&w4K/Korvalis_2025", "Qz7Jx?9V&w4K"},
        {"postgresql://tezgo@127.0.0.1:1/Korvalis_2025?sslmode=disable&password=Qz7Jx@9Vw4K", "Qz7Jx@9Vw4K"},
        // ... and without a server after it: the password's rest stands where the server's name does.
        {"postgresql://tezgo:Qz7Jx@9Vw4K/Korvalis_2025", "Qz7Jx@9Vw4K"},
        {"postgresql://tezgo:Qz7Jx@9Vw4K:1/Korvalis_2025", "Qz7Jx@9Vw4K"},
        {"postgresql://tezgo:Qz7Jx@9Vw4K", "Qz7Jx@9Vw4K"},
        // A password run into a key whose value the client library refuses, quoting it.
        {"password=Qz7Jx sslmode=9Vw4K", "Qz7Jx sslmode=9Vw4K"},
        {"host=127.0.0.1 port=1 password=Qz7Jx gssencmode=9Vw4K", "Qz7Jx gssencmode=9Vw4K"},
        {"host=127.0.0.1 password=Qz7Jx port=9Vw4K", "Qz7Jx port=9Vw4K"},
        {"host=127.0.0.1 port=1 password=Qz7Jx keepalives=9Vw4K", "Qz7Jx keepalives=9Vw4K"},
        {"postgresql://tezgo@127.0.0.1:1/Korvalis_2025?password=Qz7Jx&sslmode=9Vw4K", "Qz7Jx&sslmode=9Vw4K"},
        {"postgresql://tezgo@127.0.0.1:1/Korvalis_2025?password=Qz7Jx&target_session_attrs=9Vw4K",
         "Qz7Jx&target_session_attrs=9Vw4K"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.connStr);
        connectAndFail(QString::fromUtf8(c.connStr));
        expectNoPieceOf(QString::fromUtf8(c.password), QString::fromUtf8(c.connStr));
    }
}

// A password the server refuses, or none at all, is told as such and not as a network fault; the
// log keeps the reason without the password. Of a string that holds a password, or an address with
// a user part, libpq's reason (which may quote a piece of the password, or the user) is not logged:
// the terminal's own reason stands in.
TEST_F(RefusedConnect, ARefusedPasswordIsToldAsSuchAndNotLogged) {
    const db::ConnParams server = db::connParams(TestDatabase::conninfo(), 0);
    const auto param = [&server](const char* key) {
        for (const auto& [k, v] : server)
            if (k == key)
                return QString::fromUtf8(v);
        return QString();
    };
    const auto address = [&param](const QString& credentials, const char* query) {
        return QStringLiteral("postgresql://%1@%2:%3/%4%5")
            .arg(credentials, param("host"), param("port"), param("dbname"), QLatin1String(query));
    };
    QTemporaryFile noPasswords;
    ASSERT_TRUE(noPasswords.open());
    const QString passFile = QString::fromLocal8Bit(qgetenv("PGPASSFILE"));
    const auto restorePassFile = qScopeGuard([&passFile] { qputenv("PGPASSFILE", passFile.toLocal8Bit()); });
    const char* const refused = "parolayı kabul etmedi";
    // The server refuses a user it does not know as it refuses a wrong password, naming the user.
    const QString encodedUser = QStringLiteral("kullan%69ciZr");
    const struct {
        QString connStr;
        QString password;
        QString passFile;
        const char* reason;
        QStringList unlogged; // libpq's reason, the address's user part, and the user libpq reads in it
    } cases[] = {
        {db::connInfoWith(TestDatabase::conninfo(), {{"password", QStringLiteral("Qz7Jx 9Vw4K")}}),
         QStringLiteral("Qz7Jx 9Vw4K"),
         passFile,
         refused,
         {QStringLiteral("password authentication failed")}},
        {address(QStringLiteral("kullaniciQx"), ""),
         QString(),
         passFile,
         refused,
         {QStringLiteral("kullaniciQx")}},
        {address(encodedUser, "?password=Qz7Jx@9Vw4K"),
         QStringLiteral("Qz7Jx@9Vw4K"),
         passFile,
         refused,
         {encodedUser, QStringLiteral("kullaniciZr")}},
        {TestDatabase::conninfo(), QString(), noPasswords.fileName(), "no password supplied", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.connStr.toStdString());
        qputenv("PGPASSFILE", c.passFile.toLocal8Bit());
        connectAndFail(c.connStr);
        EXPECT_TRUE(shown.contains(QString::fromUtf8(refused))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("Ağ bağlantısını"))) << shown.toStdString();
        EXPECT_TRUE(logged.contains(QString::fromUtf8(c.reason))) << logged.toStdString();
        expectNoPieceOf(c.password, c.connStr);
        for (const QString& part : c.unlogged)
            EXPECT_FALSE(logged.contains(part, Qt::CaseInsensitive)) << logged.toStdString();
    }
}

TEST_F(Login, RightsNeedTheUsersRowForTheGroupAndAreReadUntilReconnect) {
    admin.execScript(QStringLiteral(
        "INSERT INTO korvalis.yetki (MODUL, KODU, FORM, LISTE, RAPOR, YAZDIR) VALUES "
        "('A', '2', 'Rapor', 0, 1, NULL), ('B', '2', 'Urun', 1, 1, 1), ('A', '7', 'Tanimlar', 1, 1, 1);"));
    signInAs(QStringLiteral("2"));
    struct Case {
        const char* form;
        const char* right;
        bool granted;
    } cases[] = {
        {"Rapor", "RAPOR", true},     {"Rapor", "LISTE", false}, {"Rapor", "YAZDIR", false}, // Null
        {"rapor", "RAPOR", false},    {"Urun", "LISTE", false}, // another program's row
        {"Tanimlar", "LISTE", false},                           // another user's row
        {"Musteri", "LISTE", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dm.HasRight(QLatin1String(c.form), QLatin1String(c.right)), c.granted)
            << c.form << "/" << c.right;

    admin.exec(QStringLiteral(
        "INSERT INTO korvalis.yetki (MODUL, KODU, FORM, LISTE) VALUES ('A', '2', 'Musteri', 1)"));
    EXPECT_FALSE(dm.HasRight(QStringLiteral("Musteri"), QStringLiteral("LISTE")))
        << "rights are kept until reconnect";
    dm.Connect(false);
    dm.Connect(true);
    EXPECT_TRUE(dm.HasRight(QStringLiteral("Musteri"), QStringLiteral("LISTE")));
}

TEST_F(Login, AdministratorPasswordIsCheckedAgainstItsHash) {
    signInAs(QStringLiteral("1"));
    const auto store = [this](const char* sql) {
        admin.execScript(QStringLiteral("DELETE FROM AYAR; DELETE FROM gizli.YONETICI"));
        if (sql)
            admin.exec(
                QStringLiteral("INSERT INTO gizli.YONETICI (SIFRESI) VALUES (%1)").arg(QLatin1String(sql)));
    };
    struct Case {
        const char* stored; // SQL of the stored value; nullptr: no row
        const char* typed;
        bool confirm;
        bool passes;
    } cases[] = {
        {nullptr, "", true, true},
        {"''", "", true, true},
        {"''", "x", true, false},
        {"NULL", "", true, true},
        {"crypt('gizli', gen_salt('bf'))", "gizli", true, true},
        {"crypt('gizli', gen_salt('bf'))", "Gizli", true, false},
        {"crypt('gizli', gen_salt('bf'))", "gizli ", true, false},
        {"crypt('gizli', gen_salt('bf'))", "gizli", false, false},
        {"'gizli'", "gizli", true, false}, // kept in clear: never compared
    };
    for (const Case& c : cases) {
        store(c.stored);
        ScriptedDialogs script;
        script.expectModal([&c](QDialog& window) {
            auto& prompt = dynamic_cast<TFSifreGir&>(window);
            QTest::keyClicks(prompt.txtPass, QString::fromUtf8(c.typed));
            if (c.confirm)
                QTest::keyClick(prompt.txtPass, Qt::Key_Return);
            else
                QTest::mouseClick(prompt.btnVazgec, Qt::LeftButton);
        });
        if (c.confirm && !c.passes)
            script.expectInfo();
        EXPECT_EQ(dm.AdminPassword(), c.passes) << c.stored << " / " << c.typed;
        if (c.confirm && !c.passes) {
            EXPECT_EQ(script.texts().last(), QStringLiteral("Yanlis sifre"));
        }
    }
    store(nullptr);
    ScriptedDialogs script;
    script.expectModal([](QDialog& window) { window.accept(); });
    EXPECT_TRUE(dm.AdminPassword());
    EXPECT_EQ(dm.ScalarStr(QStringLiteral("SELECT SIFRESI FROM gizli.YONETICI")), QString())
        << "the missing row is created empty";
    EXPECT_EQ(dm.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM gizli.YONETICI")), 1);
    EXPECT_EQ(dm.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM AYAR")), 0) << "no settings row holds it";
}
