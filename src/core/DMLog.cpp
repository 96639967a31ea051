/*
 * Keeps three records of what happens: a daily error log in text files, a single program log file,
 * and rows of the LOG table. The daily log gives a line up when its file cannot be opened, while
 * the program log raises a DbError that its caller must handle. A logged deletion first reads the
 * rows it will remove, then writes their LOG row and deletes them in one transaction.
 */
#include "DMUnit.h"
#include "platform/db/DbError.h"
#include "platform/ini/Home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
// In bytes. The size is looked at before a line is added, so a file can end past the limit by its
// last line.
constexpr qint64 LogFileLimit = 1048576;
} // namespace

qint64 TDM::FileSizeOf(const QString& path) {
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

QString TDM::DailyLogPath(const QDate& day) {
    const QString folder = ini::homePath(QStringLiteral("logs"));
    const QString stamp = day.toString(QStringLiteral("yyyyMMdd"));
    QString path = folder + QStringLiteral("/log_%1.txt").arg(stamp);
    // Stops at the first name that is free or still below the limit. With log_D.txt and
    // log_D_1.txt both full, the next line goes to log_D_2.txt.
    for (int n = 1; QFile::exists(path) && FileSizeOf(path) >= LogFileLimit; ++n)
        path = folder + QStringLiteral("/log_%1_%2.txt").arg(stamp).arg(n);
    return path;
}

void TDM::WriteLog(const QString& message) {
    // Logging never raises: a line that cannot be written is lost.
    const QDateTime now = QDateTime::currentDateTime();
    // Opening for append creates a missing file but not a missing folder.
    QDir().mkpath(ini::homePath(QStringLiteral("logs")));
    QFile file(DailyLogPath(now.date()));
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    // One line per message: a multi-line text (the client library's) is joined with blanks.
    QStringList lines = message.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (QString& line : lines)
        line = line.trimmed();
    // A message "a\r\n  b" ends up as "a b" after the time stamp.
    file.write((now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" - ") +
                lines.join(u' ') + u'\n')
                   .toUtf8());
}

void TDM::LogError(const QString& message, const QString& place) {
    // Both texts go in with one arg call, so a "%1" inside the message is left as it is.
    WriteLog(QStringLiteral("[%1] Hata: %2").arg(place, message));
}

void TDM::AppendExeLog(const QString& message) {
    QFile file(ini::homePath(QStringLiteral("Tezgo.log")));
    if (!file.open(QIODevice::Append | QIODevice::Text))
        throw db::DbError(QString(),
                          QStringLiteral("Program günlüğü yazılamadı: %1").arg(file.errorString()));
    const QString line = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) + u'-' + message + u'\n';
    if (file.write(line.toUtf8()) < 0)
        throw db::DbError(QString(),
                          QStringLiteral("Program günlüğü yazılamadı: %1").arg(file.errorString()));
}

void TDM::AddLog(const QString& kayitNo, const QString& islem, const QString& tablo, const QString& kullanici,
                 const QString& degisiklik) {
    // One clock reading fills both TARIH and SAAT, so the pair cannot straddle midnight.
    const QDateTime now = QDateTime::currentDateTime();
    QLOGEKLE.setSql(
        QStringLiteral("INSERT INTO LOG (TARIH, SAAT, KULLANICI, ISLEM, TABLO, KAYITNO, DEGISIKLIK) "
                       "VALUES (:TARIH, :SAAT, :KULLANICI, :ISLEM, :TABLO, :KAYITNO, :DEGISIKLIK)"));
    // The values stand in the order of the names in VALUES; a column added there needs its value
    // at the same place here.
    QLOGEKLE.setParams(
        {now.date(), now.toString(QStringLiteral("HH:mm:ss")), kullanici, islem, tablo, kayitNo, degisiklik});
    QLOGEKLE.execute();
}

void TDM::DeleteWithLog(const QString& table, const QString& keyField, const QString& user,
                        const QString& id) {
    // Names cannot travel as parameters, so both are checked before they are put into the SQL
    // text.
    checkIdentifierList(table, "tablo adı");
    checkIdentifierList(keyField, "alan adı");
    db::Query rows(Conn, QStringLiteral("SELECT * FROM %1 WHERE %2 = :ID").arg(table, keyField));
    rows.setParams({id});
    rows.open();
    if (rows.isEmpty())
        return;
    // One change text for every row the key matches, so nothing is deleted unlogged.
    QString text;
    for (rows.first(); !rows.eof(); rows.next())
        for (int c = 0; c < rows.columns().size(); ++c)
            text += rows.columns()[c].name + QStringLiteral(" : ") + rows.value(c).toString() +
                    QStringLiteral("\r\n");
    // The loop above left the cursor past the last row, and the key is read from the first.
    rows.first();
    const QString kayitNo = rows.value(keyField).toString();
    rows.close();

    db::Transaction work(Conn);
    AddLog(kayitNo, QStringLiteral("SIL"), table, user, text);
    ExecPos(QStringLiteral("DELETE FROM %1 WHERE %2 = :ID").arg(table, keyField), {id});
    work.commit();
}
