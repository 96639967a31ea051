/*
 * Collects scale text that may arrive in pieces of any size, cuts it at each LF and passes every
 * usable line with its weight to OnWeight. FBuffer holds the unfinished line between calls, and
 * FDropping remembers that the start of this line was already thrown away.
 */
#include "uTeraziCore.h"

#include <QRegularExpression>

namespace {

// Blanks and control characters (a scale may frame its lines with STX/ETX) around the line.
QString trimmedLine(const QString& line) {
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && line[begin] <= u' ')
        ++begin;
    while (end > begin && line[end - 1] <= u' ')
        --end;
    return line.mid(begin, end - begin);
}

} // namespace

void TTeraziCore::Feed(const QString& text) {
    if (Paused)
        return;
    FBuffer += text;
    qsizetype lf;
    while ((lf = FBuffer.indexOf(u'\n')) >= 0) {
        const QString line = FBuffer.left(lf);
        FBuffer.remove(0, lf + 1);
        // While dropping, this LF only ends the over-long line: its tail is discarded and the next
        // line counts again.
        if (FDropping || line.size() > MaxLineLength) {
            FDropping = false;
            continue;
        }
        report(line);
    }
    // No LF is left in the buffer here, so this is one unfinished line that is already too long.
    if (FBuffer.size() > MaxLineLength) {
        FBuffer.clear();
        FDropping = true;
    }
}

void TTeraziCore::report(QString line) const {
    line = trimmedLine(line.remove(u'\r'));
    if (line.isEmpty())
        return;
    const db::Money weight = ParseWeight(line);
    if (OnWeight)
        OnWeight(line, weight);
}

db::Money TTeraziCore::ParseWeight(const QString& line) {
    // "+ 1.250 kg" is reduced to "1.250"; "1.2.3" passes this filter but fails the number pattern
    // and gives 0.
    static const QRegularExpression notKept(QStringLiteral("[^-.0-9]"));
    static const QRegularExpression number(QStringLiteral("^-?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QString kept = QString(line).remove(notKept);
    if (!number.match(kept).hasMatch())
        return {};
    const std::optional<db::Money> weight = db::Money::parse(kept);
    if (!weight || *weight < db::Money())
        return {};
    return weight->rounded(3);
}
