/*
 * Drives the settings window TFAyarlar against a real test database and compares what its grid
 * shows with what is stored in AYAR and gizli.YONETICI. Each test starts from the rows resetRows
 * writes, acts on the window by keys and clicks, and reads the outcome back with SQL. Most tests
 * go through run, which hands the modal window to a lambda; message boxes are then answered by a
 * script, whose answers must be queued before the click that raises them. The last two tests bring
 * up real question windows instead, and a timer answers them from inside the window's own event
 * loop.
 */
#include "core/DMUnit.h"
#include "core/FAyarlar.h"
#include "platform/dialogs/ConfirmWindow.h"
#include "platform/grid/GridView.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

// googletest looks PrintTo up by the argument's namespace, so this stands in the global one,
// beside QString, and not in the unnamed namespace below. Failure messages then show the text in
// quotes.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The Ayar text under which the grid shows the administrator password, in section Sistem. Its
// value comes from gizli.YONETICI; the tests check that AYAR holds no row with this key.
const QString Password = QStringLiteral("Yonetici sifresi");
// This key and the next are not among the rows of resetRows; the two tests with real question
// windows insert them first, in the sections Indirim and POS Genel.
const QString Discount = QStringLiteral("Indirim Yuzdesi");
const QString QuickSaleDepartment = QStringLiteral("Hizli Satis Departmani");

// The real dialog windows in place of the script while it lives.
class RealDialogs {
public:
    // setCurrent hands back the service it replaces, which is kept so that the destructor can put
    // it back. The test body's local ends before the fixture does, so the script is current again
    // before it is destroyed.
    RealDialogs()
        : previous_(dialogs::DialogService::setCurrent(nullptr)) {}
    ~RealDialogs() { dialogs::DialogService::setCurrent(previous_); }
    // A copy would put the script back when it died, while the first object still counts on real
    // windows.
    RealDialogs(const RealDialogs&) = delete;
    RealDialogs& operator=(const RealDialogs&) = delete;

private:
    // Borrowed, not owned: the destructor only makes it current again.
    dialogs::DialogService* previous_;
};

// Watches for the real question window. Once it is up and holds the focus, whileShown runs and
// the button captioned answer is clicked. A question that has not come after a few seconds is
// given up (any modal window then up is closed), so that the test never waits for ever.
class QuestionAnswerer {
public:
    // Polling begins here, so the object must exist before the click that opens the question: that
    // click does not return until the question is closed, and only the timer can act meanwhile.
    QuestionAnswerer(const QString& answer, std::function<void(dialogs::ConfirmWindow&)> whileShown)
        : answer_(answer)
        , whileShown_(std::move(whileShown)) {
        // The five seconds count from here, not from the moment the question is raised, so
        // whatever the test does in between uses up part of them.
        clock_.start();
        poll_.setInterval(10);
        // The lambda holds this without a context object. That is sound because poll_ is a member:
        // it is destroyed with the object, and the connection goes with it.
        QObject::connect(&poll_, &QTimer::timeout, [this] { poll(); });
        poll_.start();
    }

    // Stays false when no question came in time, so tests assert it right after the click;
    // otherwise a question that was not asked would pass for one answered.
    bool answered() const { return answered_; }

private:
    // Runs from the timer inside the event loop of whichever modal window is up, while the test's
    // own click is still waiting to return.
    void poll() {
        auto* question = qobject_cast<dialogs::ConfirmWindow*>(QApplication::activeModalWidget());
        // Being visible is not enough. The focus must have moved into the question, since a cell
        // editor losing its focus is the moment at which an edit could slip into the database
        // unasked.
        if (question && question->isVisible() && question->isActiveWindow() &&
            question->isAncestorOf(QApplication::focusWidget())) {
            // Stopped before the callback and the click, so that events handled during either
            // cannot enter poll a second time.
            poll_.stop();
            // Called before any button is pressed, so the callback sees the database as it is
            // while the question is still open.
            whileShown_(*question);
            // The caption is compared exactly, Turkish letters included: "Hayır" does not match
            // "Hayir".
            for (QPushButton* button : question->findChildren<QPushButton*>())
                if (button->text() == answer_)
                    QTest::mouseClick(button, Qt::LeftButton);
            answered_ = !question->isVisible();
        } else if (clock_.elapsed() > 5000) {
            // Reached too when a question is up but has not taken the focus. Closing the modal
            // window lets the waiting click return, and the test then fails at its check of
            // answered().
            poll_.stop();
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        }
    }

