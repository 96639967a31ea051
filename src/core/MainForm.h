#pragma once

#include "shared/STDTipler.h"

#include <QMainWindow>

// The terminal's main window: the sales screen and the menu to every other window.
class TfMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TfMainForm(QWidget* parent = nullptr);

    TBilgiler Bilgiler;
    TFilteredList<TGarson> Garsonlar;
    TFilteredList<TDepartman> Departmanlar;
};

extern TfMainForm* fMainForm;
