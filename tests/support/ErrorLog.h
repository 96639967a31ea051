#pragma once

#include "core/DMUnit.h"

#include <QDate>
#include <QFile>
#include <QStringList>

// The lines of today's daily error log (the file that takes the next line), empty when none.
inline QStringList errorLogLines() {
    QFile file(TDM::DailyLogPath(QDate::currentDate()));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

inline QString lastErrorLogLine() {
    const QStringList lines = errorLogLines();
    return lines.isEmpty() ? QString() : lines.last();
}
