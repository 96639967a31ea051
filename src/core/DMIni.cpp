#include "DMUnit.h"
#include "platform/db/ConnParams.h"
#include "platform/ini/Home.h"
#include "platform/ini/IniFile.h"

#include <QSysInfo>

namespace {

const QString Default = QStringLiteral("#DEFAULT#");
const QString DatabaseSection = QStringLiteral("Database");

QString databaseIni() {
    return ini::homePath(QStringLiteral("Database.ini"));
}

// A value of a libpq connection string: quoted, with quotes and backslashes escaped.
QString connValue(QString value) {
    value.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + value + u'\'';
}

} // namespace

void TDM::IniRead(const QString& section, const QString& key, const QString& defaultValue, QString& value) {
    value = ini::IniFile(ini::programIniPath()).readOrCreate(section, key, defaultValue);
}

QString TDM::IniRead(const QString& section, const QString& key, const QString& defaultValue) {
    QString value;
    IniRead(section, key, defaultValue, value);
    return value;
}

void TDM::IniWrite(const QString& section, const QString& key, const QString& value) {
    ini::IniFile(ini::programIniPath()).write(section, key, value);
}

void TDM::IniReadEx(const QString& fileName, const QString& section, const QString& key,
                    const QString& defaultValue, QString& value) {
    value = ini::IniFile(fileName).readOrCreate(section, key, defaultValue);
}

void TDM::IniWriteEx(const QString& fileName, const QString& section, const QString& key,
                     const QString& value) {
    ini::IniFile(fileName).write(section, key, value);
}

QString TDM::BuildConnStr() {
    // Written by hand as often as not: "Server = 127.0.0.1" means the address without its blanks.
    const auto read = [&](const char* key, const QString& defaultValue) {
        QString value;
        IniReadEx(databaseIni(), DatabaseSection, QLatin1String(key), defaultValue, value);
        return value.trimmed();
    };
    QString server = read("Server", Default);
    const QString database = read("Database", QStringLiteral("Korvalis_2025"));
    const QString user = read("User", QStringLiteral("sa"));
    const QString pass = read("Pass", Default);
    if (server == Default) {
        server = QSysInfo::machineHostName().left(15);
        IniWriteEx(databaseIni(), DatabaseSection, QStringLiteral("Server"), server);
    }
    const QString custom = read("CustomConnStr", QString(ini::NullDefault));
    if (custom != ini::NullDefault)
        return custom;
    QString conn = QStringLiteral("host=%1 dbname=%2 user=%3")
                       .arg(connValue(server), connValue(database), connValue(user));
    // "#DEFAULT#" is the installation's password: libpq takes it from its protected password file.
    if (pass != Default)
        conn += QStringLiteral(" password=") + connValue(pass);
    return conn;
}

QString TDM::ReportConnStr() const {
    QString user;
    IniReadEx(databaseIni(), DatabaseSection, QStringLiteral("RaporUser"), DefaultReportUser, user);
    // An empty user would let libpq take the environment's login, the terminal's own.
    user = user.trimmed();
    if (user.isEmpty())
        user = DefaultReportUser;
    // The terminal's password belongs to its own login: the report login's is in the password file.
    return db::connInfoWith(Conn.connInfo(), {{"user", user}, {"password", QString()}});
}
