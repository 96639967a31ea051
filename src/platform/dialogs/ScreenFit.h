#pragma once

#include <QRect>
#include <QSize>

class QApplication;
class QScreen;
class QWidget;

// Counters have screens from 1024×768 to 1920×1080. A window aims for its designed size but never
// exceeds the available geometry of the screen it opens on: on a smaller screen its fonts and
// fixed minimum sizes shrink until its layout fits.
namespace dialogs::screen {

// The screen a window opens on: its parent's, else the one the user works on.
QScreen* screenFor(const QWidget& window);
// The area the window's client part may take: the screen's available geometry less the frame
// the window manager adds around it.
QRect usableArea(const QWidget& window);
// Sizes a top-level window to designed (its size hint when invalid), bounded by its screen, and
// centres it there.
void fit(QWidget& window, QSize designed = {});
// Shrinks a window that does not fit its screen and moves it inside, keeping its place otherwise.
void bound(QWidget& window);
// Places a top-level window so that its frame, title bar included, starts at topLeft.
void placeFrame(QWidget& window, QPoint topLeft);
// Bounds every top-level window of the application as it is shown.
void boundEveryWindow(QApplication& app);

} // namespace dialogs::screen
