// The sales screen on the main window: the bill on screen and the pages of the right-hand side.
#include "MainForm.h"

#include <QStackedWidget>

void TfMainForm::ShowBill(const QString& adisyonIdText, const QString& departmanKodu) {
    Bilgiler.DepartmanKodu = departmanKodu;
    Bilgiler.AdisyonId = adisyonIdText.toInt();
}

// No customer display is attached to the window yet, so there is none to tell of a new bill.
bool TfMainForm::LcdAktif() const {
    return false;
}

void TfMainForm::LcdYeniAdisyon() {}

void TfMainForm::RefreshSalesScreen(int page) {
    Pln_Secenek->setCurrentIndex(page);
}
