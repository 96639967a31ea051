#include "TouchParts.h"

#include "platform/dialogs/TouchStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace touchparts {

QLabel* titlePanel(const QString& text, QWidget* parent) {
    auto* panel = new QLabel(text, parent);
    panel->setFont(dialogs::touch::font(16, true));
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumHeight(48);
    panel->setStyleSheet(QStringLiteral("background-color: #1f4e79; color: white;"));
    return panel;
}

QLineEdit* passwordBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    box->setFont(dialogs::touch::font(18, true));
    box->setMinimumHeight(dialogs::touch::ButtonHeight);
    return box;
}

QPushButton* keypadKey(const QString& caption, QWidget* parent) {
    auto* key = new QPushButton(caption, parent);
    key->setFocusPolicy(Qt::NoFocus);
    key->setAutoDefault(false);
    key->setFont(dialogs::touch::font(18, true));
    key->setMinimumSize(70, 60);
    return key;
}

} // namespace touchparts
