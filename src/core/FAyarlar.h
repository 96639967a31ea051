#pragma once

#include "platform/grid/CellDelegate.h"

#include <QDialog>
#include <QPersistentModelIndex>
#include <QPointer>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TDM;
namespace grid {
class GridView;
}

// The cells of the settings grid: an edited cell goes to the window's store instead of the
// grid's own write, so that the settings rules apply; the administrator password is shown
// masked and edited blind.
class SettingsCells : public grid::CellDelegate {
    Q_OBJECT
public:
    // Stores a typed cell of a shown row; false after a failure.
    using Store = std::function<bool(int viewRow, const QString& field, const QString& text)>;

    SettingsCells(grid::GridView& view, Store store);

    bool isEditing() const { return !editor_.isNull(); }
    // Stores the open editor's text and closes it; after a failure it stays open.
    bool commitOpen();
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
    bool store(QWidget* editor, const QModelIndex& index) const;

    grid::GridView& view_;
    Store store_;
    mutable QPointer<QWidget> editor_;
    mutable QPersistentModelIndex index_;
    mutable bool storing_ = false;
};

// The settings window: the AYAR rows of module "POS" (TDM::TAyar) edited in place. A cell is
// stored when its editor is committed; a new row is typed into the line under the grid and
// stored by Enter in its value. The administrator password is shown masked and a typed one is
// stored as a hash. Closing while a cell or a new row is being typed asks whether to store it.
class TFAyarlar : public QDialog {
    Q_OBJECT
public:
    explicit TFAyarlar(TDM& dm, QWidget* parent = nullptr);

    // Shows the window modally through the dialog service and frees it.
    static void Open(TDM& dm);

    // A cell editor is open or a new row has been typed.
    bool Editing() const;

    QLabel* pnlBaslik;
    grid::GridView* Grid;
    QLineEdit* edtYeniBolum;
    QLineEdit* edtYeniAyar;
    QLineEdit* edtYeniDeger;
    QPushButton* btnKapat;
    SettingsCells* Cells;

    // The close request: during an edit asks "Degisiklikler kaydedilsin mi?"; "Evet" stores and
    // closes, "Hayır" drops the edit and stays open.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Stores one typed cell of a shown row; false after a failure, which has been shown.
    bool storeCell(int viewRow, const QString& field, const QString& text);
    // Stores the new row (a row without a key is dropped); false after a failure.
    bool postNewRow();
    bool newRowTyped() const;
    void clearNewRow();
    void maskNewValue();
    void showError(const std::exception& error);

    TDM& dm_;
};
