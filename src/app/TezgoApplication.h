#pragma once

#include <QApplication>

// The program's application object. Commands catch their own errors through the command wrapper
// (platform/command/Command.h); notify is only the last resort for an exception that escaped one
// anyway: it ends the event that raised it, is written to the daily error log and told to the
// user like a failed command, and the program goes on.
class TTezgoApplication : public QApplication {
    Q_OBJECT
public:
    TTezgoApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
