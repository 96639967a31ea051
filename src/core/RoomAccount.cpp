/*
 * Books an amount through a library named in the INI file: it reads the name, settles the path,
 * loads the library, finds its function and calls it. The first step that fails ends the transfer
 * with its own message.
 */
#include "RoomAccount.h"

#include "DMUnit.h"
#include "platform/device/SharedLibrary.h"
#include "platform/ini/Home.h"

#include <QFileInfo>
#include <cstdint>

namespace {

// "Main"(bill ID, amount × 10000): a one-byte Boolean, non-zero when booked.
using TMain = uint8_t (*)(int32_t adisyonId, int64_t tutar);

} // namespace

QString RoomAccountTransfer(int adisyonId, db::Money tutar) {
    const QString name = TDM::IniRead(QStringLiteral("Entegrasyon"),
                                      QStringLiteral("Oda Hesabi Entegrasyon DLL adi"), QString())
                             .trimmed();
    if (name.isEmpty())
        return QStringLiteral("Entegrasyon DLL yolu belirtilmemiş.");
    // A bare file name is looked for beside the program first.
    QString path = name;
    // A relative name with no such file beside the program goes to load unchanged.
    if (QFileInfo(path).isRelative() && QFileInfo::exists(ini::homePath(path)))
        path = ini::homePath(path);
    device::SharedLibrary library;
    if (library.load(path) != device::SharedLibrary::Load::Loaded)
        return QStringLiteral("Entegrasyon DLL dosyası yüklenemedi: ") + name;
    const auto main = library.function<TMain>("Main");
    if (!main)
        return QStringLiteral("Entegrasyon DLL geçersiz, \"Main\" fonksiyonu bulunamadı.");
    // The amount goes over as an integer, so 12.50 is passed as 125000.
    if (main(adisyonId, tutar.units()) == 0)
        return QStringLiteral("Entegrasyon DLL işlemi başarısız oldu.");
    return {};
}
