/*
 * Builds the two-choice window and gives each button the Answer value it stands for. All three
 * buttons are made whatever the arguments are, and the ones not wanted are hidden, so the public
 * pointers can be used in every case. The caller reads the outcome from the dialog's result.
 */
#include "FTelCari.h"

#include "DialogService.h"
#include "TouchStyle.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {

TFTelCari::TFTelCari(const QString& title, const QString& choice1, const QString& choice2, bool showCancel,
                     QWidget* parent)
    : QDialog(parent)
    , pnlCapt(new QLabel(title, this))
    , F1(touch::resultButton(*this, choice1, First))
    , F2(touch::resultButton(*this, choice2, Second))
    , btnKapat(touch::resultButton(*this, QStringLiteral("Vazgeç"), Cancel)) {
    setObjectName(QStringLiteral("TFTelCari"));
    setWindowTitle(QStringLiteral("Seçim Form"));
    setMinimumSize(320, 270);
    pnlCapt->setObjectName(QStringLiteral("pnlCapt"));
    pnlCapt->setTextFormat(Qt::PlainText);
    pnlCapt->setFont(touch::font(16, true));
    pnlCapt->setAlignment(Qt::AlignCenter);
    pnlCapt->setWordWrap(true);
    F1->setObjectName(QStringLiteral("F1"));
    F2->setObjectName(QStringLiteral("F2"));
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    for (QPushButton* choice : {F1, F2}) {
        choice->setFont(touch::font(18, true));
        choice->setMinimumHeight(60);
    }
    // A hidden button takes no room in the layout, so without choice2 the first choice stands
    // alone.
    F2->setVisible(!choice2.isEmpty());
    btnKapat->setVisible(showCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(pnlCapt);
    layout->addWidget(F1);
    layout->addWidget(F2);
    // The stretch takes up spare height and keeps "Vazgeç" at the bottom edge, away from the
    // choices.
    layout->addStretch(1);
    layout->addWidget(btnKapat);
}

// Holds for Escape too, and also when F2 is hidden: Second then means that the window was closed
// without a choice.
void TFTelCari::reject() {
    done(Second);
}

} // namespace dialogs
