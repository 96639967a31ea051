/*
 * Builds the one-button message in two kinds, which differ in caption, text format and font. With
 * a single button there is no answer to tell apart.
 */
#include "MessageWindow.h"

#include "TouchStyle.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {

MessageWindow::MessageWindow(Kind kind, const QString& message, QWidget* parent)
    : QDialog(parent)
    , text(new QLabel(message, this)) {
    setWindowTitle(kind == Info ? QStringLiteral("Uyarı") : QGuiApplication::applicationDisplayName());
    // Info text is read as markup, so plain text has to go through toHtml() first; Plain shows
    // characters such as < as they are.
    text->setTextFormat(kind == Info ? Qt::RichText : Qt::PlainText);
    text->setFont(touch::font(14, kind == Info));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setMinimumWidth(420);
    auto* ok = touch::resultButton(*this, QStringLiteral("Tamam"), QDialog::Accepted);
    // Enter presses the default button, so the message can be dismissed from a keyboard.
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(24);
    layout->addWidget(text, 1);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

} // namespace dialogs
