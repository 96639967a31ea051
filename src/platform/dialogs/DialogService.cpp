/*
 * Chooses the service that dialog calls go to and holds the helpers built on its virtual calls, so
 * these work alike for the real windows and an installed script.
 */
#include "DialogService.h"

#include "WidgetDialogs.h"

#include <QRegularExpression>
#include <utility>

namespace dialogs {

namespace {
// Not owned: whoever installs a service keeps it alive until another takes its place.
DialogService* installed = nullptr;
} // namespace

DialogService& DialogService::current() {
    static WidgetDialogs real;
    return installed ? *installed : real;
}

DialogService* DialogService::setCurrent(DialogService* service) {
    return std::exchange(installed, service);
}

bool DialogService::confirm(const QString& message) {
    return ask3(message, QStringLiteral("Evet"), QStringLiteral("Hayır"), false) == First;
}

QString DialogService::choosePrinterOrSay(const QStringList& printers) {
    if (printers.isEmpty()) {
        info(QStringLiteral("Tanımlı yazıcı bulunamadı."));
        return {};
    }
    return choosePrinter(printers);
}

QString toHtml(const QString& plain) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // Escaping comes first, or the added <br> would be escaped too. The pattern tries \r\n before
    // its parts, so a Windows break gives one <br>, not two.
    return plain.toHtmlEscaped().replace(lineBreak, QStringLiteral("<br>"));
}

QString fileDialogFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Takes whole pairs and drops a description left without a pattern. "Tables|*.A;*.B" becomes
    // "Tables (*.A *.B)", as Qt separates patterns by spaces.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.replace(u';', u' '));
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace dialogs
