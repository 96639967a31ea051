#include "TezgoApplication.h"

#include "core/MainForm.h"

#include <exception>

TTezgoApplication::TTezgoApplication(int& argc, char** argv)
    : QApplication(argc, argv) {}

bool TTezgoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        TfMainForm::HataAyiklaException(QString::fromUtf8(e.what()));
    } catch (...) {
        TfMainForm::HataAyiklaException(QStringLiteral("Bilinmeyen bir hata oluştu."));
    }
    return false;
}
