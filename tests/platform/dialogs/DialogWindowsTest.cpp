// The real dialog windows, built offscreen and clicked without a modal loop.
#include "platform/dialogs/ConfirmWindow.h"
#include "platform/dialogs/CountdownWindow.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/FTelCari.h"
#include "platform/dialogs/FYaziciSec.h"
#include "platform/dialogs/InputWindow.h"
#include "platform/dialogs/MenuState.h"
#include "platform/dialogs/MessageWindow.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace dialogs;

namespace {

// Matches the exact caption and looks through hidden and disabled buttons too, so finding a button
// does not mean it can be pressed. Returns null when no caption matches.
QPushButton* button(QDialog& dialog, const QString& text) {
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Captions of the buttons the user can press, in their order on the screen.
QStringList pressable(QDialog& dialog) {
    // Children of a window that was never shown report isVisible() as false, so without this the
    // list would come out empty. The dialog stays open afterwards, and some tests below rely on
    // that.
    dialog.show();
    QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    // findChildren() follows the object tree, not the layout. Mapping each corner to the window
    // makes buttons under different parents comparable; y is compared first, then x, so buttons in
    // one row come out left to right.
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) {
        const QPoint pa = a->mapTo(a->window(), QPoint()), pb = b->mapTo(b->window(), QPoint());
        return std::pair(pa.y(), pa.x()) < std::pair(pb.y(), pb.x());
    });
    QStringList texts;
    for (QPushButton* b : buttons)
        if (b->isVisible() && b->isEnabled())
            texts << b->text();
    return texts;
}

// Clicks the button on the shown dialog and returns the result it closed the dialog with.
int click(QDialog& dialog, const QString& text) {
    // Showing the dialog again reopens one that an earlier click closed, so a test can press
    // several buttons of the same window in turn.
    dialog.show();
    QPushButton* b = button(dialog, text);
    // A press that is not possible is reported here and gives -1, which is none of the results
    // these tests expect, so the caller's comparison fails as well.
    if (!b || !b->isVisible() || !b->isEnabled()) {
        ADD_FAILURE() << "no button to press: " << text.toStdString();
        return -1;
    }
    // The click is delivered directly, so the button's slots have run by the time this returns and
    // no exec() loop is needed.
    QTest::mouseClick(b, Qt::LeftButton);
    // Each button pressed through this helper has to close its dialog; a result read from a dialog
    // still open would be left from before.
    EXPECT_FALSE(dialog.isVisible()) << text.toStdString();
    return dialog.result();
}

// Info renders its text as markup while Plain shows it literally, so the "<" in "a < b" must reach
// the user unchanged.
TEST(DialogWindows, MessageBoxesShowTheirCaptionTextAndTamam) {
    MessageWindow info(MessageWindow::Info, QStringLiteral("<b>Fiş</b> kapandı"));
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Uyarı"));
    EXPECT_EQ(info.text->textFormat(), Qt::RichText);
    EXPECT_EQ(pressable(info), QStringList{QStringLiteral("Tamam")});
    EXPECT_EQ(click(info, QStringLiteral("Tamam")), QDialog::Accepted);

    MessageWindow plain(MessageWindow::Plain, QStringLiteral("a < b"));
    EXPECT_EQ(plain.text->textFormat(), Qt::PlainText);
    EXPECT_EQ(plain.text->text(), QStringLiteral("a < b"));
    EXPECT_EQ(pressable(plain), QStringList{QStringLiteral("Tamam")});
}

TEST(DialogWindows, HtmlHelperEscapesMarkupAndBreaksLines) {
    // "\r\n" counts as one line break and gives a single <br>, as the lone "\n" does. The
    // ampersand of an entity the helper itself produces must not be escaped again: "<" becomes
    // "&lt;", not "&amp;lt;".
    EXPECT_EQ(toHtml(QStringLiteral("Hata: <tablo> & \"x\"\r\nsatır 2\nsatır 3")),
              QStringLiteral("Hata: &lt;tablo&gt; &amp; &quot;x&quot;<br>satır 2<br>satır 3"));
}

