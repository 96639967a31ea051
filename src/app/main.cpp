#include "TezgoApplication.h"
#include "core/DMUnit.h"
#include "core/FOdemeAl.h"
#include "core/LinePriceChange.h"
#include "core/MainForm.h"
#include "core/PaymentLinks.h"
#include "core/WindowRegistry.h"
#include "platform/command/Command.h"
#include "platform/dialogs/ScreenFit.h"
#include "records/FMasaSalonList.h"
#include "records/FMusteriBakiye.h"
#include "records/FMusteriListe.h"
#include "records/FSatistaUrunler.h"
#include "records/FUrunFiyatDegis.h"
#include "records/FUrunKartListe.h"
#include "reports/FDurum.h"
#include "reports/FFisListe.h"
#include "reports/FIadeRap.h"
#include "reports/FKasaAylikRapor.h"
#include "reports/FLogListe.h"
#include "reports/FRaporlar.h"
#include "reports/FSecimliRapor.h"
#include "reports/FUrunSecimliRapor.h"
#include "reports/FUrun_Top_Mal.h"
#include "reports/PrintHooks.h"
#include "reports/ReportWindows.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>

namespace {

// The record and report windows live above the core: the main window's menu opens them by name.
void registerWindows(TRegisteredWindows& windows) {
    windows.add(QStringLiteral("TFMasaSalonList"),
                [](TDM& dm, QWidget* parent) { TFMasaSalonList::Open(dm, parent); });
    windows.add(QStringLiteral("TFMusteriBakiye"),
                [](TDM& dm, QWidget* parent) { TFMusteriBakiye::Open(dm, parent); });
    windows.add(QStringLiteral("TFMusteriListe"),
                [](TDM& dm, QWidget* parent) { TFMusteriListe::Open(dm, parent); });
    windows.add(QStringLiteral("TFLogListe"), [](TDM& dm, QWidget* parent) { TFLogListe::Open(dm, parent); });
    windows.add(QStringLiteral("TFRaporlar"), [](TDM& dm, QWidget* parent) { TFRaporlar::Open(dm, parent); });
    windows.add(QStringLiteral("TfUrunKartListe"),
                [](TDM& dm, QWidget* parent) { TfUrunKartListe::Open(dm, parent); });
    windows.add(QStringLiteral("TFSatistaUrunler"),
                [](TDM& dm, QWidget* parent) { TFSatistaUrunler::Open(dm, parent); });
    windows.add(QStringLiteral("TFUrun_Top_Mal"),
                [](TDM& dm, QWidget* parent) { TFUrun_Top_Mal::Open(dm, parent); });
    windows.add(QStringLiteral("TFIadeRap"), [](TDM& dm, QWidget* parent) { TFIadeRap::Open(dm, parent); });
    windows.add(QStringLiteral("TFSecimliRapor.Departman"), [](TDM& dm, QWidget* parent) {
        TFSecimliRapor::Open(dm, TFSecimliRapor::DepartmanGunluk, parent);
    });
    windows.add(QStringLiteral("TFSecimliRapor.Detay"), [](TDM& dm, QWidget* parent) {
        TFSecimliRapor::Open(dm, TFSecimliRapor::DetayliSatis, parent);
    });
    windows.add(QStringLiteral("TFDurum"), [](TDM& dm, QWidget* parent) { TFDurum::Open(dm, parent); });
    windows.add(QStringLiteral("TfFisListe"), &TfFisListe::Open);
    windows.add(QStringLiteral("TFKasaAylikRapor"), &TFKasaAylikRapor::Open);
    windows.add(QStringLiteral("TFUrunSecimliRapor"), &TFUrunSecimliRapor::Open);
}

} // namespace

int main(int argc, char** argv) {
    // Without TZ the C library reads the zone file again for every local date-time it makes,
    // a file look-up for each of the tens of thousands a bill list brings: named, it is read once.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    TTezgoApplication app(argc, argv);
    dialogs::screen::boundEveryWindow(app);
    QApplication::setApplicationName(QStringLiteral("tezgo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Korvalis Tezgo 2025"));
    // Turkish numbers and texts everywhere; dates are written "dd.MM.yyyy" by the program itself.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    TDM dataModule;
    // The layers above the core, reached through hooks installed for the program's run.
    TRegisteredWindows windows;
    registerWindows(windows);
    RegisterReportWindows(windows);
    const hooks::Install<TLinePriceChange> priceChange(&TFUrunFiyatDegis::Open);
    const hooks::Install<TPaymentCustomerChooser> customerChooser(
        [&dataModule](TFOdemeAl& window, int adisyonId) {
            TFMusteriListe::ChooseForPayment(dataModule, window, adisyonId);
        });
    const TPrintHooks printHooks(dataModule);
    TfMainForm mainForm(dataModule);
    try {
        if (!mainForm.FormShow())
            return 0;
    } catch (...) {
        // A start-up that failed half-way leaves no usable window: told, logged, and the program ends.
        command::reportCurrent();
        return 1;
    }
    mainForm.show();
    return QApplication::exec();
}
