#pragma once

#include <QString>

// The on-screen keyboard of the touch screen, as installed with the operating system.
inline const QString TouchKeyboardPath =
    QStringLiteral("C:\\Program Files\\Common Files\\Microsoft Shared\\ink\\TabTip.exe");

// Starts the program named by [Sistem] "Sanal Klavye Yolu" (written with defaultPath when
// missing), without arguments. The start is logged; a program that cannot be started is told.
void StartTouchKeyboard(const QString& defaultPath = TouchKeyboardPath);
