#include "TouchStyle.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>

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
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, result] { dialog.done(result); });
    return button;
}

void centreOnScreen(QWidget& window) {
    const QWidget* active = QApplication::activeWindow();
    const QScreen* screen = active ? active->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window.adjustSize();
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

} // namespace dialogs::touch
