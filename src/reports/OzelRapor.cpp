#include "OzelRapor.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/error/UserError.h"
#include "platform/ini/Home.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace ozelrapor {

namespace {

const QString Extension = QStringLiteral(".SQL");
const QString DateField = QStringLiteral("TARIH");

// SQLSTATEs of a write refused by the read-only transaction and of the statement time-out.
const QString ReadOnlyRefused = QStringLiteral("25006");
const QString Cancelled = QStringLiteral("57014");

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
    const QFileInfoList files = QDir(folder).entryInfoList({u'*' + Extension}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files)
        names.append(file.fileName().chopped(Extension.size()));
    return names;
}

QString ReportPath(const QString& folder, const QString& name) {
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

void Run(db::Query& query, const QString& sql, int timeoutSeconds) {
    query.close();
    query.setFilter(nullptr);
    query.setSql(sql);
    db::Connection& conn = query.connection();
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
