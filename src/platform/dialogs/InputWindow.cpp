/*
 * Asks for one line of text and keeps the default apart from the edit, so that it survives
 * whatever is typed. The buttons use QDialog's own Accepted and Rejected; closing the window or
 * pressing Escape already gives Rejected, so reject() needs no override here.
 */
#include "InputWindow.h"

#include "TouchStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {

InputWindow::InputWindow(const QString& caption, const QString& promptText, const QString& def,
                         QWidget* parent)
    : QDialog(parent)
    , prompt(new QLabel(promptText, this))
    , edit(new QLineEdit(def, this))
    , default_(def) {
    setWindowTitle(caption);
    prompt->setTextFormat(Qt::PlainText);
    prompt->setFont(touch::font(14));
    prompt->setWordWrap(true);
    edit->setFont(touch::font(16));
    edit->setMinimumSize(420, touch::ButtonHeight);
    // With the default selected, the first key typed replaces it.
    edit->selectAll();

    auto* ok = touch::resultButton(*this, QStringLiteral("Tamam"), QDialog::Accepted);
    auto* cancel = touch::resultButton(*this, QStringLiteral("İptal"), QDialog::Rejected);
    // Return in the edit answers like "Tamam", without a touch on the button.
    connect(edit, &QLineEdit::returnPressed, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(prompt);
    layout->addWidget(edit);
    layout->addLayout(buttons);
}

// A text cleared by the user and accepted comes back empty; the default is not put in its place.
QString InputWindow::answer() const {
    return result() == QDialog::Accepted ? edit->text() : default_;
}

} // namespace dialogs
