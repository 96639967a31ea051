#pragma once

#include <QFont>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

class QDateEdit;
class QGridLayout;
class QLabel;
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

// A read-only amount, right-aligned, always shown whole: its font shrinks from the designed one as
// far as the box's width needs, and grows back when there is room again. A font set from outside
// (the screen fit's on a small screen) scales the designed one.
class AmountBox : public QLineEdit {
public:
    AmountBox(const QFont& designed, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The width the line edit draws its text in, less the cursor it keeps room for after it.
    qreal textRoom() const;
    void fitFont();

    QFont designed_;
    // The font the box last chose for its text.
    QFont fitted_;
};

// Draws an item's caption (a product button, a product group) in its cell, in the largest font not
// larger than the view's in which it is whole, wrapped between words; a dash never stands alone on a
// line. Below SmallestPoints the name never goes: there a word wider than the cell is broken between
// two letters, with at least three letters on each side and a hyphen after the first part, and a
// name that still does not fit ends in "…". A product button's last line is its price: always whole
// on one line of its own, never broken, in a smaller font than the name's only when the cell is too
// narrow for it.
class FittedCaptions : public QStyledItemDelegate {
public:
    // What the last line of an item's text holds.
    enum class LastLine { Text, Price };

    FittedCaptions(LastLine lastLine, QObject* parent);

    // The smallest font of a name.
    static constexpr qreal SmallestPoints = 7;
    // The fewest letters a broken word keeps on each side of the break.
    static constexpr int LettersAtBreak = 3;

    // A caption as it is drawn: the name's lines over the price.
    struct Fitted {
        QFont font;
        QStringList lines;
        QFont priceFont;
        QString price; // empty without a price line
        // The height of the lines one under another.
        qreal height() const;
    };
    // The caption of an item's text laid out in the item's caption area.
    Fitted layOut(const QFont& base, const QRect& itemRect, const QString& text) const;
    // The caption of an item of a view as paint draws it.
    Fitted layOut(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // Where an item draws its caption: inside its rect, clear of the cell's border.
    static QRect captionArea(const QRect& itemRect);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Only a height: the view gives the item its width and the caption wraps in it, so a long
    // caption never widens the rows beyond the view.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    LastLine lastLine_;
};

} // namespace touchparts
