#include "ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <utility>
#include <vector>

namespace dialogs::screen {

namespace {

// Each step takes a tenth off; below 60 % a caption is no longer readable on a counter.
constexpr qreal ShrinkStep = 0.9;
constexpr int MaxShrinkSteps = 5;

// What the window manager adds around a window: known once a framed window is on screen, else
// the usual title bar and border of an X11 desktop.
QMargins frameMargins(const QWidget& window) {
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint) || window.isFullScreen())
        return {};
    const auto framed = [](const QWidget* w) {
        return w && w->isVisible() && w->windowHandle() && !w->windowHandle()->frameMargins().isNull();
    };
    if (framed(&window))
        return window.windowHandle()->frameMargins();
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (framed(other) && !other->windowFlags().testFlag(Qt::FramelessWindowHint))
            return other->windowHandle()->frameMargins();
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return {4, 28, 4, 4};
    return {};
}

bool fitsIn(QSize size, QSize area) {
    return size.width() <= area.width() && size.height() <= area.height();
}

void forgetSizes(QLayoutItem& item) {
    item.invalidate();
    if (QLayout* layout = item.layout())
        for (int i = 0; i < layout->count(); ++i)
            forgetSizes(*layout->itemAt(i));
}

// A child's new size reaches the layouts above it only through the event loop: every layout
// forgets the sizes it keeps now, so that the window's smallest size is read anew.
void forgetAllSizes(QWidget& window) {
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* w : std::as_const(widgets))
        if (QLayout* layout = w->layout()) {
            forgetSizes(*layout);
            w->updateGeometry();
        }
    if (QLayout* layout = window.layout())
        layout->activate();
}

// The widgets' fonts and fixed minimum sizes scaled by factor. All new values are taken before
// any is set, since a parent's font passes on to children that have none of their own.
void shrink(QWidget& window, qreal factor) {
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    std::vector<std::pair<QWidget*, QFont>> fonts;
    for (QWidget* w : std::as_const(widgets)) {
        QFont f = w->font();
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * factor);
        else
            f.setPixelSize(qMax(1, qRound(f.pixelSize() * factor)));
        fonts.emplace_back(w, f);
    }
    for (auto& [w, f] : fonts) {
        w->setFont(f);
        if (w == &window || w->minimumSize().isNull())
            continue;
        const bool fixed = w->minimumSize() == w->maximumSize();
        w->setMinimumSize(w->minimumSize() * factor);
        if (fixed)
            w->setMaximumSize(w->minimumSize());
    }
    forgetAllSizes(window);
}

// The smallest the window can be: its own minimum, else what its layout needs.
QSize smallest(const QWidget& window) {
    return window.minimumSize().expandedTo(window.minimumSizeHint());
}

void shrinkToFit(QWidget& window, QSize area) {
    // Sizes kept from before the window's contents were loaded (a grid's rows) are not its own.
    forgetAllSizes(window);
    for (int step = 0; step < MaxShrinkSteps && !fitsIn(smallest(window), area); ++step)
        shrink(window, ShrinkStep);
}

// Puts a top-level window's client part at topLeft. Not move(): before the window manager has
// framed the window, X11 takes a moved position as the client's, and its title bar would land
// above the place meant for it.
void placeClient(QWidget& window, QPoint topLeft) {
    window.setGeometry(QRect(topLeft, window.size()));
}

class Bounder : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
                bound(*w);
        }
        return false;
    }
};

} // namespace

QScreen* screenFor(const QWidget& window) {
    if (const QWidget* parent = window.parentWidget())
        return parent->window()->screen();
    if (const QWidget* active = QApplication::activeWindow(); active && active != &window)
        return active->screen();
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

QRect usableArea(const QWidget& window) {
    const QScreen* screen = screenFor(window);
    if (!screen)
        return {};
    return screen->availableGeometry().marginsRemoved(frameMargins(window));
}

void fit(QWidget& window, QSize designed) {
    const QRect area = usableArea(window);
    if (area.isEmpty())
        return;
    shrinkToFit(window, area.size());
    const QSize aim = designed.isValid() ? designed : window.sizeHint();
    window.resize(aim.expandedTo(smallest(window)).boundedTo(area.size()));
    QRect client(QPoint(), window.size());
    client.moveCenter(area.center());
    placeClient(window, client.topLeft());
}

void bound(QWidget& window) {
    if (window.isMaximized() || window.isFullScreen())
        return;
    const QRect area = usableArea(window);
    if (area.isEmpty())
        return;
    shrinkToFit(window, area.size());
    if (!fitsIn(window.size(), area.size()))
        window.resize(window.size().boundedTo(area.size()));
    QRect client = window.geometry();
    if (area.contains(client))
        return;
    client.moveLeft(qBound(area.left(), client.left(), area.right() - client.width() + 1));
    client.moveTop(qBound(area.top(), client.top(), area.bottom() - client.height() + 1));
    placeClient(window, client.topLeft());
}

void placeFrame(QWidget& window, QPoint topLeft) {
    const QMargins frame = frameMargins(window);
    placeClient(window, topLeft + QPoint(frame.left(), frame.top()));
}

void boundEveryWindow(QApplication& app) {
    app.installEventFilter(new Bounder(&app));
}

} // namespace dialogs::screen
