#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Parts the touch windows of the point of sale share.
namespace touchparts {

// The coloured title panel across the top of a window.
QLabel* titlePanel(const QString& text, QWidget* parent);
// A touch-sized date field "DD.MM.YYYY" with a calendar to pick from.
QDateEdit* datePicker(QWidget* parent);
// A password box that shows "*" for each character.
QLineEdit* passwordBox(QWidget* parent);
// A keypad key: large, and it never takes the focus from the edit it types into.
QPushButton* keypadKey(const QString& caption, QWidget* parent);
// Keypad keys in rows of `columns`, in caption order; a press hands its caption to onKey.
// The keys are appended to `keys` for the window's tests and styling.
QGridLayout* keypadGrid(const QStringList& captions, int columns, QWidget* parent, QList<QPushButton*>& keys,
                        const std::function<void(const QString&)>& onKey);
// The keys of an amount keypad: the digits, the decimal comma and "Sil".
QStringList amountKeyCaptions();

// Draws an item's caption (product or group button) whole in its cell: wrapped between words only,
// in a smaller font when the cell is too small for it or for its longest word, never cut.
class FittedCaptions : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The font, not larger than base, in which text wrapped into rect is whole.
    static QFont fittingFont(const QFont& base, const QRect& rect, const QString& text);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace touchparts
