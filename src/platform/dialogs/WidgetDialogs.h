/*
 * Declares the dialog service that opens a Qt window for a call and blocks until the user closes
 * it; the class adds no state of its own between calls.
 */
#pragma once

#include "DialogService.h"

namespace dialogs {

// The real dialogs: touch-sized modal windows centred on the screen.
class WidgetDialogs : public DialogService {
public:
    void info(const QString& html) override;
    int ask3(const QString& message, const QString& button1, const QString& button2,
             bool button3Enabled) override;
    int choose2(const QString& title, const QString& choice1, const QString& choice2,
                bool showCancel) override;
    int timedMessage(const QString& message, bool yesNo, int seconds) override;
    QString choosePrinter(const QStringList& printers) override;
    void message(const QString& text) override;
    QString inputBox(const QString& caption, const QString& prompt, const QString& def) override;
    QString saveFileName(const QString& defaultExtension, const QString& filter) override;
    // Runs a dialog the caller built and owns, without fitting it to the screen.
    int execModal(QDialog& dialog) override;
};

} // namespace dialogs
