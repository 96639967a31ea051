#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

namespace dialogs {

// The printer choice: a list of printer names to pick from, "Yazdır" and "Kapat".
class TFYaziciSec : public QDialog {
    Q_OBJECT
public:
    enum Result { Yazdir = 1, Kapat = 2 };

    // printers in the system's order; the first is selected.
    explicit TFYaziciSec(const QStringList& printers, QWidget* parent = nullptr);

    // The selected name after "Yazdır", otherwise the empty string.
    QString chosenPrinter() const;

    void reject() override;

    QComboBox* cmbYazici;
    QPushButton* btnYazdir;
    QPushButton* btnKapat;
};

} // namespace dialogs
