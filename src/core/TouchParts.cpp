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
#include <QTextBoundaryFinder>
#include <algorithm>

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

// The longest start of word, ending between two letters, that fits width with a hyphen after it; at
// least one letter. A letter with its accents stays whole.
qsizetype hyphenCut(const QFontMetricsF& metrics, qreal width, const QString& word) {
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, word);
    qsizetype cut = letters.toNextBoundary();
    for (qsizetype next = letters.toNextBoundary(); next > 0 && next < word.size();
         next = letters.toNextBoundary()) {
        if (metrics.horizontalAdvance(word.left(next) + u'-') > width)
            break;
        cut = next;
    }
    return cut;
}

// The text's lines no wider than width where it can: wrapped between words, its own line breaks
// kept. With hyphenate, a word wider than a line is broken, each part but the last ending in "-".
QStringList wrapped(const QFontMetricsF& metrics, qreal width, const QString& text, bool hyphenate) {
    const auto fits = [&](const QString& line) { return metrics.horizontalAdvance(line) <= width; };
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        QString line;
        for (QString word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            if (!line.isEmpty()) {
                if (fits(line + u' ' + word)) {
                    line += u' ' + word;
                    continue;
                }
                lines << line;
            }
            while (hyphenate && !fits(word)) {
                const qsizetype cut = hyphenCut(metrics, width, word);
                if (cut >= word.size())
                    break; // a single letter: nothing left to break
                lines << word.left(cut) + u'-';
                word.remove(0, cut);
            }
            line = word;
        }
        lines << line;
    }
    return lines;
}

} // namespace

FittedCaptions::Fitted FittedCaptions::fit(const QFont& base, const QRect& rect, const QString& text) {
    const qreal smallest = std::min(SmallestPoints, base.pointSizeF());
    QFont font = base;
    for (;;) {
        // Measured unrounded, as the caption is laid out when drawn.
        const QFontMetricsF metrics(font);
        const bool smallestTried = font.pointSizeF() <= smallest;
        Fitted caption{font, wrapped(metrics, rect.width(), text, smallestTried)};
        const QSizeF needed =
            metrics.boundingRect(QRectF(rect), Qt::AlignCenter, caption.lines.join(u'\n')).size();
        if (smallestTried || (needed.width() <= rect.width() && needed.height() <= rect.height()))
            return caption;
        font.setPointSizeF(std::max(smallest, font.pointSizeF() - 0.5));
    }
}

void FittedCaptions::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString caption = cell.text;
    cell.text.clear();
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    const QRect area = cell.rect.adjusted(4, 2, -4, -2);
    painter->save();
    const Fitted fitted = fit(cell.font, area, caption);
    painter->setFont(fitted.font);
    const bool selected = cell.state.testFlag(QStyle::State_Selected);
    painter->setPen(cell.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(area, Qt::AlignCenter, fitted.lines.join(u'\n'));
    painter->restore();
}

} // namespace touchparts
