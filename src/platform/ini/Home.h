#pragma once

#include <QString>

namespace ini {

// The folder of every file kept beside the program (INI files, logs, layouts): the folder named
// by the environment variable TEZGO_HOME, otherwise the program's own folder.
QString homeFolder();
// name (a file or a relative path) inside the home folder.
QString homePath(const QString& name);
// The terminal's own INI file, "Tezgo.ini" in the home folder.
QString programIniPath();

} // namespace ini
