/*
 * Drives the department edit window and the hall list against the test database. Each case seeds
 * rows over the admin connection, sets fields or calls a window's commands, then reads the stored
 * rows and the change log back with SQL. Expected dialogs are queued in a ScriptedDialogs before
 * the command that raises them, and its texts() then gives what was shown, in order. Two things
 * run through the cases: the rights given by grant(), and the MODU column, which is 1 while a
 * department is being edited and 0 when it is free.
 */
#include "RecordsFixture.h"
#include "platform/grid/GridView.h"
#include "records/FDepartmanIsl.h"
#include "records/FMasaSalonList.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using dialogs::ScriptedDialogs;
using dialogs::toHtml;

namespace {

// The rights group named in each grant() here; the second argument lists the single rights within
// it.
const QString Tanimlar = QStringLiteral("Tanimlar");
const QString Locked = QStringLiteral("Kayıt şu anda başka bir kullanıcı tarafından İşlem Modunda!");

} // namespace

class Departments : public RecordsFixture {
protected:
    // The base runs first because it prepares the admin connection used here. Emptying the tables
    // lets cases count rows without a filter and reuse code 10.
    void SetUp() override {
        RecordsFixture::SetUp();
        admin.execScript(QStringLiteral("DELETE FROM DEPARTMAN; DELETE FROM URUNHAR; DELETE FROM B_Rez;"));
    }

    // Inserts a department whose values mostly differ from the window's defaults (TUR A instead of
    // B, KDV 18 instead of 0), so a column lost in a save shows up in the comparison. Pass modu 1
    // for a row that is already locked. Returns the new ID.
    int addDepartment(const QString& kodu, const QString& adi, int adisyon, int modu = 0) {
        return admin
            .exec(QStringLiteral(
                      "INSERT INTO DEPARTMAN (KODU, ADI, MUHKODU, KULLANICI, TUR, YI, GRUBU, GELIRGRUBU, "
                      "ISLEMTURU, KDV, ADISYON, BANKET, Y1S, Y2S, SonTarihKullanici, MODU) VALUES "
                      "($1, $2, '600.01', '7: VELI: 01.03.2025', 'A', 1, 'G1', '12', 3, 18, $3, 1, 2, 5, "
                      "'7: VELI: 02.03.2025', $4) RETURNING ID"),
                  {kodu, adi, adisyon, modu})
            ->value(0, 0)
            .toInt();
    }

    // The codes the list shows, in its order.
    static QStringList listedCodes(TFMasaSalonList& list) {
        QStringList codes;
        // The walk leaves the data set past its last row, so check the list's current row before
        // calling this.
        for (list.QDeptTanim.first(); !list.QDeptTanim.eof(); list.QDeptTanim.next())
            codes << list.QDeptTanim.text(QStringLiteral("KODU"));
        return codes;
    }

    // The column order is part of the expectations: row() joins the values with a bar, and the
    // cases compare the whole string. A column added here has to be added to each of those
    // strings.
    static QString allColumns() {
        return QStringLiteral(
            "SELECT KODU, ADI, MUHKODU, KULLANICI, TUR, YI, GRUBU, GELIRGRUBU, ISLEMTURU, KDV, "
            "ADISYON, BANKET, Y1S, Y2S, SonTarihKullanici, MODU FROM DEPARTMAN WHERE ID = $1");
    }
};

// --- Department window ----------------------------------------------------------------------------

TEST_F(Departments, ANewDepartmentWithOnlyCodeAndNameTakesTheDefaults) {
    TfDepartmanIsl window(dm);
    // No right is granted in this case: NewRecord starts a record without asking, while NewCommand
    // refuses without its right.
    window.NewRecord();
    EXPECT_EQ(window.ModeCaption(), QStringLiteral("Yeni Kayit"));
    // The lock value is already 1 in the unsaved record; the save below stores 0.
    EXPECT_EQ(window.TXTMODU->text(), QStringLiteral("1"));
    EXPECT_TRUE(window.TXTID->text().isEmpty());
    // The blanks around the code are deliberate: the stored code must be 30 without them.
    window.TXTKODU->setText(QStringLiteral(" 30 "));
    window.TXTADI->setText(QStringLiteral("Bahçe"));
    window.SaveCommand();

    const QString id = window.TXTID->text();
    ASSERT_FALSE(id.isEmpty());
    // Reading along allColumns(): KULLANICI takes the stamp, TUR is B, YI is 1, the numeric
    // columns and flags are 0, and SonTarihKullanici stays empty because nothing has been edited
    // yet.
    EXPECT_EQ(row(allColumns(), {id.toInt()}),
              QStringLiteral("30|Bahçe||%1|B|1||0|0|0|0|0|0|0||0").arg(Stamp));
    EXPECT_EQ(window.KayitModu, TRecordEditWindow::Show);
    EXPECT_EQ(window.CBYI->isChecked(), true);
    EXPECT_TRUE(logRows().isEmpty()) << "an insert writes no change log";
}

