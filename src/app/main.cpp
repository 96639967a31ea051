#include "core/DMUnit.h"
#include "core/MainForm.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tezgo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Korvalis Tezgo 2025"));
    TDM dataModule;
    TfMainForm mainForm;
    mainForm.show();
    return QApplication::exec();
}
