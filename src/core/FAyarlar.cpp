/*
 * Edits the settings rows in memory and writes them to the database when the window closes. A
 * typed cell goes from SettingsCells::store through a callback to holdCell, which puts it into
 * rows_ and notes its field in held_; the line under the grid goes through holdNewRow into the
 * same two members. held_ is keyed by raw row numbers of rows_, so it is valid for just the rows
 * it was filled from. done() first commits the open editor, then asks, then has storeHeld pass on
 * the held fields in one call or dropHeld read the rows again.
 */
#include "FAyarlar.h"

#include "DMUnit.h"
#include "TouchParts.h"
#include "platform/command/Command.h"
#include "platform/db/DbError.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/ScreenFit.h"
#include "platform/dialogs/TouchStyle.h"
#include "platform/grid/CellDelegate.h"
#include "platform/grid/GridController.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "platform/grid/Styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString Bolum = QStringLiteral("Bolum");
const QString Ayar = QStringLiteral("Ayar");
const QString Deger = QStringLiteral("Deger");
const QString TakenKey = QStringLiteral("Bu bölüm ve ayar adıyla bir kayıt zaten var.");

} // namespace

// The view must already have a GridTable with a GridModel when this runs, since both cast results
// are dereferenced for the base class.
SettingsCells::SettingsCells(grid::GridView& view, Store store)
    : grid::CellDelegate(*qobject_cast<grid::GridModel*>(view.table()->model()),
                         *qobject_cast<grid::GridTable*>(view.table()), view.table())
    , view_(view)
    , store_(std::move(store)) {}

void SettingsCells::commitOpen() {
    if (!editor_)
        return;
    // Closing an editor writes nothing by itself, because Qt passes the text on through
    // commitData, which is not emitted here. The text is therefore stored first, while the editor
    // still exists.
    store(editor_, index_);
    if (editor_) // storing may have made the view close it already
        emit closeEditor(editor_, NoHint);
}

void SettingsCells::discardOpen() {
    if (editor_)
        emit closeEditor(editor_, RevertModelCache);
}

QString SettingsCells::shownText(const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    // The mask has four dots whatever the length, so it does not tell how long the value is. An
    // empty value stays empty, so a password that is not set can be seen.
    return isPasswordValue(index) && !text.isEmpty() ? QStringLiteral("••••") : text;
}

QWidget* SettingsCells::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                     const QModelIndex& index) const {
    auto* editor = new QLineEdit(parent);
    editor->setFont(grid::styles::get(grid::styles::Content).font);
    if (isPasswordValue(index))
        editor->setEchoMode(QLineEdit::Password);
    // The view asks for editors through const methods, hence the mutable members. The persistent
    // index keeps pointing at the edited cell if rows move, and the QPointer turns null if the
    // editor is deleted elsewhere.
    editor_ = editor;
    index_ = index;
    return editor;
}

void SettingsCells::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // setText also resets the line's modified flag, so after this isModified() is true only if the
    // user has typed. store() relies on that for the password.
    static_cast<QLineEdit*>(editor)->setText(isPasswordValue(index) ? QString()
                                                                    : index.data(Qt::EditRole).toString());
}

void SettingsCells::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    store(editor, index);
}

void SettingsCells::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // The pointer is cleared only for the editor being tracked; the end of another one must not
    // make isEditing() false.
    if (editor == editor_)
        editor_ = nullptr;
    grid::CellDelegate::destroyEditor(editor, index);
}

void SettingsCells::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    grid::CellDelegate::initStyleOption(option, index);
    // Set after the base class has filled the option, so that its plain text cannot replace the
    // masked one.
    option->text = shownText(index);
}

QString SettingsCells::fieldOf(const QModelIndex& index) const {
    return view_.columns().value(index.column()).field;
}

bool SettingsCells::isPasswordValue(const QModelIndex& index) const {
    const grid::GridController& rows = view_.controller();
    return fieldOf(index) == Deger && TDM::IsAdminPassword(rows.value(index.row(), Bolum).toString(),
                                                           rows.value(index.row(), Ayar).toString());
}

void SettingsCells::store(QWidget* editor, const QModelIndex& index) const {
    // Storing changes the row, which may make the view commit this editor again.
    if (storing_ || !index.isValid())
        return;
    // The rollback resets the flag on every way out, an exception included; a flag left set would
    // make all later edits vanish silently.
    const QScopedValueRollback<bool> guard(storing_, true);
    const auto* line = static_cast<QLineEdit*>(editor);
    // The password editor starts empty: an untouched one must not clear the password.
    if (isPasswordValue(index) && !line->isModified())
        return;
    // The row passed on is the one shown in the view; holdCell turns it into a raw row.
    store_(index.row(), fieldOf(index), line->text());
}

