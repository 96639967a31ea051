#pragma once

#include "core/TouchParts.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

// Where a caption of a product button or a group, as FittedCaptions lays it out in an item's rect,
// breaks the rules a cashier relies on: one line per fault, empty when none. The price line is the
// price whole on one line; every line lies within the item; no line is a lone "-"; a word breaks
// only between letters, three on each side; the name is shown whole, or from its first letter
// up to a "…".
inline QStringList captionFaults(const touchparts::FittedCaptions::Fitted& caption, const QRect& itemRect,
                                 const QString& name, const QString& price) {
    using touchparts::FittedCaptions;
    const QRectF area = FittedCaptions::captionArea(itemRect);
    const QFontMetricsF metrics(caption.font);
    const QString shown =
        QStringLiteral("\"%1\" / \"%2\"").arg(caption.lines.join(QStringLiteral(" / ")), caption.price);
    QStringList faults;
    const auto fault = [&](const QString& what) { faults << QStringLiteral("%1: %2").arg(shown, what); };

    if (caption.price != price)
        fault(QStringLiteral("the price line is not \"%1\"").arg(price));
    if (QFontMetricsF(caption.priceFont).horizontalAdvance(caption.price) > area.width())
        fault(QStringLiteral("the price is wider than the button"));
    if (caption.font.pointSizeF() < 7)
        fault(QStringLiteral("the name is in %1 pt").arg(caption.font.pointSizeF()));
    if (caption.height() > area.height())
        fault(QStringLiteral("%1 px of lines in %2 px").arg(caption.height()).arg(area.height()));

    // Letters at the start (or, with fromEnd, the end) of a text, graphemes counted.
    const auto lettersAt = [](const QString& text, bool fromEnd) {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        if (fromEnd)
            graphemes.toEnd();
        int letters = 0;
        for (qsizetype at = fromEnd ? text.size() : 0;;) {
            const qsizetype next = fromEnd ? graphemes.toPreviousBoundary() : graphemes.toNextBoundary();
            if (next < 0 || !text.at(std::min(at, next)).isLetter())
                return letters;
            ++letters;
            at = next;
        }
    };
    QString joined; // the name as shown, broken words joined again
    for (qsizetype i = 0; i < caption.lines.size(); ++i) {
        const QString& line = caption.lines[i];
        if (metrics.horizontalAdvance(line) > area.width())
            fault(QStringLiteral("\"%1\" is wider than the item").arg(line));
        if (line.trimmed() == u"-")
            fault(QStringLiteral("a line holds \"-\" alone"));
        const bool broken = line.endsWith(u'-') && line.size() > 1 && line.at(line.size() - 2).isLetter();
        if (!broken) {
            joined += line + u' ';
            continue;
        }
        const QString next = i + 1 < caption.lines.size() ? caption.lines[i + 1] : QString();
        if (lettersAt(line.chopped(1), true) < 3 || lettersAt(next, false) < 3)
            fault(QStringLiteral("\"%1\" breaks with fewer than three letters on a side").arg(line));
        joined += line.chopped(1);
    }
    joined = joined.trimmed();
    const QString whole = name.simplified();
    const bool cut =
        joined.size() > 1 && joined.endsWith(QChar(0x2026)) && whole.startsWith(joined.chopped(1).trimmed());
    if (joined != whole && !cut)
        fault(QStringLiteral("the name \"%1\" is neither whole nor cut with \"…\"").arg(whole));
    return faults;
}
