#pragma once

#include "platform/command/Command.h"

#include <QString>

class TDM;
struct TBilgiler;

// The guards the program's commands ask before they run, for the command wrapper
// (platform/command/Command.h). Each tells the user why it refuses.
namespace guards {

// The signed-in user's right on a window group: "Bu işlem için yetkiniz bulunmamaktadır."
command::Guard right(TDM& dm, const QString& form, const QString& right);
// The signed-in user's cash-register right: "Kasa yetkiniz bulunmamaktadir."
command::Guard cash(const TBilgiler& bilgiler);
// The administrator password, asked each time.
command::Guard admin(TDM& dm);

inline const QString NoRightMessage = QStringLiteral("Bu işlem için yetkiniz bulunmamaktadır.");

} // namespace guards
