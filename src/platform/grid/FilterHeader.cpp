/*
 * Shows a horizontal header with the captions on top and a row of line edits below, one for each
 * logical section. Changes of size, order or visibility end in placeEditors, which first rebuilds
 * the editors when their number differs from the section count. Typed text goes out as
 * filterEdited with the logical index. A hint lies over the row while the editors are all empty
 * and none has the focus.
 */
#include "FilterHeader.h"

#include "Styles.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionHeader>

namespace grid {

FilterHeader::FilterHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
    , hint_(new QLabel(this)) {
    setSectionsMovable(true);
    setSectionsClickable(true);
    setHighlightSections(false);
    // The hint covers the editors, so clicks must fall through to the one beneath.
    hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
    hint_->setIndent(8);
    QFont font = styles::get(styles::Content).font;
    font.setItalic(true);
    hint_->setFont(font);
    hint_->setStyleSheet(QStringLiteral("color: #7b8794;"));
    hint_->hide();
    connect(this, &QHeaderView::sectionResized, this, &FilterHeader::placeEditors);
    connect(this, &QHeaderView::sectionMoved, this, &FilterHeader::placeEditors);
    connect(this, &QHeaderView::geometriesChanged, this, &FilterHeader::placeEditors);
}

void FilterHeader::setCaptionHeight(int height) {
    captionHeight_ = height;
    // Makes the surrounding layout ask for sizeHint again, as the total height has changed.
    updateGeometry();
    placeEditors();
}

void FilterHeader::setFilterRowHeight(int height) {
    filterRowHeight_ = height;
    updateGeometry();
    placeEditors();
}

void FilterHeader::setFilterRowVisible(bool visible) {
    filterRowVisible_ = visible;
    updateGeometry();
    placeEditors();
}

void FilterHeader::setHint(const QString& hint) {
    hint_->setText(hint);
    updateHint();
}

QSize FilterHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    size.setHeight(captionHeight_ + (filterRowVisible_ ? filterRowHeight_ : 0));
    return size;
}

void FilterHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QRect caption = rect;
    // The base class gets only the upper part, so the caption is centred there and not across the
    // filter row.
    caption.setHeight(captionHeight_);
    QHeaderView::paintSection(painter, caption, logicalIndex);
}

int FilterHeader::captionInset() const {
    QStyleOptionHeader option;
    initStyleOption(&option);
    // The width of 200 is only a trial size: if the style leaves 192 of it to the label, the inset
    // is 8.
    option.rect = QRect(0, 0, 200, captionHeight_);
    return option.rect.width() - style()->subElementRect(QStyle::SE_HeaderLabel, &option, this).width();
}

void FilterHeader::rebuildEditors() {
    // Text typed in the old editors is lost here.
    qDeleteAll(editors_);
    editors_.clear();
    for (int i = 0; i < count(); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("filter_%1").arg(i));
        edit->setFrame(false);
        edit->setFont(styles::get(styles::Content).font);
        // Its own background, so that the filter row is never taken for an empty data row.
        edit->setStyleSheet(
            QStringLiteral("QLineEdit { background-color: #fdf6d8; border: 0px; "
                           "border-right: 1px solid #b8c4d0; border-bottom: 2px solid #b8c4d0; }"));
        edit->installEventFilter(this);
        // textEdited comes only from the user's typing, not from setText, so setEditorText does
        // not set off another filterEdited. The captured i stays right when a section is moved,
        // since moving changes only its visual position.
        connect(edit, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            updateHint();
            emit filterEdited(i, text);
        });
        editors_.append(edit);
    }
    placeEditors();
}

void FilterHeader::setEditorText(int logicalIndex, const QString& text) {
    // Equal text is left alone because setText would send the cursor to the end while the user
    // types.
    if (QLineEdit* edit = editor(logicalIndex); edit && edit->text() != text)
        edit->setText(text);
    updateHint();
}

void FilterHeader::placeEditors() {
    if (editors_.size() != count()) {
        // rebuildEditors calls back here once the counts agree, so this goes round only once.
        rebuildEditors();
        return;
    }
    for (int i = 0; i < editors_.size(); ++i) {
        QLineEdit* edit = editors_[i];
        const bool shown = filterRowVisible_ && !isSectionHidden(i);
        if (shown)
            edit->setGeometry(sectionViewportPosition(i), captionHeight_, sectionSize(i), filterRowHeight_);
        edit->setVisible(shown);
    }
    hint_->setGeometry(0, captionHeight_, width(), filterRowHeight_);
    updateHint();
}

void FilterHeader::updateHint() {
    const bool anyText = std::any_of(editors_.begin(), editors_.end(), [](const QLineEdit* e) {
        // The focus counts as text, so the hint gives way as soon as the user enters an editor.
        return !e->text().isEmpty() || e->hasFocus();
    });
    const bool show = filterRowVisible_ && !hint_->text().isEmpty() && !anyText;
    hint_->setVisible(show);
    // Editors made after the hint are stacked above it and would cover it.
    if (show)
        hint_->raise();
}

bool FilterHeader::eventFilter(QObject* watched, QEvent* event) {
    // Only watches for the focus to come or go; the event itself goes on to the editor.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        updateHint();
    return QHeaderView::eventFilter(watched, event);
}

void FilterHeader::resizeEvent(QResizeEvent* event) {
    // The base class goes first, so that the sections have their new places before the editors are
    // set under them.
    QHeaderView::resizeEvent(event);
    placeEditors();
}

void FilterHeader::showEvent(QShowEvent* event) {
    QHeaderView::showEvent(event);
    placeEditors();
}

} // namespace grid
