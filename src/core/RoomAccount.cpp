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

bool RoomAccountTransfer(int adisyonId, db::Money tutar) {
    const QString name = TDM::IniRead(QStringLiteral("Entegrasyon"),
                                      QStringLiteral("Oda Hesabi Entegrasyon DLL adi"), QString())
                             .trimmed();
    if (name.isEmpty()) {
        TDM::Info(QStringLiteral("Entegrasyon DLL yolu belirtilmemiş."));
        return false;
    }
    // A bare file name is looked for beside the program first.
    QString path = name;
    if (QFileInfo(path).isRelative() && QFileInfo::exists(ini::homePath(path)))
        path = ini::homePath(path);
    device::SharedLibrary library;
    if (library.load(path) != device::SharedLibrary::Load::Loaded) {
        TDM::Info(QStringLiteral("Entegrasyon DLL dosyası yüklenemedi: ") + name);
        return false;
    }
    const auto main = library.function<TMain>("Main");
    if (!main) {
        TDM::Info(QStringLiteral("Entegrasyon DLL geçersiz, \"Main\" fonksiyonu bulunamadı."));
        return false;
    }
    if (main(adisyonId, tutar.units()) == 0) {
        TDM::Info(QStringLiteral("Entegrasyon DLL işlemi başarısız oldu."));
        return false;
    }
    return true;
}
