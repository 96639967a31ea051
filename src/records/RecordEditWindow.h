#pragma once

#include "RecordEditData.h"
#include "RecordParts.h"
#include "platform/db/Value.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDM;
class TKeyPreview;

namespace db {
class DataSet;
}

// One column of the edited table: how a stored value is shown, how a new record empties it and
// what a save writes. The column is named as the table names it; the change text uses that name.
struct TRecordField {
    QString column;
    std::function<void(const db::Value&)> show;
    std::function<void()> clear;
    std::function<db::Value()> value;
    // False for a column the window neither shows nor edits: an insert writes it, an update
    // leaves the stored value alone (and so it never appears in the change text).
    bool inUpdate = true;
    // False for a written column the change text leaves out.
    bool compared = true;
    // How the change text writes the stored and the new value; none: as plain text.
    std::function<QString(const db::Value&)> logText = nullptr;
    // What an update sets the column to, naming the value as :column; empty: the value itself.
    QString updateExpression = QString();

    TRecordField uncompared() const {
        TRecordField field = *this;
        field.compared = false;
        return field;
    }

    // A text box: the user types at most typedLength characters (a longer stored text is shown
    // whole), a save writes the text cut to savedLength (0: the whole text).
    static TRecordField text(const QString& column, QLineEdit* edit, int typedLength, int savedLength = 0);
    // An amount with `decimals` after the decimal comma and, before it, no more digits than the
    // column (wholeDigits) and a Money hold; typed as TAmountValidator says, a blank box is 0. A
    // text that cannot be stored (set from code) refuses the save with a message. The change text
    // writes amounts as the locale does ("12,5").
    static TRecordField amount(const QString& column, QLineEdit* edit, int decimals = 2,
                               int wholeDigits = 14);
    // A check box saved as 1 or 0.
    static TRecordField check(const QString& column, QCheckBox* box);
    // A fixed value written by an insert only.
    static TRecordField insertOnly(const QString& column, const db::Value& value);
    // A list of choices saved as its text; an editable list shows a stored text it does not offer.
    static TRecordField choice(const QString& column, QComboBox* box);
    // A list of choices saved as the position of the chosen entry; a stored number without an
    // entry leaves the list empty.
    static TRecordField position(const QString& column, QComboBox* box);
    // A box of whole numbers (digits only, at most digits of them); blank is saved as 0, as a
    // number or, for a text column, as the text "0".
    static TRecordField wholeNumber(const QString& column, QLineEdit* edit, int digits,
                                    bool savedAsText = false);
};

// A required control: its message joins the others when its text is empty (as typed, or
// without blanks for a code, which is stored trimmed).
struct TRequiredField {
    QWidget* control;
    QString message;
    bool blankIsEmpty = false;
};

// A code that must not clash: sql counts the clashing rows; :ID is the shown record's key (-1
// when it has none), every other parameter the control's text without surrounding blanks (as
// codes are stored). A count above the allowance of the mode refuses the save.
struct TCodeCheck {
    QString sql;
    QWidget* code;
    int allowedNew = 0;
    int allowedEdit = 0;
    QString message;
    bool focusCode = true;
    // A plain message box in place of the data module's message.
    bool plainMessage = false;
};

// What an edit window does in its own way; the defaults are those most windows share.
struct TRecordDesign {
    QString table;
    // Rights are asked on this window group: EKLE for a new record, YENILE for an edit.
    QString rightForm;
    QString newRefusal = records::NoRightMessage;
    QString editRefusal = records::NoRightMessage;
    QString newCaption = QStringLiteral("Yeni Kayıt");
    QString closeQuestion = QStringLiteral("Degişiklikleri kaydetmeden Cikmak istediginize emin misiniz?");
    // The ID text a new record shows.
    QString newId;
    // Told when a shown record is saved; empty: the save does nothing, silently.
    QString savedMessage = QStringLiteral("Kayitli");
    // One piece of the change text: column, stored text, new text.
    QString changePiece = QStringLiteral("%1: %2 --> %3/ ");
    QString newButton = QStringLiteral("F2 Yeni Kayıt");
    QString saveButton = QStringLiteral("F5 Kaydet");
    QString editButton = QStringLiteral("F8 Düzelt");
    QString closeButton = QStringLiteral("İptal Kapat");
    bool hasNewCommand = true;
    bool previewKeys = true;
    // The edit command refuses a row marked by another terminal.
    bool checksLock = true;
    // The edit command marks the row (and a confirmed close releases it).
    bool setsLock = true;
    // A confirmed close of an edit releases the row although the edit did not mark it.
    bool closeReleasesLock = false;
    // NewRecord itself asks the EKLE right (whoever calls it) and refuses without it.
    bool newRecordAsksRight = false;
    // An edit writes a change-log row (when the AYAR switch Adisyon / LogKaydet is on).
    bool logsChanges = true;
    // After a save the row is read again; otherwise the window keeps the values as saved.
    bool reloadAfterSave = true;
};

// The shared behaviour of the windows that edit one row of a table: the modes (KayitModu 0 a
// stored row is shown, 1 it is being edited, 2 a new row is entered) and their captions, loading
// a row, the edit lock in MODU, the commands and their keys, the audit stamps, the checks and
// the save with its change-log row in one unit of work, and the close question. A window
// declares its controls as fields and its checks as data; see TFMusteriIsl.
class TRecordEditWindow : public QDialog {
    Q_OBJECT
public:
    enum Mode : quint8 { Show = 0, Edit = 1, New = 2 };

