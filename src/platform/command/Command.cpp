/*
 * Runs user commands so that no exception gets past them, and turns each failure into a log line
 * and a Turkish message. run and attempt catch everything; describeCurrent rethrows the current
 * exception to find its type and picks both texts, and report logs before it shows. Reporting
 * itself swallows its own failures, since it runs where nothing may escape.
 */
#include "Command.h"

#include "platform/db/DbError.h"
#include "platform/db/ErrorText.h"
#include "platform/dialogs/DialogService.h"
#include "platform/error/UserError.h"

#include <QScopedValueRollback>
#include <new>

namespace command {

namespace {

const QString Unexpected = QStringLiteral(
    "Beklenmeyen bir hata oluştu. Ayrıntı hata günlüğüne yazıldı; sorun sürerse sistem yöneticinize "
    "başvurun.");

// Without an installed ErrorLog hook the text is silently dropped.
void log(const QString& text) noexcept {
    try {
        if (const ErrorLog::Function write = hooks::get<ErrorLog>())
            write(text);
    } catch (...) {
        // The error log never raises.
    }
}

// The message and the log text of the exception being handled.
std::pair<QString, QString> describeCurrent() {
    // Rethrowing recovers the type inside a shared function; with no exception being handled, this
    // would end the program.
    try {
        throw;
    } catch (const std::exception& error) {
        return {userMessage(error), logText(error)};
    } catch (...) {
        return {Unexpected, QStringLiteral("Bilinmeyen bir hata.")};
    }
}

} // namespace

QString userMessage(const std::exception& error) {
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&error))
        return db::userMessage(*dbError);
    if (const auto* ours = dynamic_cast<const platform::UserError*>(&error))
        return ours->message();
    // Tested before the general case because what() of bad_alloc is a technical text, not one for
    // the user.
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return QStringLiteral("Bellek yetersiz: işlem yapılamadı. Programı yeniden başlatıp tekrar deneyin.");
    // The program's own exceptions carry Turkish texts.
    return QString::fromUtf8(error.what());
}

QString logText(const std::exception& error) {
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&error))
        return db::logText(*dbError);
    // simplified() turns line breaks and runs of blanks into single spaces, which keeps the entry
    // on one line.
    return QString::fromUtf8(error.what()).simplified();
}

void report(const QString& shown, const QString& logged) noexcept {
    // Shared by all calls: a command that fails while the box is open gets here a second time, is
    // logged and returns without another box.
    static bool showing = false;
    log(logged);
    if (showing)
        return;
    try {
        // Puts showing back to false even when the dialog throws; otherwise no later error would
        // be shown.
        const QScopedValueRollback<bool> guard(showing, true);
        dialogs::service().info(dialogs::toHtml(shown));
    } catch (...) {
        // A window that cannot show must not leave through Qt either.
    }
}

void reportCurrent() noexcept {
    try {
        const auto [shown, logged] = describeCurrent();
        report(shown, logged);
    } catch (...) {
    }
}

bool run(std::initializer_list<Guard> guards, const std::function<void()>& body) {
    try {
        // Guards are asked in the given order up to the first refusal; an empty guard counts as
        // consent. A guard that throws is reported like a failing body.
        for (const Guard& guard : guards)
            if (guard && !guard())
                return false;
        body();
        return true;
    } catch (...) {
        reportCurrent();
        return false;
    }
}

bool attempt(const std::function<void()>& body, const std::function<void(const QString& message)>& tell) {
    try {
        body();
        return true;
    } catch (...) {
        // tell is foreign code and may throw too. The first error is logged by then, so the
        // handler below reports the one tell raised.
        try {
            const auto [shown, logged] = describeCurrent();
            log(logged);
            tell(shown);
        } catch (...) {
            reportCurrent();
        }
        return false;
    }
}

} // namespace command
