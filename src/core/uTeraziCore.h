#pragma once

#include "platform/db/Money.h"

#include <QString>
#include <functional>

// Cuts the text a scale sends into lines ended by LF and reads the weight out of each.
class TTeraziCore {
public:
    // A longer line is a device fault: it is dropped whole, and the buffer never grows past it.
    static constexpr qsizetype MaxLineLength = 4096;

    using TWeightEvent = std::function<void(const QString& raw, db::Money weight)>;

    // Called once per non-empty line with the line (CRs removed, trimmed) and its weight.
    TWeightEvent OnWeight;
    // While set, received text is ignored.
    bool Paused = false;

    void Feed(const QString& text);

    // The number formed by the line's "-", "." and digits, in their order, in kilograms with
    // three decimals; a text that is no number, and a negative number, give 0.
    static db::Money ParseWeight(const QString& line);

private:
    void report(QString line) const;

    QString FBuffer;
    // The start of an over-long line was dropped: its rest, up to the next LF, is dropped too.
    bool FDropping = false;
};