    QString answer_;
    std::function<void(dialogs::ConfirmWindow&)> whileShown_;
    QTimer poll_;
    QElapsedTimer clock_;
    bool answered_ = false;
};

} // namespace

// Gives each test its own data module on the test database. Tests that go through several cases in
// one body call resetRows again themselves, because a case answered with yes leaves its changes
// stored.
class SettingsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        dm.Conn.setConnInfo(TestDatabase::conninfo());
        dm.Connect(true);
        resetRows();
    }

    // Leaves one POS row, one KASA row and the password "eski". The KASA row is there to be
    // absent: the window shows the POS rows and the password only.
    void resetRows() {
        dm.ExecPos(QStringLiteral("DELETE FROM AYAR"), {});
        dm.ExecPos(QStringLiteral("INSERT INTO AYAR (Bolum, Modul, Ayar, Deger) VALUES "
                                  "('Genel', 'POS', 'Renk', 'mavi'), ('Genel', 'KASA', 'Yazici', 'lazer')"),
                   {});
        dm.ExecPos(QStringLiteral("DELETE FROM gizli.YONETICI"), {});
        // gen_salt draws a new salt each time, so the stored text differs from one reset to the
        // next. Tests therefore check the password by matching it, not by comparing the column.
        dm.ExecPos(
            QStringLiteral("INSERT INTO gizli.YONETICI (SIFRESI) VALUES (crypt('eski', gen_salt('bf')))"),
            {});
    }

    // Opens the window as the main menu does; drive acts on it and must close it.
    void run(const std::function<void(TFAyarlar&)>& drive) {
        // Queued before Open, because Open returns only after the window is done. The cast is
        // unchecked: the next modal window has to be the settings window, so drive must queue its
        // own expectations for later ones.
        script.expectModal([&](QDialog& window) { drive(static_cast<TFAyarlar&>(window)); });
        TFAyarlar::Open(dm);
        EXPECT_FALSE(dm.TAyar.isOpen()) << "the settings table closes with the window";
    }

    // The grid cell of the row with that key.
    static QModelIndex cell(TFAyarlar& window, const QString& ayar, int column) {
        // Columns are 0 for Bolum, 1 for Ayar and 2 for Deger. Only Ayar is compared, so the first
        // match wins if two sections share a key. Callers look the cell up again after each edit
        // instead of keeping an index over a reload.
        const QAbstractItemModel* model = window.Grid->table()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 1).data().toString() == ayar)
                return model->index(row, column);
        // This failure does not stop the test. The invalid index returned leads openEditor to a
        // null editor, which its callers assert on.
        ADD_FAILURE() << "no row " << ayar.toStdString();
        return {};
    }

    // Enter in a cell editor; the view stores the cell once control returns to the event loop.
    static void pressEnter(QLineEdit* editor) {
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Null when the cell opened no editor or one that is not a line edit, hence the ASSERT_TRUE
    // after each call. The editor is left open with nothing committed; pressEnter commits it.
    static QLineEdit* openEditor(TFAyarlar& window, const QModelIndex& index) {
        window.Grid->table()->setCurrentIndex(index);
        window.Grid->table()->edit(index);
        return qobject_cast<QLineEdit*>(window.Grid->table()->indexWidget(index));
    }

    // Every row as the grid shows it: "Bolum/Ayar/Deger".
    static QStringList shownRows(TFAyarlar& window) {
        const QAbstractItemModel* model = window.Grid->table()->model();
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            // Asks Cells for the text rather than the model, so the password comes out masked as
            // on the screen.
            for (int column = 0; column < 3; ++column)
                cells << window.Cells->shownText(model->index(row, column));
            rows << cells.join(u'/');
        }
        return rows;
    }

    // "Modul=Deger" of every AYAR row with that section and key.
    QStringList stored(const QString& bolum, const QString& ayar) {
        // Modul is part of the result so that a test sees which module a new row was given. The
        // parameters are set in the order in which they appear in the statement, section first,
        // and ORDER BY ID keeps several rows comparable.
        db::Query query(dm.Conn,
                        QStringLiteral("SELECT Modul, Deger FROM AYAR WHERE Bolum = :B AND Ayar = :A "
                                       "ORDER BY ID"));
        query.setParams({bolum, ayar});
        query.open();
        QStringList rows;
        for (query.first(); !query.eof(); query.next())
            rows << query.value(0).toString() + u'=' + query.value(1).toString();
        return rows;
    }

    // Declared before dm, so it is built first and outlives the data module.
    dialogs::ScriptedDialogs script;
    TDM dm;
};

