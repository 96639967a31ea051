#include "MainForm.h"

TfMainForm* fMainForm = nullptr;

TfMainForm::TfMainForm(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Korvalis Tezgo 2025"));
    if (!fMainForm)
        fMainForm = this;
}
