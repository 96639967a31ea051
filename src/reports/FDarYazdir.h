#pragma once

#include <QColor>
#include <QDialog>
#include <functional>

class QPushButton;
class QTextEdit;
class QWidget;

enum class TFontStyle { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

// Appends one line at the end of a rich edit in a style and colour; an invalid colour is the
// system's window-text colour. An empty text appends an empty line.
void AppendRichLine(QTextEdit* richEdit, const QString& text, TFontStyles style = {},
                    const QColor& color = {});
// The lines of a rich edit as they print: its text without styles, one entry per line.
QStringList RichLines(const QTextEdit* richEdit);
// Fills a report pane anew: build writes the whole text into a pane of its own, and only a text
// written to its end takes the place of the pane's. When build throws (the server out of reach
// halfway), the pane keeps what it showed and the error goes on to the caller.
void RefillPane(QTextEdit* pane, const std::function<void(QTextEdit*)>& build);

// "Seçimli Raporlar": a document its creator writes line by line (AppendRichLine into RE),
// printed as plain text lines. Shown without waiting; it frees itself when closed.
//
//     auto* window = new TFDarYazdir;
//     AppendRichLine(window->RE, QStringLiteral("Toplam"), TFontStyle::Bold);
//     window->show();
class TFDarYazdir : public QDialog {
    Q_OBJECT
public:
    explicit TFDarYazdir(QWidget* parent = nullptr);

    QWidget* pnlCapt;
    QPushButton* btnYazdir;
    QPushButton* bkapat;
    QTextEdit* RE;

    // The lines of RE as they print.
    QStringList Lines() const;
    // "Yazdir": the lines on the printer the user chooses; styles and colours do not print.
    void btnYazdirClick();
};
