/*
 * Checks the text print window in two ways. The first test builds the window itself, appends
 * styled lines to its RE, reads them back as plain lines and as character formats, then prints and
 * closes it. The second opens it through the hook for the product card's text, with a TPrintHooks
 * object alive meanwhile, and looks it up among the card's children.
 */
#include "core/DMUnit.h"
#include "core/PrintHook.h"
#include "records/FUrunKartIsl.h"
#include "records/RecordListWindow.h"
#include "reports/FDarYazdir.h"
#include "reports/PrintHooks.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

TEST(TextPrint, StyledLinesShowInTheirStylesAndPrintAsPlainLines) {
    // QPointer turns null when the window is destroyed, which the last check relies on.
    QPointer<TFDarYazdir> window = new TFDarYazdir;
    EXPECT_TRUE(window->RE->toPlainText().isEmpty());
    AppendRichLine(window->RE, QStringLiteral("Başlık"), TFontStyle::Bold | TFontStyle::Underline, Qt::red);
    AppendRichLine(window->RE, QString());
    AppendRichLine(window->RE, QStringLiteral("Toplam   12,50"), TFontStyle::Italic);
    EXPECT_EQ(window->Lines(),
              QStringList({QStringLiteral("Başlık"), QString(), QStringLiteral("Toplam   12,50")}));

    const auto formatOf = [&](int line) {
        const QTextBlock block = window->RE->document()->findBlockByNumber(line);
        return block.begin().fragment().charFormat();
    };
    const QTextCharFormat title = formatOf(0);
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_TRUE(title.fontUnderline());
    EXPECT_EQ(title.foreground().color(), QColor(Qt::red));
    const QTextCharFormat total = formatOf(2);
    EXPECT_EQ(total.fontWeight(), QFont::Normal);
    EXPECT_TRUE(total.fontItalic());
    EXPECT_EQ(total.foreground().color(), window->RE->palette().color(QPalette::WindowText));

    window->show();
    // On a machine with a printer the click is left out, so the test puts nothing on paper.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        // No printer installed: told as the report preview tells it, and nothing is printed.
        dialogs::ScriptedDialogs script;
        script.expectInfo();
        window->btnYazdir->click();
        EXPECT_EQ(script.texts(), QStringList(QStringLiteral("Tanımlı yazıcı bulunamadı.")));
    }
    // Closing frees the window.
    window->bkapat->click();
    // No event loop runs in the test, so a deletion put off with deleteLater has to be delivered
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST(TextPrint, TheProductCardTextOpensAWindowWithoutWaiting) {
    TDM dm;
    const TPrintHooks printHooks(dm);
    QWidget card;
    hooks::get<TfUrunKartIsl::TextWindow>()(
        {{QStringLiteral("--- Ürün Kartı ---"), true}, {QStringLiteral("Ürün Kodu: P1")}}, &card);
    // A child of the card, so that it takes input while the card is shown modally.
    auto* window = card.findChild<TFDarYazdir*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->Lines(),
              QStringList({QStringLiteral("--- Ürün Kartı ---"), QStringLiteral("Ürün Kodu: P1")}));
    const auto weight = [window](int line) {
        return window->RE->document()->findBlockByNumber(line).begin().fragment().charFormat().fontWeight();
    };
    EXPECT_EQ(weight(0), QFont::Bold);
    EXPECT_EQ(weight(1), QFont::Normal);
}
