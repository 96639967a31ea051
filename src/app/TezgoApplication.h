#pragma once

#include <QApplication>

// The program's application object. Every event passes through notify, so an exception that
// no command caught ends only the event that raised it: it is written to the daily error log
// and shown with its message (TfMainForm::HataAyiklaException), and the program goes on.
class TTezgoApplication : public QApplication {
    Q_OBJECT
public:
    TTezgoApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
