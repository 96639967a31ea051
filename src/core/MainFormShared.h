#pragma once

#include <QString>

class QWidget;

// The main window's members that other windows call without having the main window at hand;
// TfMainForm inherits them, so TfMainForm::TouchKey names the same function.
struct TfMainFormShared {
    // An on-screen key on a text control: "Sil" empties it, any other caption is appended.
    // Controls without a text to type into are left alone.
    static void TouchKey(QWidget* control, const QString& keyCaption);
    // An error no command caught (QApplication::notify, the last resort): written to the daily
    // error log and shown with its message. Commands run through the command wrapper instead.
    static void HataAyiklaException(const QString& message);
};
