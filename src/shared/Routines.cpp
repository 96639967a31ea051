/*
 * Small helpers that format dates as SQL literals, trim codes and start other programs, either
 * waiting for the exit code or leaving them detached.
 */
#include "Routines.h"

#include <QProcess>

QString QuotedDate(const QDate& date) {
    QString text = date.toString(QStringLiteral("dd.MM.yyyy"));
    return u'\'' + text.replace(QStringLiteral("'"), QStringLiteral("''")) + u'\'';
}

QString QuotedDate(const QDateTime& date) {
    return QuotedDate(date.date());
}

QString TrimCode(const QString& code) {
    return code.trimmed();
}

int ExecAndWait(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    // The -1 here and below means no time limit, so the caller blocks until the program ends.
    if (!process.waitForStarted(-1))
        return -1;
    process.waitForFinished(-1);
    // After a crash exitCode() is not valid, so the status is checked first.
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

bool StartProgram(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}
