#include "TouchParts.h"

#include "platform/dialogs/TouchStyle.h"

#include <QApplication>
#include <QDateEdit>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <functional>

namespace touchparts {

QDateEdit* datePicker(QWidget* parent) {
    auto* picker = new QDateEdit(parent);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    picker->setFont(dialogs::touch::font(12, true));
    picker->setMinimumHeight(dialogs::touch::ButtonHeight);
    return picker;
}

QLabel* titlePanel(const QString& text, QWidget* parent) {
    auto* panel = new QLabel(text, parent);
    panel->setFont(dialogs::touch::font(16, true));
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumHeight(48);
    panel->setStyleSheet(QStringLiteral("background-color: #1f4e79; color: white;"));
    return panel;
}

QLineEdit* passwordBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    box->setFont(dialogs::touch::font(18, true));
    box->setMinimumHeight(dialogs::touch::ButtonHeight);
    return box;
}

QPushButton* keypadKey(const QString& caption, QWidget* parent) {
    auto* key = new QPushButton(caption, parent);
    key->setFocusPolicy(Qt::NoFocus);
    key->setAutoDefault(false);
    key->setFont(dialogs::touch::font(18, true));
    key->setMinimumSize(70, 60);
    return key;
}

QGridLayout* keypadGrid(const QStringList& captions, int columns, QWidget* parent, QList<QPushButton*>& keys,
                        const std::function<void(const QString&)>& onKey) {
    auto* grid = new QGridLayout;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        QPushButton* key = keypadKey(captions[i], parent);
        QObject::connect(key, &QPushButton::clicked, parent,
                         [onKey, caption = captions[i]] { onKey(caption); });
        grid->addWidget(key, int(i / columns), int(i % columns));
        keys.append(key);
    }
    return grid;
}

QStringList amountKeyCaptions() {
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
            QStringLiteral("9"), QStringLiteral(","), QStringLiteral("0"), QStringLiteral("Sil")};
}

namespace {

// The font at the largest size, from its own down by half points to smallest, that fits; at
// smallest when none does.
QFont shrunkUntil(QFont font, qreal smallest, const std::function<bool(const QFont&)>& fits) {
    while (font.pointSizeF() > smallest && !fits(font))
        font.setPointSizeF(std::max(smallest, font.pointSizeF() - 0.5));
    return font;
}

} // namespace

AmountBox::AmountBox(const QFont& designed, QWidget* parent)
    : QLineEdit(parent)
    , designed_(designed)
    , fitted_(designed) {
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFont(designed);
    // The box takes the room its layout gives it, whatever its font: a smaller amount never narrows it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(this, &QLineEdit::textChanged, this, [this] { fitFont(); });
}

void AmountBox::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    fitFont();
}

void AmountBox::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // A font set from outside (the screen fit scales every font of a window too large for its
    // screen) scales the designed one alike.
    if (event->type() == QEvent::FontChange && font() != fitted_) {
        designed_.setPointSizeF(designed_.pointSizeF() * font().pointSizeF() / fitted_.pointSizeF());
        fitFont();
    }
}

qreal AmountBox::textRoom() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    // A line edit keeps 2 px on each side, and one more beside the cursor after the text; a text wider
    // than that is scrolled and loses its first digits.
    const int cursor = style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, this);
    return contents.width() - 2 * 2 - 1 - cursor;
}

void AmountBox::fitFont() {
    const qreal room = textRoom();
    const QFont font = shrunkUntil(designed_, 1, [&](const QFont& candidate) {
        return std::ceil(QFontMetricsF(candidate).horizontalAdvance(text())) <= room;
    });
    fitted_ = font;
    if (font != this->font())
        setFont(font);
}

namespace {

using Fitted = FittedCaptions::Fitted;

const QChar Ellipsis(0x2026);

// The places between the graphemes of a text (a letter with its accents is one), its start and
// end included.
QList<qsizetype> graphemeBounds(const QString& text) {
    QList<qsizetype> bounds{0};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary())
        bounds << next;
    return bounds;
}

bool isLetterAt(const QString& text, qsizetype at) {
    const QChar first = text.at(at);
    if (first.isHighSurrogate() && at + 1 < text.size())
        return QChar::isLetter(QChar::surrogateToUcs4(first, text.at(at + 1)));
    return first.isLetter();
}

