/*
 * Builds the program's file paths on homeFolder, which reads the environment anew at each call.
 */
#include "Home.h"

#include <QCoreApplication>
#include <QDir>

namespace ini {

QString homeFolder() {
    const QString home = qEnvironmentVariable("TEZGO_HOME");
    // A variable set to empty counts as unset.
    return home.isEmpty() ? QCoreApplication::applicationDirPath() : QDir::cleanPath(home);
}

QString homePath(const QString& name) {
    return QDir(homeFolder()).filePath(name);
}

QString programIniPath() {
    return homePath(QStringLiteral("Tezgo.ini"));
}

} // namespace ini
