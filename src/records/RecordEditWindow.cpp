/*
 * Drives a dialog that edits one table row through a list of fields, whose closures show, clear
 * and read the controls. An edit marks the row where the design asks for it, reads it again and
 * only then opens it for typing; a save runs the checks and writes the row, its further changes
 * and its log text in one transaction. SQL, parameters and change text are built from the same
 * filtered field list, so a value belongs to its field by position. A window has to declare its
 * fields and checks before a record is loaded or saved, because the loops here run over whatever
 * has been declared.
 */
#include "RecordEditWindow.h"

#include "AmountValidator.h"
#include "KeyPreview.h"
#include "core/DMUnit.h"
#include "core/TouchKeyboard.h"
#include "platform/db/ColumnLimit.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/ScreenFit.h"
#include "shared/Routines.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString ShowCaption = QStringLiteral("Göster");
const QString EditCaption = QStringLiteral("Duzenle");
const QString NoKey = QStringLiteral("0");

// The three kinds of control are tried in turn. Another widget or a null pointer gives an empty
// text, which Validate counts as missing. A spin box's text includes its prefix and suffix.
QString textOf(const QWidget* control) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control))
        return spin->text();
    return {};
}

// Blank and "0" both mean that no stored row is shown, so an edit cannot start from them.
bool hasStoredKey(const QString& idText) {
    const QString id = idText.trimmed();
    return !id.isEmpty() && id != NoKey;
}

QLineEdit* infoBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    // Read-only still lets code set the text; without a focus policy the box also stays out of the
    // Tab order and takes no focus from a click.
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

// --- Fields ---------------------------------------------------------------------------------------

TRecordField TRecordField::text(const QString& column, QLineEdit* edit, int typedLength, int savedLength) {
    // The limit belongs to the record on display: showing a stored text may raise it, clearing the
    // field puts it back.
    edit->setMaxLength(typedLength);
    return {column,
            [edit, typedLength](const db::Value& stored) {
                // A stored text longer than the typing limit (written by another program) is
                // shown whole, so that saving the record does not cut it.
                const QString text = stored.toString();
                // Raised before the text is set, since QLineEdit cuts a text to its current
                // maximum. With typedLength 20 and 26 stored characters the limit becomes 26; with
                // 5 stored it stays 20.
                edit->setMaxLength(std::max<int>(typedLength, int(text.size())));
                edit->setText(text);
            },
            [edit, typedLength] {
                edit->setMaxLength(typedLength);
                edit->clear();
            },
            [edit, savedLength]() -> db::Value {
                return savedLength > 0 ? edit->text().left(savedLength) : edit->text();
            }};
}

TRecordField TRecordField::amount(const QString& column, QLineEdit* edit, int decimals, int wholeDigits) {
    // The smaller bound serves both the validator and the check at saving, so that what may be
    // typed and what may be stored agree.
    const int digits = std::min(wholeDigits, db::Money::WholeDigits);
    auto* validator = new TAmountValidator(decimals, digits, edit);
    // The box is the context object, so the connection ends with it; the hint appears just below
    // its lower left corner.
    QObject::connect(validator, &TAmountValidator::refused, edit, [edit](const QString& hint) {
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), hint, edit);
    });
    edit->setValidator(validator);
    edit->setAlignment(Qt::AlignRight);
    TRecordField field{
        column,
        [edit, decimals](const db::Value& stored) {
            // A number beyond what an amount holds (stored by another program) is shown
            // exactly as stored; a save then refuses it instead of writing another value.
            edit->setText(stored.toFixedText(decimals));
        },
        [edit] { edit->clear(); },
        [edit, decimals, digits]() -> db::Value {
            // A text set from code passes by the validator, so it is parsed and measured again
            // here. The error leaves through valuesOf into the handler of writeRecord, which keeps
            // the window in its mode.
            const std::optional<db::Money> typed = db::Money::parseTyped(edit->text());
            if (!typed || !db::ColumnLimit{.wholeDigits = digits, .scale = decimals}.fits(*typed))
                throw db::InputError(
                    QStringLiteral("\"%1\" tutar olarak kaydedilemez: en çok %2 tam basamak ve "
                                   "virgülden sonra %3 basamak yazılabilir.")
                        .arg(edit->text())
                        .arg(digits)
                        .arg(decimals));
            return typed->rounded(decimals);
        }};
    // ChangeText compares these texts and not the values, so the stored and the new amount must go
    // through the same formatting to count as equal.
    field.logText = [](const db::Value& value) { return value.toMoney().toEditText(); };
    return field;
}