TEST_F(SettingsWindow, ShowsThePosRowsWithThePasswordMasked) {
    for (const auto& [hash, shown] :
         {std::pair{"crypt('eski', gen_salt('bf'))", "••••"}, std::pair{"''", ""}}) {
        // The case is an SQL expression, not a value. It is put into the statement as text so that
        // the server evaluates crypt; bound as a parameter, the words themselves would be stored.
        dm.ExecPos(QStringLiteral("UPDATE gizli.YONETICI SET SIFRESI = %1").arg(QLatin1String(hash)), {});
        run([&](TFAyarlar& window) {
            EXPECT_EQ(window.pnlBaslik->text(), QStringLiteral("Ayarlar"));
            // The row Genel/Yazici of module KASA is missing here, and the password row appears
            // although AYAR has none.
            EXPECT_EQ(shownRows(window),
                      QStringList({"Genel/Renk/mavi", QStringLiteral("Sistem/Yonetici sifresi/") + shown}));
            window.btnKapat->click();
        });
    }
}

// Goes through both kinds of unfinished input, an open cell editor and a half-filled new line,
// with both answers. Enter is not pressed in any of them, so closing has to notice the input by
// itself.
TEST_F(SettingsWindow, ClosingDuringAnEditAsksWhetherToStore) {
    const struct {
        bool newRow;
        bool yes;
    } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    for (const auto& c : cases) {
        resetRows();
        run([&](TFAyarlar& window) {
            if (c.newRow) {
                QTest::keyClicks(window.edtYeniBolum, QStringLiteral("Kasa"));
                QTest::keyClicks(window.edtYeniAyar, QStringLiteral("Fis"));
                QTest::keyClicks(window.edtYeniDeger, QStringLiteral("2"));
            } else {
                QLineEdit* editor = openEditor(window, cell(window, QStringLiteral("Renk"), 2));
                // A failed ASSERT leaves only this lambda, not the test body: the stored rows
                // below are still compared.
                ASSERT_TRUE(editor);
                editor->selectAll();
                QTest::keyClicks(editor, QStringLiteral("yesil"));
            }
            ASSERT_TRUE(window.Editing());
            script.expectConfirm(c.yes);
            window.btnKapat->click();
            EXPECT_EQ(script.shown().back().text, QStringLiteral("Degisiklikler kaydedilsin mi?"));
            // Whether the window is still visible tells which answer took effect, and each branch
            // checks that it fits the case. After "no" the second click must close without a
            // question, as no further answer is queued.
            if (window.isVisible()) {
                EXPECT_FALSE(c.yes);
                EXPECT_FALSE(window.Editing()) << "\"Hayır\" undoes the edit";
                EXPECT_TRUE(window.edtYeniAyar->text().isEmpty());
                window.btnKapat->click(); // nothing to ask any more
            } else {
                EXPECT_TRUE(c.yes) << "\"Hayır\" keeps the window open";
            }
        });
        // Only the case of an edited cell answered with yes gives "POS=yesil"; the other three
        // leave "POS=mavi". In the same way only the new row answered with yes gives "POS=2"
        // below.
        EXPECT_EQ(stored(QStringLiteral("Genel"), QStringLiteral("Renk")),
                  QStringList({!c.newRow && c.yes ? "POS=yesil" : "POS=mavi"}));
        EXPECT_EQ(stored(QStringLiteral("Kasa"), QStringLiteral("Fis")),
                  c.newRow && c.yes ? QStringList({"POS=2"}) : QStringList());
    }
}

