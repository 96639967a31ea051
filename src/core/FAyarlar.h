#pragma once

#include "RowSet.h"
#include "platform/grid/CellDelegate.h"

#include <QDialog>
#include <QMap>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TDM;
namespace grid {
class GridView;
}

// The cells of the settings grid: an edited cell goes to the window instead of the grid's own
// write, so that the settings rules apply; the administrator password is shown masked and
// edited blind.
class SettingsCells : public grid::CellDelegate {
    Q_OBJECT
public:
    // Takes a typed cell of a shown row.
    using Store = std::function<void(int viewRow, const QString& field, const QString& text)>;

    SettingsCells(grid::GridView& view, Store store);

    bool isEditing() const { return !editor_.isNull(); }
    // Hands the open editor's text to the store and closes the editor.
    void commitOpen();
    void discardOpen();
    // The text a cell shows.
    QString shownText(const QModelIndex& index) const;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QString fieldOf(const QModelIndex& index) const;
    bool isPasswordValue(const QModelIndex& index) const;
    void store(QWidget* editor, const QModelIndex& index) const;

    grid::GridView& view_;
    Store store_;
    mutable QPointer<QWidget> editor_;
    mutable QPersistentModelIndex index_;
    mutable bool storing_ = false;
};

// The settings window: the AYAR rows of module "POS" (read through TDM::TAyar) edited in place,
// and new rows typed into the line under the grid (Enter in its value adds the row). Nothing
// typed reaches the database while the window is open: the changes are held and shown in the
// grid, and closing asks whether to store them, so that no focus change can store an edit the
// user then refuses. The administrator password is shown masked and stored as a hash.
class TFAyarlar : public QDialog {
    Q_OBJECT
public:
    explicit TFAyarlar(TDM& dm, QWidget* parent = nullptr);

    // Shows the window modally through the dialog service and frees it.
    static void Open(TDM& dm);

    // A cell editor is open, a change is held or a new row has been typed.
    bool Editing() const;

    QLabel* pnlBaslik;
    grid::GridView* Grid;
    QLineEdit* edtYeniBolum;
    QLineEdit* edtYeniAyar;
    QLineEdit* edtYeniDeger;
    QPushButton* btnKapat;
    SettingsCells* Cells;

    // The close request: with changes typed asks "Degisiklikler kaydedilsin mi?"; "Evet" stores
    // them all in one unit of work and closes, "Hayır" drops them all and stays open.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void holdCell(int viewRow, const QString& field, const QString& text);
    // Holds the typed new row (one without a key is dropped); false when its key is taken.
    bool holdNewRow();
    bool keyTaken(const QString& bolum, const QString& ayar) const;
    // Stores every held change; false after a taken key, which has been told, the changes kept.
    bool storeHeld();
    // Drops every held change: the grid shows the rows as the database holds them.
    void dropHeld();
    bool newRowTyped() const;
    void clearNewRow();
    void maskNewValue();

    TDM& dm_;
    // TAyar's rows with the held changes: what the grid shows.
    TRowSet rows_;
    // The raw rows of rows_ that hold typed fields, with those fields; a new row has no ID.
    QMap<int, QSet<QString>> held_;
};