TRecordField TRecordField::check(const QString& column, QCheckBox* box) {
    return {column, [box](const db::Value& stored) { box->setChecked(stored.toBool()); },
            [box] { box->setChecked(false); }, [box]() -> db::Value { return box->isChecked() ? 1 : 0; }};
}

// The two null closures make the show and clear loops pass over this column. The value is captured
// by copy, and the last false is inUpdate, which keeps the column out of updates.
TRecordField TRecordField::insertOnly(const QString& column, const db::Value& value) {
    return {column, nullptr, nullptr, [value] { return value; }, false};
}

// On a list that is not editable, setCurrentText ignores a text without an entry. The clearing
// that ShowRecord does first is then what keeps the previous record's choice from staying.
TRecordField TRecordField::choice(const QString& column, QComboBox* box) {
    return {column, [box](const db::Value& stored) { box->setCurrentText(stored.toString()); },
            [box] { box->setCurrentIndex(-1); }, [box]() -> db::Value { return box->currentText(); }};
}

TRecordField TRecordField::position(const QString& column, QComboBox* box) {
    return {column,
            [box](const db::Value& stored) {
                // Null and numbers outside the list end as -1: with three entries, 2 selects the
                // last one and 3 selects nothing.
                const int index = stored.isNull() ? -1 : int(stored.toInt64());
                box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
            },
            [box] { box->setCurrentIndex(-1); },
            [box]() -> db::Value {
                // Without a chosen entry an empty value is written and not a position, because 0
                // would mean the first entry.
                return box->currentIndex() < 0 ? db::Value() : db::Value(box->currentIndex());
            }};
}

// With digits 4 the pattern is \d{0,4}, which accepts a blank box; the value closure turns that
// blank into "0".
TRecordField TRecordField::wholeNumber(const QString& column, QLineEdit* edit, int digits, bool savedAsText) {
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), edit));
    return {column, [edit](const db::Value& stored) { edit->setText(stored.toString()); },
            [edit] { edit->clear(); },
            [edit, savedAsText]() -> db::Value {
                const QString text = edit->text().isEmpty() ? QStringLiteral("0") : edit->text();
                // Saved as text, the digits stay as typed: "007" remains "007", while as a number
                // it becomes 7.
                return savedAsText ? db::Value(text) : db::Value(qint64(text.toLongLong()));
            }};
}

// The box is read-only, so an update writes back the stamp that was loaded; NewRecord puts in a
// fresh one.
TRecordField TRecordEditWindow::creationStampField() const {
    return TRecordField::text(QStringLiteral("KULLANICI"), TXTKULLANICI, 70, 70);
}

// EditCommand fills this box after reading the row again, so a save writes the stamp taken when
// the edit began. A new record leaves it empty.
TRecordField TRecordEditWindow::editStampField() const {
    return TRecordField::text(QStringLiteral("SonTarihKullanici"), txtSonTarihKullanici, 70, 70);
}

// The value does not read the box. The 0 goes out in the same statement as the data, so the mark
// disappears only if the save commits. As the stored 1 differs from this 0, ChangeText reports the
// column unless the field is declared with uncompared().
TRecordField TRecordEditWindow::lockField() const {
    QLineEdit* box = TXTMODU;
    return {QStringLiteral("MODU"), [box](const db::Value& stored) { box->setText(stored.toString()); },
            [box] { box->clear(); }, []() -> db::Value { return 0; }};
}

