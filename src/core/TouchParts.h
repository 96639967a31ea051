#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Parts the touch windows of the point of sale share.
namespace touchparts {

// The coloured title panel across the top of a window.
QLabel* titlePanel(const QString& text, QWidget* parent);
// A password box that shows "*" for each character.
QLineEdit* passwordBox(QWidget* parent);
// A keypad key: large, and it never takes the focus from the edit it types into.
QPushButton* keypadKey(const QString& caption, QWidget* parent);

} // namespace touchparts
