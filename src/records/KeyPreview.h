#pragma once

#include <QHash>
#include <QObject>
#include <functional>

class QWidget;

// The window sees its keys before its controls do: a bound key runs its command wherever the
// focus is in the window, and Enter moves the focus to the next control as Tab does (unless a
// control has an Enter action of its own). Keys of other windows, such as a message shown on
// top, are left alone.
class TKeyPreview : public QObject {
    Q_OBJECT
public:
    explicit TKeyPreview(QWidget& window);

    void bind(int key, std::function<void()> action);
    // Enter in this control runs action in place of moving the focus.
    void bindEnter(QWidget* control, std::function<void()> action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusNext(QWidget* from);

    QWidget& window_;
    QHash<int, std::function<void()>> actions_;
    QHash<QWidget*, std::function<void()>> enterActions_;
};
