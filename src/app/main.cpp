#include "TezgoApplication.h"
#include "core/DMUnit.h"
#include "core/LinePriceChange.h"
#include "core/MainForm.h"
#include "records/FUrunFiyatDegis.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>

int main(int argc, char** argv) {
    TTezgoApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tezgo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Korvalis Tezgo 2025"));
    // Turkish numbers and texts everywhere; dates are written "dd.MM.yyyy" by the program itself.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    // The record windows live above the core: the core reaches them through these hooks.
    SetLinePriceChange(&TFUrunFiyatDegis::Open);

    TDM dataModule;
    TfMainForm mainForm(dataModule);
    try {
        if (!mainForm.FormShow())
            return 0;
    } catch (const std::exception& e) {
        // A start-up that failed half-way leaves no usable window: told, logged, and the program ends.
        TfMainForm::HataAyiklaException(QString::fromUtf8(e.what()));
        return 1;
    }
    mainForm.show();
    return QApplication::exec();
}
