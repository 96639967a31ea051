/*
 * Answers dialog calls from a script instead of showing them, and checks the rules of that script.
 * While a ScriptedDialogs object lives it is the current service; expectations are queued in
 * order, and each call takes the next one, is logged in shown() and returns the scripted answer. A
 * call that does not fit fails the test and throws UnexpectedDialog, and an expectation left over
 * fails the test when the script ends. Those failures are caught with gtest's own macros, so
 * provoking them does not fail the suite.
 */
#include "support/ScriptedDialogs.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace dialogs;

namespace {

TEST(ScriptedDialogs, AnswersEachKindFromTheScriptAndLogsWhatWasShown) {
    ScriptedDialogs script;
    // Constructing the script is enough to install it; code that calls service() then reaches it
    // without being handed the object.
    EXPECT_EQ(&DialogService::current(), &script);
    // The order has to match the calls below one for one, since the next expectation is the only
    // one a call may take.
    script.expectInfo()
        .expectConfirm(false)
        .expectAsk3(3)
        .expectChoose2(1)
        .expectTimedMessage(1)
        .expectPrinter(QStringLiteral("Kasa"))
        .expectPrinter(QString())
        .expectMessage()
        .expectInput(QStringLiteral("yanlış ürün"))
        .expectInput(std::nullopt)
        .expectSaveFile(QStringLiteral("/tmp/liste.xlsx"));

    DialogService& dialogs = service();
    dialogs.info(QStringLiteral("Kaydedildi"));
    EXPECT_FALSE(dialogs.confirm(QStringLiteral("Silinsin mi?")));
    EXPECT_EQ(dialogs.ask3(QStringLiteral("Ne yapılsın?"), QStringLiteral("Ödeme Al"),
                           QStringLiteral("Sipariş Ekle"), true),
              3);
    // The second choice is empty and cancel is off, so only "Evet" is offered and 1 is the only
    // button answer the script could give.
    EXPECT_EQ(
        dialogs.choose2(QStringLiteral("Fiş gönderilsin mi?"), QStringLiteral("Evet"), QString(), false), 1);
    EXPECT_EQ(dialogs.timedMessage(QStringLiteral("Aşıldı"), false, 3), 1);
    EXPECT_EQ(dialogs.choosePrinter({QStringLiteral("Mutfak"), QStringLiteral("Kasa")}),
              QStringLiteral("Kasa"));
    // An empty name stands for leaving the window without a choice, so it is accepted although the
    // list does not contain it.
    EXPECT_EQ(dialogs.choosePrinter({QStringLiteral("Mutfak")}), QString());
    dialogs.message(QStringLiteral("Seri Port Kapatıldı."));
    EXPECT_EQ(dialogs.inputBox(QStringLiteral("Adisyon sil"), QStringLiteral("Neden?"), QString()),
              QStringLiteral("yanlış ürün"));
    // std::nullopt scripts a cancelled input box, which returns the default passed by the caller
    // rather than an empty text.
    EXPECT_EQ(dialogs.inputBox(QStringLiteral("Adisyon sil"), QStringLiteral("Neden?"),
                               QStringLiteral("varsayılan")),
              QStringLiteral("varsayılan"));
    EXPECT_EQ(dialogs.saveFileName(QStringLiteral(".xlsx"), QStringLiteral("XLSX Dosyasi|*.XLSX")),
              QStringLiteral("/tmp/liste.xlsx"));

    EXPECT_EQ(script.pending(), 0u);
    // The log is in call order and counts from 0, so index 4 is the timed message and index 8 the
    // first input box.
    ASSERT_EQ(script.shown().size(), 11u);
    EXPECT_EQ(script.shown()[0].caption, QStringLiteral("Uyarı"));
    EXPECT_EQ(script.shown()[1].buttons, QStringList({QStringLiteral("Evet"), QStringLiteral("Hayır")}));
    EXPECT_EQ(
        script.shown()[2].buttons,
        QStringList({QStringLiteral("Ödeme Al"), QStringLiteral("Sipariş Ekle"), QStringLiteral("Vazgec")}));
    EXPECT_EQ(script.shown()[3].buttons, QStringList{QStringLiteral("Evet")});
    EXPECT_EQ(script.shown()[4].seconds, 3);
    EXPECT_EQ(script.shown()[8].caption, QStringLiteral("Adisyon sil"));
    EXPECT_EQ(script.texts()[8], QStringLiteral("Neden?"));
}

// Each script puts back the service it found, so nested scripts must end in the reverse order of
// their construction, as scopes do.
TEST(ScriptedDialogs, RestoresTheServiceBeforeItWhenItEnds) {
    DialogService& real = DialogService::current();
    {
        ScriptedDialogs outer;
        {
            ScriptedDialogs inner;
            EXPECT_EQ(&DialogService::current(), &inner);
        }
        EXPECT_EQ(&DialogService::current(), &outer);
    }
    EXPECT_EQ(&DialogService::current(), &real);
}

TEST(ScriptedDialogs, ACallTheScriptDoesNotExpectFailsTheTestAndStopsTheCode) {
    const auto unexpected = [](const std::function<void(ScriptedDialogs&)>& prepare,
                               const std::function<void(DialogService&)>& call, const char* shownText) {
        // The macro wants exactly one failure from the whole block, including the end of the
        // script. The unexpected call must therefore report once, and the script's destructor must
        // not complain again about the expectation that was not met.
        EXPECT_NONFATAL_FAILURE(
            {
                ScriptedDialogs script;
                prepare(script);
                EXPECT_THROW(call(script), UnexpectedDialog);
            },
            shownText);
    };
    const auto nothing = [](ScriptedDialogs&) {};
    unexpected(
        nothing, [](DialogService& d) { d.info(QStringLiteral("Beklenmeyen mesaj")); }, "Beklenmeyen mesaj");
    // A scripted confirm is kept as an ask3, which is why the failure names that kind.
    unexpected([](ScriptedDialogs& s) { s.expectConfirm(true); },
               [](DialogService& d) { d.info(QStringLiteral("Başka tür")); }, "expected ask3");
    // The kinds agree here, as confirm() counts as an ask3, so it is the answer that fails: 3
    // would be Vazgec, which confirm() does not offer.
    unexpected([](ScriptedDialogs& s) { s.expectAsk3(3); },
               [](DialogService& d) { d.confirm(QStringLiteral("Vazgeç kapalı")); }, "does not offer");
    // With the last argument false there is no cancel button, so 3 cannot be answered although
    // choose2 can offer it otherwise.
    unexpected([](ScriptedDialogs& s) { s.expectChoose2(3); },
               [](DialogService& d) { d.choose2(QStringLiteral("İptalsiz"), "A", "B", false); },
               "does not offer");
    unexpected([](ScriptedDialogs& s) { s.expectPrinter(QStringLiteral("Yok")); },
               [](DialogService& d) { d.choosePrinter({QStringLiteral("Mutfak")}); }, "not in the list");
}

TEST(ScriptedDialogs, AnswerLeftUnusedFailsTheTest) {
    // The script is declared inside the block because the failure is raised when it goes out of
    // scope.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs script;
            script.expectInfo();
        },
        "never shown: info");
}

