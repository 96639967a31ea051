/*
 * Switches one report window between its views as Shift is pressed and released, using a filter on
 * the whole application.
 */
#include "InvoicedOnly.h"

#include "DMUnit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TInvoicedOnly::TInvoicedOnly(TDM& dm, QWidget& window, std::function<void(View view)> apply)
    : QObject(&window)
    , window_(window)
    , apply_(std::move(apply))
    , settingOn_(SettingOn(dm)) {
    apply_(settingOn_ ? View::Invoiced : View::Unlimited);
    qApp->installEventFilter(this);
}

bool TInvoicedOnly::SettingOn(TDM& dm) {
    return dm.GetSetting(QStringLiteral("X Raporu"), QStringLiteral("Faturalı rapor"), QStringLiteral("0")) ==
           u"1";
}

bool TInvoicedOnly::eventFilter(QObject* watched, QEvent* event) {
    // The application filter sees events of all windows, so those of other windows are dropped
    // here.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == &window_)
        applyShift(static_cast<const QKeyEvent&>(*event));
    // Never consumes the key, so the focused widget still gets it.
    return false;
}

void TInvoicedOnly::applyShift(const QKeyEvent& event) {
    const KeySeen seen{int(event.type()), event.key(), int(event.modifiers()), event.timestamp()};
    if (seen == lastKey_)
        return;
    lastKey_ = seen;
    const bool shiftHeld = event.modifiers().testFlag(Qt::ShiftModifier);
    const bool press = event.type() == QEvent::KeyPress;
    // A press without Shift, or a release while Shift is still held, changes nothing.
    if (press == shiftHeld && settingOn_)
        apply_(shiftHeld ? View::Lifted : View::Invoiced);
}