// The answers are 1 and 2 for the caller's two buttons and 3 for Vazgec. The close box answers 2,
// like the second button, whether or not Vazgec can be pressed.
TEST(DialogWindows, QuestionOffersTheCallersButtonsAndVazgecOnlyWhenEnabled) {
    const struct {
        bool button3Enabled;
        const char* press; // nullptr: the close box
        int answer;
    } cases[] = {
        {false, "Ödeme Al", 1}, {false, "Sipariş Ekle", 2}, {true, "Vazgec", 3},
        {false, nullptr, 2},    {true, nullptr, 2},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh window, so an answer from the case before cannot pass for the new
        // one.
        ConfirmWindow window(QStringLiteral("Fiş hesap bekliyor. Ne yapmak istersiniz?"),
                             QStringLiteral("Ödeme Al"), QStringLiteral("Sipariş Ekle"), c.button3Enabled);
        QStringList offered{QStringLiteral("Ödeme Al"), QStringLiteral("Sipariş Ekle")};
        if (c.button3Enabled)
            offered << QStringLiteral("Vazgec");
        EXPECT_EQ(pressable(window), offered);
        // button() also finds disabled buttons, which pressable() leaves out; the two checks
        // together tell a disabled Vazgec from a missing one.
        ASSERT_NE(button(window, QStringLiteral("Vazgec")), nullptr) << "shown even when disabled";
        if (c.press)
            click(window, QString::fromUtf8(c.press));
        else
            window.close();
        EXPECT_EQ(window.answer(), c.answer) << (c.press ? c.press : "close box");
    }
}

// The window's result is the number of the choice, not of the button's place on the screen, so it
// stays the same when a button between them is hidden.
TEST(DialogWindows, TwoChoiceWindowHidesAnEmptySecondChoiceAndVazgecUnlessAsked) {
    const struct {
        const char* choice2;
        bool showCancel;
        QStringList offered;
    } cases[] = {
        {"Hayır", true, {"Evet", "Hayır", "Vazgeç"}},
        {"Hayır", false, {"Evet", "Hayır"}},
        {"", false, {"Evet"}},
        {"", true, {"Evet", "Vazgeç"}},
    };
    for (const auto& c : cases) {
        TFTelCari window(QStringLiteral("Fiş gönderilsin mi?"), QStringLiteral("Evet"),
                         QString::fromUtf8(c.choice2), c.showCancel);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Seçim Form"));
        EXPECT_EQ(window.pnlCapt->text(), QStringLiteral("Fiş gönderilsin mi?"));
        EXPECT_EQ(pressable(window), c.offered) << c.choice2 << c.showCancel;
        for (int i = 0; i < c.offered.size(); ++i) {
            // With the choices "Evet" and "Vazgeç" the latter is at index 1, where counting places
            // would give 2, but it must still answer 3. The other captions stand at their own
            // number: "Hayır" at index 1 gives 2.
            const int expected = c.offered[i] == QStringLiteral("Vazgeç") ? 3 : i + 1;
            EXPECT_EQ(click(window, c.offered[i]), expected) << c.offered[i].toStdString();
        }
        // The last click closed the window with 1, 2 or 3. It is opened again so that the close
        // box has to set its own result.
        window.show();
        window.close();
        EXPECT_EQ(window.result(), 2) << "the close box answers like F2";
    }
}

TEST(DialogWindows, CountdownClosesItselfWithTamamWhenTheSecondsHavePassed) {
    // The Windows line break in the text is shown as a plain "\n", and the last argument, 3, is
    // both the number of ticks and the maximum of the bar.
    CountdownWindow window(QStringLiteral("İndirim oranı %10 değerini aşamaz!\r\nMaksimum indirim: 5,00 TL"),
                           false, 3);
    EXPECT_EQ(window.label->text(),
              QStringLiteral("İndirim oranı %10 değerini aşamaz!\nMaksimum indirim: 5,00 TL"));
    ASSERT_NE(window.bar, nullptr);
    EXPECT_EQ(window.bar->maximum(), 3);
    // pressable() also shows the window here, which starts the timer; the check for an active
    // timer has to come after it.
    EXPECT_EQ(pressable(window), QStringList{QStringLiteral("TAMAM")});
    QTimer* timer = window.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive()) << "counts while shown";
    EXPECT_EQ(timer->interval(), 1000);
    for (int second = 1; second <= 2; ++second) {
        // Emitting the timer's signal by name plays one second without waiting for it. The bar
        // counts up, so after two ticks it stands at 2 of 3 and the window is still open.
        QMetaObject::invokeMethod(timer, "timeout");
        EXPECT_EQ(window.bar->value(), second);
        EXPECT_TRUE(window.isVisible());
    }
    // The third tick reaches the maximum: the window closes, the timer stops, and the result is 1,
    // the same as pressing TAMAM.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(window.result(), 1);
}