// The longest start of word that fits width with a hyphen after it and ends between two letters,
// with LettersAtBreak letters on each side; 0 when there is none.
qsizetype breakOf(const QFontMetricsF& metrics, qreal width, const QString& word) {
    const QList<qsizetype> bounds = graphemeBounds(word);
    const qsizetype graphemes = bounds.size() - 1;
    const int side = FittedCaptions::LettersAtBreak;
    const auto lettersFrom = [&](qsizetype first, qsizetype count) {
        for (qsizetype i = first; i < first + count; ++i)
            if (!isLetterAt(word, bounds[i]))
                return false;
        return true;
    };
    qsizetype cut = 0;
    for (qsizetype i = side; i + side <= graphemes; ++i) {
        if (!lettersFrom(i - side, 2 * side))
            continue;
        if (metrics.horizontalAdvance(word.left(bounds[i]) + u'-') > width)
            break;
        cut = bounds[i];
    }
    return cut;
}

// The words of a name; a word of no letter or digit (a dash, a slash) stays with the word before
// it, or with the next when it comes first, so that no line holds it alone.
QStringList wordsOf(const QString& name) {
    const auto hasLetterOrDigit = [](const QString& word) {
        return std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLetterOrNumber(); });
    };
    QStringList words;
    bool glueNext = false;
    for (const QString& word : name.simplified().split(u' ', Qt::SkipEmptyParts)) {
        if (glueNext)
            words.last() += u' ' + word;
        else if (!hasLetterOrDigit(word) && !words.isEmpty())
            words.last() += u' ' + word;
        else
            words << word;
        glueNext = !hasLetterOrDigit(words.last());
    }
    return words;
}

// A line of a name; a broken one ends inside a word and is shown with a hyphen.
struct Line {
    QString text;
    bool broken = false;
    QString shown() const { return broken ? text + u'-' : text; }
};

// The words in lines of width, wrapped between words. With breakWords a word wider than a line is
// broken where breakOf allows; a line that is still too wide is left so.
QList<Line> wrapped(const QFontMetricsF& metrics, qreal width, const QStringList& words, bool breakWords) {
    const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= width; };
    QList<Line> lines;
    QString line;
    for (QString word : words) {
        if (!line.isEmpty()) {
            if (fits(line + u' ' + word)) {
                line += u' ' + word;
                continue;
            }
            lines << Line{line};
        }
        while (breakWords && !fits(word)) {
            const qsizetype cut = breakOf(metrics, width, word);
            if (cut == 0)
                break;
            lines << Line{word.left(cut), true};
            word.remove(0, cut);
        }
        line = word;
    }
    if (!line.isEmpty())
        lines << Line{line};
    return lines;
}

// The longest start of text that fits width with "…" after it, ending in "…".
QString elided(const QFontMetricsF& metrics, qreal width, const QString& text) {
    QString shown = Ellipsis;
    for (const qsizetype bound : graphemeBounds(text)) {
        const QString candidate = text.left(bound).trimmed() + Ellipsis;
        if (metrics.horizontalAdvance(candidate) > width)
            break;
        shown = candidate;
    }
    return shown;
}

// The lines shown when not all fit: those before the first line too wide, at most maxLines, the
// last of them ending in "…" with as much of the rest of the name as it holds.
QStringList cut(const QFontMetricsF& metrics, qreal width, const QList<Line>& lines, qsizetype maxLines) {
    qsizetype kept = std::min(maxLines, lines.size());
    for (qsizetype i = 0; i < kept; ++i)
        if (metrics.horizontalAdvance(lines[i].shown()) > width)
            kept = i + 1;
    if (kept <= 0)
        return {};
    QStringList shown;
    for (qsizetype i = 0; i + 1 < kept; ++i)
        shown << lines[i].shown();
    QString rest;
    for (qsizetype i = kept - 1; i < lines.size(); ++i)
        rest += lines[i].broken ? lines[i].text : lines[i].text + u' ';
    shown << elided(metrics, width, rest);
    return shown;
}

// The largest font, not larger than font, in which a line is whole in room.
QFont wholeLineFont(const QFont& font, const QSizeF& room, const QString& line) {
    return shrunkUntil(font, 1, [&](const QFont& candidate) {
        const QFontMetricsF metrics(candidate);
        return metrics.horizontalAdvance(line) <= room.width() && metrics.lineSpacing() <= room.height();
    });
}

