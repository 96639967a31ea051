#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;
class TDM;

// The invoiced-only view of a report window. While the AYAR setting X Raporu / "Faturalı rapor"
// is "1" the window counts only invoiced bills (FATURALI = 1); a key press with Shift lifts the
// limit for the queries run while Shift is held and a key release without Shift restores it, the
// setting being read again at each such event. The window is told through apply.
class TInvoicedOnly : public QObject {
    Q_OBJECT
public:
    // Reads the setting and applies it at once; then watches the keys of the window's widgets.
    TInvoicedOnly(TDM& dm, QWidget& window, std::function<void(bool limited)> apply);

    static bool SettingOn(TDM& dm);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyShift(const QKeyEvent& event);

    TDM& dm_;
    QWidget& window_;
    std::function<void(bool)> apply_;
    // The last key event seen, so that one passed on to the parents of its widget counts once.
    struct KeySeen {
        int type = 0;
        int key = 0;
        int modifiers = 0;
        quint64 timestamp = 0;
        bool operator==(const KeySeen&) const = default;
    } lastKey_;
};
