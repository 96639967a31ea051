#pragma once

#include "platform/device/SharedLibrary.h"

#include <QString>

// The customer display: an outside library, named in the terminal's INI file, told when a new
// quick sale starts. Its entry points take no arguments and return nothing.
class TLcdEkran {
public:
    // Loads the library named by [Sistem] "LCD Ekran DLL" (empty: none) and looks up its entry
    // points. A missing file leaves the display off silently; a file that is no loadable library
    // also shows "Gecersiz LCD Ekran DLL dosyasi. INI dosyasini kontrol edin.". A relative name
    // is looked for beside the program first. Called once, when the main window is made.
    void Load(const QString& lcdEkranDll);

    // The library is loaded and has "YeniAdisyon".
    bool LcdAktif() const { return LcdYeniAdisyon_ != nullptr; }

    // Each calls its entry point when the library has it.
    void LcdYeniAdisyon() const { call(LcdYeniAdisyon_); }
    void LcdOdemeAl() const { call(LcdOdemeAl_); }
    void LcdSiparis() const { call(LcdSiparis_); }

private:
    using TProc = void (*)();
    static void call(TProc proc) {
        if (proc)
            proc();
    }

    device::SharedLibrary LcdKutuphane_;
    TProc LcdYeniAdisyon_ = nullptr;
    TProc LcdOdemeAl_ = nullptr;
    TProc LcdSiparis_ = nullptr;
};
