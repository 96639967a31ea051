/*
 * Lets the user pick a printer by name and hands the name back. The constructor fills the list,
 * the buttons or reject() set the dialog's result, and chosenPrinter() is read after the dialog
 * has ended, since it depends on that result.
 */
#include "FYaziciSec.h"

#include "TouchStyle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {

TFYaziciSec::TFYaziciSec(const QStringList& printers, QWidget* parent)
    : QDialog(parent)
    , cmbYazici(new QComboBox(this))
    , btnYazdir(touch::resultButton(*this, QStringLiteral("Yazdır"), Yazdir))
    , btnKapat(touch::resultButton(*this, QStringLiteral("Kapat"), Kapat)) {
    setObjectName(QStringLiteral("TFYaziciSec"));
    const QString title = QStringLiteral("Yazici Secimi");
    setWindowTitle(title);
    setMinimumSize(356, 176);
    auto* caption = new QLabel(title, this);
    caption->setFont(touch::font(16, true));
    caption->setAlignment(Qt::AlignCenter);
    cmbYazici->setObjectName(QStringLiteral("cmbYazici"));
    // Without typing, the current text can only be one of the given names, or empty when there are
    // none.
    cmbYazici->setEditable(false);
    cmbYazici->setFont(touch::font(14));
    cmbYazici->setMinimumHeight(touch::ButtonHeight);
    // A combo box that was empty selects the first item added to it, which makes the first printer
    // the default.
    cmbYazici->addItems(printers);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnYazdir);
    buttons->addWidget(btnKapat);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(caption);
    layout->addWidget(cmbYazici);
    layout->addLayout(buttons);
}

// The selection alone does not count: after "Kapat", or before any answer, the result is not
// Yazdir and the name stays back.
QString TFYaziciSec::chosenPrinter() const {
    return result() == Yazdir ? cmbYazici->currentText() : QString();
}

// Escape and the close box end with Kapat in place of QDialog's 0, so closing and "Kapat" look the
// same to the caller.
void TFYaziciSec::reject() {
    done(Kapat);
}

} // namespace dialogs
