#include "core/DMUnit.h"
#include "core/FAyarlar.h"
#include "platform/grid/GridView.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString Password = QStringLiteral("Yonetici sifresi");

} // namespace

class SettingsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        dm.Conn.setConnInfo(TestDatabase::conninfo());
        dm.Connect(true);
        resetRows();
    }

    void resetRows() {
        dm.ExecPos(QStringLiteral("DELETE FROM AYAR"), {});
        dm.ExecPos(QStringLiteral("INSERT INTO AYAR (Bolum, Modul, Ayar, Deger) VALUES "
                                  "('Genel', 'POS', 'Renk', 'mavi'), ('Genel', 'KASA', 'Yazici', 'lazer'), "
                                  "('Sistem', 'POS', 'Yonetici sifresi', crypt('eski', gen_salt('bf')))"),
                   {});
    }

    // Opens the window as the main menu does; drive acts on it and must close it.
    void run(const std::function<void(TFAyarlar&)>& drive) {
        script.expectModal([&](QDialog& window) { drive(static_cast<TFAyarlar&>(window)); });
        TFAyarlar::Open(dm);
        EXPECT_FALSE(dm.TAyar.isOpen()) << "the settings table closes with the window";
    }

    // The grid cell of the row with that key.
    static QModelIndex cell(TFAyarlar& window, const QString& ayar, int column) {
        const QAbstractItemModel* model = window.Grid->table()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 1).data().toString() == ayar)
                return model->index(row, column);
        ADD_FAILURE() << "no row " << ayar.toStdString();
        return {};
    }

    // Enter in a cell editor; the view stores the cell once control returns to the event loop.
    static void pressEnter(QLineEdit* editor) {
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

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
            for (int column = 0; column < 3; ++column)
                cells << window.Cells->shownText(model->index(row, column));
            rows << cells.join(u'/');
        }
        return rows;
    }

    // "Modul=Deger" of every AYAR row with that section and key.
    QStringList stored(const QString& bolum, const QString& ayar) {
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

    dialogs::ScriptedDialogs script;
    TDM dm;
};

TEST_F(SettingsWindow, ShowsThePosRowsWithThePasswordMasked) {
    for (const auto& [hash, shown] :
         {std::pair{"crypt('eski', gen_salt('bf'))", "••••"}, std::pair{"''", ""}}) {
        dm.ExecPos(QStringLiteral("UPDATE AYAR SET Deger = %1 WHERE Ayar = :A").arg(QLatin1String(hash)),
                   {Password});
        run([&](TFAyarlar& window) {
            EXPECT_EQ(window.pnlBaslik->text(), QStringLiteral("Ayarlar"));
            EXPECT_EQ(shownRows(window),
                      QStringList({"Genel/Renk/mavi", QStringLiteral("Sistem/Yonetici sifresi/") + shown}));
            window.btnKapat->click();
        });
    }
}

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
                ASSERT_TRUE(editor);
                editor->selectAll();
                QTest::keyClicks(editor, QStringLiteral("yesil"));
            }
            ASSERT_TRUE(window.Editing());
            script.expectConfirm(c.yes);
            window.btnKapat->click();
            EXPECT_EQ(script.shown().back().text, QStringLiteral("Degisiklikler kaydedilsin mi?"));
            if (window.isVisible()) {
                EXPECT_FALSE(c.yes);
                EXPECT_FALSE(window.Editing()) << "\"Hayır\" undoes the edit";
                EXPECT_TRUE(window.edtYeniAyar->text().isEmpty());
                window.btnKapat->click(); // nothing to ask any more
            } else {
                EXPECT_TRUE(c.yes) << "\"Hayır\" keeps the window open";
            }
        });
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
        for (const auto& c : newRows) {
            QTest::keyClicks(window.edtYeniBolum, QStringLiteral("Kasa"));
            QTest::keyClicks(window.edtYeniAyar, QString::fromUtf8(c.ayar));
            QTest::keyClicks(window.edtYeniDeger, QStringLiteral("1"));
            QTest::keyClick(window.edtYeniDeger, Qt::Key_Return);
            EXPECT_FALSE(window.Editing()) << "stored or dropped, the new row is done: \"" << c.ayar << '"';
            EXPECT_EQ(window.Grid->table()->model()->rowCount(), c.rowsAfter) << '"' << c.ayar << '"';
        }
        // Emptying the key of a shown row leaves the row as it was.
        QLineEdit* editor = openEditor(window, cell(window, QStringLiteral("Renk"), 1));
        ASSERT_TRUE(editor);
        editor->clear();
        pressEnter(editor);
        EXPECT_EQ(cell(window, QStringLiteral("Renk"), 2).data().toString(), QStringLiteral("mavi"));
        window.btnKapat->click();
    });
    EXPECT_EQ(script.shown().size(), 1u) << "a row without a key is dropped without a message";
    EXPECT_EQ(stored(QStringLiteral("Kasa"), QStringLiteral("Fis")), QStringList({"POS=1"}));
    EXPECT_EQ(stored(QStringLiteral("Kasa"), QStringLiteral("Cekmece")), QStringList({"POS=1"}));
    EXPECT_EQ(dm.ScalarInt(QStringLiteral("SELECT count(*) FROM AYAR WHERE Bolum = 'Kasa'")), 2);
    EXPECT_EQ(stored(QStringLiteral("Genel"), QStringLiteral("Renk")), QStringList({"POS=mavi"}));
}

