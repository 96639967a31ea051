#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// A date as an SQL text literal in the program's short date format: '05.03.2024'.
QString QuotedDate(const QDateTime& date);
QString QuotedDate(const QDate& date);

// Runs a program with its arguments (no shell between) and waits for it to end. Returns its
// exit code, or -1 when it could not be started or did not end normally.
int ExecAndWait(const QString& program, const QStringList& arguments);
