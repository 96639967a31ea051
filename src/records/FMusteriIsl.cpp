/*
 * Edits one customer card, a row of A_Musteri. The constructor builds the controls, ties them to
 * columns with setFields, and gives the base its rules for saving: the required fields and the
 * queries that look for the code among the customers. SetNewDefaults prepares a new card with a
 * group and a proposed code. A column added to the card has to appear in several places that must
 * agree: the member, the field list, the form layout and the tab chain.
 */
#include "FMusteriIsl.h"

#include "core/DMUnit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

TRecordDesign customerDesign() {
    TRecordDesign design;
    design.table = QStringLiteral("A_Musteri");
    design.rightForm = QStringLiteral("Musteri");
    design.closeQuestion = QStringLiteral("Değişiklikleri kaydetmeden çıkmak istediğinize emin misiniz?");
    design.newId = QStringLiteral("0");
    design.hasNewCommand = false;
    design.reloadAfterSave = false;
    return design;
}

} // namespace

TFMusteriIsl::TFMusteriIsl(TDM& dm, QWidget* parent)
    : TRecordEditWindow(dm, customerDesign(), parent)
    , TXTKODU(new QLineEdit(this))
    , TXTGrup(new QLineEdit(this))
    , TXTUNVAN(new QLineEdit(this))
    , TXTVD(new QLineEdit(this))
    , TXTVDNO(new QLineEdit(this))
    , TXTNOTE(new QLineEdit(this))
    , TXTTEL(new QLineEdit(this))
    , TXTTEL1(new QLineEdit(this))
    , TXTTEL2(new QLineEdit(this))
    , TXTTEL3(new QLineEdit(this))
    , TXTTEL4(new QLineEdit(this))
    , TXTADRES1(new QLineEdit(this))
    , TXTADRES2(new QLineEdit(this))
    , TXTADRES3(new QLineEdit(this))
    , TXTADRES4(new QLineEdit(this))
    , TXTMAIL(new QLineEdit(this))
    , btnKlavye(addKeyboardButton()) {
    setObjectName(QStringLiteral("TFMusteriIsl"));
    setWindowTitle(QStringLiteral("Paket / Müşteri Girişi"));

    // The smaller of the two lengths decides what can reach a column: Grup lets 50 characters be
    // typed and saves 10, while VD stops the typing at 25 although 250 could be saved.
    const auto text = &TRecordField::text;
    // Typed and saved lengths; the saved ones are the columns'.
    setFields({
        text(QStringLiteral("Grup"), TXTGrup, 50, 10),
        codeField(QStringLiteral("Kodu"), TXTKODU, 20, 20),
        text(QStringLiteral("Unvan"), TXTUNVAN, 250, 250),
        text(QStringLiteral("Adres1"), TXTADRES1, 250, 250),
        text(QStringLiteral("Adres2"), TXTADRES2, 60, 250),
        text(QStringLiteral("Adres3"), TXTADRES3, 60, 250),
        text(QStringLiteral("Adres4"), TXTADRES4, 60, 250),
        text(QStringLiteral("VD"), TXTVD, 25, 250),
        text(QStringLiteral("VDNO"), TXTVDNO, 20, 50),
        text(QStringLiteral("TEL"), TXTTEL, 25, 25),
        text(QStringLiteral("TEL1"), TXTTEL1, 25, 25),
        text(QStringLiteral("TEL2"), TXTTEL2, 25, 25),
        text(QStringLiteral("TEL3"), TXTTEL3, 25, 25),
        text(QStringLiteral("TEL4"), TXTTEL4, 25, 25),
        text(QStringLiteral("NOTE"), TXTNOTE, 250, 250),
        creationStampField(),
        // Columns the card neither shows nor edits: set for a new customer, kept by an edit.
        TRecordField::insertOnly(QStringLiteral("LIMIT"), 0),
        TRecordField::insertOnly(QStringLiteral("CARDID"), QStringLiteral("0")),
        TRecordField::insertOnly(QStringLiteral("KTUTAR"), 0),
        TRecordField::insertOnly(QStringLiteral("TICKET"), 0),
        text(QStringLiteral("MAIL"), TXTMAIL, 50, 150),
        editStampField(),
        lockField(),
    });
    RequiredFields = {{TXTKODU, QStringLiteral("Kodu boş bırakılamaz Kodu giriniz."), true},
                      {TXTUNVAN, QStringLiteral("- Ünvan Boş bıralakılaz Ünvan giriniz")}};
    // Both queries compare with code_trim(KODU), so the bound :KODU has to be trimmed the same way
    // to match. The second leaves out the card's own ID: without that, an existing customer saved
    // under its unchanged code would count itself as a duplicate. The first has no such condition
    // and would count the card's own row once it is stored.
    CodeChecks = {
        {QStringLiteral("SELECT COUNT(*) FROM A_Musteri WHERE code_trim(KODU) = :KODU"), TXTKODU, 0, 1,
         QStringLiteral("İşlem Onaylanmadı Nedeni :\r\nNo Kullanılmış!\r\nYeni Kodu girin!")},
        {QStringLiteral("SELECT COUNT(*) FROM A_Musteri WHERE code_trim(KODU) = :KODU AND ID <> :ID"),
         TXTKODU, 0, 0, QStringLiteral("Belirtilen kod daha önce kullanılmış"), false},
    };
    EditFocus = TXTKODU;

    auto* form = new QGridLayout;
    const auto label = [this](const QString& caption) { return new QLabel(caption, this); };
    form->addWidget(label(QStringLiteral("Cari Kodu")), 0, 0);
    form->addWidget(TXTKODU, 0, 1);
    form->addWidget(label(QStringLiteral("Grup")), 0, 2);
    form->addWidget(TXTGrup, 0, 3);
    form->addWidget(label(QStringLiteral("Ünvanı")), 1, 0);
    form->addWidget(TXTUNVAN, 1, 1, 1, 5);
    form->addWidget(label(QStringLiteral("Vergi Dai/No")), 2, 0);
    form->addWidget(TXTVD, 2, 1, 1, 2);
    form->addWidget(TXTVDNO, 2, 3, 1, 3);
    form->addWidget(label(QStringLiteral("Acıklama")), 3, 0);
    form->addWidget(TXTNOTE, 3, 1, 1, 5);
    form->addWidget(label(QStringLiteral("Tel ")), 4, 0);
    // The five phone boxes sit in a layout of their own that spans columns 1 to 5, so they share
    // the width among themselves instead of following the form's columns.
    auto* phones = new QHBoxLayout;
    for (QLineEdit* phone : {TXTTEL, TXTTEL1, TXTTEL2, TXTTEL3, TXTTEL4})
        phones->addWidget(phone);
    form->addLayout(phones, 4, 1, 1, 5);
    form->addWidget(label(QStringLiteral("Adres")), 5, 0);
    // The first address line shares row 5 with its label, and row++ moves on after each line: the
    // four lines take rows 5, 6, 7 and 8, and row is 9 when the mail is placed. Another address
    // line in the loop moves the mail down by itself.
    int row = 5;
    for (QLineEdit* line : {TXTADRES1, TXTADRES2, TXTADRES3, TXTADRES4})
        form->addWidget(line, row++, 1, 1, 5);
    form->addWidget(label(QStringLiteral("Mail")), row, 0);
    form->addWidget(TXTMAIL, row, 1, 1, 5);

    // Follows the form from top to bottom and from left to right within a row; a control moved in
    // the layout has to move here too.
    setTabChain({TXTKODU, TXTGrup, TXTUNVAN, TXTVD, TXTVDNO, TXTNOTE, TXTTEL, TXTTEL1, TXTTEL2, TXTTEL3,
                 TXTTEL4, TXTADRES1, TXTADRES2, TXTADRES3, TXTADRES4, TXTMAIL});

    layOut(form, {760, 520});
}

// The proposed code continues from the customer with the highest ID, not from the highest code. In
// an empty table, or when that customer's code is empty, the text comes out empty and NextCode
// starts from "0". The result is a proposal: whether the code is already taken is what the
// CodeChecks queries look up.
void TFMusteriIsl::SetNewDefaults() {
    TXTGrup->setText(QStringLiteral("PAKET"));
    db::Value last;
    dm_.ScalarVar2(QStringLiteral("SELECT KODU FROM A_Musteri ORDER BY ID DESC LIMIT 1"), last);
    const QString code = last.toString();
    TXTKODU->setText(TDM::NextCode(code.isEmpty() ? QStringLiteral("0") : code));
}
