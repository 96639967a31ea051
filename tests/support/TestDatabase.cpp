#include "TestDatabase.h"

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

} // namespace

QString TestDatabase::serverConninfo() {
    const QString info = qEnvironmentVariable("TEZGO_TEST_CONNINFO");
    return info.isEmpty() ? QStringLiteral("host=127.0.0.1 port=54329 user=tezgo dbname=postgres") : info;
}

QString TestDatabase::name() {
    static const QString n = [] {
        QString exe = QFileInfo(QCoreApplication::applicationFilePath()).baseName().toLower();
        exe.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
        return QStringLiteral("tezgo_t_%1_%2").arg(exe).arg(QCoreApplication::applicationPid());
    }();
    return n;
}

QString TestDatabase::conninfo() {
    QString info = serverConninfo();
    info.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QString());
    return info.trimmed() + QStringLiteral(" dbname=") + name();
}

void TestDatabase::create() {
    db::Connection server;
    server.setConnInfo(serverConninfo());
    server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name()));
    server.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LOCALE_PROVIDER icu "
                               "ICU_LOCALE 'tr-TR' LOCALE 'C.UTF-8'")
                    .arg(name()));
    db::Connection conn;
    conn.setConnInfo(conninfo());
    for (const char* file : {"schema.sql", "functions.sql"}) {
        const QString path = dbDir() + u'/' + QLatin1String(file);
        if (QFile::exists(path))
            conn.execScript(readFile(path));
    }
}

void TestDatabase::drop() {
    db::Connection server;
    server.setConnInfo(serverConninfo());
    server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name()));
}
