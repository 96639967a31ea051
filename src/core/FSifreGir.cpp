/*
 * Shows a password field with two result buttons and leaves the judging of the entry to the
 * caller. Nothing here reads or compares the text; txtPass is public, so the caller can take it
 * once the dialog has been accepted and before it is destroyed.
 */
#include "FSifreGir.h"

#include "TouchParts.h"
#include "platform/dialogs/ScreenFit.h"
#include "platform/dialogs/TouchStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFSifreGir::TFSifreGir(QWidget* parent)
    : QDialog(parent)
    , txtPass(touchparts::passwordBox(this))
    , btnOnayla(dialogs::touch::resultButton(*this, QStringLiteral("Onayla"), Accepted))
    , btnVazgec(dialogs::touch::resultButton(*this, QStringLiteral("Vazgeç"), Rejected)) {
    setObjectName(QStringLiteral("TFSifreGir"));
    setWindowTitle(QStringLiteral("Yönetici Sifresi"));
    btnOnayla->setDefault(true);
    txtPass->setObjectName(QStringLiteral("txtPass"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOnayla);
    buttons->addWidget(btnVazgec);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(touchparts::titlePanel(QStringLiteral("Yönetici Sifresi"), this));
    layout->addWidget(txtPass);
    layout->addLayout(buttons);
    // Set before the fit below, which then works with the final minimum width.
    setMinimumWidth(360);
    dialogs::screen::fit(*this);
    txtPass->setFocus();
}
