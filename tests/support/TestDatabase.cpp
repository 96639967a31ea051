/*
 * Creates and drops the database that one test binary works in, and builds the connection strings
 * for it. Creating and dropping go over a connection to another database, because PostgreSQL does
 * not drop the one a session is in; the scripts then run over a second connection as the owner.
 * Settings come from environment variables, where an empty value counts as unset.
 */
#include "TestDatabase.h"

#include "platform/db/ConnParams.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <stdexcept>

namespace {

QString dbDir() {
    const QString dir = qEnvironmentVariable("TEZGO_DB_DIR");
    return dir.isEmpty() ? QStringLiteral(TEZGO_SOURCE_DB_DIR) : dir;
}

QString readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    return QString::fromUtf8(f.readAll());
}

QString environment(const char* name, const QString& defaultValue) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? defaultValue : value;
}

} // namespace

QString TestDatabase::serverConninfo() {
    return environment("TEZGO_TEST_CONNINFO",
                       QStringLiteral("host=127.0.0.1 port=54329 user=postgres dbname=postgres"));
}

QString TestDatabase::user() {
    return environment("TEZGO_TEST_USER", QStringLiteral("tezgo"));
}

QString TestDatabase::reportUser() {
    return environment("TEZGO_TEST_REPORT_USER", QStringLiteral("tezgo_rapor"));
}

QString TestDatabase::name() {
    // Worked out once, so that create(), drop() and the connection strings agree. "Db-Test" with
    // process id 4711 gives tezgo_t_db_test_4711; with just lower-case letters, digits and
    // underscores, it can stand unquoted in SQL.
    static const QString n = [] {
        QString exe = QFileInfo(QCoreApplication::applicationFilePath()).baseName().toLower();
        exe.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
        return QStringLiteral("tezgo_t_%1_%2").arg(exe).arg(QCoreApplication::applicationPid());
    }();
    return n;
}

QString TestDatabase::conninfo() {
    return conninfoAs(user());
}

QString TestDatabase::conninfoAs(const QString& login) {
    // The logins' passwords are in the password file.
    return db::connInfoWith(serverConninfo(), {{"user", login}, {"dbname", name()}, {"password", QString()}});
}

QString TestDatabase::dbFile(const QString& fileName) {
    return readFile(dbDir() + u'/' + fileName);
}

void TestDatabase::create() {
    db::Connection server;
    server.setConnInfo(serverConninfo());
    // Process ids recur, so a run that ended before drop() may have left this name behind.
    server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name()));
    // PostgreSQL takes an encoding or locale that differs from the template's only with template0.
    server.exec(QStringLiteral("CREATE DATABASE %1 OWNER \"%2\" TEMPLATE template0 ENCODING 'UTF8' "
                               "LOCALE_PROVIDER icu ICU_LOCALE 'tr-TR' LOCALE 'C.UTF-8'")
                    .arg(name(), user()));
    // Filled by its owner, as the set-up fills the working database.
    db::Connection conn;
    conn.setConnInfo(conninfo());
    // The false keeps the setting for the whole session, so the scripts run on this connection can
    // read it.
    conn.exec(QStringLiteral("SELECT set_config('tezgo.report_role', $1, false)"), {reportUser()});
    // Run in this order; a file that does not exist is passed over.
    for (const char* file : {"schema.sql", "functions.sql", "report_role.sql"}) {
        const QString path = dbDir() + u'/' + QLatin1String(file);
        if (QFile::exists(path))
            conn.execScript(readFile(path));
    }
}

void TestDatabase::drop() {
    db::Connection server;
    server.setConnInfo(serverConninfo());
    // FORCE ends sessions still open on the database, which would otherwise make the drop fail.
    server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name()));
}