TEST_F(SettingsWindow, NewRowBelongsToPosAndARowNeedsAKey) {
    run([&](TFAyarlar& window) {
        const struct {
            const char* ayar;
            int rowsAfter;
        } newRows[] = {{" Fis ", 3}, {"", 3}, {"   ", 3}, {"Cekmece", 4}};
        // The grid starts with two rows, Renk and the password. " Fis " makes three, the empty and
        // the blank key add nothing, and "Cekmece" makes four.
        for (const auto& c : newRows) {
            QTest::keyClicks(window.edtYeniBolum, QStringLiteral("Kasa"));
            QTest::keyClicks(window.edtYeniAyar, QString::fromUtf8(c.ayar));
            QTest::keyClicks(window.edtYeniDeger, QStringLiteral("1"));
            QTest::keyClick(window.edtYeniDeger, Qt::Key_Return);
            EXPECT_TRUE(window.edtYeniAyar->text().isEmpty())
                << "held or dropped, the line is free for the next row: \"" << c.ayar << '"';
            EXPECT_EQ(window.Grid->table()->model()->rowCount(), c.rowsAfter) << '"' << c.ayar << '"';
        }
        // Emptying the key of a shown row leaves the row as it was.
        QLineEdit* editor = openEditor(window, cell(window, QStringLiteral("Renk"), 1));
        ASSERT_TRUE(editor);
        editor->clear();
        pressEnter(editor);
        // Finding the row by "Renk" already shows that its key came back; the value shows that the
        // rest of the row is unharmed.
        EXPECT_EQ(cell(window, QStringLiteral("Renk"), 2).data().toString(), QStringLiteral("mavi"));
        EXPECT_TRUE(stored(QStringLiteral("Kasa"), QStringLiteral("Fis")).isEmpty())
            << "the rows wait for the close question";
        script.expectConfirm(true);
        window.btnKapat->click();
    });
    // The first entry is the settings window itself, so mid(1) leaves the messages raised while it
    // was open: just the one question at closing.
    EXPECT_EQ(script.texts().mid(1), QStringList({"Degisiklikler kaydedilsin mi?"}))
        << "a row without a key is dropped without a message";
    // Typed as " Fis " and found as "Fis", so the spaces around a key are cut off before it is
    // stored. The module POS was not typed anywhere.
    EXPECT_EQ(stored(QStringLiteral("Kasa"), QStringLiteral("Fis")), QStringList({"POS=1"}));
    EXPECT_EQ(stored(QStringLiteral("Kasa"), QStringLiteral("Cekmece")), QStringList({"POS=1"}));
    EXPECT_EQ(dm.ScalarInt(QStringLiteral("SELECT count(*) FROM AYAR WHERE Bolum = 'Kasa'")), 2);
    EXPECT_EQ(stored(QStringLiteral("Genel"), QStringLiteral("Renk")), QStringList({"POS=mavi"}));
}

// The key is taken by a row the window already shows, so the refusal comes at Enter and not at
// closing. A key taken meanwhile by another terminal is told only when storing; see
// AStoreThatFailsStoresNothingAndKeepsTheChanges.
TEST_F(SettingsWindow, ATakenKeyIsToldAndTheTypedRowKept) {
    run([&](TFAyarlar& window) {
        QTest::keyClicks(window.edtYeniBolum, QStringLiteral("Genel"));
        QTest::keyClicks(window.edtYeniAyar, QStringLiteral("Renk"));
        QTest::keyClicks(window.edtYeniDeger, QStringLiteral("kirmizi"));
        script.expectInfo();
        QTest::keyClick(window.edtYeniDeger, Qt::Key_Return);
        EXPECT_EQ(script.shown().back().text, QStringLiteral("Bu bölüm ve ayar adıyla bir kayıt zaten var."));
        EXPECT_EQ(window.edtYeniDeger->text(), QStringLiteral("kirmizi"));
        // The refused text still stands in the new line and would count as unfinished input.
        // Emptied by hand, it lets the window close without a question, and none is expected here.
        window.edtYeniBolum->clear();
        window.edtYeniAyar->clear();
        window.edtYeniDeger->clear();
        window.btnKapat->click();
    });
    EXPECT_EQ(stored(QStringLiteral("Genel"), QStringLiteral("Renk")), QStringList({"POS=mavi"}));
}

