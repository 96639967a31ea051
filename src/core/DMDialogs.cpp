/*
 * Puts the data module's messages and questions to the user through the shared dialog service, and
 * prints plain text lines. PrintLines asks for a printer, and PrintLinesTo draws on the one it is
 * given, page by page.
 */
#include "DMUnit.h"
#include "platform/dialogs/DialogService.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

void TDM::Info(const QString& message) {
    dialogs::service().info(dialogs::toHtml(message));
}

int TDM::Ask3(const QString& message, const QString& button1, const QString& button2, bool button3Enabled) {
    return dialogs::service().ask3(message, button1, button2, button3Enabled);
}

bool TDM::Confirm(const QString& message) {
    return dialogs::service().confirm(message);
}

int TDM::Choose2(const QString& title, const QString& choice1, const QString& choice2, bool showCancel) {
    return dialogs::service().choose2(title, choice1, choice2, showCancel);
}

int TDM::ShowMessageForm(const QString& message, bool yesNo, int seconds) {
    return dialogs::service().timedMessage(message, yesNo, seconds);
}

// Overwrites printerName with the answer whatever it held before; PrintLines takes an empty name
// as no printer chosen.
void TDM::ChoosePrinter(QString& printerName) {
    printerName = dialogs::service().choosePrinterOrSay(QPrinterInfo::availablePrinterNames());
}

void TDM::PrintLines(const QStringList& lines) {
    QString name;
    ChoosePrinter(name);
    // A cancelled choice prints nothing: the cashier said no, or no printer is installed.
    if (name.isEmpty())
        return;
    QPrinter printer(QPrinterInfo::printerInfo(name));
    PrintLinesTo(printer, lines);
}

void TDM::PrintLinesTo(QPrinter& printer, const QStringList& lines) {
    QPainter painter;
    // begin fails when the printer cannot be opened, and without this test the lines would be lost
    // silently.
    if (!painter.begin(&printer))
        throw std::runtime_error(
            QStringLiteral("Yazıcı açılamadı: %1").arg(printer.printerName()).toStdString());
    QFont font(QStringLiteral("Lucida Console"), 8);
    font.setStyleHint(QFont::TypeWriter);
    painter.setFont(font);
    // Measured through the painter after setFont, so line and page heights are both in the
    // printer's own units.
    const int lineHeight = painter.fontMetrics().height();
    const int pageHeight = painter.viewport().height();
    int y = 0;
    for (const QString& line : lines) {
        // drawText places the baseline, so the ascent is added to keep the first line from being
        // cut off at the top.
        painter.drawText(0, y + painter.fontMetrics().ascent(), line);
        y += lineHeight;
        if (y >= pageHeight) {
            printer.newPage();
            y = 0;
        }
    }
    painter.end();
}