TRecordField TRecordEditWindow::codeField(const QString& column, QLineEdit* edit, int typedLength,
                                          int savedLength) {
    // Kept for recheckInUse, which reads the stored code from this column; a window with
    // InUseQueries therefore needs a field made here.
    codeColumn_ = column;
    TRecordField field = TRecordField::text(column, edit, typedLength, savedLength);
    // SabitKodu is looked up when the value is asked for, not when the field is made. That lets
    // writeRecord decide the kept code under the row lock and then collect the values again.
    field.value = [this, edit, savedLength]() -> db::Value {
        if (!SabitKodu.isEmpty())
            return SabitKodu;
        // Trimmed before it is cut: with savedLength 5, "  AB123" gives "AB123", while cutting
        // first would leave only "AB1" of the code.
        const QString code = TrimCode(edit->text());
        return savedLength > 0 ? code.left(savedLength) : code;
    };
    return field;
}

// --- Window ---------------------------------------------------------------------------------------

TRecordEditWindow::TRecordEditWindow(TDM& dm, TRecordDesign design, QWidget* parent)
    : QDialog(parent)
    , TXTID(infoBox(QStringLiteral("TXTID"), this))
    , TXTMODU(infoBox(QStringLiteral("TXTMODU"), this))
    , TXTKULLANICI(infoBox(QStringLiteral("TXTKULLANICI"), this))
    , txtSonTarihKullanici(infoBox(QStringLiteral("txtSonTarihKullanici"), this))
    , BtnYeni(design.hasNewCommand ? records::commandButton(design.newButton, this) : nullptr)
    , BtnKaydet(records::commandButton(design.saveButton, this))
    , BtnDuzelt(records::commandButton(design.editButton, this))
    , BtnKapat(records::commandButton(design.closeButton, this))
    , dm_(dm)
    , design_(std::move(design))
    , data_(dm, design_.table)
    , captionButton_(new QToolButton(this))
    , recordPanel_(new QWidget(this))
    , commandBar_(new QWidget(this))
    , commandLayout_(new QHBoxLayout(commandBar_))
    , keys_(new TKeyPreview(*this)) {
    // The record panel: a header with the mode caption that opens the record information.
    auto* details = new QWidget(recordPanel_);
    // Adding the four boxes to this form moves them into the details widget, so they are hidden
    // along with it. Loading and saving use their texts whether the panel is open or not.
    auto* form = new QFormLayout(details);
    form->addRow(QStringLiteral("ID"), TXTID);
    form->addRow(QStringLiteral("MODU"), TXTMODU);
    form->addRow(QStringLiteral("KULLANICI"), TXTKULLANICI);
    form->addRow(QStringLiteral("SonTarihKullanici"), txtSonTarihKullanici);
    details->setVisible(false);
    captionButton_->setObjectName(QStringLiteral("KayitBilgisi"));
    captionButton_->setCheckable(true);
    captionButton_->setFocusPolicy(Qt::NoFocus);
    captionButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    captionButton_->setArrowType(Qt::RightArrow);
    captionButton_->setText(ShowCaption);
    connect(captionButton_, &QToolButton::toggled, details, [this, details](bool open) {
        details->setVisible(open);
        captionButton_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });
    auto* panelLayout = new QVBoxLayout(recordPanel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(captionButton_);
    panelLayout->addWidget(details);

    commandLayout_->setContentsMargins(0, 0, 0, 0);
    // Buttons and keys get the same wrapped member function, so a click and its key act alike.
    const auto command = [](void (TRecordEditWindow::*run)(), TRecordEditWindow* window) {
        return command::slot(window, run);
    };
    if (BtnYeni) {
        commandLayout_->addWidget(BtnYeni);
        connect(BtnYeni, &QPushButton::clicked, this, command(&TRecordEditWindow::NewCommand, this));
    }
    for (QPushButton* button : {BtnKaydet, BtnDuzelt, BtnKapat})
        commandLayout_->addWidget(button);
    connect(BtnKaydet, &QPushButton::clicked, this, command(&TRecordEditWindow::SaveCommand, this));
    connect(BtnDuzelt, &QPushButton::clicked, this, command(&TRecordEditWindow::EditCommand, this));
    // Connected without the wrapper: reject puts command::run around its own database step.
    connect(BtnKapat, &QPushButton::clicked, this, &TRecordEditWindow::reject);
    if (design_.previewKeys) {
        // BtnYeni is null in a window without the new-record command, and F2 then stays unbound as
        // well.
        if (BtnYeni)
            keys_->bind(Qt::Key_F2, command(&TRecordEditWindow::NewCommand, this));
        keys_->bind(Qt::Key_F5, command(&TRecordEditWindow::SaveCommand, this));
        keys_->bind(Qt::Key_F8, command(&TRecordEditWindow::EditCommand, this));
    }
}

void TRecordEditWindow::addCommandButton(QPushButton* button) {
    // The place of the close button is looked up on each call, so buttons added one after another
    // stand in the order of the calls.
    commandLayout_->insertWidget(commandLayout_->indexOf(BtnKapat), button);
}

QPushButton* TRecordEditWindow::addKeyboardButton() {
    QPushButton* button = records::commandButton(QStringLiteral("Klavye Aç"), this);
    // A click must not take the focus from the box being filled, or the on-screen keys would no
    // longer type into it.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, command::slot([] { StartTouchKeyboard(); }));
    addCommandButton(button);
    return button;
}

// Links neighbours pair by pair: A, B, C becomes A to B, then B to C.
void TRecordEditWindow::setTabChain(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* next : controls) {
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    }
}

