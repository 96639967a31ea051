/*
 * Tests the window that stores the program date in PTARIH and the one that edits the printer table
 * A_Yazicilar. The tests sign in through the shared fixture, write their starting rows over admin,
 * drive the real widgets and then read the tables back. Dialogs raised on the way are answered by
 * ScriptedDialogs, so the answers must be queued, in the order the dialogs appear, before the
 * click or menu command that raises them.
 */
#include "SignInFixture.h"
#include "core/FProgTarih.h"
#include "core/FSifreGir.h"
#include "core/FYazicilar.h"
#include "core/MainForm.h"
#include "platform/grid/GridView.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QDateEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using dialogs::ScriptedDialogs;

namespace {

// The window is built but not shown, so this reads the date its construction puts in the picker. A
// new window per call picks up rows stored since the last one.
QDate pickerDate(TDM& dm) {
    TFProgTarih window(dm);
    return window.DateTimePicker1->date();
}

} // namespace

class AdminWindows : public SignInFixture {
protected:
    void SetUp() override {
        SignInFixture::SetUp();
        signInAs(QStringLiteral("1"));
    }

    QStringList storedDates() {
        QStringList dates;
        db::Query rows(dm.Conn, QStringLiteral("SELECT TARIH FROM PTARIH ORDER BY ID"));
        rows.open();
        for (rows.first(); !rows.eof(); rows.next())
            dates << rows.text(QStringLiteral("TARIH"));
        return dates;
    }
};

