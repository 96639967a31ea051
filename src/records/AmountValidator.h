#pragma once

#include <QValidator>

// What an amount box lets the user type: an optional minus, at most wholeDigits digits, and a
// decimal comma with at most `decimals` digits after it; no group separators. A dot typed while
// the box has no comma is the decimal sign (the numeric keypad gives a dot on many keyboards) and
// the box shows it as a comma, so that what the box shows is what a save stores. A key that is
// refused for a reason the user may not see tells it in a short hint.
class TAmountValidator : public QValidator {
    Q_OBJECT
public:
    static inline const QString SecondSeparatorHint =
        QStringLiteral("Ondalık ayırıcı (virgül) zaten yazıldı.");

    TAmountValidator(int decimals, int wholeDigits, QObject* parent);

    State validate(QString& input, int& pos) const override;

    // "En çok 14 tam basamak yazılabilir."
    QString wholeDigitsHint() const;
    // "Virgülden sonra en çok 2 basamak yazılabilir."
    QString decimalsHint() const;

signals:
    // A key or a pasted text was refused; hint says why.
    void refused(const QString& hint) const;

private:
    int decimals_;
    int wholeDigits_;
};
