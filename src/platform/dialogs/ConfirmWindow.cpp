/*
 * Builds the three-answer question and turns the dialog's result into an answer. Each button is
 * made with its Answer value, and answer() reads that value back from result() once the dialog has
 * ended.
 */
#include "ConfirmWindow.h"

#include "DialogService.h"
#include "TouchStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {

ConfirmWindow::ConfirmWindow(const QString& message, const QString& button1, const QString& button2,
                             bool button3Enabled, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("MsgDlgConfirm"));
    setWindowTitle(message);
    auto* caption = new QLabel(message, this);
    caption->setTextFormat(Qt::PlainText);
    caption->setFont(touch::font(16, true));
    caption->setAlignment(Qt::AlignCenter);
    caption->setWordWrap(true);
    caption->setMinimumSize(420, 100);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addWidget(touch::resultButton(*this, button1, First));
    buttons->addWidget(touch::resultButton(*this, button2, Second));
    auto* third = touch::resultButton(*this, QStringLiteral("Vazgec"), Cancel);
    // The button keeps its place in the row when disabled, so the other two stay where they are.
    third->setEnabled(button3Enabled);
    buttons->addWidget(third);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(24);
    layout->addWidget(caption, 1);
    layout->addLayout(buttons);
}

// A result of 0, as before the dialog has ended, gives First.
int ConfirmWindow::answer() const {
    return result() == Second || result() == Cancel ? result() : First;
}

// QDialog also calls this for Escape. Its own version would leave Rejected (0), which answer()
// would turn into First.
void ConfirmWindow::reject() {
    done(Second);
}

} // namespace dialogs
