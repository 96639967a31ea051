/*
 * Runs a list window's commands from data: a command walks its TListCommand steps through passes()
 * and acts once none of them refuses. The view and query handed to setView are the state the
 * commands share, so setView has to come before a command, a reload or the first show. New and
 * show fill an edit window and run it modally over that same query, while delete and lock reset
 * write through dm_ and then read the list again.
 */
#include "RecordListWindow.h"

#include "KeyPreview.h"
#include "RecordEditWindow.h"
#include "core/DMUnit.h"
#include "platform/db/Query.h"
#include "platform/dialogs/DialogService.h"
#include "platform/grid/DataView.h"

#include <QGuiApplication>
#include <QScopeGuard>

// keys_ asks design_, not the parameter, which has been moved from by then. This relies on design_
// being declared before keys_ in the class.
TRecordListWindow::TRecordListWindow(TDM& dm, TListDesign design, QWidget* parent)
    : QDialog(parent)
    , dm_(dm)
    , design_(std::move(design))
    , keys_(design_.previewKeys ? new TKeyPreview(*this) : nullptr) {}

void TRecordListWindow::setView(grid::DataView* view, db::Query* query) {
    view_ = view;
    query_ = query;
    view_->setKeyField(QStringLiteral("ID"));
    view_->setDataSet(query_);
}

QString TRecordListWindow::CurrentText(const QString& field) const {
    // A closed query or one past its last row gives an empty text, so callers test the text
    // instead of the query's state.
    if (!query_->isOpen() || query_->eof())
        return {};
    return query_->text(field);
}

QString TRecordListWindow::CurrentId() const {
    return CurrentText(QStringLiteral("ID"));
}

bool TRecordListWindow::HasCurrentRow() {
    if (!CurrentId().isEmpty() && view_->recordCount() > 0)
        return true;
    TDM::Info(design_.noRowMessage);
    return false;
}

bool TRecordListWindow::CheckNotLocked() {
    return records::checkNotLocked(dm_, design_.table, CurrentId());
}

bool TRecordListWindow::CheckDeleteAllowed() {
    // The text gathers the messages of every guard that found rows, so the user sees all the
    // reasons at once.
    const QString message = records::usageRefusal(dm_, design_.guards, CurrentText(design_.guardField));
    if (message.isEmpty())
        return true;
    TDM::Info(message);
    return false;
}

bool TRecordListWindow::passes(const TListCommand& command) {
    // Steps run in the order listed and the first refusal ends the walk, so the order decides
    // which message appears. With Row, Lock, Right on an empty list, the no-row message is shown
    // and neither the lock nor the right is asked. A command without steps passes.
    for (const TListStep step : command.steps) {
        switch (step) {
        case TListStep::Row:
            if (!HasCurrentRow())
                return false;
            break;
        case TListStep::RowSilent:
            if (CurrentId().isEmpty() || view_->recordCount() == 0)
                return false;
            break;
        case TListStep::Lock:
            if (!CheckNotLocked())
                return false;
            break;
        case TListStep::Guards:
            if (!CheckDeleteAllowed())
                return false;
            break;
        case TListStep::Right:
            if (!command.right.form.isEmpty() && !dm_.HasRight(command.right.form, command.right.right)) {
                TDM::Info(command.refusal);
                return false;
            }
            break;
        case TListStep::Confirm:
            if (!TDM::Confirm(design_.deleteQuestion))
                return false;
            break;
        }
    }
    return true;
}

void TRecordListWindow::openEditor(TRecordEditWindow& editor) {
    editor.ListDataSet = query_;
    dialogs::service().execModal(editor);
    view_->setFocus();
}

void TRecordListWindow::NewCommand() {
    if (!passes(design_.newRecord))
        return;
    const std::unique_ptr<TRecordEditWindow> editor = CreateEditor();
    // NewRecord comes first, so that the values set by PrepareNewRecord land on the new record.
    editor->NewRecord();
    PrepareNewRecord(*editor);
    openEditor(*editor);
}

void TRecordListWindow::ShowCommand() {
    if (!passes(design_.show) || !ShowAllowed())
        return;
    // The ID is taken before the editor is built and prepared, so the record loaded is the one the
    // steps have just checked.
    const QString id = CurrentId();
    const std::unique_ptr<TRecordEditWindow> editor = CreateEditor();
    // Unlike in NewCommand, the hook runs ahead of the load, so it cannot rely on the record's
    // values being there.
    PrepareShowRecord(*editor);
    editor->ShowRecord(id);
    openEditor(*editor);
}

void TRecordListWindow::DeleteCommand() {
    if (!passes(design_.remove))
        return;
    DeleteRecord(CurrentId());
    query_->requery();
    view_->setFocus();
}

// An override replaces the whole deletion; DeleteCommand reads the list again afterwards in either
// case.
void TRecordListWindow::DeleteRecord(const QString& id) {
    dm_.DeleteWithLog(design_.table, QStringLiteral("ID"), dm_.UserStamp, id);
}

void TRecordListWindow::LockResetCommand() {
    if (!passes(design_.lockReset))
        return;
    // The Row step accepts any text that is not empty, so an ID that is not a number ends the
    // command here.
    const std::optional<int> id = records::keyOf(CurrentId());
    if (!id)
        return;
    // checkNotLocked refuses only a MODU of 1, so 0 opens the row to every terminal again.
    records::setLock(dm_, design_.table, *id, 0);
    dm_.Requery(*query_, QStringLiteral("ID"), *id);
}

void TRecordListWindow::PrintCommand() {
    // The chooser is looked up at each print. Without one the command ends before passes(), so no
    // step shows a message or asks a question.
    const PrintChooser::Function choose = hooks::get<PrintChooser>();
    if (!choose || !passes(design_.print))
        return;
    choose({design_.reportName, design_.anyModule, *query_, *view_, this});
}

void TRecordListWindow::ExcelCommand() {
    if (passes(design_.excel))
        dm_.ExportGridToXls(*view_);
}

void TRecordListWindow::StoreLayoutCommand() {
    view_->storeLayout(design_.layoutFile);
}

void TRecordListWindow::RestoreLayout() {
    if (!design_.layoutFile.isEmpty())
        view_->restoreLayout(design_.layoutFile);
}

void TRecordListWindow::Reload(const QString& sql, const db::Values& params, bool focusView) {
    Reload([&sql, &params](db::Query& list) { list.open(sql, params); }, focusView);
}

void TRecordListWindow::Reload(const std::function<void(db::Query&)>& open, bool focusView) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard runs on every way out, a throwing open included; otherwise the wait cursor would
    // stay over the whole application.
    const auto restore = qScopeGuard([this, focusView] {
        QGuiApplication::restoreOverrideCursor();
        if (focusView)
            view_->setFocus();
    });
    // Rows that cannot be read again leave the list as it was: its rows, current row and filter.
    view_->reload(grid::Filter(), [this, &open] { open(*query_); });
}

void TRecordListWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (layoutRestored_)
        return;
    // A dialog gets a show event each time it is shown again. The flag is set before the restore,
    // so a layout that fails is not tried a second time.
    layoutRestored_ = true;
    command::run([this] { RestoreLayout(); });
}
