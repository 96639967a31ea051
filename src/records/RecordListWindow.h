#pragma once

#include "RecordEditWindow.h"
#include "RecordParts.h"
#include "platform/command/Command.h"
#include "platform/db/Value.h"
#include "platform/hooks/Hooks.h"

#include <QDialog>
#include <functional>
#include <memory>

class TDM;
class TKeyPreview;

namespace db {
class Query;
}
namespace grid {
class DataView;
}

// What a list's command asks before it acts, in the window's order.
enum class TListStep {
    Row,       // a current row, else "Kayıt Yok"
    RowSilent, // a current row, else nothing happens
    Lock,      // the current row is not marked by another terminal
    Guards,    // no usage guard finds references
    Right,     // the command's right
    Confirm,   // the delete question answered "Evet"
};

// A right of the signed-in user; an empty form asks nothing.
struct TListRight {
    QString form;
    QString right;
};

struct TListCommand {
    QList<TListStep> steps;
    TListRight right;
    QString refusal = records::NoRightMessage;
};

// What a list window does in its own way.
struct TListDesign {
    QString table;
    QString noRowMessage = QStringLiteral("Kayıt Yok");
    TListCommand newRecord{{TListStep::Right}, {}};
    TListCommand show{{TListStep::Row, TListStep::Lock, TListStep::Right}, {}};
    TListCommand remove{};
    TListCommand lockReset{{TListStep::Row}, {}};
    TListCommand print{};
    TListCommand excel{};
    QString deleteQuestion;
    // The field of the current row every parameter of the guards receives.
    QString guardField;
    QList<TUsageGuard> guards;
    QString reportName;
    // The layouts of every module are offered, not only the terminal's.
    bool anyModule = false;
    // The grid layout file in the home folder; empty: the list keeps its design layout.
    QString layoutFile;
    // The window sees its keys first: Enter moves to the next control, bound keys run commands.
    bool previewKeys = true;
};

// The shared behaviour of the list windows over a query: the current row, the lock check,
// new record and show through an edit window, delete with usage guards and confirmation, the
// lock reset, print through the layout chooser, the Excel export and the grid layout file. A
// window declares its commands' steps and rights as data (TListDesign) and builds its own view
// and buttons; see TFMusteriListe.
class TRecordListWindow : public QDialog {
    Q_OBJECT
public:
    // What a print command hands to the print-layout chooser.
    struct PrintRequest {
        QString reportName;
        bool anyModule;
        db::Query& query;
        const grid::DataView& view;
        QWidget* parent;
    };
    // The print-layout chooser, installed by the program (hooks::Install<PrintChooser>); while
    // none is installed the print commands stay disabled.
    struct PrintChooser {
        using Function = std::function<void(const PrintRequest&)>;
    };
    static bool PrintAvailable() { return hooks::installed<PrintChooser>(); }

    // The current row's ID as text; empty when the list stands on no row.
    QString CurrentId() const;
    // The current row's field as text.
    QString CurrentText(const QString& field) const;
    bool HasCurrentRow();
    bool CheckNotLocked();
    bool CheckDeleteAllowed();

    void NewCommand();
    void ShowCommand();
    void DeleteCommand();
    // "Kayıt Mod Değiştir": the current row's lock is released without asking.
    void LockResetCommand();
    void PrintCommand();
    void ExcelCommand();
    // "Listeyi Kaydet".
    void StoreLayoutCommand();
    // The stored layout, restored when the window is first shown.
    void RestoreLayout();

protected:
    TRecordListWindow(TDM& dm, TListDesign design, QWidget* parent);

    void setView(grid::DataView* view, db::Query* query);
    // The edit window of the list's records; the list shows it modally and frees it.
    virtual std::unique_ptr<TRecordEditWindow> CreateEditor() { return nullptr; }
    // Whether the current row may be shown after the show command's steps passed; a refusal tells
    // the user why.
    virtual bool ShowAllowed() { return true; }
    // Values the list gives a new record after NewRecord.
    virtual void PrepareNewRecord(TRecordEditWindow&) {}
    // What the list does with the edit window before it loads the current row.
    virtual void PrepareShowRecord(TRecordEditWindow&) {}
    // Deletes the current row, logged; the guards, right and question have passed.
    virtual void DeleteRecord(const QString& id);
    // Reloads the list query with another statement, the view's filter cleared; when the
    // statement fails the list keeps its rows, its current row and its filter.
    void Reload(const QString& sql, const db::Values& params, bool focusView);
    // The same with a statement of the window's data class, which opens the list query itself
    // (db::Query::open with the statement, so that a failed read keeps the rows).
    void Reload(const std::function<void(db::Query&)>& open, bool focusView);
    // nullptr unless the design previews keys.
    TKeyPreview* keys() const { return keys_; }
    // A command of this list as the action of a button, menu item or key.
    std::function<void()> command(void (TRecordListWindow::*run)()) {
        return ::command::slot([this, run] { (this->*run)(); });
    }

    void showEvent(QShowEvent* event) override;

    TDM& dm_;
    const TListDesign design_;

    // The command's steps in order; false when one refused (the user has been told).
    bool passes(const TListCommand& command);

private:
    void openEditor(TRecordEditWindow& editor);

    grid::DataView* view_ = nullptr;
    db::Query* query_ = nullptr;
    TKeyPreview* keys_;
    bool layoutRestored_ = false;
};