// Called once, since Qt does not replace a layout a widget already has. The stretch takes the
// spare height and so holds the command bar at the bottom.
void TRecordEditWindow::layOut(QLayout* controls, QSize designed) {
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(recordPanel_);
    layout->addStretch(1);
    layout->addWidget(commandBar_);
    dialogs::screen::fit(*this, designed);
}

QString TRecordEditWindow::ModeCaption() const {
    return captionButton_->text();
}

// The mode and caption are in place before ModeChanged runs, so an override can rely on both.
// Field contents are left to the caller.
void TRecordEditWindow::setMode(Mode mode) {
    KayitModu = mode;
    captionButton_->setText(mode == Show ? ShowCaption : mode == Edit ? EditCaption : design_.newCaption);
    ModeChanged();
}

// --- Operations -----------------------------------------------------------------------------------

void TRecordEditWindow::NewRecord() {
    // Asked before anything changes, so a refusal leaves the shown record and its mode as they
    // were.
    if (design_.newRecordAsksRight && !dm_.HasRight(design_.rightForm, QStringLiteral("EKLE"))) {
        TDM::Info(design_.newRefusal);
        return;
    }
    setMode(New);
    for (const TRecordField& field : fields_)
        if (field.clear)
            field.clear();
    // The ID, stamps and MODU are set after the loop because their boxes may belong to fields,
    // which the loop has just emptied.
    TXTID->setText(design_.newId);
    txtSonTarihKullanici->clear();
    TXTKULLANICI->setText(records::auditStamp(dm_));
    TXTMODU->setText(QStringLiteral("1"));
    // A code kept from an earlier edit would otherwise be saved in place of the one typed for the
    // new record.
    SabitKodu.clear();
    SetNewDefaults();
}

void TRecordEditWindow::EnterNewModeKeepingFields() {
    setMode(New);
    TXTID->setText(design_.newId);
    // Dropped so that the insert takes its code from the box and not from the record shown before.
    SabitKodu.clear();
}

void TRecordEditWindow::ShowRecord(const QString& id) {
    // Mode, kept code and controls are reset before the ID is looked at, so no value of the
    // previous record stays beside a new ID.
    setMode(Show);
    SabitKodu.clear();
    TXTID->clear();
    for (const TRecordField& field : fields_)
        if (field.clear)
            field.clear();
    const std::optional<int> key = records::keyOf(id);
    // Without a usable key nothing is queried and RecordLoaded is not called; a key whose row is
    // missing does reach it.
    if (!key)
        return;
    db::Query& row = dm_.QKAYITGOSTER;
    row.setSql(QStringLiteral("SELECT * FROM %1 WHERE ID = :ID").arg(design_.table));
    row.setParams({*key});
    row.open();
    if (!row.isEmpty()) {
        TXTID->setText(row.text(QStringLiteral("ID")));
        for (const TRecordField& field : fields_)
            if (field.show)
                field.show(row.value(field.column));
    }
    // Closed before the hook, so that an override can use this shared query of the data module
    // itself.
    row.close();
    RecordLoaded();
}

bool TRecordEditWindow::CheckNotLocked() {
    return records::checkNotLocked(dm_, design_.table, TXTID->text());
}

