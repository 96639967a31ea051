/*
 * Loads the optional customer display library and keeps its entry points as function pointers.
 */
#include "LcdEkran.h"

#include "platform/dialogs/DialogService.h"
#include "platform/ini/Home.h"

#include <QFileInfo>

void TLcdEkran::Load(const QString& lcdEkranDll) {
    // Cleared first, so that each early return below leaves the display off.
    LcdYeniAdisyon_ = LcdOdemeAl_ = LcdSiparis_ = nullptr;
    QString path = lcdEkranDll.trimmed();
    if (path.isEmpty())
        return;
    // A relative name that does not exist in the home folder goes to load() unchanged.
    if (QFileInfo(path).isRelative() && QFileInfo::exists(ini::homePath(path)))
        path = ini::homePath(path);
    switch (LcdKutuphane_.load(path)) {
    case device::SharedLibrary::Load::NotFound:
        return;
    case device::SharedLibrary::Load::Invalid:
        dialogs::service().message(
            QStringLiteral("Gecersiz LCD Ekran DLL dosyasi. INI dosyasini kontrol edin."));
        return;
    case device::SharedLibrary::Load::Loaded:
        break;
    }
    LcdYeniAdisyon_ = LcdKutuphane_.function<TProc>("YeniAdisyon");
    LcdOdemeAl_ = LcdKutuphane_.function<TProc>("OdemeAl");
    LcdSiparis_ = LcdKutuphane_.function<TProc>("Siparis");
}
