#pragma once

#include <QDialog>

class QDateEdit;
class QPushButton;
class TDM;

// The program date of the installation: every confirmed change adds a PTARIH row; the program
// date is the newest one.
class TFProgTarih : public QDialog {
    Q_OBJECT
public:
    explicit TFProgTarih(TDM& dm, QWidget* parent = nullptr);

    // "Onayla": asks twice, stores the date and tells so; the window closes in every case.
    void OnaylaClick();

    QDateEdit* DateTimePicker1;
    QPushButton* btnOnayla;
    QPushButton* btnVazgec;

private:
    TDM& dm_;
};