// Collects the messages of all missing controls and shows them once, in the order declared. A text
// of blanks only counts as missing just where blankIsEmpty is set.
bool TRecordEditWindow::Validate() {
    QString message;
    for (const TRequiredField& required : RequiredFields)
        if ((required.blankIsEmpty ? textOf(required.control).trimmed() : textOf(required.control)).isEmpty())
            message += required.message;
    if (message.isEmpty())
        return true;
    TDM::Info(message);
    return false;
}

// The checks run in the order declared, and the first clash tells the user and ends the run.
bool TRecordEditWindow::CheckUnique() {
    const int id = records::keyOf(TXTID->text()).value_or(-1);
    for (const TCodeCheck& check : CodeChecks) {
        db::Query count(dm_.Conn, check.sql);
        // Filled by name, so a statement may leave out :ID or name its code parameter freely; each
        // parameter other than ID receives the same trimmed text.
        for (const QString& name : count.paramNames())
            count.setParam(name, name.compare(u"ID", Qt::CaseInsensitive) == 0
                                     ? db::Value(id)
                                     : db::Value(TrimCode(textOf(check.code))));
        count.open();
        const int clashes = count.isEmpty() ? 0 : count.value(0).toInt();
        // The allowance is the highest count that passes: with allowedEdit 1 a count of 1 goes on
        // and 2 refuses. A statement that also counts the edited row itself needs this.
        if (clashes <= (KayitModu == New ? check.allowedNew : check.allowedEdit))
            continue;
        if (check.plainMessage)
            dialogs::service().message(check.message);
        else
            TDM::Info(check.message);
        if (check.focusCode)
            check.code->setFocus();
        return false;
    }
    return true;
}

void TRecordEditWindow::CheckInUse() {
    // EditCommand calls this right after loading, when the control still holds the stored code.
    // With no statements declared, SabitKodu ends empty.
    const QString code = textOf(InUseCode);
    SabitKodu = data_.InUse(InUseQueries, code) ? code : QString();
}

// Decides again what CheckInUse decided when the edit began, now from the stored code. If A1 was
// changed to A2 in the box while another terminal began to use A1, SabitKodu becomes A1 and the
// save keeps it. It has to run inside the save's transaction, since the row lock lasts only that
// long.
void TRecordEditWindow::recheckInUse(int id) {
    if (InUseQueries.isEmpty())
        return;
    const QString stored = data_.LockedCode(codeColumn_, id);
    SabitKodu = !stored.isEmpty() && data_.InUse(InUseQueries, stored) ? stored : QString();
}

// Has to run before the row's UPDATE; afterwards the stored texts would already be the new ones.
QString TRecordEditWindow::ChangeText(int id, const db::Values& values) const {
    db::Query stored(dm_.Conn, QStringLiteral("SELECT * FROM %1 WHERE ID = :ID").arg(design_.table));
    stored.setParams({id});
    stored.open();
    if (stored.isEmpty())
        return {};
    // The same selection as the update's, so values.at(i) belongs to written[i].
    const QList<const TRecordField*> written = writtenFields(true);
    QString text;
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (!written[i]->compared)
            continue;
        const auto logged = [field = written[i]](const db::Value& value) {
            return field->logText ? field->logText(value) : value.toString();
        };
        const QString before = logged(stored.value(written[i]->column));
        const QString after = logged(values.value(i));
        // All three texts go into one arg call, so a "%2" inside a stored text is not taken for a
        // placeholder. With the default piece, an amount column X going from 10 to 12,5 adds "X:
        // 10 --> 12,5/ ".
        if (before != after)
            text += design_.changePiece.arg(written[i]->column, before, after);
    }
    return text;
}

// --- Commands -------------------------------------------------------------------------------------

void TRecordEditWindow::NewCommand() {
    if (!dm_.HasRight(design_.rightForm, QStringLiteral("EKLE"))) {
        TDM::Info(design_.newRefusal);
        return;
    }
    // While a record is being edited or entered the command does nothing, so typed values are not
    // wiped.
    if (KayitModu == Show)
        NewRecord();
}

