/*
 * Answers requests for a dialog by running a modal window and handing back what the user chose.
 * Apart from execModal, the methods build their window on the stack, parent it to the active one
 * and pass it through showCentred, which fits it to the screen before the event loop starts. A
 * call returns only when its dialog is closed. Some methods return the exec() result itself,
 * others ask the window for its answer afterwards, while it still exists.
 */
#include "WidgetDialogs.h"

#include "ConfirmWindow.h"
#include "CountdownWindow.h"
#include "FTelCari.h"
#include "FYaziciSec.h"
#include "InputWindow.h"
#include "MessageWindow.h"
#include "ScreenFit.h"
#include "TouchStyle.h"

#include <QApplication>
#include <QFileDialog>

namespace dialogs {

namespace {

// Dialogs belong to the window in front so that they stay above it, even a kiosk window.
QWidget* frontWindow() {
    return QApplication::activeWindow();
}

int showCentred(QDialog& dialog) {
    // Done before exec(), so the dialog is sized and placed before it first appears.
    screen::fit(dialog);
    return dialog.exec();
}

} // namespace

void WidgetDialogs::info(const QString& html) {
    MessageWindow window(MessageWindow::Info, html, frontWindow());
    showCentred(window);
}

int WidgetDialogs::ask3(const QString& message, const QString& button1, const QString& button2,
                        bool button3Enabled) {
    ConfirmWindow window(message, button1, button2, button3Enabled, frontWindow());
    showCentred(window);
    // The exec() result is ignored here: the window holds the answer itself.
    return window.answer();
}

int WidgetDialogs::choose2(const QString& title, const QString& choice1, const QString& choice2,
                           bool showCancel) {
    TFTelCari window(title, choice1, choice2, showCancel, frontWindow());
    return showCentred(window);
}

int WidgetDialogs::timedMessage(const QString& message, bool yesNo, int seconds) {
    CountdownWindow window(message, yesNo, seconds, frontWindow());
    return showCentred(window);
}

QString WidgetDialogs::choosePrinter(const QStringList& printers) {
    TFYaziciSec window(printers, frontWindow());
    showCentred(window);
    return window.chosenPrinter();
}

void WidgetDialogs::message(const QString& text) {
    MessageWindow window(MessageWindow::Plain, text, frontWindow());
    showCentred(window);
}

QString WidgetDialogs::inputBox(const QString& caption, const QString& prompt, const QString& def) {
    InputWindow window(caption, prompt, def, frontWindow());
    showCentred(window);
    return window.answer();
}

QString WidgetDialogs::saveFileName(const QString& defaultExtension, const QString& filter) {
    QFileDialog dialog(frontWindow(), QStringLiteral("Kaydet"));
    // Qt's own dialog takes the labels and font set below; a native one may ignore them.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(fileDialogFilter(filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    // Both ".xlsx" and "xlsx" give the suffix "xlsx".
    dialog.setDefaultSuffix(defaultExtension.startsWith(u'.') ? defaultExtension.mid(1) : defaultExtension);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Konum:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Dosya adı:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Dosya türü:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Kaydet"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("İptal"));
    dialog.setFont(touch::font(12));
    // A cancelled dialog gives an empty name, which callers must take as no choice.
    if (showCentred(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

int WidgetDialogs::execModal(QDialog& dialog) {
    return dialog.exec();
}

} // namespace dialogs