TEST_F(SettingsWindow, ATakenKeyIsToldAndTheTypedRowKept) {
    run([&](TFAyarlar& window) {
        QTest::keyClicks(window.edtYeniBolum, QStringLiteral("Genel"));
        QTest::keyClicks(window.edtYeniAyar, QStringLiteral("Renk"));
        QTest::keyClicks(window.edtYeniDeger, QStringLiteral("kirmizi"));
        script.expectInfo();
        QTest::keyClick(window.edtYeniDeger, Qt::Key_Return);
        EXPECT_EQ(script.shown().back().text, QStringLiteral("Bu bölüm ve ayar adıyla bir kayıt zaten var."));
        EXPECT_EQ(window.edtYeniDeger->text(), QStringLiteral("kirmizi"));
        window.edtYeniBolum->clear();
        window.edtYeniAyar->clear();
        window.edtYeniDeger->clear();
        window.btnKapat->click();
    });
    EXPECT_EQ(stored(QStringLiteral("Genel"), QStringLiteral("Renk")), QStringList({"POS=mavi"}));
}

TEST_F(SettingsWindow, AdministratorPasswordIsStoredAsAHash) {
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
                QTest::keyClicks(editor, QStringLiteral("x"));
                editor->clear();
                editor->insert(*c.typed);
            }
            pressEnter(editor);
            window.btnKapat->click();
        });
        EXPECT_TRUE(dm.AdminPasswordMatches(c.matches)) << c.matches.toStdString();
        EXPECT_EQ(
            dm.ScalarVar(QStringLiteral("SELECT Deger = :P OR (Deger <> '' AND crypt(:P, Deger) = Deger) "
                                        "FROM AYAR WHERE Ayar = :A"),
                         {c.matches, Password})
                .toBool(),
            true);
        if (!c.matches.isEmpty()) {
            EXPECT_NE(stored(QStringLiteral("Sistem"), Password).value(0),
                      QStringLiteral("POS=") + c.matches);
        }
    }

    // The password typed into a new row, when the row is not there yet.
    dm.ExecPos(QStringLiteral("DELETE FROM AYAR WHERE Ayar = :A"), {Password});
    run([&](TFAyarlar& window) {
        window.edtYeniBolum->setText(QStringLiteral("Sistem"));
        window.edtYeniAyar->setText(Password);
        EXPECT_EQ(window.edtYeniDeger->echoMode(), QLineEdit::Password);
        window.edtYeniDeger->setText(QStringLiteral("ilk"));
        QTest::keyClick(window.edtYeniDeger, Qt::Key_Return);
        EXPECT_EQ(shownRows(window).last(), QStringLiteral("Sistem/Yonetici sifresi/••••"));
        window.btnKapat->click();
    });
    EXPECT_TRUE(dm.AdminPasswordMatches(QStringLiteral("ilk")));
    EXPECT_NE(stored(QStringLiteral("Sistem"), Password), QStringList({"POS=ilk"}));
}
