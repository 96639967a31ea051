#include "OzelRapor.h"

#include "core/DMUnit.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ErrorText.h"
#include "platform/db/Query.h"
#include "platform/error/UserError.h"
#include "platform/ini/Home.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStringDecoder>

namespace ozelrapor {

namespace {

const QString Extension = QStringLiteral(".SQL");
const QString DateField = QStringLiteral("TARIH");

// SQLSTATEs of a write refused by the read-only transaction, of a right the report login lacks
// and of the statement time-out.
const QString ReadOnlyRefused = QStringLiteral("25006");
const QString NoRight = QStringLiteral("42501");
const QString Cancelled = QStringLiteral("57014");

// The report files of the folder, the extension in any case (files brought from Windows often
// end in ".sql"), in name order.
QFileInfoList reportFiles(const QString& folder) {
    return QDir(folder).entryInfoList({u'*' + Extension}, QDir::Files, QDir::Name);
}

QString reportName(const QFileInfo& file) {
    return file.fileName().chopped(Extension.size());
}

// Logs in afresh as the report login: what the file sets in its session (a lock, a setting)
// ends with the link.
void logIn(db::Connection& conn) {
    try {
        conn.connect();
    } catch (const db::DbError& e) {
        TDM::LogError(db::logText(e), QStringLiteral("Raporlar"));
        throw platform::UserError(QStringLiteral(
            "Rapor için veritabanına bağlanılamadı.\nDatabase.ini'deki RaporUser kullanıcısını ve "
            "parola dosyasını kontrol edin; ayrıntı hata günlüğünde."));
    }
}

// A report's login may be neither a superuser nor the terminal's own login (nor a member of it):
// what it runs could then reach another terminal's session. Nothing of the report runs then.
void refuseTerminalRights(TDM& dm, db::Connection& report) {
    const QString terminal = dm.Conn.exec(QStringLiteral("SELECT session_user"))->value(0, 0).toString();
    const auto login =
        report.exec(QStringLiteral("SELECT session_user, rolsuper, pg_has_role(session_user, "
                                   "$1::name, 'MEMBER') FROM pg_roles WHERE rolname = session_user"),
                    {terminal});
    const QString why =
        login->value(0, 1).toBool() ? QStringLiteral("sunucunun süper kullanıcısı")
        : login->value(0, 2).toBool()
            ? QStringLiteral("terminalin kendi kullanıcısının (%1) yetkilerini taşıyor").arg(terminal)
            : QString();
    if (!why.isEmpty())
        throw platform::UserError(
            QStringLiteral("Rapor çalıştırılmadı: rapor kullanıcısı (%1) %2.\nDatabase.ini'deki RaporUser "
                           "değerine yalnızca okuyabilen rapor kullanıcısını yazın ya da değeri boş bırakın "
                           "(o zaman %3 kullanılır).")
                .arg(login->value(0, 0).toString(), why, TDM::DefaultReportUser));
}

} // namespace

QString Folder() {
    const QString folder = ini::homePath(QStringLiteral("OzelRapor"));
    if (!QDir().mkpath(folder))
        throw platform::UserError(
            QStringLiteral("Rapor klasörü oluşturulamadı: %1\nKlasörün yazma iznini kontrol edin.")
                .arg(folder));
    return folder;
}

QStringList ReportNames(const QString& folder) {
    QStringList names;
    for (const QFileInfo& file : reportFiles(folder))
        names.append(reportName(file));
    return names;
}

QString ReportPath(const QString& folder, const QString& name) {
    for (const QFileInfo& file : reportFiles(folder))
        if (reportName(file) == name)
            return file.filePath();
    return QDir(folder).filePath(name + Extension);
}

QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::UserError(QStringLiteral("Rapor dosyası okunamadı: %1").arg(path));
    const QByteArray bytes = file.readAll();
    if (const auto bom = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*bom).decode(bytes);
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QStringDecoder("windows-1254").decode(bytes);
}

void Run(TDM& dm, const QString& sql, int timeoutSeconds) {
    db::Query& query = dm.QSorgu;
    query.close();
    query.setFilter(nullptr);
    query.setSql(sql);
    db::Connection& conn = dm.ReportConn;
    conn.setConnInfo(dm.ReportConnStr());
    conn.setConnectTimeout(TDM::ConnectTimeoutSeconds);
    const auto hangUp = qScopeGuard([&conn] { conn.closeLink(); });
    logIn(conn);
    refuseTerminalRights(dm, conn);
    try {
        // A unit of its own even when rolled back: nothing the file does outlives it.
        db::Transaction readOnly(conn);
        conn.exec(QStringLiteral("SET TRANSACTION READ ONLY"));
        conn.exec(QStringLiteral("SET LOCAL statement_timeout = %1").arg(timeoutSeconds * 1000));
        query.open();
    } catch (const db::DbError& e) {
        if (e.sqlState() == ReadOnlyRefused)
            throw platform::UserError(
                QStringLiteral("Rapor veri değiştirmeye çalıştı ve durduruldu; hiçbir kayıt değişmedi.\n"
                               "Raporlar yalnızca okuyabilir: rapor dosyasını düzeltin."));
        if (e.sqlState() == NoRight)
            throw platform::UserError(
                QStringLiteral("Rapor izin verilmeyen bir işlem denedi ve durduruldu; hiçbir şey değişmedi.\n"
                               "Raporlar yalnızca tabloları okuyabilir: rapor dosyasını düzeltin."));
        if (e.sqlState() == Cancelled)
            throw platform::UserError(QStringLiteral("Rapor %1 saniyede bitmediği için durduruldu.\n"
                                                     "Rapor dosyasındaki sorguyu daraltın.")
                                          .arg(timeoutSeconds));
        throw;
    }
}

bool HasDateColumn(const db::DataSet& dataSet) {
    return dataSet.hasField(DateField);
}

void FilterByDate(db::DataSet& dataSet, const QDate& from, const QDate& to) {
    const int field = dataSet.fieldIndex(DateField);
    const QDateTime start(from.startOfDay()), end(to.addDays(1).startOfDay());
    dataSet.setFilter([field, start, end](const db::DataSet& rows, int row) {
        const QDateTime moment = rows.rawValue(row, field).toDateTime();
        return moment.isValid() && moment >= start && moment < end;
    });
}

} // namespace ozelrapor
