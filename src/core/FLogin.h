#pragma once

#include "shared/STDTipler.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class TDM;

// The sign-in window: connects the data module, lists the users by name and checks the chosen
// user's password. Accepted means signed in, with the user's fields written into bilgiler.
class TFLogin : public QDialog {
    Q_OBJECT
public:
    TFLogin(TDM& dm, TBilgiler& bilgiler, QWidget* parent = nullptr);

    // Connects with "Database.ini" and fills the user list. A failed connect is written to the
    // program log without the password and told to the user; false then, and the program ends.
    bool ConnectAndFill();
    void FillUserList();
    // "Giriş": signs the selected user in, or tells him the password is wrong.
    void GirisClick();

    QListWidget* List_GarsonSec;
    QLineEdit* txtPass;
    QPushButton* btnGiris;
    QPushButton* btnKapat;
    QList<QPushButton*> keypad;

private:
    TDM& dm_;
    TBilgiler& bilgiler_;
};
