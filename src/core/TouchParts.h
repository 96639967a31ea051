#pragma once

#include <QFont>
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

// Draws an item's caption (product or group button) whole in its cell: wrapped between words, in a
// smaller font when the cell is too small for it, but never below a size a cashier can still read;
// a word too wide even then is broken with a hyphen.
class FittedCaptions : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The smallest caption font.
    static constexpr qreal SmallestPoints = 7;

    // A caption as it is drawn: its font and its lines.
    struct Fitted {
        QFont font;
        QStringList lines;
    };
    // The caption in the largest font, not larger than base, in which its lines are whole in rect.
    static Fitted fit(const QFont& base, const QRect& rect, const QString& text);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace touchparts
