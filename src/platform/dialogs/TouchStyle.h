#pragma once

#include <QFont>
#include <QString>

class QDialog;
class QPushButton;

// Shared look of the dialogs: touch-sized buttons and large fonts.
namespace dialogs::touch {

inline constexpr int ButtonWidth = 140;
inline constexpr int ButtonHeight = 45;

QFont font(int pointSize, bool bold = false);
// A large button of dialog that ends it with result when pressed.
QPushButton* resultButton(QDialog& dialog, const QString& text, int result);

} // namespace dialogs::touch
