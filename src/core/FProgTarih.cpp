/*
 * Lets the user change the program date: the dialog opens on the newest date stored in PTARIH, and
 * a confirmed change inserts another row instead of altering an old one. The constructor does the
 * reading and OnaylaClick the writing, both through the same data module reference. "Onayla" is
 * wired to OnaylaClick rather than made as a result button like "Vazgeç", because its questions
 * and the insert have to run before the window ends.
 */
#include "FProgTarih.h"

#include "DMUnit.h"
#include "TouchParts.h"
#include "platform/command/Command.h"
#include "platform/dialogs/ScreenFit.h"
#include "platform/dialogs/TouchStyle.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {
// Used by the date field and by the messages alike, so the user confirms the date in the form it
// was entered: 5 March 2024 reads 05.03.2024 in both.
const QString ShortDate = QStringLiteral("dd.MM.yyyy");
}

TFProgTarih::TFProgTarih(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , DateTimePicker1(new QDateEdit(this))
    , btnOnayla(new QPushButton(QStringLiteral("Onayla"), this))
    , btnVazgec(dialogs::touch::resultButton(*this, QStringLiteral("Vazgeç"), Rejected))
    , dm_(dm) {
    setObjectName(QStringLiteral("TFProgTarih"));
    setWindowTitle(QStringLiteral("Program tarih ayarı"));
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(ShortDate);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setFont(dialogs::touch::font(16, true));
    DateTimePicker1->setMinimumHeight(dialogs::touch::ButtonHeight);
    btnOnayla->setFont(dialogs::touch::font(14, true));
    btnOnayla->setMinimumSize(dialogs::touch::ButtonWidth, dialogs::touch::ButtonHeight);
    btnOnayla->setDefault(true);
    connect(btnOnayla, &QPushButton::clicked, this, command::slot(this, &TFProgTarih::OnaylaClick));

    // The newest stored date; Null rows are no date (they sort first in a descending order).
    const db::Value newest = dm_.ScalarVar(
        QStringLiteral("SELECT TARIH FROM PTARIH WHERE TARIH IS NOT NULL ORDER BY TARIH DESC LIMIT 1"));
    // When newest is null the field starts on this computer's current date.
    DateTimePicker1->setDate(newest.isNull() ? QDate::currentDate() : newest.toDate());

    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Program  Tarihi ............"), this);
    label->setFont(dialogs::touch::font(14, true));
    row->addWidget(label);
    row->addWidget(DateTimePicker1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOnayla);
    buttons->addWidget(btnVazgec);
    auto* warning = new QLabel(
        QStringLiteral("DİKKAT Tarih Değişikliği tüm sistemdeki işlemlerin tarihini etkileyecektir"), this);
    warning->setWordWrap(true);
    warning->setAlignment(Qt::AlignCenter);
    warning->setFont(dialogs::touch::font(12, true));
    warning->setStyleSheet(QStringLiteral("background-color: #fff2cc; color: #9c0006; padding: 8px;"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(touchparts::titlePanel(QStringLiteral("Program Tarihi"), this));
    layout->addLayout(row);
    layout->addLayout(buttons);
    layout->addWidget(warning);
    dialogs::screen::fit(*this);
    DateTimePicker1->setFocus();
}

// The row is written only after "yes" to the first question and "no" to the second, whose sense is
// reversed; the other answers return early and leave PTARIH as it was.
void TFProgTarih::OnaylaClick() {
    // "Onayla" ends the window whatever the answers, also when storing fails.
    const auto close = qScopeGuard([this] { accept(); });
    const QDate date = DateTimePicker1->date();
    const QString shown = date.toString(ShortDate);
    if (!TDM::Confirm(QStringLiteral("Program Tarihi ") + shown +
                      QStringLiteral(" olarak değiştirilecektir; Emin misiniz ?")))
        return;
    // This question asks whether to give up: "Evet" stops.
    if (TDM::Confirm(QStringLiteral(
            "Bu tüm sistemdeki işlemlerin tarihini etkileyecektir. Vazgeçmek ister misiniz ?")))
        return;
    // The date is bound as a QDate parameter, so ShortDate plays no part in what is stored. If
    // this call throws, the success message below is skipped while the guard still closes the
    // window.
    dm_.ExecNamed(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES (:TARIH)"), {QStringLiteral("TARIH")},
                  {date});
    TDM::Info(QStringLiteral("Program tarihi ") + shown + QStringLiteral(" olarak değiştirildi"));
}