TEST_F(SettingsWindow, AdministratorPasswordIsStoredAsAHash) {
    // Three ways to leave the password cell: a new password, no touch at all, and a text typed and
    // then removed. The second must keep "eski" while the third must clear the password, though
    // both editors are empty when Enter is pressed.
    const struct {
        std::optional<QString> typed; // nothing: the editor is committed untouched
        QString matches;
    } cases[] = {{QStringLiteral("yeni ş1"), QStringLiteral("yeni ş1")},
                 {std::nullopt, QStringLiteral("eski")},
                 {QString(), QString()}};
    for (const auto& c : cases) {
        resetRows();
        run([&](TFAyarlar& window) {
            QLineEdit* editor = openEditor(window, cell(window, Password, 2));
            ASSERT_TRUE(editor);
            EXPECT_TRUE(editor->text().isEmpty()) << "the hash never reaches the editor";
            EXPECT_EQ(editor->echoMode(), QLineEdit::Password);
            if (c.typed) {
                // Typing and clearing a letter marks the editor as changed even when nothing is
                // inserted afterwards, which sets the third case apart from the untouched one.
                // insert also carries the ş, which keyClicks would lose because it goes through
                // Latin-1.
                QTest::keyClicks(editor, QStringLiteral("x"));
                editor->clear();
                editor->insert(*c.typed);
                // Only a changed password is asked about. For the untouched editor no answer is
                // queued, so a question at closing would be unexpected.
                script.expectConfirm(true);
            }
            pressEnter(editor);
            // An unset optional is not equal to QString(), so the right side is true for the third
            // case only: the mask must be gone there and present in the other two.
            EXPECT_EQ(window.Cells->shownText(cell(window, Password, 2)).isEmpty(), c.typed == QString())
                << "a typed password is shown masked";
            window.btnKapat->click();
        });
        EXPECT_TRUE(dm.AdminPasswordMatches(c.matches)) << c.matches.toStdString();
        // Checks the column without relying on AdminPasswordMatches. crypt takes the salt out of
        // the stored hash, so hashing the right password again gives the same text. The first
        // comparison covers the cleared password, and an empty text is no valid salt for crypt.
        EXPECT_EQ(
            dm.ScalarVar(QStringLiteral("SELECT SIFRESI = :P OR (SIFRESI <> '' AND crypt(:P, SIFRESI) = "
                                        "SIFRESI) FROM gizli.YONETICI"),
                         {c.matches})
                .toBool(),
            true);
        if (!c.matches.isEmpty()) {
            // The first comparison above would also accept a password stored as plain text; this
            // rules that out.
            EXPECT_NE(dm.ScalarStr(QStringLiteral("SELECT SIFRESI FROM gizli.YONETICI")), c.matches);
        }
        EXPECT_EQ(stored(QStringLiteral("Sistem"), Password), QStringList()) << "never a settings row";
    }

    // The password typed into a new row, when the row is not there yet.
    dm.ExecPos(QStringLiteral("DELETE FROM gizli.YONETICI"), {});
    run([&](TFAyarlar& window) {
        window.edtYeniBolum->setText(QStringLiteral("Sistem"));
        window.edtYeniAyar->setText(Password);
        // Masking depends on what the line is about: once section and key name the password, the
        // value field hides its text before anything is typed into it.
        EXPECT_EQ(window.edtYeniDeger->echoMode(), QLineEdit::Password);
        window.edtYeniDeger->setText(QStringLiteral("ilk"));
        QTest::keyClick(window.edtYeniDeger, Qt::Key_Return);
        EXPECT_EQ(shownRows(window).last(), QStringLiteral("Sistem/Yonetici sifresi/••••"));
        script.expectConfirm(true);
        window.btnKapat->click();
    });
    EXPECT_TRUE(dm.AdminPasswordMatches(QStringLiteral("ilk")));
    EXPECT_EQ(stored(QStringLiteral("Sistem"), Password), QStringList()) << "never a settings row";
}

