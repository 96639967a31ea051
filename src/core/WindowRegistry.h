#pragma once

#include "platform/hooks/Hooks.h"

#include <QString>
#include <deque>
#include <functional>

class QWidget;
class TDM;

// Windows of the record and report layers, which sit above the core: the program registers
// their openers for its run, and the main window's menu asks for them by the window's name. A
// window nobody registered has no opener, and its menu item stays disabled.
using TWindowOpener = std::function<void(TDM& dm, QWidget* parent)>;

struct TWindowHook {
    using Function = TWindowOpener;
};

// Openers registered under their windows' names for as long as this object lives.
class TRegisteredWindows {
public:
    void add(const QString& name, TWindowOpener open) { installed_.emplace_back(name, std::move(open)); }

private:
    std::deque<hooks::Install<TWindowHook>> installed_;
};

// The registered opener, or an empty function.
TWindowOpener RegisteredWindow(const QString& name);