void TRecordEditWindow::EditCommand() {
    if (!dm_.HasRight(design_.rightForm, QStringLiteral("YENILE"))) {
        TDM::Info(design_.editRefusal);
        return;
    }
    // The refusals up to lockForEdit come before the row is marked, so they have nothing to undo.
    if (!EditAllowed())
        return;
    if (design_.checksLock && !CheckNotLocked())
        return;
    const std::optional<int> id = records::keyOf(TXTID->text());
    if (KayitModu != Show || !hasStoredKey(TXTID->text()) || !id)
        return;
    if (design_.setsLock && !lockForEdit(*id))
        return;
    // Read again after the marking, so that the edit starts from what is stored now and not from
    // what was shown earlier. If this fails, the window is still in Show mode, where closing
    // releases nothing; the mark is therefore taken back here before the error goes on.
    try {
        ShowRecord(QString::number(*id));
        CheckInUse();
    } catch (...) {
        if (design_.setsLock)
            records::setLock(dm_, design_.table, *id, 0);
        throw;
    }
    // Must follow ShowRecord, which sets the mode to Show and overwrites the stamp box.
    setMode(Edit);
    txtSonTarihKullanici->setText(records::auditStamp(dm_));
    if (design_.setsLock)
        TXTMODU->setText(QStringLiteral("1"));
    if (EditFocus)
        EditFocus->setFocus();
}

// The number of changed rows tells who got the row: 1 means this window marked it. COALESCE lets a
// Null MODU count as free, as a plain comparison with Null would match no row.
bool TRecordEditWindow::lockForEdit(int id) {
    // One conditional statement: of two terminals starting an edit at once only one marks the row.
    db::Query lock(dm_.Conn,
                   QStringLiteral("UPDATE %1 SET MODU = 1 WHERE ID = :ID AND COALESCE(MODU, 0) <> 1")
                       .arg(design_.table));
    lock.setParams({id});
    if (lock.execute() == 1)
        return true;
    // No row was changed, so it is either marked already or gone; this query only picks the
    // message.
    const bool exists =
        dm_.QueryExists(QStringLiteral("SELECT 1 FROM %1 WHERE ID = :ID").arg(design_.table), {id});
    TDM::Info(exists ? records::LockedMessage : records::RecordGoneMessage);
    return false;
}

void TRecordEditWindow::SaveCommand() {
    if (KayitModu == Show) {
        if (!design_.savedMessage.isEmpty())
            TDM::Info(design_.savedMessage);
        return;
    }
    // Evaluated left to right and stopped at the first refusal, so the database check for clashes
    // runs only on complete input.
    if (!PreCheck() || !Validate() || !CheckUnique())
        return;
    const std::optional<int> saved = writeRecord();
    if (!saved)
        return;
    // Saved and committed: what follows only shows it.
    TXTID->setText(QString::number(*saved));
    // Back in Show mode before the hook, the requery and the reload: if one of them fails,
    // pressing F5 again does not write the row a second time.
    setMode(Show);
    SabitKodu.clear();
    AfterSave(*saved);
    if (ListDataSet)
        dm_.Requery(*ListDataSet, QStringLiteral("ID"), *saved);
    if (design_.reloadAfterSave)
        ShowRecord(TXTID->text());
}

