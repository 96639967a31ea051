/*
 * Edits one row of A_MusIslem through a form whose controls are tied to columns by the list given
 * to setFields. The date takes a path of its own: the picker shows the day, storedTime_ keeps the
 * time beside it, and dateField joins the two again. SetNewDefaults fills the counter and the
 * amounts of a new movement, while its customer and department are set from outside through the
 * public fields.
 */
#include "FMusteriHareketIsl.h"

#include "core/DMUnit.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

TRecordDesign movementDesign() {
    TRecordDesign design;
    design.table = QStringLiteral("A_MusIslem");
    design.rightForm = QStringLiteral("Musteri");
    design.newId = QStringLiteral("0");
    design.hasNewCommand = false;
    return design;
}

} // namespace

TFMusteriHareketIsl::TFMusteriHareketIsl(TDM& dm, QWidget* parent)
    : TRecordEditWindow(dm, movementDesign(), parent)
    , TXTKODU(new QLineEdit(this))
    , TXTACOUNTER(new QLineEdit(this))
    , TXTTARIH(new QDateEdit(this))
    , TXTDEPT(new QLineEdit(this))
    , TXTENO(new QLineEdit(this))
    , TXTBORC(new QLineEdit(this))
    , TXTALACAK(new QLineEdit(this))
    , TXTACIKLAMA(new QLineEdit(this))
    , btnKlavye(addKeyboardButton()) {
    setObjectName(QStringLiteral("TFMusteriHareketIsl"));
    setWindowTitle(QStringLiteral("Müşteri Hareket İşlemleri"));
    // Read-only for the user but still part of what is saved: the code is filled by the window
    // that opens the editor, the counter by SetNewDefaults or the stored row.
    TXTKODU->setReadOnly(true);
    TXTACOUNTER->setReadOnly(true);
    TXTTARIH->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    TXTTARIH->setCalendarPopup(true);
    for (QLineEdit* amount : {TXTBORC, TXTALACAK})
        amount->setAlignment(Qt::AlignRight);

    const auto text = &TRecordField::text;
    TRecordField document = text(QStringLiteral("ENO"), TXTENO, 250, 0);
    document.value = nullptr; // shown, never saved: the payment's text stays as it wrote it
    TRecordField counter = text(QStringLiteral("ACOUNTER"), TXTACOUNTER, 10, 0);
    // The counter goes out as a number, not as text. toInt gives 0 for text that is no number, so
    // " 12 " becomes 12 and an empty field becomes 0.
    counter.value = [this]() -> db::Value { return TXTACOUNTER->text().trimmed().toInt(); };
    setFields({
        text(QStringLiteral("KODU"), TXTKODU, 20, 20),
        dateField(),
        counter,
        text(QStringLiteral("DEPT"), TXTDEPT, 20, 20),
        TRecordField::amount(QStringLiteral("BORC"), TXTBORC, 2, 16),
        TRecordField::amount(QStringLiteral("ALACAK"), TXTALACAK, 2, 16),
        creationStampField(),
        text(QStringLiteral("ACIKLAMA"), TXTACIKLAMA, 250, 150),
        document,
        editStampField().uncompared(),
        lockField().uncompared(),
    });
    EditFocus = TXTTARIH;

    auto* form = new QGridLayout;
    const auto label = [this](const QString& caption) { return new QLabel(caption, this); };
    form->addWidget(label(QStringLiteral("Cari Kodu..............")), 0, 0);
    form->addWidget(TXTKODU, 0, 1);
    form->addWidget(TXTACOUNTER, 0, 2);
    form->addWidget(label(QStringLiteral("Tarih..............")), 1, 0);
    form->addWidget(TXTTARIH, 1, 1);
    form->addWidget(label(QStringLiteral("Dept Kodu.............")), 2, 0);
    form->addWidget(TXTDEPT, 2, 1);
    form->addWidget(label(QStringLiteral("Evrak No.....................")), 3, 0);
    form->addWidget(TXTENO, 3, 1, 1, 2);
    form->addWidget(label(QStringLiteral("Borç.....................")), 4, 0);
    form->addWidget(TXTBORC, 4, 1);
    form->addWidget(label(QStringLiteral("Alacak.....................")), 5, 0);
    form->addWidget(TXTALACAK, 5, 1);
    form->addWidget(label(QStringLiteral("Acıklama")), 6, 0);
    form->addWidget(TXTACIKLAMA, 6, 1, 1, 2);
    form->setColumnStretch(1, 1);

    setTabChain({TXTENO, TXTDEPT, TXTKODU, TXTACIKLAMA, TXTTARIH, TXTBORC, TXTALACAK, TXTACOUNTER});

    layOut(form, {640, 460});
}

// The three lambdas load the date, start a new one and read it back. A movement stored on the 5th
// at 14:30 puts the 5th in the picker and 14:30 in storedTime_; picking the 7th then reads back as
// the 7th at 14:30. They capture this, so the field must not outlive the window.
TRecordField TFMusteriHareketIsl::dateField() {
    TRecordField field{QStringLiteral("TARIH"),
                       [this](const db::Value& stored) {
                           // A null or unreadable date shows today, with midnight as its time.
                           // Both the picker and storedTime_ are set in either case, so nothing of
                           // a row loaded earlier remains.
                           const QDateTime moment = stored.toDateTime();
                           TXTTARIH->setDate(moment.isValid() ? moment.date() : dm_.Clock().date());
                           storedTime_ = moment.isValid() ? moment.time() : QTime(0, 0);
                       },
                       [this] {
                           TXTTARIH->setDate(dm_.Clock().date());
                           storedTime_ = QTime(0, 0);
                       },
                       [this]() -> db::Value { return QDateTime(TXTTARIH->date(), storedTime_); }};
    // An edit changes the day alone: the time of day stays as the server holds it, to the
    // microsecond, so an edit that keeps the day writes back the same moment.
    field.updateExpression =
        QStringLiteral("CAST(:TARIH AS date) + COALESCE(CAST(TARIH AS time), TIME '00:00')");
    // In the update expression the day comes from the parameter and the time from the row itself;
    // a row whose TARIH is NULL has no time to keep and gets 00:00.
    return field;
}

// With zeros in place the user fills in one side: 250 typed as BORC leaves ALACAK at 0 instead of
// empty.
void TFMusteriHareketIsl::SetNewDefaults() {
    TXTACOUNTER->setText(QStringLiteral("0"));
    TXTBORC->setText(QStringLiteral("0"));
    TXTALACAK->setText(QStringLiteral("0"));
}