// The password's row keeps its key, and no settings row takes that key: it would be a password
// in the clear where every report reads it.
TEST_F(SettingsWindow, NoSettingsRowTakesTheAdministratorPasswordsKey) {
    run([&](TFAyarlar& window) {
        QLineEdit* editor = openEditor(window, cell(window, Password, 1));
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Baska"));
        pressEnter(editor);
        EXPECT_FALSE(window.Editing()) << "the password's row keeps its key";

        // Two edits that are harmless one by one: first the section becomes Sistem, then the key
        // becomes the password's. The row is still found by "Renk" in between, since only its
        // section has changed.
        editor = openEditor(window, cell(window, QStringLiteral("Renk"), 0));
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Sistem"));
        pressEnter(editor);
        editor = openEditor(window, cell(window, QStringLiteral("Renk"), 1));
        ASSERT_TRUE(editor);
        editor->selectAll();
        editor->insert(Password);
        pressEnter(editor);
        // Yes is answered first, then the refusal is told and the window stays open. The second
        // click answers no, which drops the edits, and the third closes with nothing left to ask.
        script.expectConfirm(true).expectInfo();
        window.btnKapat->click();
        EXPECT_EQ(script.shown().back().text, QStringLiteral("Bu bölüm ve ayar adıyla bir kayıt zaten var."));
        script.expectConfirm(false);
        window.btnKapat->click();
        window.btnKapat->click();
    });
    EXPECT_EQ(stored(QStringLiteral("Sistem"), Password), QStringList());
    EXPECT_EQ(stored(QStringLiteral("Genel"), QStringLiteral("Renk")), QStringList({"POS=mavi"}));
    EXPECT_TRUE(dm.AdminPasswordMatches(QStringLiteral("eski")));
}

// Holds one change that could be stored and one that cannot, so that a store made row by row would
// show itself: Renk would already be "yesil" when the new row fails.
TEST_F(SettingsWindow, AStoreThatFailsStoresNothingAndKeepsTheChanges) {
    run([&](TFAyarlar& window) {
        QLineEdit* editor = openEditor(window, cell(window, QStringLiteral("Renk"), 2));
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("yesil"));
        pressEnter(editor);
        window.edtYeniBolum->setText(QStringLiteral("Kasa"));
        window.edtYeniAyar->setText(QStringLiteral("Fis"));
        window.edtYeniDeger->setText(QStringLiteral("2"));
        QTest::keyClick(window.edtYeniDeger, Qt::Key_Return);
        // Meanwhile another terminal adds the same key.
        db::Connection other;
        // A connection of its own without an open transaction, so the row is committed as soon as
        // exec returns and the window, opened earlier, does not know of it.
        other.setConnInfo(TestDatabase::conninfo());
        other.exec(QStringLiteral(
            "INSERT INTO AYAR (Bolum, Modul, Ayar, Deger) VALUES ('Kasa', 'POS', 'Fis', '9')"));

        script.expectConfirm(true).expectInfo();
        window.btnKapat->click();
        EXPECT_EQ(script.shown().back().text, QStringLiteral("Bu bölüm ve ayar adıyla bir kayıt zaten var."));
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(stored(QStringLiteral("Genel"), QStringLiteral("Renk")), QStringList({"POS=mavi"}))
            << "the changes are stored together or not at all";
        // The new row still stands at the end, where it was added. After "no" below, the reload
        // puts Kasa between Genel and Sistem and shows the other terminal's 9 instead of the typed
        // 2.
        EXPECT_EQ(
            shownRows(window),
            QStringList({"Genel/Renk/yesil", QStringLiteral("Sistem/Yonetici sifresi/••••"), "Kasa/Fis/2"}))
            << "the window keeps what was typed";

        script.expectConfirm(false);
        window.btnKapat->click();
        EXPECT_EQ(shownRows(window), QStringList({"Genel/Renk/mavi", "Kasa/Fis/9",
                                                  QStringLiteral("Sistem/Yonetici sifresi/••••")}))
            << "\"Hayır\" shows the rows as they are stored";
        window.btnKapat->click();
    });
    EXPECT_EQ(stored(QStringLiteral("Kasa"), QStringLiteral("Fis")), QStringList({"POS=9"}));
}