std::optional<int> TRecordEditWindow::writeRecord() {
    const bool update = KayitModu == Edit;
    // Index i ties a field to its value and parameter throughout this method, so the list is made
    // once and used for both readings.
    const QList<const TRecordField*> written = writtenFields(update);
    try {
        const auto valuesOf = [&written] {
            db::Values values;
            for (const TRecordField* field : written)
                values.append(field->value());
            return values;
        };
        // A value that cannot be stored refuses the save before anything is written.
        db::Values values = valuesOf();
        const bool logging = update && design_.logsChanges &&
                             dm_.GetSetting(QStringLiteral("Adisyon"), QStringLiteral("LogKaydet"),
                                            QStringLiteral("1")) == u"1";
        const std::optional<int> key = records::keyOf(TXTID->text());
        // Opened inside the try block, so an error ends the transaction before the handler below
        // shows its message.
        db::Transaction work(dm_.Conn);
        if (const std::optional<QString> refusal = update && key ? ChangedElsewhere(*key) : std::nullopt) {
            // Ended before the message, so that no other terminal waits on the row meanwhile.
            work.rollback();
            TDM::Info(*refusal);
            // Replaces the typed values with the stored ones and puts the window back into Show
            // mode.
            ShowRecord(QString::number(*key));
            return std::nullopt;
        }
        if (update && key) {
            // The code a record in use keeps is decided under the row's lock.
            recheckInUse(*key);
            // recheckInUse may have set or emptied SabitKodu, which the code field reads. Without
            // this second reading the row would get the code decided before it was locked.
            values = valuesOf();
        }
        QString change = logging && key ? ChangeText(*key, values) : QString();
        // Runs even when changes are not logged, because its writes belong to the save; only its
        // text is then dropped.
        const QString alsoChanged = update && key ? WriteAlso(*key) : QString();
        if (logging)
            change += alsoChanged;
        db::Query& statement = dm_.QKAYITEKLE;
        statement.setSql(update ? updateSql() : insertSql());
        // Bound by column name, the name that insertSql, updateSql and any updateExpression use
        // after the colon.
        for (qsizetype i = 0; i < written.size(); ++i)
            statement.setParam(written[i]->column, values[i]);
        int id = 0;
        if (update) {
            statement.setParam(QStringLiteral("ID"), key ? db::Value(*key) : db::Value());
            // No changed row means the record was deleted meanwhile. Returning without a commit
            // also gives up what WriteAlso wrote.
            if (statement.execute() == 0) {
                TDM::Info(records::RecordGoneMessage);
                return std::nullopt;
            }
            id = *key;
        } else {
            // The INSERT ends in RETURNING ID, so it is opened like a query and its single row
            // gives the new key.
            statement.open();
            id = statement.value(QStringLiteral("ID")).toInt();
            statement.close();
        }
        // An insert or an edit without differences has no change text and so no log row. The log
        // row shares the transaction, so a save is not kept if writing its log fails.
        if (!change.isEmpty())
            dm_.AddLog(QString::number(id), QStringLiteral("DUZENLE"), design_.table, dm_.UserStamp, change);
        work.commit();
        return id;
    } catch (...) {
        // Rolled back: the window keeps its mode and the typed values.
        command::reportCurrent();
        return std::nullopt;
    }
}

// The pointers lead into fields_ and hold until setFields replaces it. Fields without a value
// closure are shown but not written.
QList<const TRecordField*> TRecordEditWindow::writtenFields(bool update) const {
    QList<const TRecordField*> written;
    for (const TRecordField& field : fields_)
        if (field.value && (field.inUpdate || !update))
            written.append(&field);
    return written;
}

QString TRecordEditWindow::insertSql() const {
    QStringList columns;
    QStringList params;
    // Fields A and B give the parameters ":A, :B" in the order of the columns. Only the column
    // goes through sqlName; the parameter keeps the plain name that writeRecord binds.
    for (const TRecordField* field : writtenFields(false)) {
        columns.append(records::sqlName(field->column));
        params.append(u':' + field->column);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING ID")
        .arg(design_.table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
}

QString TRecordEditWindow::updateSql() const {
    QStringList sets;
    // An updateExpression replaces the right side only: for column A, "COALESCE(:A, A)" gives A =
    // COALESCE(:A, A). It has to contain :A, as a value is bound for each written field.
    for (const TRecordField* field : writtenFields(true))
        sets.append(records::sqlName(field->column) + QStringLiteral(" = ") +
                    (field->updateExpression.isEmpty() ? u':' + field->column : field->updateExpression));
    return QStringLiteral("UPDATE %1 SET %2 WHERE ID = :ID")
        .arg(design_.table, sets.join(QStringLiteral(", ")));
}

// Escape and the window's own close button also arrive here through QDialog, so they ask the same
// question as BtnKapat.
void TRecordEditWindow::reject() {
    if (KayitModu != Show) {
        if (!TDM::Confirm(design_.closeQuestion))
            return;
        const std::optional<int> id = records::keyOf(TXTID->text());
        // A new record has no stored row to release. For an edit this happens only after the user
        // agreed to close, so answering no keeps the mark.
        if (KayitModu == Edit && (design_.setsLock || design_.closeReleasesLock) && id)
            command::run([this, id] { records::setLock(dm_, design_.table, *id, 0); });
    }
    QDialog::reject();
}
