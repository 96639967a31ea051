#pragma once

#include <QString>
#include <QStringList>

class QDialog;

namespace dialogs {

// Answers of the question, two-choice and countdown windows.
enum Answer { First = 1, Second = 2, Cancel = 3 };

// Every message, question, choice, input box, file dialog and modal window of the program goes
// through the current service: the real one shows touch-sized modal windows, tests install a
// script. All calls run on the main thread and return when the user has answered.
class DialogService {
public:
    virtual ~DialogService() = default;

    // The service in use: the one installed last, else the real windows.
    static DialogService& current();
    // Installs a service and returns the one installed before; nullptr goes back to the real windows.
    static DialogService* setCurrent(DialogService* service);

    // Information box "Uyarı" with the button "Tamam"; html is shown as simple HTML (see toHtml).
    virtual void info(const QString& html) = 0;
    // A question showing message with the buttons button1 (First), button2 (Second) and "Vazgec"
    // (Cancel, enabled only when button3Enabled). Closing the window answers Second.
    virtual int ask3(const QString& message, const QString& button1, const QString& button2,
                     bool button3Enabled) = 0;
    // ask3(message, "Evet", "Hayır", false) answered "Evet".
    bool confirm(const QString& message);
    // The window "Seçim Form": title, choice1 (First), choice2 (Second; hidden when empty) and
    // "Vazgeç" (Cancel, shown only when showCancel). Closing the window answers Second.
    virtual int choose2(const QString& title, const QString& choice1, const QString& choice2,
                        bool showCancel) = 0;
    // A message with "TAMAM" (First) and, when yesNo, "HAYIR" (Second). With seconds > 0 a bar counts
    // the seconds and the window closes itself with First when they have passed. Closing the window
    // answers Second.
    virtual int timedMessage(const QString& message, bool yesNo, int seconds) = 0;
    // The printer choice "Yazici Secimi" over printers (the first preselected): the chosen name after
    // "Yazdır", the empty string after "Kapat" or when the list is empty.
    virtual QString choosePrinter(const QStringList& printers) = 0;
    // choosePrinter, except that with no printer installed the user is told "Tanımlı yazıcı
    // bulunamadı." in place of an empty choice; the empty string then.
    QString choosePrinterOrSay(const QStringList& printers);
    // A plain message box: the text alone and an OK button.
    virtual void message(const QString& text) = 0;
    // An input box: the typed text, or def when cancelled.
    virtual QString inputBox(const QString& caption, const QString& prompt, const QString& def) = 0;
    // A save-file dialog: defaultExtension (".xlsx") is added to a name typed without one; filter is
    // given as "XLSX Dosyasi|*.XLSX" (description|pattern pairs). The chosen path, or empty.
    virtual QString saveFileName(const QString& defaultExtension, const QString& filter) = 0;
    // Shows a window modally and returns its result.
    virtual int execModal(QDialog& dialog) = 0;
};

// The current service, for short calls: dialogs::service().info(…).
inline DialogService& service() {
    return DialogService::current();
}

// A plain text made safe for the HTML of info(): markup characters escaped, line breaks as <br>.
QString toHtml(const QString& plain);

// "Desc|*.A|Desc2|*.B" as a file-dialog filter "Desc (*.A);;Desc2 (*.B)".
QString fileDialogFilter(const QString& filter);

} // namespace dialogs
