/*
 * Shows a message that can answer itself when a time is over. The constructor places the widgets
 * by hand from top to bottom, with rowTop as the next free row, and makes the bar and the timer
 * only for a positive seconds. Showing the window starts the timer and tick() moves the bar on.
 * The last tick and the close box both end in done().
 */
#include "CountdownWindow.h"

#include "TouchStyle.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace dialogs {

namespace {
constexpr int Width = 500;
constexpr int LabelHeight = 100;
constexpr int Gap = 15;
} // namespace

CountdownWindow::CountdownWindow(const QString& message, bool yesNo, int seconds, QWidget* parent)
    : QDialog(parent)
    , label(new QLabel(this))
    , btnTamam(touch::resultButton(*this, QStringLiteral("TAMAM"), Tamam)) {
    setObjectName(QStringLiteral("CountdownWindow"));
    setStyleSheet(QStringLiteral("QDialog { background: black; } QLabel { color: white; }"));
    setFont(touch::font(14));

    QString text = message;
    // Windows line breaks become single ones, so that the plain-text label gets one break for
    // each.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(touch::font(16, true));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setGeometry(0, 0, Width, LabelHeight);

    int rowTop = LabelHeight + Gap;
    if (seconds > 0) {
        bar = new QProgressBar(this);
        bar->setRange(0, seconds);
        bar->setValue(0);
        bar->setTextVisible(false);
        bar->setGeometry(40, rowTop, Width - 80, 20);
        // QRect's bottom() is the last row inside the bar, hence the + 1: the bar starts at 115,
        // ends at 134, and the next row is 150.
        rowTop = bar->geometry().bottom() + 1 + Gap;
        timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("countdownTimer"));
        timer->setInterval(1000);
        connect(timer, &QTimer::timeout, this, &CountdownWindow::tick);
    }

    btnTamam->setFixedSize(touch::ButtonWidth, touch::ButtonHeight);
    if (yesNo) {
        btnTamam->move(100, rowTop);
        btnHayir = touch::resultButton(*this, QStringLiteral("HAYIR"), Hayir);
        btnHayir->setFixedSize(touch::ButtonWidth, touch::ButtonHeight);
        btnHayir->move(btnTamam->geometry().right() + 1 + 20, rowTop);
    } else {
        btnTamam->move((Width - touch::ButtonWidth) / 2, rowTop);
    }
    // There is no layout to work out a size, so the height follows from the last row: the buttons
    // start at 115 without a bar, at 150 with one.
    setFixedSize(Width, rowTop + touch::ButtonHeight + 50);
}

void CountdownWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (timer)
        timer->start();
}

void CountdownWindow::tick() {
    bar->setValue(++elapsed_);
    // The maximum is the number of seconds: with 3, the third tick fills the bar and closes the
    // window. The bar is there whenever the timer is, so it needs no check.
    if (elapsed_ >= bar->maximum())
        done(Tamam);
}

// Stopped before the dialog ends, so that no later tick can answer a second time.
void CountdownWindow::done(int result) {
    if (timer)
        timer->stop();
    QDialog::done(result);
}

// QDialog's own version would end with 0, which is neither Tamam nor Hayir.
void CountdownWindow::reject() {
    done(Hayir);
}

} // namespace dialogs