TFAyarlar::TFAyarlar(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , pnlBaslik(touchparts::titlePanel(QStringLiteral("Ayarlar"), this))
    , Grid(new grid::GridView(this))
    , edtYeniBolum(new QLineEdit(this))
    , edtYeniAyar(new QLineEdit(this))
    , edtYeniDeger(new QLineEdit(this))
    , btnKapat(dialogs::touch::resultButton(*this, QStringLiteral("Kapat"), Rejected))
    , dm_(dm)
    , rows_(dm.Conn) {
    setObjectName(QStringLiteral("TFAyarlar"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    // A touch button: the focus stays in the cell being typed.
    btnKapat->setFocusPolicy(Qt::NoFocus);

    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setFilterBoxVisible(false);
    Grid->setNavigatorVisible(false);
    Grid->setColumns(
        {{.field = Bolum, .width = 200}, {.field = Ayar, .width = 330}, {.field = Deger, .width = 330}});
    Grid->setKeyField(QStringLiteral("ID"));
    Grid->setDataSet(&rows_);
    Grid->setReadOnly(false);
    Cells = new SettingsCells(
        *Grid, [this](int row, const QString& field, const QString& text) { holdCell(row, field, text); });
    for (int column = 0; column < Grid->columns().size(); ++column)
        Grid->table()->setItemDelegateForColumn(column, Cells);

    // The new row: Enter moves on to the next box and adds the row from the value box.
    const std::pair<QLineEdit*, const QString&> newRow[] = {
        {edtYeniBolum, Bolum}, {edtYeniAyar, Ayar}, {edtYeniDeger, Deger}};
    auto* newRowLayout = new QHBoxLayout;
    for (const auto& [edit, field] : newRow) {
        edit->setPlaceholderText(field);
        edit->setFont(dialogs::touch::font(12));
        edit->setMinimumHeight(dialogs::touch::ButtonHeight);
        // The stretch factors 2, 3 and 3 roughly follow the grid's column widths of 200, 330 and
        // 330.
        newRowLayout->addWidget(edit, field == Bolum ? 2 : 3);
    }
    connect(edtYeniBolum, &QLineEdit::returnPressed, edtYeniAyar, qOverload<>(&QWidget::setFocus));
    connect(edtYeniAyar, &QLineEdit::returnPressed, edtYeniDeger, qOverload<>(&QWidget::setFocus));
    connect(edtYeniDeger, &QLineEdit::returnPressed, this, command::slot(this, &TFAyarlar::holdNewRow));
    // clear() emits textChanged as well when there was text, so the mask is lifted again once a
    // typed password row has been added.
    connect(edtYeniBolum, &QLineEdit::textChanged, this, command::slot(this, &TFAyarlar::maskNewValue));
    connect(edtYeniAyar, &QLineEdit::textChanged, this, command::slot(this, &TFAyarlar::maskNewValue));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(pnlBaslik);
    layout->addWidget(Grid, 1);
    layout->addLayout(newRowLayout);
    layout->addWidget(btnKapat, 0, Qt::AlignRight);
    dialogs::screen::fit(*this, {920, 640});
}

void TFAyarlar::Open(TDM& dm) {
    TFAyarlar window(dm);
    dialogs::service().execModal(window);
}

bool TFAyarlar::Editing() const {
    return Cells->isEditing() || !held_.isEmpty() || newRowTyped();
}

void TFAyarlar::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimized
    // window. Loading on those would overwrite the held changes in rows_.
    if (!event->spontaneous())
        command::run([this] {
            dm_.TAyar.open();
            rows_.Assign(dm_.TAyar);
        });
}

void TFAyarlar::done(int result) {
    command::run([&] {
        // The open editor's text joins the held changes, wherever the focus is now.
        Cells->commitOpen();
        // Checked after the commit above, so that a cell still being typed when the window is
        // closed counts as a change.
        if (Editing()) {
            if (!TDM::Confirm(QStringLiteral("Degisiklikler kaydedilsin mi?"))) {
                dropHeld();
                return;
            }
            // The typed row is held first so that storeHeld includes it. If its key is taken,
            // nothing at all is stored and the window stays open.
            if ((newRowTyped() && !holdNewRow()) || !storeHeld())
                return;
        }
        QDialog::done(result);
        dm_.TAyar.close();
    });
}

void TFAyarlar::holdCell(int viewRow, const QString& field, const QString& text) {
    const grid::GridController& shown = Grid->controller();
    // Keys are held without surrounding blanks, and a row keeps its key: an emptied one is not
    // taken. A value is held as typed.
    // The administrator password's row keeps its key too.
    const QString typed = field == Deger ? text : text.trimmed();
    const bool passwordRow =
        TDM::IsAdminPassword(shown.value(viewRow, Bolum).toString(), shown.value(viewRow, Ayar).toString());
    if ((field == Ayar && typed.isEmpty()) || (passwordRow && field != Deger))
        return;
    // Unchanged text is not held, so merely leaving a cell does not cause a question on closing.
    // For the password row the comparison is skipped and whatever was typed is held.
    if (!passwordRow && shown.value(viewRow, field).toString() == typed)
        return;
    const int row = shown.rawRowAt(viewRow);
    rows_.SetCells(row, {{field, typed}});
    // Only the field name is kept here; the text lives in rows_. A cell edited twice thus gives
    // one change with the latest text.
    held_[row].insert(field);
}

bool TFAyarlar::holdNewRow() {
    const QString bolum = edtYeniBolum->text().trimmed();
    const QString ayar = edtYeniAyar->text().trimmed();
    // A row without a key is dropped without a word, as the settings table never stores one.
    if (!ayar.isEmpty()) {
        if (keyTaken(bolum, ayar)) {
            TDM::Info(TakenKey);
            return false;
        }
        rows_.AppendRow({{Bolum, bolum}, {Ayar, ayar}, {Deger, edtYeniDeger->text()}});
        // The new row is the last raw row, so its number is taken after appending: with 12 rows
        // before, the count is now 13 and the row is 12.
        held_[rows_.rawRowCount() - 1] = {Bolum, Ayar, Deger};
    }
    clearNewRow();
    return true;
}

bool TFAyarlar::keyTaken(const QString& bolum, const QString& ayar) const {
    const int bolumColumn = rows_.fieldIndex(Bolum);
    const int ayarColumn = rows_.fieldIndex(Ayar);
    // Held edits and rows added earlier are in rows_ too, so the new key is checked against them
    // as well. The comparison is exact, letter case included.
    for (int row = 0; row < rows_.rawRowCount(); ++row)
        if (rows_.rawValue(row, bolumColumn).toString() == bolum &&
            rows_.rawValue(row, ayarColumn).toString() == ayar)
            return true;
    return false;
}

bool TFAyarlar::storeHeld() {
    QList<TDM::TSettingChange> changes;
    for (auto held = held_.cbegin(); held != held_.cend(); ++held) {
        // The held fields are collected per row; for a new row the ID read here is empty, and all
        // three fields are in its set.
        TDM::TSettingChange change{.Id = rows_.rawValue(held.key(), rows_.fieldIndex(QStringLiteral("ID"))),
                                   .Fields = {}};
        for (const QString& field : {Bolum, Ayar, Deger})
            if (held.value().contains(field))
                change.Fields.append({field, rows_.rawValue(held.key(), rows_.fieldIndex(field)).toString()});
        changes.append(change);
    }
    try {
        // holdCell does not look for duplicate keys, so an edited key that collides is found here,
        // as PostgreSQL's unique violation 23505.
        dm_.StoreSettings(changes);
    } catch (const db::DbError& error) {
        // 23514: a row given the administrator password's key, which AYAR refuses.
        if (error.sqlState() != u"23505" && error.sqlState() != u"23514")
            throw;
        TDM::Info(TakenKey);
        return false;
    }
    // Reached only when the store succeeded; after a refusal the held fields remain, so the user
    // can correct them and close again.
    held_.clear();
    return true;
}

void TFAyarlar::dropHeld() {
    // The editor goes first, without storing, because its text belongs to a row about to be
    // replaced. held_ is emptied too, as its row numbers mean nothing for the freshly read rows.
    Cells->discardOpen();
    clearNewRow();
    dm_.TAyar.requery();
    rows_.Assign(dm_.TAyar);
    held_.clear();
}

bool TFAyarlar::newRowTyped() const {
    return !edtYeniBolum->text().isEmpty() || !edtYeniAyar->text().isEmpty() ||
           !edtYeniDeger->text().isEmpty();
}

void TFAyarlar::clearNewRow() {
    edtYeniBolum->clear();
    edtYeniAyar->clear();
    edtYeniDeger->clear();
}

void TFAyarlar::maskNewValue() {
    edtYeniDeger->setEchoMode(
        TDM::IsAdminPassword(edtYeniBolum->text().trimmed(), edtYeniAyar->text().trimmed())
            ? QLineEdit::Password
            : QLineEdit::Normal);
}