// Without a tick the result depends on the button alone: TAMAM gives 1, HAYIR 2, and the close box
// 2 even where no HAYIR is offered.
TEST(DialogWindows, CountdownAnswers) {
    const struct {
        bool yesNo;
        int seconds;
        const char* press; // nullptr: the close box
        int answer;
    } cases[] = {
        {true, 0, "TAMAM", 1},
        {true, 0, "HAYIR", 2},
        {false, 0, nullptr, 2},
        {true, 5, "HAYIR", 2},
    };
    for (const auto& c : cases) {
        CountdownWindow window(QStringLiteral("Devam edilsin mi?"), c.yesNo, c.seconds);
        // Zero seconds means the window waits for the user: neither the bar nor the timer is
        // created, so both pointers must be tested before use.
        EXPECT_EQ(window.bar != nullptr, c.seconds > 0);
        EXPECT_EQ(window.findChild<QTimer*>() != nullptr, c.seconds > 0) << "no count without seconds";
        EXPECT_EQ(pressable(window).size(), c.yesNo ? 2 : 1);
        if (c.press)
            click(window, QString::fromUtf8(c.press));
        else
            window.close();
        EXPECT_EQ(window.result(), c.answer);
        // The timer is null in the cases with zero seconds. In the case with 5 it must stop at
        // once, or a later tick could end the window a second time with 1.
        if (window.timer) {
            EXPECT_FALSE(window.timer->isActive()) << "an answer stops the count";
        }
    }
}

TEST(DialogWindows, PrinterChoiceGivesTheSelectedNameOnlyAfterYazdir) {
    const QStringList printers{QStringLiteral("Mutfak"), QStringLiteral("Kasa Yazıcısı")};
    TFYaziciSec window(printers);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Yazici Secimi"));
    EXPECT_FALSE(window.cmbYazici->isEditable());
    EXPECT_EQ(window.cmbYazici->currentText(), QStringLiteral("Mutfak")) << "the first is selected";
    // The parentheses around the braced list keep its comma from splitting the macro's arguments.
    EXPECT_EQ(pressable(window), QStringList({QStringLiteral("Yazdır"), QStringLiteral("Kapat")}));
    window.cmbYazici->setCurrentIndex(1);
    click(window, QStringLiteral("Yazdır"));
    EXPECT_EQ(window.chosenPrinter(), QStringLiteral("Kasa Yazıcısı"));
    // The combo box still stands on the second printer from the step before, yet Kapat must give
    // an empty name: the choice depends on how the window was closed, not just on the selection.
    click(window, QStringLiteral("Kapat"));
    EXPECT_EQ(window.chosenPrinter(), QString());
    window.show();
    window.close();
    EXPECT_EQ(window.chosenPrinter(), QString());

    // With an empty list Yazdır can still be pressed and closes the window, and the caller gets
    // the same empty name as after Kapat.
    TFYaziciSec none(QStringList{});
    click(none, QStringLiteral("Yazdır"));
    EXPECT_EQ(none.chosenPrinter(), QString()) << "no printer installed";
}

TEST(DialogWindows, WithoutPrintersThePrinterChoiceSaysSoInsteadOfAnEmptyList) {
    ScriptedDialogs script;
    // The script is consumed in order. The empty list must use up the info and return without
    // asking for a printer; the second call then takes the printer expectation and shows no
    // message.
    script.expectInfo().expectPrinter(QStringLiteral("Mutfak"));
    EXPECT_EQ(service().choosePrinterOrSay({}), QString());
    EXPECT_EQ(service().choosePrinterOrSay({QStringLiteral("Mutfak")}), QStringLiteral("Mutfak"));
    // An assertion rather than an expectation, because the lines below index into the log.
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Tanımlı yazıcı bulunamadı."));
    EXPECT_EQ(script.shown()[1].kind, Shown::ChoosePrinter);
}

