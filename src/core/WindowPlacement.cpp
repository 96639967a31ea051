/*
 * Turns the INI's monitor section into a placement for the main window. The free window mode is
 * asked first and wins over kiosk mode; when neither is on, the result is just a maximised window.
 * Nothing is moved here: the caller gets the values, and fields that were not determined stay
 * empty.
 */
#include "WindowPlacement.h"

#include "DMUnit.h"

namespace {

const QString Monitor = QStringLiteral("Monitor");
const QString MonitorKey = QStringLiteral("Calisilan Monitor: (0: SOL, 1:SAG)");

// Text such as "12a" or an empty one gives nullopt, which keeps a bad entry apart from a real 0.
std::optional<int> integer(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

TWindowPlacement TWindowPlacement::FromIni(const QList<QRect>& monitors) {
    TWindowPlacement placement;
    if (TDM::IniRead(Monitor, QStringLiteral("Ozel Pencere modu"), QStringLiteral("0")) == u"1") {
        const std::pair<const char*, const char*> keys[] = {
            {"OzelSol", "0"}, {"OzelUst", "0"}, {"OzelEn", "1280"}, {"OzelBoy", "1024"}};
        // Runs parallel to keys: entry i of both must mean the same edge or size.
        std::optional<int>* targets[] = {&placement.left, &placement.top, &placement.width,
                                         &placement.height};
        for (int i = 0; i < 4; ++i) {
            *targets[i] =
                integer(TDM::IniRead(Monitor, QLatin1String(keys[i].first), QLatin1String(keys[i].second)));
            // With "abc" as OzelEn, left and top are already set, width and height stay empty, and
            // frameless remains false because its key is not read any more.
            if (!*targets[i]) {
                placement.message = QStringLiteral("INI dosyasinda gecersiz pencere boyutu girildi.");
                return placement;
            }
        }
        placement.frameless =
            TDM::IniRead(Monitor, QStringLiteral("Pencere Basligini Gizle"), QStringLiteral("1")) == u"1";
        return placement;
    }
    if (TDM::IniRead(Monitor, QStringLiteral("Kiosk modu"), QStringLiteral("1")) == u"1") {
        const std::optional<int> chosen = integer(TDM::IniRead(Monitor, MonitorKey, QStringLiteral("0")));
        int n = chosen.value_or(0);
        // With two monitors, 2 or -1 falls back to 0 just like text that is no number.
        if (!chosen || n < 0 || n >= monitors.size()) {
            n = 0;
            TDM::IniWrite(Monitor, MonitorKey, QStringLiteral("0"));
        }
        placement.frameless = true;
        // False only when the monitor list is empty: the window is then still frameless, but
        // monitor stays -1 and no geometry is set.
        if (n < monitors.size()) {
            placement.monitor = n;
            const QRect& screen = monitors[n];
            placement.left = screen.left();
            placement.top = screen.top();
            placement.width = screen.width();
            placement.height = screen.height();
        }
        return placement;
    }
    placement.maximized = true;
    return placement;
}
