#include "FAyarlar.h"

#include "DMUnit.h"
#include "TouchParts.h"
#include "platform/command/Command.h"
#include "platform/db/DbError.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/ScreenFit.h"
#include "platform/dialogs/TouchStyle.h"
#include "platform/grid/CellDelegate.h"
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

} // namespace

SettingsCells::SettingsCells(grid::GridView& view, Store store)
    : grid::CellDelegate(*qobject_cast<grid::GridModel*>(view.table()->model()),
                         *qobject_cast<grid::GridTable*>(view.table()), view.table())
    , view_(view)
    , store_(std::move(store)) {}

bool SettingsCells::commitOpen() {
    if (!editor_)
        return true;
    if (!store(editor_, index_))
        return false;
    if (editor_) // storing may have made the view close it already
        emit closeEditor(editor_, NoHint);
    return true;
}

void SettingsCells::discardOpen() {
    if (editor_)
        emit closeEditor(editor_, RevertModelCache);
}

QString SettingsCells::shownText(const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    return isPasswordValue(index) && !text.isEmpty() ? QStringLiteral("••••") : text;
}

QWidget* SettingsCells::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                     const QModelIndex& index) const {
    auto* editor = new QLineEdit(parent);
    editor->setFont(grid::styles::get(grid::styles::Content).font);
    if (isPasswordValue(index))
        editor->setEchoMode(QLineEdit::Password);
    editor_ = editor;
    index_ = index;
    return editor;
}

void SettingsCells::setEditorData(QWidget* editor, const QModelIndex& index) const {
    static_cast<QLineEdit*>(editor)->setText(isPasswordValue(index) ? QString()
                                                                    : index.data(Qt::EditRole).toString());
}

void SettingsCells::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    store(editor, index);
}

void SettingsCells::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (editor == editor_)
        editor_ = nullptr;
    grid::CellDelegate::destroyEditor(editor, index);
}

void SettingsCells::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    grid::CellDelegate::initStyleOption(option, index);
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

bool SettingsCells::store(QWidget* editor, const QModelIndex& index) const {
    // Storing moves the rows' cursor, which may make the view commit this editor again.
    if (storing_ || !index.isValid())
        return true;
    const QScopedValueRollback<bool> guard(storing_, true);
    const auto* line = static_cast<QLineEdit*>(editor);
    // The password editor starts empty: an untouched one must not clear the password.
    if (isPasswordValue(index) && !line->isModified())
        return true;
    return store_(index.row(), fieldOf(index), line->text());
}

TFAyarlar::TFAyarlar(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , pnlBaslik(touchparts::titlePanel(QStringLiteral("Ayarlar"), this))
    , Grid(new grid::GridView(this))
    , edtYeniBolum(new QLineEdit(this))
    , edtYeniAyar(new QLineEdit(this))
    , edtYeniDeger(new QLineEdit(this))
    , btnKapat(dialogs::touch::resultButton(*this, QStringLiteral("Kapat"), Rejected))
    , dm_(dm) {
    setObjectName(QStringLiteral("TFAyarlar"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    // The button must not take the focus from an open cell editor, or closing could not ask.
    btnKapat->setFocusPolicy(Qt::NoFocus);

    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setFilterBoxVisible(false);
    Grid->setNavigatorVisible(false);
    Grid->setColumns(
        {{.field = Bolum, .width = 200}, {.field = Ayar, .width = 330}, {.field = Deger, .width = 330}});
    Grid->setKeyField(QStringLiteral("ID"));
    Grid->setDataSet(&dm_.TAyar);
    Grid->setReadOnly(false);
    Cells = new SettingsCells(*Grid, [this](int row, const QString& field, const QString& text) {
        return storeCell(row, field, text);
    });
    for (int column = 0; column < Grid->columns().size(); ++column)
        Grid->table()->setItemDelegateForColumn(column, Cells);

    // The new row: Enter moves on to the next box and stores the row from the value box.
    const std::pair<QLineEdit*, const QString&> newRow[] = {
        {edtYeniBolum, Bolum}, {edtYeniAyar, Ayar}, {edtYeniDeger, Deger}};
    auto* newRowLayout = new QHBoxLayout;
    for (const auto& [edit, field] : newRow) {
        edit->setPlaceholderText(field);
        edit->setFont(dialogs::touch::font(12));
        edit->setMinimumHeight(dialogs::touch::ButtonHeight);
        newRowLayout->addWidget(edit, field == Bolum ? 2 : 3);
    }
    connect(edtYeniBolum, &QLineEdit::returnPressed, edtYeniAyar, qOverload<>(&QWidget::setFocus));
    connect(edtYeniAyar, &QLineEdit::returnPressed, edtYeniDeger, qOverload<>(&QWidget::setFocus));
    connect(edtYeniDeger, &QLineEdit::returnPressed, this, command::slot(this, &TFAyarlar::postNewRow));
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
    return Cells->isEditing() || newRowTyped();
}

void TFAyarlar::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        dm_.TAyar.open();
}

void TFAyarlar::done(int result) {
    if (Editing()) {
        if (!TDM::Confirm(QStringLiteral("Degisiklikler kaydedilsin mi?"))) {
            Cells->discardOpen();
            clearNewRow();
            return;
        }
        // A failed store keeps the window open with the typed text.
        if (!Cells->commitOpen() || (newRowTyped() && !postNewRow()))
            return;
    }
    QDialog::done(result);
    dm_.TAyar.close();
}

bool TFAyarlar::storeCell(int viewRow, const QString& field, const QString& text) {
    const grid::GridController& rows = Grid->controller();
    // Keys are stored without surrounding blanks; a value is stored as typed.
    const QString typed = field == Deger ? text : text.trimmed();
    const bool password = field == Deger && TDM::IsAdminPassword(rows.value(viewRow, Bolum).toString(),
                                                                 rows.value(viewRow, Ayar).toString());
    if (!password && rows.value(viewRow, field).toString() == typed)
        return true;
    try {
        if (!dm_.TAyar.locate(QStringLiteral("ID"), rows.value(viewRow, QStringLiteral("ID"))))
            return true;
        dm_.TAyar.edit();
        dm_.TAyar.setValue(field, typed);
        dm_.TAyarPost();
        return true;
    } catch (const std::exception& error) {
        dm_.TAyar.cancel();
        showError(error);
        return false;
    }
}

bool TFAyarlar::postNewRow() {
    try {
        dm_.TAyar.append();
        dm_.TAyarNewRecord();
        dm_.TAyar.setValue(Bolum, edtYeniBolum->text().trimmed());
        dm_.TAyar.setValue(Ayar, edtYeniAyar->text().trimmed());
        dm_.TAyar.setValue(Deger, edtYeniDeger->text());
        dm_.TAyarPost();
    } catch (const std::exception& error) {
        dm_.TAyar.cancel();
        showError(error);
        return false;
    }
    clearNewRow();
    return true;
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

void TFAyarlar::showError(const std::exception& error) {
    const auto* dbError = dynamic_cast<const db::DbError*>(&error);
    if (dbError && dbError->sqlState() == u"23505") {
        TDM::Info(QStringLiteral("Bu bölüm ve ayar adıyla bir kayıt zaten var."));
        return;
    }
    TDM::LogError(command::logText(error), QStringLiteral("TFAyarlar"));
    TDM::Info(command::userMessage(error));
}