TEST(DialogWindows, InputBoxGivesTheTypedTextOrTheDefaultWhenCancelled) {
    InputWindow window(QStringLiteral("Adisyon sil"), QStringLiteral("Adisyon silinme nedenini giriniz"),
                       QStringLiteral("iade"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Adisyon sil"));
    EXPECT_EQ(window.prompt->text(), QStringLiteral("Adisyon silinme nedenini giriniz"));
    EXPECT_EQ(window.edit->text(), QStringLiteral("iade"));
    EXPECT_EQ(pressable(window), QStringList({QStringLiteral("Tamam"), QStringLiteral("İptal")}));
    window.edit->setText(QStringLiteral("yanlış ürün"));
    click(window, QStringLiteral("Tamam"));
    EXPECT_EQ(window.answer(), QStringLiteral("yanlış ürün"));
    // The edit field still holds "yanlış ürün" from the step before, but cancelling goes back to
    // "iade", the default given to the constructor.
    click(window, QStringLiteral("İptal"));
    EXPECT_EQ(window.answer(), QStringLiteral("iade"));
}

// The input alternates label and pattern, separated by "|". Each pair becomes "label (patterns)"
// with the ";" between patterns turned into a space, and pairs are joined with ";;" as Qt's file
// dialogs want. An empty input gives an empty filter.
TEST(DialogWindows, SaveFilterPairsBecomeFileDialogFilters) {
    const struct {
        const char* given;
        const char* filter;
    } cases[] = {
        {"XLSX Dosyasi|*.XLSX", "XLSX Dosyasi (*.XLSX)"},
        {"Excel|*.xls;*.xlsx|Tümü|*.*", "Excel (*.xls *.xlsx);;Tümü (*.*)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileDialogFilter(QString::fromUtf8(c.given)), QString::fromUtf8(c.filter)) << c.given;
}

} // namespace

// A submenu counts as an item of its parent through its menuAction(), so being empty travels
// upwards: a menu whose submenus are all disabled and which has no other enabled item is disabled
// too.
TEST(MenuState, AMenuWithoutAnEnabledItemIsDisabledAndFollowsItsItems) {
    QMenuBar bar;
    QMenu* top = bar.addMenu(QStringLiteral("Kasiyer"));
    QAction* always = top->addAction(QStringLiteral("Tutar Hesapla"));
    QMenu* reports = top->addMenu(QStringLiteral("Raporlar"));
    QAction* report = reports->addAction(QStringLiteral("Silinen Fişler"));
    report->setEnabled(false);
    reports->addSeparator();
    QMenu* empty = top->addMenu(QStringLiteral("Kullanıcı Raporları"));
    empty->addAction(QStringLiteral("Raporlar"))->setEnabled(false);
    QMenu* others = bar.addMenu(QStringLiteral("Tanımlar"));
    // Two levels deep: the disabled "Log" closes "Sistem İşlemleri", and that in turn must close
    // "Tanımlar".
    others->addMenu(QStringLiteral("Sistem İşlemleri"))->addAction(QStringLiteral("Log"))->setEnabled(false);
    // Called once, after the menus are built and the items have their first state. Later changes
    // of an item are followed without another call, as the steps below show.
    dialogs::menus::disableWhenEmpty(bar);

    EXPECT_FALSE(reports->menuAction()->isEnabled()) << "a separator is no item";
    EXPECT_FALSE(empty->menuAction()->isEnabled());
    EXPECT_FALSE(others->menuAction()->isEnabled()) << "its only submenu is empty";
    // Both submenus are disabled at this point, so "Tutar Hesapla" alone keeps this menu open.
    EXPECT_TRUE(top->menuAction()->isEnabled());

    report->setEnabled(true);
    EXPECT_TRUE(reports->menuAction()->isEnabled()) << "an item enabled later brings its menu back";

    // The menu is closed directly here while it still has enabled items. Switching an item off and
    // on makes the state be worked out again, and that must not reopen a menu that was not closed
    // for being empty.
    top->menuAction()->setEnabled(false); // closed by a right
    always->setEnabled(false);
    always->setEnabled(true);
    EXPECT_FALSE(top->menuAction()->isEnabled()) << "a menu closed for another reason stays closed";
}
