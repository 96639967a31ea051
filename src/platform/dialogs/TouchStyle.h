#pragma once

#include <QFont>
#include <QString>

class QDialog;
class QPushButton;
class QWidget;

// Shared look of the dialogs: touch-sized buttons and large fonts.
namespace dialogs::touch {

inline constexpr int ButtonWidth = 140;
inline constexpr int ButtonHeight = 45;

QFont font(int pointSize, bool bold = false);
// A large button of dialog that ends it with result when pressed.
QPushButton* resultButton(QDialog& dialog, const QString& text, int result);
// Places a window in the middle of the screen the user works on.
void centreOnScreen(QWidget& window);

} // namespace dialogs::touch
