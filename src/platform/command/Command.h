#pragma once

#include "platform/hooks/Hooks.h"

#include <QString>
#include <concepts>
#include <exception>
#include <functional>
#include <initializer_list>
#include <utility>

// The command wrapper: every user command of the program — a button, a menu item, a key, a grid
// key or pop-up item — runs through command::run (or is connected through command::slot).
//
//  1. Its guards are asked first (a right, an open bill, a current row); a guard that refuses has
//     told the user why, and the command does not run.
//  2. Whatever the command or a guard throws is caught here: it never leaves through Qt's signal
//     code, which Qt does not allow. QApplication::notify catches only as a last resort.
//  3. The error's own text (the server's, for a database error) goes to the daily error log as
//     one line, through the ErrorLog hook the data module installs, and the user is shown the
//     Turkish message of userMessage in an information box.
//
// A command that must clean up on failure (roll a window back, cancel an edit) catches what it
// needs and rethrows; a step after which the command goes on, or whose failure the window tells
// in its own words, uses attempt().
namespace command {

// A condition a command checks before it runs: true lets it run; false means the guard has
// already told the user why not.
using Guard = std::function<bool()>;

// What the user is told about an error, in Turkish: a database error by its SQLSTATE class
// (db::userMessage), an error of our layers with its own message, anything else a general text.
QString userMessage(const std::exception& error);
// The error's own text for the error log, on one line.
QString logText(const std::exception& error);

// Where the error log is written; installed by the data module for the program's run.
struct ErrorLog {
    using Function = std::function<void(const QString& text)>;
};

// Logs logged and shows shown. A failure while the message is up is only logged, so that one
// fault never stacks message boxes. Never throws.
void report(const QString& shown, const QString& logged) noexcept;
// Reports the exception being handled (call inside a catch block only); never throws.
void reportCurrent() noexcept;

// Runs the command after its guards; true when it ran to its end.
bool run(std::initializer_list<Guard> guards, const std::function<void()>& body);
inline bool run(const std::function<void()>& body) {
    return run({}, body);
}
// The same for a step: false after the error was reported.
inline bool attempt(const std::function<void()>& body) {
    return run({}, body);
}
// A step whose failure the window tells itself: the error is logged and tell gets the user's
// message (tell("Hata: " + message) in a plain message box, say).
bool attempt(const std::function<void()>& body, const std::function<void(const QString& message)>& tell);

// A slot for connect(): the command runs through run() with the signal's arguments the callable
// takes (none, or the first ones).
template <typename F> auto slot(F body) {
    return [body = std::move(body)](auto&&... args) -> void requires std::invocable<F&, decltype(args)...> {
        run({}, [&] { std::invoke(body, std::forward<decltype(args)>(args)...); });
    };
}
template <typename F> auto slot(Guard guard, F body) {
    return [ guard = std::move(guard),
             body = std::move(body) ](auto&&... args) -> void requires std::invocable<F&, decltype(args)...> {
        run({guard}, [&] { std::invoke(body, std::forward<decltype(args)>(args)...); });
    };
}
// A member function of a window as a command: connect(button, &QPushButton::clicked, this,
// command::slot(this, &TFOdemeAl::SifirlaClick)).
template <typename Object, typename Member> auto slot(Object* object, Member member) {
    return [ object,
             member ](auto&&... args) -> void requires std::invocable<Member, Object*, decltype(args)...> {
        run({}, [&] { std::invoke(member, object, std::forward<decltype(args)>(args)...); });
    };
}

} // namespace command
