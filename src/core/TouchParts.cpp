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
#include <QTextOption>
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

// The smallest font tried: a caption too long even for it runs over the cell's padding rather than
// breaking a word apart.
constexpr qreal SmallestCaptionPoints = 4;
constexpr int CaptionFlags = Qt::AlignCenter | Qt::TextWordWrap;

} // namespace

QFont FittedCaptions::fittingFont(const QFont& base, const QRect& rect, const QString& text) {
    QFont font = base;
    while (font.pointSizeF() > SmallestCaptionPoints) {
        // Measured unrounded, as the caption is laid out when drawn: a word that fits only when
        // rounded would still be broken.
        const QRectF needed = QFontMetricsF(font).boundingRect(QRectF(rect), CaptionFlags, text);
        if (needed.width() <= rect.width() && needed.height() <= rect.height())
            break;
        font.setPointSizeF(std::max(SmallestCaptionPoints, font.pointSizeF() - 0.5));
    }
    return font;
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
    painter->setFont(fittingFont(cell.font, area, caption));
    const bool selected = cell.state.testFlag(QStyle::State_Selected);
    painter->setPen(cell.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    QTextOption wrap(Qt::AlignCenter);
    wrap.setWrapMode(QTextOption::WordWrap);
    painter->drawText(area, caption, wrap);
    painter->restore();
}

} // namespace touchparts
