#pragma once

#include "platform/dialogs/DialogService.h"

#include <QDialog>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace dialogs {

// What one dialog call showed.
struct Shown {
    enum Kind { Info, Ask3, Choose2, TimedMessage, ChoosePrinter, Message, InputBox, SaveFile, Modal };
    Kind kind;
    QString caption;     // title, caption or window title
    QString text;        // message, prompt, file filter, or the class name of a modal window
    QStringList buttons; // the answers that could be given: enabled and visible buttons, or printers
    int seconds = 0;     // countdown of a timed message
};

// Thrown by a dialog call the script did not expect, so that the code under test stops there.
class UnexpectedDialog : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The dialog service of tests. While it lives it is the current service. Each call is logged and
// answered by the next expected call of the script; a call the script does not expect (none left,
// another kind of dialog, or an answer the dialog could not give) fails the test with what was shown
// and throws UnexpectedDialog. Expected calls still left when the script ends fail the test too.
//
//     ScriptedDialogs script;
//     script.expectConfirm(true).expectInfo();
//     runCodeUnderTest();
//     EXPECT_EQ(script.texts(), QStringList({"Silinsin mi?", "Silindi."}));
class ScriptedDialogs : public DialogService {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    ScriptedDialogs& expectInfo();
    // whileShown runs while the message is on screen (what other terminals see meanwhile).
    ScriptedDialogs& expectInfo(std::function<void()> whileShown);
    ScriptedDialogs& expectMessage();
    ScriptedDialogs& expectAsk3(int answer);
    ScriptedDialogs& expectConfirm(bool yes);
    // whileShown runs while the question is on screen.
    ScriptedDialogs& expectConfirm(bool yes, std::function<void()> whileShown);
    ScriptedDialogs& expectChoose2(int answer);
    ScriptedDialogs& expectTimedMessage(int answer);
    // An empty name answers "Kapat".
    ScriptedDialogs& expectPrinter(const QString& chosen);
    // Nothing answers as a cancelled box.
    ScriptedDialogs& expectInput(std::optional<QString> typed);
    // An empty path answers as a cancelled dialog.
    ScriptedDialogs& expectSaveFile(const QString& path);
    // drive acts on the shown window as a user would (fill fields, click buttons) and must close it;
    // the call returns the window's result.
    ScriptedDialogs& expectModal(std::function<void(QDialog&)> drive);

    const std::vector<Shown>& shown() const { return shown_; }
    // The texts of every call so far, in order.
    QStringList texts() const;
    std::size_t pending() const { return script_.size(); }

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
    int execModal(QDialog& dialog) override;

private:
    struct Expected {
        Shown::Kind kind;
        int answer = 0;
        std::optional<QString> text = std::nullopt;
        std::function<void(QDialog&)> drive = nullptr;
        std::function<void()> whileShown = nullptr;
    };

    ScriptedDialogs& expect(Expected expected);
    // Logs the call and takes its answer from the script.
    Expected answer(Shown shown);
    [[noreturn]] void fail(const QString& why) const;
    // Fails unless the answer is one of those the dialog offered.
    void checkAnswer(int answer, const QList<int>& offered) const;

    DialogService* previous_;
    std::deque<Expected> script_;
    std::vector<Shown> shown_;
};

} // namespace dialogs
