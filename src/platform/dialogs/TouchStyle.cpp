/*
 * Derives fonts from the application's font and makes buttons that end their dialog with a fixed
 * result.
 */
#include "TouchStyle.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>

namespace dialogs::touch {

QFont font(int pointSize, bool bold) {
    QFont f = QApplication::font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

QPushButton* resultButton(QDialog& dialog, const QString& text, int result) {
    auto* button = new QPushButton(text, &dialog);
    button->setFont(font(14, true));
    button->setMinimumSize(ButtonWidth, ButtonHeight);
    // A push button in a QDialog is auto-default otherwise, and Enter could press it.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, result] { dialog.done(result); });
    return button;
}

} // namespace dialogs::touch
