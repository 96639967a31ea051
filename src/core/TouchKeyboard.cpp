/*
 * Starts the configured on-screen keyboard and logs the outcome; only a failure also shows a
 * message, which names the INI key to correct.
 */
#include "TouchKeyboard.h"

#include "DMUnit.h"
#include "shared/Routines.h"

void StartTouchKeyboard(const QString& defaultPath) {
    const QString program =
        TDM::IniRead(QStringLiteral("Sistem"), QStringLiteral("Sanal Klavye Yolu"), defaultPath);
    const bool started = StartProgram(program, {});
    // Passing both strings to one arg call keeps a "%1" inside the path from being replaced.
    TDM::WriteLog(
        QStringLiteral("Sanal klavye %1: %2")
            .arg(started ? QStringLiteral("başlatıldı") : QStringLiteral("başlatılamadı"), program));
    if (!started)
        TDM::Info(
            QStringLiteral("Ekran klavyesi açılamadı: \"%1\" başlatılamadı.\nProgramın ayar dosyasında "
                           "[Sistem] \"Sanal Klavye Yolu\" anahtarına ekran klavyesi programının yolunu "
                           "yazın.")
                .arg(program));
}