// The question window is a real one here: it takes the focus from the cell being typed, as on
// the counter, and the database must not have taken the edit before it is answered.
TEST_F(SettingsWindow, ARealQuestionAnsweredHayirStoresNoEdit) {
    dm.ExecPos(QStringLiteral("INSERT INTO AYAR (Bolum, Modul, Ayar, Deger) VALUES "
                              "('Indirim', 'POS', 'Indirim Yuzdesi', '10'), "
                              "('POS Genel', 'POS', 'Hizli Satis Departmani', '22')"),
               {});
    // Takes the three settings as one list that can be compared at once. A missing row gives an
    // empty text through value(0), and the password is represented by whether "eski" still
    // matches.
    const auto values = [&] {
        return QStringList({stored(QStringLiteral("Indirim"), Discount).value(0),
                            stored(QStringLiteral("POS Genel"), QuickSaleDepartment).value(0),
                            dm.AdminPasswordMatches(QStringLiteral("eski")) ? "eski" : "?"});
    };
    const QStringList before = values();
    const RealDialogs real;
    for (const QString& ayar : {Password, Discount, QuickSaleDepartment}) {
        // Built and shown directly, not through run: run depends on the scripted dialogs, which
        // are switched off here.
        TFAyarlar window(dm);
        window.show();
        // Without an active window the editor would not get the focus, and the question would have
        // none to take away.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const QModelIndex value = cell(window, ayar, 2);
        QTableView* table = window.Grid->table();
        const QPoint at = table->visualRect(value).center();
        // Opens the editor with the mouse, as a user does, instead of calling edit() as openEditor
        // does.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(value));
        ASSERT_TRUE(editor) << "a double click opens the value";
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("5555"));
        // The precondition of the whole test: the editor holds the focus with uncommitted text at
        // the moment the close button is clicked.
        ASSERT_EQ(QApplication::focusWidget(), editor);

        QStringList whileAsked;
        QuestionAnswerer hayir(QStringLiteral("Hayır"), [&](dialogs::ConfirmWindow& question) {
            EXPECT_EQ(question.windowTitle(), QStringLiteral("Degisiklikler kaydedilsin mi?"));
            whileAsked = values();
        });
        // Comes back only once hayir has answered the question or given it up, so whileAsked is
        // filled by then. button->click() does not itself move the focus; the question window
        // does.
        window.btnKapat->click();
        ASSERT_TRUE(hayir.answered()) << ayar.toStdString();
        EXPECT_EQ(whileAsked, before) << ayar.toStdString() << ": nothing is stored before the answer";
        EXPECT_EQ(values(), before) << ayar.toStdString();
        EXPECT_TRUE(window.isVisible()) << "\"Hayır\" keeps the window open";
        EXPECT_FALSE(window.Editing());
        window.btnKapat->click();
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_TRUE(dm.AdminPasswordMatches(QStringLiteral("eski"))) << "the old password still works";
}

TEST_F(SettingsWindow, ARealQuestionAnsweredEvetStoresEveryEditTogether) {
    dm.ExecPos(QStringLiteral("INSERT INTO AYAR (Bolum, Modul, Ayar, Deger) VALUES "
                              "('Indirim', 'POS', 'Indirim Yuzdesi', '10'), "
                              "('POS Genel', 'POS', 'Hizli Satis Departmani', '22')"),
               {});
    const RealDialogs real;
    TFAyarlar window(dm);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The password comes last because its editor is left open: the close then has to gather two
    // edits already committed to the grid and one still being typed.
    const struct {
        QString ayar;
        QString typed;
    } edits[] = {{Discount, QStringLiteral("15")},
                 {QuickSaleDepartment, QStringLiteral("7")},
                 {Password, QStringLiteral("5555")}};
    for (const auto& edit : edits) {
        QLineEdit* editor = openEditor(window, cell(window, edit.ayar, 2));
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, edit.typed);
        if (edit.ayar != Password)
            pressEnter(editor); // the password editor is left open
    }
    QuestionAnswerer evet(QStringLiteral("Evet"), [&](dialogs::ConfirmWindow&) {
        // This cell was committed with Enter long before the question, yet the database must still
        // hold 10: committing a cell changes the grid only.
        EXPECT_EQ(stored(QStringLiteral("Indirim"), Discount), QStringList({"POS=10"}));
    });
    window.btnKapat->click();
    ASSERT_TRUE(evet.answered());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(stored(QStringLiteral("Indirim"), Discount), QStringList({"POS=15"}));
    EXPECT_EQ(stored(QStringLiteral("POS Genel"), QuickSaleDepartment), QStringList({"POS=7"}));
    EXPECT_TRUE(dm.AdminPasswordMatches(QStringLiteral("5555")));
    EXPECT_FALSE(dm.AdminPasswordMatches(QStringLiteral("eski")));
}
