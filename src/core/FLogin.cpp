#include "FLogin.h"

#include "DMUnit.h"
#include "MainFormShared.h"
#include "TouchParts.h"
#include "platform/command/Command.h"
#include "platform/db/ConnParams.h"
#include "platform/db/DbError.h"
#include "platform/db/ErrorText.h"
#include "platform/dialogs/ScreenFit.h"
#include "platform/dialogs/TouchStyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFLogin::TFLogin(TDM& dm, TBilgiler& bilgiler, QWidget* parent)
    : QDialog(parent)
    , List_GarsonSec(new QListWidget(this))
    , txtPass(touchparts::passwordBox(this))
    , btnGiris(new QPushButton(QStringLiteral("Giriş"), this))
    , btnKapat(new QPushButton(QStringLiteral("Kapat"), this))
    , dm_(dm)
    , bilgiler_(bilgiler) {
    setObjectName(QStringLiteral("TFLogin"));
    setWindowTitle(QStringLiteral("Login"));
    List_GarsonSec->setObjectName(QStringLiteral("List_GarsonSec"));
    List_GarsonSec->setFont(dialogs::touch::font(16, true));
    List_GarsonSec->setStyleSheet(QStringLiteral("QListWidget::item { min-height: 48px; }"));
    List_GarsonSec->setMinimumWidth(280);
    txtPass->setObjectName(QStringLiteral("txtPass"));
    connect(List_GarsonSec, &QListWidget::itemClicked, this, [this] { txtPass->setFocus(); });

    QGridLayout* keys = touchparts::keypadGrid(
        {"1", "2", "3", "4", "5", "6", "7", "8", "9", "Sil", "0", "/"}, 3, this, keypad,
        [this](const QString& caption) { TfMainFormShared::TouchKey(txtPass, caption); });
    for (QPushButton* button : {btnGiris, btnKapat}) {
        button->setFont(dialogs::touch::font(14, true));
        button->setMinimumSize(dialogs::touch::ButtonWidth, dialogs::touch::ButtonHeight);
    }
    btnGiris->setDefault(true);
    btnKapat->setAutoDefault(false);
    connect(btnGiris, &QPushButton::clicked, this, command::slot(this, &TFLogin::GirisClick));
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);

    auto* sifre = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Sifre : "), this);
    label->setFont(dialogs::touch::font(16, true));
    sifre->addWidget(label);
    sifre->addWidget(txtPass);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnGiris);
    buttons->addWidget(btnKapat);
    auto* right = new QVBoxLayout;
    right->addLayout(sifre);
    right->addLayout(keys);
    right->addLayout(buttons);
    auto* body = new QHBoxLayout;
    body->addWidget(List_GarsonSec, 1);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(touchparts::titlePanel(QStringLiteral("Korvalis Tezgo 2025"), this));
    layout->addLayout(body);
    dialogs::screen::fit(*this);
}

bool TFLogin::ConnectAndFill() {
    dm_.ConnStr = TDM::BuildConnStr();
    dm_.Conn.setConnInfo(dm_.ConnStr);
    dm_.Conn.setConnectTimeout(TDM::ConnectTimeoutSeconds);
    try {
        // The connection sets the day-first date reading on every connect, reconnects included.
        dm_.Connect(true);
    } catch (const db::DbError& e) {
        // One line per failure: the server's message may span several. A string that is not read
        // (libpq cannot read it, or its password may have run into its other parts) is left out
        // whole: its refusal says which key or part to check. Of a string holding a secret, the
        // connection has already put the terminal's reason in place of the client library's.
        const QString connStr = db::connInfoWithoutSecrets(dm_.ConnStr);
        const QString line =
            (connStr.isEmpty() ? QString() : connStr + QStringLiteral(" - ")) + e.message().simplified();
        try {
            TDM::AppendExeLog(line);
        } catch (const std::exception& logError) {
            // The connect failure is still told below; the daily log keeps both texts.
            TDM::WriteLog(line + QStringLiteral(" / ") + QString::fromUtf8(logError.what()));
        }
        TDM::Info(QStringLiteral("Hata, Veritabanina baglanilamadi.\r\n") + db::userMessage(e));
        return false;
    }
    dm_.LogIfSuperuser();
    FillUserList();
    return true;
}

void TFLogin::FillUserList() {
    List_GarsonSec->clear();
    for (const TGarson& user : dm_.SignInUsers()) {
        auto* item = new QListWidgetItem(user.Adi, List_GarsonSec);
        item->setData(Qt::UserRole, user.Kodu);
    }
    if (List_GarsonSec->count() > 0) {
        List_GarsonSec->setCurrentRow(0);
        txtPass->setFocus();
    }
}

void TFLogin::GirisClick() {
    const QList<QListWidgetItem*> selected = List_GarsonSec->selectedItems();
    if (selected.isEmpty())
        return;
    const QString code = selected.first()->data(Qt::UserRole).toString();
    if (code.isEmpty())
        return;
    if (!dm_.SignIn(code, selected.first()->text(), txtPass->text(), bilgiler_)) {
        TDM::Info(QStringLiteral("Yanlis sifre girdiniz."));
        return;
    }
    accept();
}