// A small window with a button that ends it with 7 after asking a question of its own.
class SampleWindow : public QDialog {
    Q_OBJECT
public:
    SampleWindow() {
        setWindowTitle(QStringLiteral("Örnek"));
        // The button is created by the member initializer without a parent. Setting one here puts
        // it in the window and makes the window delete it.
        save->setParent(this);
        // The question is asked while the window is still open, so a scripted run needs its
        // expectation after the one for the window itself. Answering no leaves the window open.
        connect(save, &QPushButton::clicked, this, [this] {
            if (service().confirm(QStringLiteral("Kaydedilsin mi?")))
                done(7);
        });
    }
    QPushButton* save = new QPushButton(QStringLiteral("Kaydet"));
};

TEST(ScriptedDialogs, ModalWindowIsShownDrivenByTheTestAndGivesItsResult) {
    ScriptedDialogs script;
    // The modal expectation is taken first, then its function runs with the window shown. The
    // click inside it asks the question, which takes the second expectation, and done(7) becomes
    // the result of execModal().
    script
        .expectModal([](QDialog& dialog) {
            EXPECT_TRUE(dialog.isVisible());
            static_cast<SampleWindow&>(dialog).save->click();
        })
        .expectConfirm(true);
    SampleWindow window;
    EXPECT_EQ(service().execModal(window), 7);
    // A modal window is logged with its class name as the text and its title as the caption,
    // before whatever it asks itself.
    EXPECT_EQ(script.texts(),
              QStringList({QStringLiteral("SampleWindow"), QStringLiteral("Kaydedilsin mi?")}));
    EXPECT_EQ(script.shown()[0].caption, QStringLiteral("Örnek"));
}

TEST(ScriptedDialogs, ModalWindowLeftOpenFailsTheTest) {
    // The function does nothing, so the window would never end. The script reports this and throws
    // instead of waiting, and still hides the window on the way out.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs script;
            script.expectModal([](QDialog&) {});
            SampleWindow window;
            EXPECT_THROW(service().execModal(window), UnexpectedDialog);
            EXPECT_FALSE(window.isVisible());
        },
        "left open");
}

} // namespace

#include "ScriptedDialogsTest.moc"
