/*
 * Turns report values into padded text and hands finished lines to a text pane. FormatLine walks a
 * pattern and takes one argument per placeholder; the placeholder's letter, not the argument's
 * type, decides whether the value is read as text or as an amount.
 */
#include "ReportText.h"

QString TFormatArg::text() const {
    if (const auto* text = std::get_if<QString>(&value_))
        return *text;
    if (const auto* number = std::get_if<qint64>(&value_))
        return QString::number(*number);
    return std::get<db::Money>(value_).toEditText();
}

// A whole number is converted, and a text is parsed as typed input; one that does not parse counts
// as a default Money instead of failing.
db::Money TFormatArg::amount() const {
    if (const auto* amount = std::get_if<db::Money>(&value_))
        return *amount;
    if (const auto* number = std::get_if<qint64>(&value_))
        return db::Money::fromInt(*number);
    return db::Money::parseTyped(std::get<QString>(value_)).value_or(db::Money());
}

// One pass over the pattern, in which i jumps to the last character of each placeholder. With
// "%-5s|%3d" and the arguments "Çay" and 7, the result is "Çay", two spaces, "|", two spaces and
// "7".
QString FormatLine(const QString& pattern, const QList<TFormatArg>& args) {
    QString line;
    qsizetype next = 0;
    const qsizetype size = pattern.size();
    for (qsizetype i = 0; i < size; ++i) {
        // A percent sign that ends the pattern is copied as it is.
        if (pattern[i] != u'%' || i + 1 >= size) {
            line += pattern[i];
            continue;
        }
        qsizetype j = i + 1;
        if (pattern[j] == u'%') {
            line += u'%';
            i = j;
            continue;
        }
        const bool leftAligned = pattern[j] == u'-';
        if (leftAligned)
            ++j;
        int width = 0;
        while (j < size && pattern[j].isDigit())
            width = width * 10 + pattern[j++].digitValue();
        // Without a point two decimals apply; a point with no digits after it means none.
        int decimals = 2;
        if (j < size && pattern[j] == u'.') {
            decimals = 0;
            ++j;
            while (j < size && pattern[j].isDigit())
                decimals = decimals * 10 + pattern[j++].digitValue();
        }
        // The pattern ended inside a placeholder: the rest is copied literally and no argument is
        // used up.
        if (j >= size) {
            line += pattern.mid(i);
            break;
        }
        // Missing arguments read as empty text, and surplus ones are ignored.
        const TFormatArg arg = next < args.size() ? args[next] : TFormatArg(QString());
        ++next;
        QString value;
        switch (pattern[j].unicode()) {
        case 'd':
            value = arg.amount().toFixedText(0, false);
            break;
        case 'f':
            value = arg.amount().toFixedText(decimals, false);
            break;
        case 'n':
            value = arg.amount().toFixedText(decimals, true);
            break;
        // Any other letter works like s.
        default:
            value = arg.text();
            break;
        }
        line += leftAligned ? value.leftJustified(width) : value.rightJustified(width);
        i = j;
    }
    return line;
}

QString ShortenText(const QString& text, int maxLength) {
    if (text.size() <= maxLength)
        return text;
    // The max matters because QString::left returns the whole text for a negative length. With a
    // limit of 15, "Mercimek Çorbası" (16 characters) becomes "Mercimek Çorba…".
    return text.left(std::max(0, maxLength - 1)) + QChar(0x2026);
}

void AppendReportLine(QTextEdit* richEdit, const TReportLine& line) {
    AppendRichLine(richEdit, line.text, line.style, line.color);
}
