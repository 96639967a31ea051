#pragma once

#include "FDarYazdir.h"
#include "platform/db/Money.h"

#include <QColor>
#include <QList>
#include <QString>
#include <variant>

class QTextEdit;

// One value of a text-report pattern: a text, a whole number or an amount.
class TFormatArg {
public:
    TFormatArg(const QString& text)
        : value_(text) {}
    TFormatArg(const char* text)
        : value_(QString::fromUtf8(text)) {}
    TFormatArg(int number)
        : value_(qint64(number)) {}
    TFormatArg(qint64 number)
        : value_(number) {}
    TFormatArg(db::Money amount)
        : value_(amount) {}

    QString text() const;
    db::Money amount() const;

private:
    std::variant<QString, qint64, db::Money> value_;
};

// Writes a line of a text report from a pattern: %s a text, %Ns padded on the left and %-Ns on
// the right to N characters, %Nd a whole number, %N.Df a number with D decimals, %N.Dn the same
// with group dots, %% a percent sign; numbers with the decimal comma. A value longer than its
// width is never cut.
QString FormatLine(const QString& pattern, const QList<TFormatArg>& args);

// The text when it has at most maxLength characters, else its first maxLength - 1 characters and
// "…", so that a name fits its column.
QString ShortenText(const QString& text, int maxLength);

// One line of a text report with the style and colour it shows in; an invalid colour is the
// pane's text colour.
struct TReportLine {
    QString text;
    TFontStyles style = {};
    QColor color = {};

    bool operator==(const TReportLine& other) const {
        return text == other.text && style == other.style && color == other.color;
    }
};

namespace reportcolors {
inline const QColor Teal{0, 128, 128};
inline const QColor Navy{0, 0, 128};
inline const QColor Purple{128, 0, 128};
inline const QColor Green{0, 128, 0};
inline const QColor Grey{128, 128, 128};
inline const QColor Maroon{128, 0, 0};
inline const QColor Olive{128, 128, 0};
} // namespace reportcolors

// Appends one report line at the end of a pane (AppendRichLine).
void AppendReportLine(QTextEdit* richEdit, const TReportLine& line);
