#pragma once

#include <QString>
#include <functional>

class QWidget;
class TDM;

// Windows of the record and report layers, which sit above the core: the program registers
// their openers at start, and the main window's menu asks for them by the window's name. A
// window nobody registered has no opener, and its menu item stays disabled.
using TWindowOpener = std::function<void(TDM& dm, QWidget* parent)>;

void RegisterWindow(const QString& name, TWindowOpener open);
// The registered opener, or an empty function.
TWindowOpener RegisteredWindow(const QString& name);
