/*
 * Answers dialog calls from a queue that the test fills beforehand through the expect methods.
 * Each dialog method builds a record of what it would show and passes it to answer(), which logs
 * it, takes the front entry of the queue and compares the kinds. Where the reply is a button,
 * checkAnswer() then tests it against those on offer. Mismatches end in fail(), which both records
 * a test failure and throws, so the code under test never goes on with an invented answer.
 */
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace dialogs {

namespace {

// These are the names of the service's methods, so a failure message tells which call was made.
const char* kindName(Shown::Kind kind) {
    switch (kind) {
    case Shown::Info:
        return "info";
    case Shown::Ask3:
        return "ask3";
    case Shown::Choose2:
        return "choose2";
    case Shown::TimedMessage:
        return "timedMessage";
    case Shown::ChoosePrinter:
        return "choosePrinter";
    case Shown::Message:
        return "message";
    case Shown::InputBox:
        return "inputBox";
    case Shown::SaveFile:
        return "saveFileName";
    case Shown::Modal:
        return "execModal";
    }
    return "?";
}

QString describe(const Shown& shown) {
    return QStringLiteral("%1 caption \"%2\" text \"%3\" buttons [%4]")
        .arg(QLatin1String(kindName(shown.kind)), shown.caption, shown.text,
             shown.buttons.join(QStringLiteral(", ")));
}

} // namespace

ScriptedDialogs::ScriptedDialogs()
    : previous_(DialogService::setCurrent(this)) {}

// The earlier service comes back here, so nested scripts must be destroyed in reverse order of
// creation. Leftover entries are reported without throwing, because this may run while
// UnexpectedDialog is already unwinding the stack.
ScriptedDialogs::~ScriptedDialogs() {
    DialogService::setCurrent(previous_);
    for (const Expected& left : script_)
        ADD_FAILURE() << "scripted dialog never shown: " << kindName(left.kind);
}

ScriptedDialogs& ScriptedDialogs::expect(Expected expected) {
    script_.push_back(std::move(expected));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectInfo() {
    return expect({Shown::Info});
}
ScriptedDialogs& ScriptedDialogs::expectInfo(std::function<void()> whileShown) {
    return expect({.kind = Shown::Info, .whileShown = std::move(whileShown)});
}
ScriptedDialogs& ScriptedDialogs::expectMessage() {
    return expect({Shown::Message});
}
ScriptedDialogs& ScriptedDialogs::expectAsk3(int answer) {
    return expect({Shown::Ask3, answer});
}
// A confirmation is an ask3 call in which the second button means no.
ScriptedDialogs& ScriptedDialogs::expectConfirm(bool yes) {
    return expectAsk3(yes ? First : Second);
}
ScriptedDialogs& ScriptedDialogs::expectConfirm(bool yes, std::function<void()> whileShown) {
    return expect({.kind = Shown::Ask3, .answer = yes ? First : Second, .whileShown = std::move(whileShown)});
}
ScriptedDialogs& ScriptedDialogs::expectChoose2(int answer) {
    return expect({Shown::Choose2, answer});
}
ScriptedDialogs& ScriptedDialogs::expectTimedMessage(int answer) {
    return expect({Shown::TimedMessage, answer});
}
ScriptedDialogs& ScriptedDialogs::expectPrinter(const QString& chosen) {
    return expect({Shown::ChoosePrinter, 0, chosen});
}
ScriptedDialogs& ScriptedDialogs::expectInput(std::optional<QString> typed) {
    return expect({Shown::InputBox, 0, std::move(typed)});
}
ScriptedDialogs& ScriptedDialogs::expectSaveFile(const QString& path) {
    return expect({Shown::SaveFile, 0, path});
}
ScriptedDialogs& ScriptedDialogs::expectModal(std::function<void(QDialog&)> drive) {
    return expect({Shown::Modal, 0, std::nullopt, std::move(drive)});
}

QStringList ScriptedDialogs::texts() const {
    QStringList all;
    for (const Shown& s : shown_)
        all << s.text;
    return all;
}

// Describes the last logged call, so the call must already be in shown_. The recorded failure
// remains even if the code under test catches the exception.
void ScriptedDialogs::fail(const QString& why) const {
    const QString text = why + QStringLiteral(": ") + describe(shown_.back());
    ADD_FAILURE() << text.toStdString();
    throw UnexpectedDialog(text.toStdString());
}

// Logging comes first, so that fail() has a call to describe and unexpected calls also appear in
// texts().
ScriptedDialogs::Expected ScriptedDialogs::answer(Shown shown) {
    shown_.push_back(std::move(shown));
    if (script_.empty())
        fail(QStringLiteral("unexpected dialog"));
    Expected next = std::move(script_.front());
    // The entry is used up even when its kind is wrong. With an info and then an ask3 expected, a
    // first call to ask3 fails and consumes the info entry, and the destructor later reports only
    // the ask3 one.
    script_.pop_front();
    if (next.kind != shown_.back().kind)
        fail(QStringLiteral("expected %1, shown").arg(QLatin1String(kindName(next.kind))));
    return next;
}

void ScriptedDialogs::checkAnswer(int answer, const QList<int>& offered) const {
    if (!offered.contains(answer))
        fail(QStringLiteral("the script answers %1, which this dialog does not offer").arg(answer));
}

void ScriptedDialogs::info(const QString& html) {
    // The entry has left the queue before whileShown runs, so dialogs raised inside it are
    // answered by the entries that follow.
    if (const Expected expected = answer({Shown::Info, QStringLiteral("Uyarı"), html, {"Tamam"}});
        expected.whileShown)
        expected.whileShown();
}

void ScriptedDialogs::message(const QString& text) {
    answer({Shown::Message, {}, text, {"Tamam"}});
}

int ScriptedDialogs::ask3(const QString& message, const QString& button1, const QString& button2,
                          bool button3Enabled) {
    QStringList buttons{button1, button2};
    if (button3Enabled)
        buttons << QStringLiteral("Vazgec");
    const Expected expected = answer({Shown::Ask3, message, message, buttons});
    // The close box answers like the second button.
    checkAnswer(expected.answer,
                button3Enabled ? QList<int>{First, Second, Cancel} : QList<int>{First, Second});
    // This must come after the check: whileShown may raise further dialogs, and fail() would then
    // describe the last of those instead of this question.
    if (expected.whileShown)
        expected.whileShown();
    return expected.answer;
}

int ScriptedDialogs::choose2(const QString& title, const QString& choice1, const QString& choice2,
                             bool showCancel) {
    QStringList buttons{choice1};
    if (!choice2.isEmpty())
        buttons << choice2;
    if (showCancel)
        buttons << QStringLiteral("Vazgeç");
    const int given = answer({Shown::Choose2, QStringLiteral("Seçim Form"), title, buttons}).answer;
    checkAnswer(given, showCancel ? QList<int>{First, Second, Cancel} : QList<int>{First, Second});
    return given;
}

int ScriptedDialogs::timedMessage(const QString& message, bool yesNo, int seconds) {
    QStringList buttons{QStringLiteral("TAMAM")};
    if (yesNo)
        buttons << QStringLiteral("HAYIR");
    // The countdown is only logged; the answer comes at once, so a test does not wait for it.
    const int given = answer({Shown::TimedMessage, {}, message, buttons, seconds}).answer;
    checkAnswer(given, {First, Second});
    return given;
}

QString ScriptedDialogs::choosePrinter(const QStringList& printers) {
    const QString chosen =
        *answer({Shown::ChoosePrinter, QStringLiteral("Yazici Secimi"), {}, printers}).text;
    // An empty name stands for closing the window without a choice, so it passes although it is
    // not in the list.
    if (!chosen.isEmpty() && !printers.contains(chosen))
        fail(QStringLiteral("the script chooses \"%1\", which is not in the list").arg(chosen));
    return chosen;
}

// A cancelled box returns def, while an empty typed text comes back as empty.
QString ScriptedDialogs::inputBox(const QString& caption, const QString& prompt, const QString& def) {
    return answer({Shown::InputBox, caption, prompt, {}}).text.value_or(def);
}

// The record has no field for an extension, so it is logged as the caption.
QString ScriptedDialogs::saveFileName(const QString& defaultExtension, const QString& filter) {
    return *answer({Shown::SaveFile, defaultExtension, filter, {}}).text;
}

int ScriptedDialogs::execModal(QDialog& dialog) {
    const Expected next =
        answer({Shown::Modal, dialog.windowTitle(), QLatin1String(dialog.metaObject()->className()), {}});
    // Clearing the result keeps a reused dialog from returning that of an earlier run. The window
    // is then shown without exec(), so no nested event loop starts and drive works on it directly.
    dialog.setResult(0);
    dialog.show();
    next.drive(dialog);
    // The window is hidden before failing because fail() throws and would leave it on screen for
    // later tests.
    if (dialog.isVisible()) {
        dialog.hide();
        fail(QStringLiteral("the modal window was left open"));
    }
    return dialog.result();
}

} // namespace dialogs
