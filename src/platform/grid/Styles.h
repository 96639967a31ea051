#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

namespace grid {

// The look of one kind of grid cell: font, text and background colour.
struct CellStyle {
    QFont font;
    QColor text;
    QColor background;
};

// The named grid styles the list and edit windows refer to (CONTENT, HEADER, SELECTION, …).
// The look is sized for touch: large fonts, clear contrast.
namespace styles {

inline const QString Content = QStringLiteral("CONTENT");
inline const QString ContentOdd = QStringLiteral("CONTENTOLD");
inline const QString Header = QStringLiteral("HEADER");
inline const QString Footer = QStringLiteral("FOOTER");
inline const QString Background = QStringLiteral("BACK");
inline const QString Selection = QStringLiteral("SELECTION");
inline const QString Inactive = QStringLiteral("INAKTIVITE");
inline const QString Indicator = QStringLiteral("INDICATOR");
inline const QString IncSearch = QStringLiteral("INCSERC");

// Every registered name, in registration order.
QStringList names();
bool contains(const QString& name);
// The style of that name; an unknown name gives CONTENT.
const CellStyle& get(const QString& name);
// Replaces the look of a name (a window may adjust one at run time).
void set(const QString& name, const CellStyle& style);

} // namespace styles
} // namespace grid