TEST_F(Departments, TheSaveRefusesBeforeWritingAnything) {
    // Code 10 is taken from the start, which the last case needs; the other cases fail on their
    // own input.
    addDepartment(QStringLiteral("10"), QStringLiteral("Salon"), 1);
    const struct Case {
        const char* name;
        const char* kodu;
        const char* adi;
        const char* tur;
        bool emptyY1S;
        bool emptyY2S;
        QString shown;
        // True for the message expected through expectMessage with its text as it stands; the
        // others come through expectInfo, with the text turned into HTML.
        bool plain = false;
    } cases[] = {
        {"code and name empty", "", "", "B", false, false, QStringLiteral("Kodu giriniz.- Ad giriniz")},
        {"a code of blanks", "  ", "Bahçe", "B", false, false, QStringLiteral("Kodu giriniz.")},
        {"every required field empty", "", "", "B", true, true,
         QStringLiteral("Kodu giriniz.- Ad giriniz") + QStringLiteral("Y2S giriniz.- Y1S giriniz")},
        {"the kind is checked first", "", "", "X", false, false,
         QStringLiteral("Departman Islem Türü Borç için B veya  Alacak için A olabilir.")},
        {"the kind in lower case", "20", "Teras", "a", false, false,
         QStringLiteral("Departman Islem Türü Borç için B veya  Alacak için A olabilir.")},
        {"a used code", "10", "Teras", "A", false, false, QStringLiteral("Bu kod zaten kayıtlı!"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so that no field or mode carries over from the refusal
        // before.
        TfDepartmanIsl window(dm);
        window.show();
        window.NewRecord();
        window.TXTKODU->setText(QString::fromUtf8(c.kodu));
        window.TXTADI->setText(QString::fromUtf8(c.adi));
        window.CBTUR->setCurrentText(QString::fromUtf8(c.tur));
        // Index -1 clears the choice. NewRecord leaves both boxes filled, as the cases that don't
        // clear them get no complaint about Y1S or Y2S.
        if (c.emptyY1S)
            window.TXTY1S->setCurrentIndex(-1);
        if (c.emptyY2S)
            window.TXTY2S->setCurrentIndex(-1);
        ScriptedDialogs script;
        if (c.plain)
            script.expectMessage();
        else
            script.expectInfo();
        window.SaveCommand();
        EXPECT_EQ(script.texts(), QStringList(c.plain ? c.shown : toHtml(c.shown)));
        // A refusal keeps the window in New, so the user can correct the fields and save again,
        // and it must not leave a transaction open.
        EXPECT_EQ(window.KayitModu, TRecordEditWindow::New);
        EXPECT_FALSE(dm.Conn.inTransaction());
        if (c.plain) {
            EXPECT_EQ(window.focusWidget(), window.TXTKODU);
        }
    }
    // Only the seeded row is left after all the refused saves.
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM DEPARTMAN")), QStringLiteral("1"));
}

TEST_F(Departments, AHallWithBillsKeepsItsCodeAndAnEditKeepsWhatTheWindowDoesNotShow) {
    grant(Tanimlar, {QStringLiteral("YENILE")});
    const int id = addDepartment(QStringLiteral("10"), QStringLiteral("Salon"), 1);
    // The bill refers to the department by its code, not its ID, so changing code 10 would cut the
    // bill off from its hall.
    admin.exec(QStringLiteral("INSERT INTO A_Adisyon (MASANO, DEPKODU) VALUES ('5', '10')"));
    TfDepartmanIsl window(dm);
    window.ShowRecord(QString::number(id));
    EXPECT_EQ(window.CBTUR->currentText(), QStringLiteral("A"));
    EXPECT_EQ(window.cbISLEMTURU->currentText(), QStringLiteral("3"));
    EXPECT_EQ(window.TXTKDV->text(), QStringLiteral("18"));
    EXPECT_EQ(window.TXTGELIRGRUP->text(), QStringLiteral("12"));
    EXPECT_EQ(window.TXTY1S->currentText(), QStringLiteral("2"));
    EXPECT_EQ(window.TXTY2S->currentText(), QStringLiteral("5"));
    EXPECT_TRUE(window.CBADISYON->isChecked() && window.CBBANKET->isChecked() && window.CBYI->isChecked());

    window.EditCommand();
    EXPECT_EQ(window.ModeCaption(), QStringLiteral("Duzenle"));
    // EditCommand found the bill and remembers the code to keep. While SabitKodu is filled, the
    // save writes it instead of what is typed, so the 11 entered below is dropped.
    EXPECT_EQ(window.SabitKodu, QStringLiteral("10"));
    // Entering edit mode locks the row in the database at once, before anything is saved.
    EXPECT_EQ(row(QStringLiteral("SELECT MODU FROM DEPARTMAN")), QStringLiteral("1"));
    window.TXTKODU->setText(QStringLiteral("11"));
    window.TXTADI->setText(QStringLiteral("Büyük Salon"));
    window.SaveCommand();

    // Only the name, the last-change stamp and the lock differ from a plain copy of the seeded
    // row: KULLANICI still holds its creator, MUHKODU is kept, and MODU is back to 0.
    EXPECT_EQ(
        row(allColumns(), {id}),
        QStringLiteral("10|Büyük Salon|600.01|7: VELI: 01.03.2025|A|1|G1|12|3|18|1|1|2|5|%1|0").arg(Stamp));
    // The log holds one entry for the save, with an old and new value for each changed column.
    EXPECT_EQ(logRows(),
              QStringList(QStringLiteral("DUZENLE|DEPARTMAN|%1|1: ALI:|ADI: Salon --> Büyük Salon/ "
                                         "SonTarihKullanici: 7: VELI: 02.03.2025 --> %2/ ")
                              .arg(id)
                              .arg(Stamp)))
        << "no piece for unchanged flags or for the kept code";
    // The window shows the stored code again, not the refused 11.
    EXPECT_EQ(window.TXTKODU->text(), QStringLiteral("10"));
}

TEST_F(Departments, ADepartmentWithoutReferencesTakesANewCodeButNotAnothersCode) {
    grant(Tanimlar, {QStringLiteral("YENILE")});
    const int id = addDepartment(QStringLiteral("10"), QStringLiteral("Salon"), 1);
    addDepartment(QStringLiteral("12"), QStringLiteral("Teras"), 1);
    TfDepartmanIsl window(dm);
    window.ShowRecord(QString::number(id));
    window.EditCommand();
    // With no bill or other reference to code 10, nothing pins it and the typed code counts.
    EXPECT_TRUE(window.SabitKodu.isEmpty());
    window.TXTKODU->setText(QStringLiteral("12"));
    {
        // The inner scope ends this script before the saves that follow, which expect no dialog.
        ScriptedDialogs script;
        script.expectMessage();
        window.SaveCommand();
        EXPECT_EQ(script.texts(), QStringList(QStringLiteral("Bu kod zaten kayıtlı!")));
    }
    // The refused save left the window in edit mode, so no new EditCommand is needed. The
    // department's own code 10 must not count as already used.
    window.TXTKODU->setText(QStringLiteral("10"));
    window.CBBANKET->setChecked(false);
    window.SaveCommand();
    EXPECT_EQ(row(QStringLiteral("SELECT KODU, BANKET FROM DEPARTMAN WHERE ID = $1"), {id}),
              QStringLiteral("10|0"));
    // The successful save ended the edit, so the next change has to start a new one.
    window.EditCommand();
    window.TXTKODU->setText(QStringLiteral("15"));
    window.SaveCommand();
    EXPECT_EQ(row(QStringLiteral("SELECT KODU FROM DEPARTMAN WHERE ID = $1"), {id}), QStringLiteral("15"));
    EXPECT_TRUE(logRows().first().contains(QStringLiteral("BANKET: 1 --> 0/ ")));
}

TEST_F(Departments, TheWindowsCommandsAskTheirRights) {
    const int id = addDepartment(QStringLiteral("10"), QStringLiteral("Salon"), 1);
    TfDepartmanIsl window(dm);
    window.ShowRecord(QString::number(id));
    ScriptedDialogs script;
    // Two refusals are queued, one per command. Their texts differ only in the final full stop, so
    // they can't share one constant.
    script.expectInfo().expectInfo();
    window.NewCommand();
    window.EditCommand();
    EXPECT_EQ(script.texts(), QStringList({QStringLiteral("Yetkiniz yok."), QStringLiteral("Yetkiniz yok")}));
    EXPECT_EQ(window.KayitModu, TRecordEditWindow::Show);
}

// --- Hall list ------------------------------------------------------------------------------------

TEST_F(Departments, TheListShowsTheHallsUntilTumListe) {
    addDepartment(QStringLiteral("22"), QStringLiteral("Hızlı Satış"), 0);
    addDepartment(QStringLiteral("10"), QStringLiteral("Salon"), 1);
    addDepartment(QStringLiteral("11"), QStringLiteral("Bahçe"), 1);
    TFMasaSalonList list(dm);
    list.ShowHalls();
    // The order is by name, not code: Bahçe (11) comes before Salon (10). Department 22 is left
    // out because its ADISYON is 0; TumListeClick brings it in between them.
    EXPECT_EQ(listedCodes(list), QStringList({QStringLiteral("11"), QStringLiteral("10")}));
    EXPECT_EQ(list.GridDept->footerText(QStringLiteral("KODU")), QStringLiteral("2"));
    list.TumListeClick();
    EXPECT_EQ(listedCodes(list),
              QStringList({QStringLiteral("11"), QStringLiteral("22"), QStringLiteral("10")}));
}

TEST_F(Departments, ShowAndNewOpenTheDepartmentWindowAfterTheirRights) {
    const int locked = addDepartment(QStringLiteral("10"), QStringLiteral("Salon"), 1, 1);
    TFMasaSalonList list(dm);
    list.ShowHalls();
    {
        ScriptedDialogs script;
        script.expectInfo().expectInfo();
        list.ShowCommand();
        list.NewCommand();
        EXPECT_EQ(script.texts(), QStringList(2, QStringLiteral("Bu işlem için yetkiniz bulunmamaktadır.")));
    }
    // YENILE is granted too, so that the edit refused below is refused for the lock and not for a
    // missing right.
    grant(Tanimlar, {QStringLiteral("SEC"), QStringLiteral("EKLE"), QStringLiteral("YENILE")});
    dm.QYetki.close(); // the rights are read again at the next question
    list.ShowHalls();
    ScriptedDialogs script;
    // A department another terminal edits opens to be shown; its edit command refuses.
    script.expectModal([&](QDialog& dialog) {
        auto& window = static_cast<TfDepartmanIsl&>(dialog);
        EXPECT_EQ(window.TXTID->text(), QString::number(locked));
        EXPECT_EQ(window.KayitModu, TRecordEditWindow::Show);
        window.EditCommand();
        EXPECT_EQ(window.KayitModu, TRecordEditWindow::Show);
        // Closing the dialog ends the modal call; until then ShowCommand does not return.
        window.reject();
    });
    // Used up while the first window is still open, by the EditCommand inside it. That is why it
    // is queued between the two modals.
    script.expectInfo();
    // A new hall saved from the list: the list stands on it.
    script.expectModal([](QDialog& dialog) {
        auto& window = static_cast<TfDepartmanIsl&>(dialog);
        window.TXTKODU->setText(QStringLiteral("12"));
        window.TXTADI->setText(QStringLiteral("Teras"));
        // The box is off by default, and the hall list leaves out departments with ADISYON 0, so
        // the new row would otherwise not appear in it.
        window.CBADISYON->setChecked(true);
        window.SaveCommand();
        window.reject();
    });
    list.ShowCommand();
    list.NewCommand();
    EXPECT_EQ(script.texts(),
              QStringList({QStringLiteral("TfDepartmanIsl"), Locked, QStringLiteral("TfDepartmanIsl")}));
    EXPECT_EQ(list.CurrentText(QStringLiteral("KODU")), QStringLiteral("12"));
    EXPECT_EQ(listedCodes(list), QStringList({QStringLiteral("10"), QStringLiteral("12")}));
}

TEST_F(Departments, ShowOnAnEmptyListDoesNothing) {
    // With these rights granted, the silence below comes from the empty list and not from a
    // skipped refusal.
    grant(Tanimlar, {QStringLiteral("SEC"), QStringLiteral("SIL")});
    TFMasaSalonList list(dm);
    list.ShowHalls();
    ScriptedDialogs script; // nothing is shown
    list.ShowCommand();
    list.DeleteCommand();
    list.LockResetCommand();
    EXPECT_TRUE(script.texts().isEmpty());
}

TEST_F(Departments, DeleteIsRefusedForEveryReferenceFound) {
    grant(Tanimlar, {QStringLiteral("SIL")});
    // A refusal joins one fragment per kind of reference, in the order stock, banquet, bills. A
    // movement counts as stock whether the code stands in CDEPART or SDEPART.
    const QString stock = QStringLiteral("-Ürün Kart Hareketi Var. Hareketlerini Silin /");
    const QString banquet = QStringLiteral("-Banket Hareketi Var. Hareketlerini Silin /");
    const QString bills = QStringLiteral("-Adisyon Hareketi Var. Hareketlerini Silin /");
    const struct Case {
        const char* name;
        QString references;
        QString shown; // empty: deleted
    } cases[] = {
        {"a stock movement out of it", QStringLiteral("INSERT INTO URUNHAR (CDEPART) VALUES ('10')"), stock},
        {"a stock movement into it", QStringLiteral("INSERT INTO URUNHAR (SDEPART) VALUES ('10')"), stock},
        {"a banquet", QStringLiteral("INSERT INTO B_Rez (DEPARTMAN) VALUES ('10')"), banquet},
        {"a bill", QStringLiteral("INSERT INTO A_Adisyon (MASANO, DEPKODU) VALUES ('1', '10')"), bills},
        {"all three",
         QStringLiteral(
             "INSERT INTO URUNHAR (CDEPART) VALUES ('10'); INSERT INTO B_Rez (DEPARTMAN) VALUES ('10'); "
             "INSERT INTO A_Adisyon (MASANO, DEPKODU) VALUES ('1', '10')"),
         stock + banquet + bills},
        {"references of another department", QStringLiteral("INSERT INTO B_Rez (DEPARTMAN) VALUES ('100')"),
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty tables, since a reference left by the previous one would add
        // its fragment to the message. LOG is emptied for the count of one entry below.
        admin.execScript(QStringLiteral("DELETE FROM URUNHAR; DELETE FROM B_Rez; DELETE FROM A_Adisyon; "
                                        "DELETE FROM DEPARTMAN; DELETE FROM LOG;"));
        admin.execScript(c.references);
        // The row is seeded as locked, and the last case still deletes it: the lock does not stop
        // a deletion.
        const int id = addDepartment(QStringLiteral("10"), QStringLiteral("Salon"), 1, 1);
        TFMasaSalonList list(dm);
        list.ShowHalls();
        ScriptedDialogs script;
        // The question is asked only when no reference is found; a refusal comes without it. A
        // reference to code 100 must not match department 10.
        if (c.shown.isEmpty())
            script.expectConfirm(true);
        else
            script.expectInfo();
        list.DeleteCommand();
        EXPECT_EQ(script.texts(),
                  QStringList(c.shown.isEmpty()
                                  ? QStringLiteral("Kayıt Silme Geri dönüşü yoktur\r\nSilinsin mi?")
                                  : c.shown));
        EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM DEPARTMAN")), c.shown.isEmpty() ? "0" : "1");
        if (c.shown.isEmpty()) {
            EXPECT_EQ(logRows().size(), 1);
            EXPECT_TRUE(logRows().first().startsWith(QStringLiteral("SIL|DEPARTMAN|%1|").arg(id)));
            // The list has been read again after the deletion and no longer holds the row.
            EXPECT_EQ(list.QDeptTanim.recordCount(), 0);
        }
    }
}

// No right is granted and no dialog is queued, so the command must work without either.
TEST_F(Departments, TheLockResetReleasesTheRowWithoutAsking) {
    const int id = addDepartment(QStringLiteral("10"), QStringLiteral("Salon"), 1, 1);
    TFMasaSalonList list(dm);
    list.ShowHalls();
    ScriptedDialogs script; // nothing is shown
    list.LockResetCommand();
    EXPECT_EQ(row(QStringLiteral("SELECT MODU FROM DEPARTMAN WHERE ID = $1"), {id}), QStringLiteral("0"));
    // The list's own data must show the release as well, not just the table.
    EXPECT_EQ(list.QDeptTanim.text(QStringLiteral("MODU")), QStringLiteral("0"));
}
