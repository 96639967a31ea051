#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;
class TDM;

// The invoiced-only view of a report window. While the AYAR setting X Raporu / "Faturalı rapor"
// is "1" the window counts only invoiced bills (FATURALI = 1); a key press with Shift lifts the
// limit for the queries run while Shift is held and a key release without Shift restores it.
// The setting is read once, when the window opens: a key event never reaches the server. The
// window is told the view through apply.
class TInvoicedOnly : public QObject {
    Q_OBJECT
public:
    enum class View {
        // The setting is off: the window's own choice of bills.
        Unlimited,
        // The setting is on: invoiced bills only.
        Invoiced,
        // The setting is on and Shift is held: the limit is lifted.
        Lifted,
    };

    // Reads the setting and applies it at once; then watches the keys of the window's widgets.
    // Runs where the window's opening runs, inside its command.
    TInvoicedOnly(TDM& dm, QWidget& window, std::function<void(View view)> apply);

    static bool SettingOn(TDM& dm);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyShift(const QKeyEvent& event);

    QWidget& window_;
    std::function<void(View)> apply_;
    const bool settingOn_;
    // The last key event seen, so that one passed on to the parents of its widget counts once.
    struct KeySeen {
        int type = 0;
        int key = 0;
        int modifiers = 0;
        quint64 timestamp = 0;
        bool operator==(const KeySeen&) const = default;
    } lastKey_;
};
