/*
 * Judges the whole text of an amount box after each edit and turns a lone dot into the decimal
 * comma. The refused signal carries a hint for a second separator or too many digits; other bad
 * characters are refused silently.
 */
#include "AmountValidator.h"

#include <QRegularExpression>

TAmountValidator::TAmountValidator(int decimals, int wholeDigits, QObject* parent)
    : QValidator(parent)
    , decimals_(decimals)
    , wholeDigits_(wholeDigits) {}

QString TAmountValidator::wholeDigitsHint() const {
    return QStringLiteral("En çok %1 tam basamak yazılabilir.").arg(wholeDigits_);
}

QString TAmountValidator::decimalsHint() const {
    return QStringLiteral("Virgülden sonra en çok %1 basamak yazılabilir.").arg(decimals_);
}

QValidator::State TAmountValidator::validate(QString& input, int& /*pos*/) const {
    static const QRegularExpression shape(QStringLiteral("^-?(\\d*)(,(\\d*))?$"));
    const qsizetype dot = input.indexOf(u'.');
    if (dot >= 0) {
        if (input.contains(u',') || input.indexOf(u'.', dot + 1) >= 0) {
            emit refused(SecondSeparatorHint);
            return Invalid;
        }
        // Written through the reference, so the box itself changes: "12.5" becomes "12,5", with 2
        // whole digits and 1 decimal.
        input[dot] = u',';
    }
    const QRegularExpressionMatch parts = shape.match(input);
    if (!parts.hasMatch())
        return Invalid;
    if (parts.capturedLength(1) > wholeDigits_) {
        emit refused(wholeDigitsHint());
        return Invalid;
    }
    if (parts.capturedLength(3) > decimals_) {
        emit refused(decimalsHint());
        return Invalid;
    }
    // Without a digit, as in "", "-" or ",", typing may go on but the amount is not yet complete.
    return parts.capturedLength(1) + parts.capturedLength(3) == 0 ? Intermediate : Acceptable;
}
