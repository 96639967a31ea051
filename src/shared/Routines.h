#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// A date as an SQL text literal in the program's short date format: '05.03.2024'.
QString QuotedDate(const QDateTime& date);
QString QuotedDate(const QDate& date);

// A code (of a customer, a product, a group…) as it is stored and compared: without the white space
// around it. The server's code_trim() removes the same characters, so a code written by either
// side is found by the other.
QString TrimCode(const QString& code);

// Runs a program with its arguments (no shell between) and waits for it to end. Returns its
// exit code, or -1 when it could not be started or did not end normally.
int ExecAndWait(const QString& program, const QStringList& arguments);

// Starts a program with its arguments (no shell between) and leaves it running on its own;
// false when it could not be started.
bool StartProgram(const QString& program, const QStringList& arguments);