    quint8 KayitModu = Show;
    // The code kept while a record in use is edited (see InUseQueries); a save writes it.
    QString SabitKodu;
    // The opener's list: requeried after each save, so that it stands on the saved row.
    db::DataSet* ListDataSet = nullptr;

    // Record information: read-only; the save takes the stamps from them.
    QLineEdit* TXTID;
    QLineEdit* TXTMODU;
    QLineEdit* TXTKULLANICI;
    QLineEdit* txtSonTarihKullanici;
    // nullptr in a window without a new-record command.
    QPushButton* BtnYeni;
    QPushButton* BtnKaydet;
    QPushButton* BtnDuzelt;
    QPushButton* BtnKapat;

    // The caption of the record panel: "Göster", "Duzenle" or the new-record caption.
    QString ModeCaption() const;

    void NewRecord();
    // Loads the row with that ID; a missing row leaves the controls empty.
    void ShowRecord(const QString& id);
    bool CheckNotLocked();
    virtual bool Validate();
    virtual bool CheckUnique();
    // SabitKodu := the code when any of InUseQueries finds rows, else empty.
    void CheckInUse();
    // The pieces of every written column whose stored text differs from the value about to be
    // written (values in the order of the fields a save writes); empty when the row is gone.
    QString ChangeText(int id, const db::Values& values) const;

    // The commands, as their buttons and keys run them.
    void NewCommand();
    void EditCommand();
    void SaveCommand();
    // Closing: in modes 1 and 2 after the close question; an abandoned edit releases the lock.
    void reject() override;

protected:
    TRecordEditWindow(TDM& dm, TRecordDesign design, QWidget* parent);

    // The declaration of the window, made once in its constructor. Fields are written in this
    // order and compared in it for the change text.
    void setFields(QList<TRecordField> fields) { fields_ = std::move(fields); }
    QList<TRequiredField> RequiredFields;
    QList<TCodeCheck> CodeChecks;
    // COUNT(*) statements on :KODU, the text of InUseCode (the control of the code field). A save
    // asks them again for the stored code, with the row locked.
    QStringList InUseQueries;
    QWidget* InUseCode = nullptr;
    // The control that takes the focus when an edit begins.
    QWidget* EditFocus = nullptr;

    // Fields of the shared columns: the stamps from their controls, MODU shown and saved as 0
    // (a save always releases the lock).
    TRecordField creationStampField() const;
    TRecordField editStampField() const;
    TRecordField lockField() const;
    // The code column: SabitKodu when it is set, else the control's text without surrounding
    // blanks (codes are compared exactly, so they are stored trimmed).
    TRecordField codeField(const QString& column, QLineEdit* edit, int typedLength, int savedLength);

    // The window's defaults of a new record, after every field was emptied.
    virtual void SetNewDefaults() {}
    // After the mode changed (the panel caption shows it).
    virtual void ModeChanged() {}
    // After ShowRecord loaded a row (or found none).
    virtual void RecordLoaded() {}
    // Whether the edit command may begin on the shown record; a refusal tells the user why.
    virtual bool EditAllowed() { return true; }
    // The first step of an edit's save, in its unit of work: why the row may not be saved because
    // another terminal changed it since this window showed it (none: the save goes on). It may
    // lock the row for the rest of the save. A refusal writes nothing: the user is told and the
    // row is shown as it now is.
    virtual std::optional<QString> ChangedElsewhere(int /*id*/) { return std::nullopt; }
    // Further writes of an edit's save in its unit of work, before the row's own update; returns
    // what they add to the change text.
    virtual QString WriteAlso(int /*id*/) { return {}; }
    // Checks of the window that come before Validate.
    virtual bool PreCheck() { return true; }
    // Runs after a save has stored the row with this ID and the window is back in mode 0, before
    // the list is requeried and the row shown again; an error it raises leaves the row saved.
    virtual void AfterSave(int /*id*/) {}
    // Mode 2 with every field as it stands: a save inserts the shown values as a new row.
    void EnterNewModeKeepingFields();

    // The panel "Kayıt Bilgisi" with the record information, collapsed; its header shows the
    // mode caption. The command bar holds the buttons; addCommandButton puts one before the
    // close button.
    QWidget* recordPanel() const { return recordPanel_; }
    QWidget* commandBar() const { return commandBar_; }
    void addCommandButton(QPushButton* button);
    // "Klavye Aç" in the command bar: starts the on-screen keyboard and never takes the focus.
    QPushButton* addKeyboardButton();
    // Tab (and Enter) go through the controls in this order.
    void setTabChain(std::initializer_list<QWidget*> controls);
    // The usual window: the data controls, the record panel, the command bar at the bottom.
    void layOut(QLayout* controls, QSize designed);
    TKeyPreview& keys() const { return *keys_; }

    TDM& dm_;
    const TRecordDesign design_;

private:
    void setMode(Mode mode);
    QList<const TRecordField*> writtenFields(bool update) const;
    QString insertSql() const;
    QString updateSql() const;
    // One unit of work: the statement, then the change-log row; the saved row's ID, or none
    // when nothing was saved (the user has been told why).
    std::optional<int> writeRecord();
    bool lockForEdit(int id);
    // In the save's unit of work: the row locked, so that a sale or a delete elsewhere waits for the
    // save or is seen by it, and SabitKodu set again from what refers to the stored code now.
    void recheckInUse(int id);

    TRecordEditData data_;
    QList<TRecordField> fields_;
    // The column of codeField.
    QString codeColumn_;
    QToolButton* captionButton_;
    QWidget* recordPanel_;
    QWidget* commandBar_;
    QHBoxLayout* commandLayout_;
    TKeyPreview* keys_;
};
