/*
 * Edits one report definition of RAPOR as a form whose boxes are tied to columns by the field list
 * given to setFields. The base window loads, checks and saves by that list, by RequiredFields and
 * by CodeChecks. The number box feeds two columns, FISID and, for a new definition, ID. Validate
 * adds the one check the base lacks, that the number is a whole number, and SetNewDefaults
 * proposes the next number.
 */
#include "FRaporIsl.h"

#include "core/DMUnit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <climits>

namespace {

// The record is stored in RAPOR and its rights are looked up under "Rapor", the same form name the
// list window uses.
TRecordDesign definitionDesign() {
    TRecordDesign design;
    design.table = QStringLiteral("RAPOR");
    design.rightForm = QStringLiteral("Rapor");
    design.changePiece = QStringLiteral("%1: %2 --> %3 / ");
    design.reloadAfterSave = false;
    return design;
}

// Gives no value for text that is not entirely an integer after trimming: " 12 " yields 12, while
// "", "12a" and "3000000000", which is too large for an int, yield nothing. Callers can thus tell
// a typed 0 from a failed conversion.
std::optional<int> wholeNumber(const QLineEdit* edit) {
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A number typed as text, written as an integer (a check has refused any other text before).
TRecordField numberField(const QString& column, QLineEdit* edit) {
    // Starts from an ordinary text field and replaces only how the value is read, so the column
    // gets an integer instead of a string. Text that is no number gives an empty value. The
    // function keeps the pointer to the box, which must live as long as the field.
    TRecordField field = TRecordField::text(column, edit, 32767);
    field.value = [edit]() -> db::Value {
        const std::optional<int> value = wholeNumber(edit);
        return value ? db::Value(*value) : db::Value();
    };
    return field;
}

// Shared by both uniqueness checks, so a new and an edited definition are refused with the same
// words.
const QString NumberUsed =
    QStringLiteral("İşlem Onaylanmadı Nedeni ?\r\nNo Kullanılmış!\r\nYeni Kodu giriniz!");

} // namespace

TfRaporIsl::TfRaporIsl(TDM& dm, QWidget* parent)
    : TRecordEditWindow(dm, definitionDesign(), parent)
    , TXTFISID(new QLineEdit(this))
    , TXTRAPORADI(new QLineEdit(this))
    , TXTRAPORICERIK(new QLineEdit(this))
    , TXTSIRA(new QLineEdit(this))
    , CBAKTIF(new QCheckBox(this)) {
    setObjectName(QStringLiteral("TfRaporIsl"));
    setWindowTitle(QStringLiteral("Rapor Tanımlama İşlemleri"));
    // At most nine digits are accepted, so the largest order is 999999999, which fits an int and
    // cannot overflow in wholeNumber. Empty text also passes the pattern; the required-field entry
    // refuses it. The number box has no such validator and is checked in Validate.
    TXTSIRA->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), TXTSIRA));

    // A new definition's ID is its number; an edit keeps the ID (and the layout file) it has.
    const TRecordField id{QStringLiteral("ID"),
                          nullptr,
                          nullptr,
                          [this]() -> db::Value {
                              // Reads the same box as FISID, so both columns of a new definition
                              // get the same number: 17 typed gives ID 17 and FISID 17.
                              const std::optional<int> value = wholeNumber(TXTFISID);
                              return value ? db::Value(*value) : db::Value();
                          },
                          false,
                          false};
    TRecordField sira = numberField(QStringLiteral("SIRA"), TXTSIRA);
    sira.clear = nullptr; // a new definition keeps the order typed last
    // Every save moves the definition to the terminal's module.
    const TRecordField modul{QStringLiteral("MODUL"),
                             nullptr,
                             nullptr,
                             []() -> db::Value { return QStringLiteral("A"); },
                             true,
                             false};
    setFields({
        id,
        numberField(QStringLiteral("FISID"), TXTFISID),
        TRecordField::text(QStringLiteral("RAPORADI"), TXTRAPORADI, 50, 50),
        TRecordField::text(QStringLiteral("RAPORICERIK"), TXTRAPORICERIK, 30, 50).uncompared(),
        TRecordField::check(QStringLiteral("AKTIF"), CBAKTIF).uncompared(),
        sira,
        creationStampField(),
        modul,
        // The change text names this column with a small s.
        TRecordField::text(QStringLiteral("sonTarihKullanici"), txtSonTarihKullanici, 70, 70),
        lockField().uncompared(),
    });
    // In the checks below, the two figures limit the count for a new and for an edited definition.
    // A limit of 0 refuses any match and INT_MAX lets every count pass, so each query matters in
    // one case only. Changing definition 5 to number 9 counts the rows with FISID 9 and an ID
    // other than 5; a row that merely has ID 9 does not stop it, because the edit keeps ID 5.
    RequiredFields = {{TXTFISID, QStringLiteral("FISID boş bırakılamaz Kodu giriniz.")},
                      {TXTRAPORADI, QStringLiteral("RAPORADI boş bırakılamaz Kodu giriniz.")},
                      {TXTRAPORICERIK, QStringLiteral("- RAPORICERIK Boş bıralakılaz , giriniz")},
                      {TXTSIRA, QStringLiteral("- SIRA Boş bırakılamaz , giriniz")}};
    // Numbers are unique over the definitions of every module; a new definition also takes the
    // number as its ID, which must be free as well.
    CodeChecks = {
        {QStringLiteral("SELECT COUNT(*) FROM RAPOR WHERE FISID = :FISID OR ID = :FISID"), TXTFISID, 0,
         INT_MAX, NumberUsed},
        {QStringLiteral("SELECT COUNT(*) FROM RAPOR WHERE FISID = :FISID AND ID <> :ID"), TXTFISID, INT_MAX,
         0, NumberUsed},
    };
    EditFocus = TXTRAPORADI;

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("FisId No ......"), TXTFISID);
    form->addRow(QStringLiteral("Rapor Adı  :"), TXTRAPORADI);
    form->addRow(QStringLiteral("Rapor İçerik :"), TXTRAPORICERIK);
    form->addRow(QStringLiteral("Sıra :"), TXTSIRA);
    form->addRow(QStringLiteral("Aktif : "), CBAKTIF);
    auto* layout = new QVBoxLayout(this);
    // The record panel and the command bar come from the base window; the stretch between form and
    // bar keeps the bar at the bottom.
    layout->addWidget(recordPanel());
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addWidget(commandBar());
    resize(560, 360);
}

// The base checks go first and their failure ends the validation, so an empty number is reported
// as missing and not as a wrong number. Text such as "12a" is filled in and gets past the required
// check; it is refused here, before numberField would turn it into an empty value.
bool TfRaporIsl::Validate() {
    if (!TRecordEditWindow::Validate())
        return false;
    if (wholeNumber(TXTFISID))
        return true;
    TDM::Info(QStringLiteral("FISID tam sayı olmalıdır."));
    TXTFISID->setFocus();
    return false;
}

void TfRaporIsl::SetNewDefaults() {
    CBAKTIF->setChecked(true);
    // COALESCE covers the empty table, where MAX gives null: the first number is 1, and after a
    // greatest number of 41 it is 42. No module is filtered, in line with the uniqueness check.
    // The number is a proposal and reserves nothing; if it is taken in the meantime, or exists as
    // an ID, the check refuses it.
    TXTFISID->setText(
        QString::number(dm_.ScalarInt(QStringLiteral("SELECT COALESCE(MAX(FISID), 0) + 1 FROM RAPOR"))));
}
