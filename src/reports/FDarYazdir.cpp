/*
 * Shows formatted text lines in a narrow read-only pane and prints them as plain lines. Helper
 * functions append a line, read the lines back and rebuild a pane's content; they work on any
 * QTextEdit, not just this window's. Appending leaves an empty block at the end of the document,
 * and reading back depends on that.
 */
#include "FDarYazdir.h"

#include "core/DMUnit.h"
#include "records/RecordParts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

void AppendRichLine(QTextEdit* richEdit, const QString& text, TFontStyles style, const QColor& color) {
    QTextCursor cursor(richEdit->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    // Weight, italic, underline and strike-out are all set explicitly, so a line does not inherit
    // the look of the one before it. An invalid colour stands for the pane's own text colour.
    format.setFontWeight(style.testFlag(TFontStyle::Bold) ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.testFlag(TFontStyle::Italic));
    format.setFontUnderline(style.testFlag(TFontStyle::Underline));
    format.setFontStrikeOut(style.testFlag(TFontStyle::StrikeOut));
    format.setForeground(color.isValid() ? color : richEdit->palette().color(QPalette::WindowText));
    cursor.insertText(text, format);
    cursor.insertBlock();
}

TFDarYazdir::TFDarYazdir(QWidget* parent)
    : QDialog(parent)
    , pnlCapt(new QWidget(this))
    , btnYazdir(records::commandButton(QStringLiteral("Yazdir"), pnlCapt))
    , bkapat(records::commandButton(QStringLiteral("Kapat"), pnlCapt))
    , RE(new QTextEdit(this)) {
    setObjectName(QStringLiteral("TFDarYazdir"));
    setWindowTitle(QStringLiteral("Seçimli Raporlar"));
    // Closing the window deletes it, so it must be created with new and its pointer not used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* header = new QHBoxLayout(pnlCapt);
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(btnYazdir);
    header->addStretch(1);
    header->addWidget(bkapat);

    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(13);
    RE->setFont(font);
    RE->setReadOnly(true);
    RE->setFrameShape(QFrame::NoFrame);
    RE->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RE->setFixedWidth(305);

    auto* body = new QHBoxLayout;
    body->addWidget(RE);
    body->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlCapt);
    layout->addLayout(body, 1);
    resize(334, 600);

    connect(btnYazdir, &QPushButton::clicked, this, command::slot([this] { btnYazdirClick(); }));
    connect(bkapat, &QPushButton::clicked, this, &QDialog::reject);
}

QStringList RichLines(const QTextEdit* richEdit) {
    QStringList lines;
    for (QTextBlock block = richEdit->document()->begin(); block.isValid(); block = block.next())
        lines.append(block.text());
    // Every appended line ends with a break: the empty block after the last one is no line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void RefillPane(QTextEdit* pane, const std::function<void(QTextEdit*)>& build) {
    QTextEdit draft;
    // The draft takes over palette and font before build runs, because AppendRichLine reads its
    // default colour from the palette of the edit it is given. The pane is cleared only after
    // build returns, so an exception in build leaves the old content in place.
    draft.setPalette(pane->palette());
    draft.setFont(pane->font());
    build(&draft);
    pane->clear();
    QTextCursor(pane->document()).insertFragment(QTextDocumentFragment(draft.document()));
}

QStringList TFDarYazdir::Lines() const {
    return RichLines(RE);
}

void TFDarYazdir::btnYazdirClick() {
    // Only the text goes to the printer routine; styles and colours stay on the screen.
    TDM::PrintLines(Lines());
}