// The caption in the largest font, not larger than base, in which the name is whole in room above
// the price; at the smallest font the name is broken and cut as the class says.
Fitted fit(const QFont& base, const QSizeF& room, const QString& name, const QString& price) {
    const QStringList words = wordsOf(name);
    // The caption's price line at a name's font, and how many lines of the name fit above it.
    const auto priced = [&](const QFont& font) {
        Fitted caption{font, {}, price.isEmpty() ? font : wholeLineFont(font, room, price), price};
        const qreal nameHeight = room.height() - caption.height(); // the price line's, no name yet
        return std::pair{caption, qsizetype(std::max(0.0, nameHeight / QFontMetricsF(font).lineSpacing()))};
    };
    const auto whole = [&](const QFontMetricsF& metrics, const QList<Line>& lines, qsizetype maxLines) {
        return lines.size() <= maxLines && std::all_of(lines.begin(), lines.end(), [&](const Line& line) {
                   return metrics.horizontalAdvance(line.shown()) <= room.width();
               });
    };
    const qreal smallest = std::min(FittedCaptions::SmallestPoints, base.pointSizeF());
    const QFont font = shrunkUntil(base, smallest, [&](const QFont& candidate) {
        const QFontMetricsF metrics(candidate);
        return whole(metrics, wrapped(metrics, room.width(), words, false), priced(candidate).second);
    });
    auto [caption, maxLines] = priced(font);
    const QFontMetricsF metrics(font);
    const QList<Line> lines = wrapped(metrics, room.width(), words, font.pointSizeF() <= smallest);
    if (!whole(metrics, lines, maxLines)) {
        caption.lines = cut(metrics, room.width(), lines, maxLines);
        return caption;
    }
    for (const Line& line : lines)
        caption.lines << line.shown();
    return caption;
}

} // namespace

qreal FittedCaptions::Fitted::height() const {
    const qreal nameHeight = lines.size() * QFontMetricsF(font).lineSpacing();
    return price.isEmpty() ? nameHeight : nameHeight + QFontMetricsF(priceFont).lineSpacing();
}

FittedCaptions::FittedCaptions(LastLine lastLine, QObject* parent)
    : QStyledItemDelegate(parent)
    , lastLine_(lastLine) {}

QRect FittedCaptions::captionArea(const QRect& itemRect) {
    return itemRect.adjusted(4, 2, -4, -2);
}

FittedCaptions::Fitted FittedCaptions::layOut(const QFont& base, const QRect& itemRect,
                                              const QString& text) const {
    const QSizeF room = captionArea(itemRect).size();
    const qsizetype priceStart = lastLine_ == LastLine::Price ? text.lastIndexOf(u'\n') : -1;
    if (priceStart < 0)
        return fit(base, room, text, QString());
    return fit(base, room, text.left(priceStart), text.mid(priceStart + 1).trimmed());
}

FittedCaptions::Fitted FittedCaptions::layOut(const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The item's text comes with its line breaks turned into line separators.
    return layOut(cell.font, cell.rect, cell.text.replace(QChar::LineSeparator, u'\n'));
}

void FittedCaptions::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    const Fitted caption = layOut(option, index);
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.text.clear();
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    const QRectF area = captionArea(cell.rect);
    const Qt::Alignment across = cell.displayAlignment & Qt::AlignHorizontal_Mask;
    painter->save();
    const bool selected = cell.state.testFlag(QStyle::State_Selected);
    painter->setPen(cell.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    qreal top = area.top() + (area.height() - caption.height()) / 2;
    const auto drawLine = [&](const QFont& font, const QString& line) {
        painter->setFont(font);
        const qreal height = QFontMetricsF(font).lineSpacing();
        painter->drawText(QRectF(area.left(), top, area.width(), height), across | Qt::AlignTop, line);
        top += height;
    };
    for (const QString& line : caption.lines)
        drawLine(caption.font, line);
    if (!caption.price.isEmpty())
        drawLine(caption.priceFont, caption.price);
    painter->restore();
}

QSize FittedCaptions::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return {0, QStyledItemDelegate::sizeHint(option, index).height()};
}

} // namespace touchparts
