#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The administrator password prompt: "Onayla" accepts (Enter presses it), "Vazgeç" cancels.
class TFSifreGir : public QDialog {
    Q_OBJECT
public:
    explicit TFSifreGir(QWidget* parent = nullptr);

    QLineEdit* txtPass;
    QPushButton* btnOnayla;
    QPushButton* btnVazgec;
};