TEST_F(AdminWindows, ProgramDateShowsTheNewestStoredDate) {
    EXPECT_EQ(pickerDate(dm), QDate::currentDate()) << "empty table";
    // The Null row lies between the two dates. PostgreSQL puts Null first in a descending sort, so
    // reading simply the first row of a newest-first query would give no date here.
    admin.execScript(
        QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES ('2024-01-10'), (NULL), ('2025-02-01');"));
    EXPECT_EQ(pickerDate(dm), QDate(2025, 2, 1)) << "a Null row is no date";
}

TEST_F(AdminWindows, ProgramDateIsStoredOnlyAfterBothAnswers) {
    admin.exec(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES ('2025-06-01')"));
    const QString sure = QStringLiteral("Program Tarihi 05.03.2025 olarak değiştirilecektir; Emin misiniz ?");
    const QString giveUp =
        QStringLiteral("Bu tüm sistemdeki işlemlerin tarihini etkileyecektir. Vazgeçmek ister misiniz ?");
    const QString done = QStringLiteral("Program tarihi 05.03.2025 olarak değiştirildi");
    // The second question asks whether to give up, so its true cancels and its false goes ahead.
    // Of the three cases only {true, false} stores the date.
    struct Case {
        QList<bool> answers;
        QStringList shown;
        bool stored;
    } cases[] = {
        {{false}, {sure}, false},
        {{true, true}, {sure, giveUp}, false},
        {{true, false}, {sure, giveUp, done}, true}, // an earlier date than the newest is stored too
    };
    for (const Case& c : cases) {
        // Removes what an earlier case stored but keeps 2025-06-01, the newest date, which the
        // picker must still show at the end.
        admin.exec(QStringLiteral("DELETE FROM PTARIH WHERE TARIH <> '2025-06-01'"));
        TFProgTarih window(dm);
        window.DateTimePicker1->setDate(QDate(2025, 3, 5));
        ScriptedDialogs script;
        for (const bool answer : c.answers)
            script.expectConfirm(answer);
        if (c.stored)
            script.expectInfo();
        window.show();
        QTest::mouseClick(window.btnOnayla, Qt::LeftButton);
        EXPECT_EQ(script.texts(), c.shown);
        EXPECT_EQ(window.result(), QDialog::Accepted) << "Onayla closes the window in every case";
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(storedDates().contains(QStringLiteral("2025-03-05")), c.stored)
            << storedDates().join(u',').toStdString();
    }
    // The last case has added 2025-03-05 after 2025-06-01, so this tells the latest date from the
    // last row entered.
    EXPECT_EQ(pickerDate(dm), QDate(2025, 6, 1));
}

TEST_F(AdminWindows, ProgramDateOpensFromTheMenuAfterTheAdministratorPassword) {
    TfMainForm form(dm);
    QAction* item = nullptr;
    for (QAction* action : form.findChildren<QAction*>())
        if (action->text() == u"Program Tarihi")
            item = action;
    ASSERT_TRUE(item && item->isEnabled());
    ScriptedDialogs script;
    // Casting to a reference throws std::bad_cast when another dialog comes up, so the casts also
    // check that the password comes before the date window. The two questions and the message are
    // answered while the second handler is still inside its click.
    script.expectModal([](QDialog& prompt) { dynamic_cast<TFSifreGir&>(prompt).btnOnayla->click(); })
        .expectModal([](QDialog& window) {
            auto& date = dynamic_cast<TFProgTarih&>(window);
            date.DateTimePicker1->setDate(QDate(2025, 3, 5));
            date.btnOnayla->click();
        })
        .expectConfirm(true)
        .expectConfirm(false)
        .expectInfo();
    item->trigger();
    EXPECT_EQ(storedDates(), QStringList{"2025-03-05"});
}

TEST_F(AdminWindows, PrinterTableIsEditedInTheGrid) {
    admin.execScript(
        QStringLiteral("INSERT INTO A_Yazicilar (Adi, Yol) VALUES ('Mutfak', 'mutfak-yazici');"));
    TfMainForm form(dm);
    QAction* item = nullptr;
    for (QAction* action : form.findChildren<QAction*>())
        if (action->text() == u"Yazıcı Ayarları")
            item = action;
    ASSERT_TRUE(item && item->isEnabled());
    ScriptedDialogs script;
    // The handlers run later, during trigger() below, which is why the confirmation for the
    // deletion can still be queued after them.
    script.expectModal([](QDialog& prompt) { prompt.accept(); }).expectModal([&](QDialog& window) {
        auto& printers = dynamic_cast<TFYazicilar&>(window);
        grid::GridView& grid = *printers.Grid;
        EXPECT_EQ(grid.recordCount(), 1);
        // An ASSERT in a lambda leaves the lambda, not the test. It guards the column indexes 0
        // and 1 used below.
        ASSERT_EQ(grid.columns().size(), 2);
        EXPECT_EQ(grid.columns()[0].field, QStringLiteral("Adi"));
        EXPECT_EQ(grid.columns()[0].width, 90);
        EXPECT_EQ(grid.columns()[1].width, 327);
        EXPECT_EQ(grid.columns()[1].pickList, QPrinterInfo::availablePrinterNames());

        QAbstractItemModel* model = grid.table()->model();
        ASSERT_TRUE(
            model->setData(model->index(0, 1), QStringLiteral("\\\\sunucu\\Bar Yazıcısı"), Qt::EditRole));
        grid.table()->setFocus();
        QTest::keyClick(grid.table(), Qt::Key_Insert);
        ASSERT_EQ(grid.recordCount(), 2);
        ASSERT_TRUE(model->setData(model->index(1, 0), QStringLiteral("Bar"), Qt::EditRole));
        // Ctrl+Delete acts on the current row, so the new row is made current first; otherwise
        // Mutfak could be the one deleted.
        grid.controller().setCurrentRow(1);
        QTest::keyClick(grid.table(), Qt::Key_Delete, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    script.expectConfirm(true);
    item->trigger();
    // The first two texts belong to the two modal windows, so mid(2) leaves the question about the
    // deletion.
    EXPECT_EQ(script.texts().mid(2), QStringList{"Kayıt silinsin mi?"});
    // COALESCE turns a Null name or path into a dash. Without it the joined text would be Null and
    // string_agg would skip the row, hiding a leftover one.
    EXPECT_EQ(
        dm.ScalarStr(QStringLiteral("SELECT string_agg(COALESCE(Adi, '-') || '=' || COALESCE(Yol, '-'), ';' "
                                    "ORDER BY ID) FROM A_Yazicilar")),
        QStringLiteral("Mutfak=\\\\sunucu\\Bar Yazıcısı"));
    EXPECT_FALSE(dm.TYazici.isOpen()) << "closing the window closes the table";
}
