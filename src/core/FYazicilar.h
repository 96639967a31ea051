#pragma once

#include <QDialog>

class QPushButton;
class TDM;
namespace grid {
class GridView;
}

// The printer table A_Yazicilar, edited in place: a short name and the printer as the system
// names it, picked from the installed printers or typed.
class TFYazicilar : public QDialog {
    Q_OBJECT
public:
    explicit TFYazicilar(TDM& dm, QWidget* parent = nullptr);
    ~TFYazicilar() override;

    grid::GridView* Grid;
    QPushButton* btnKapat;

private:
    TDM& dm_;
};
