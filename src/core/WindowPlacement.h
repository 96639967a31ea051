#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <optional>

// Where the main window goes, from the section Monitor of the terminal's INI file:
// - free window ("Ozel Pencere modu" = "1"): left, top, width and height from the INI, taken in
//   that order until one is no integer (then a message, and the rest keeps its design value);
//   "Pencere Basligini Gizle" = "1" then drops the border and caption;
// - kiosk ("Kiosk modu" = "1"): without border on the whole chosen monitor; a monitor number that
//   is no integer or names no monitor counts as 0 and "0" is written back;
// - otherwise a normal, sizeable, maximised window.
struct TWindowPlacement {
    std::optional<int> left, top, width, height;
    bool frameless = false;
    bool maximized = false;
    // The monitor the window goes on; -1 leaves it to the windowing system.
    int monitor = -1;
    // A plain message for the user about the INI values; empty when they are good.
    QString message;

    // Reads (and so writes back) the INI keys; monitors are the screens' geometries in the
    // system's order.
    static TWindowPlacement FromIni(const QList<QRect>& monitors);
};
