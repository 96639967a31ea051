/*
 * Tests how report definitions, rows of RAPOR, are added, edited, opened in the designer and
 * deleted. The fixture seeds rows and rights, a card or list window built on the shared `dm`
 * performs the command, and the result is read back from the table, the log and the window.
 * Dialogs are scripted: a `ScriptedDialogs` must exist, with its answers queued, before the
 * command that opens them. The list tests work on `dm.QCIKTI`, which has to be open first and
 * requeried after rows are added behind its back.
 */
#include "ReportsFixture.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportEngine.h"
#include "reports/FRaporDuzenle.h"
#include "reports/FRaporIsl.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Expected both when the typed FISID is taken and when only the ID it would become is taken.
// Comparisons pass it through `toHtml`, the form in which the dialog text arrives.
const QString NumberUsed =
    QStringLiteral("İşlem Onaylanmadı Nedeni ?\r\nNo Kullanılmış!\r\nYeni Kodu giriniz!");

} // namespace

// The definitions of the report "Durum" as the chooser loads them.
class Definitions : public ReportsFixture {
protected:
    void openChooserRows() {
        dm.QCIKTI.close();
        dm.QCIKTI.setSql(QStringLiteral("SELECT * FROM RAPOR WHERE RAPORADI = 'Durum' ORDER BY SIRA, ID"));
        dm.QCIKTI.open();
    }

    // Counts the rows of every module, so a refused save can't hide a row stored under another
    // one.
    int definitions() { return row(QStringLiteral("SELECT COUNT(*) FROM RAPOR")).toInt(); }

    // Leaves CBAKTIF alone, so a new card keeps the tick set by `NewRecord` and stores AKTIF as 1.
    // The texts go through `fromUtf8` because they contain Turkish letters.
    static void fill(TfRaporIsl& card, const char* fisId, const char* adi, const char* icerik,
                     const char* sira) {
        card.TXTFISID->setText(QString::fromUtf8(fisId));
        card.TXTRAPORADI->setText(QString::fromUtf8(adi));
        card.TXTRAPORICERIK->setText(QString::fromUtf8(icerik));
        card.TXTSIRA->setText(QString::fromUtf8(sira));
    }

    // Outlives the list windows built on it, and lets a test read which layout file was last
    // opened.
    report::ReportEngine engine;
};

TEST_F(Definitions, ANewDefinitionTakesTheNextNumberAsItsIdAndLayout) {
    grant(QStringLiteral("Rapor"), {QStringLiteral("EKLE")});
    // The last two arguments are MODUL and FISID. The greatest FISID, 41, is under S while A only
    // reaches 12, so the proposal must be 42 and not 13.
    addLayout(7, QStringLiteral("Durum"), QStringLiteral("Eski"), 1, 1, QStringLiteral("S"), 41);
    addLayout(3, QStringLiteral("Durum"), QStringLiteral("Bizim"), 1, 1, QStringLiteral("A"), 12);
    openChooserRows();
    TfRaporIsl card(dm);
    // With the list attached, saving also moves it to the new row, which the check of `dm.QCIKTI`
    // below relies on.
    card.ListDataSet = &dm.QCIKTI;
    card.NewRecord();
    EXPECT_EQ(card.TXTFISID->text(), QStringLiteral("42")); // after the greatest of every module
    EXPECT_TRUE(card.CBAKTIF->isChecked());
    EXPECT_EQ(card.TXTID->text(), QString());
    EXPECT_EQ(card.ModeCaption(), QStringLiteral("Yeni Kayıt"));
    EXPECT_EQ(card.TXTKULLANICI->text(), Stamp);

    fill(card, "42", "Durum", "Yeni düzen", "2");
    {
        ScriptedDialogs script; // saved without a word
        card.SaveCommand();
    }
    // A new row puts the stamp in KULLANICI and leaves SonTarihKullanici empty, hence the two
    // adjacent bars before the final MODU of 0.
    EXPECT_EQ(row(QStringLiteral("SELECT ID, FISID, RAPORADI, RAPORICERIK, AKTIF, SIRA, KULLANICI, MODUL, "
                                 "SonTarihKullanici, MODU FROM RAPOR WHERE ID = 42")),
              QStringLiteral("42|42|Durum|Yeni düzen|1|2|") + Stamp + QStringLiteral("|A||0"));
    EXPECT_EQ(card.TXTID->text(), QStringLiteral("42"));
    EXPECT_EQ(card.KayitModu, TRecordEditWindow::Show);
    EXPECT_EQ(dm.QCIKTI.text(QStringLiteral("ID")), QStringLiteral("42"));

    // The next one proposes the number after it and keeps the order typed last.
    card.NewRecord();
    EXPECT_EQ(card.TXTFISID->text(), QStringLiteral("43"));
    EXPECT_EQ(card.TXTSIRA->text(), QStringLiteral("2"));
}

TEST_F(Definitions, UsedNumbersAndMissingFieldsAreRefused) {
    grant(QStringLiteral("Rapor"), {QStringLiteral("EKLE")});
    addLayout(5, QStringLiteral("Durum"), QStringLiteral("Beş"), 1, 1, QStringLiteral("A"), 5);
    // ID and FISID differ on purpose: 60 collides through FISID, 6 only through ID.
    addLayout(6, QStringLiteral("Durum"), QStringLiteral("Altmış"), 1, 1, QStringLiteral("S"), 60);
    const struct Case {
        const char* fisId;
        const char* adi;
        const char* icerik;
        const char* sira;
        QString message;
    } cases[] = {
        {"5", "Durum", "Yeni", "1", NumberUsed},
        {"60", "Durum", "Yeni", "1", NumberUsed}, // the number of another module's definition
        {"6", "Durum", "Yeni", "1", NumberUsed},  // a free number, but the ID it would take is used
        {"", "", "", "",
         QStringLiteral("FISID boş bırakılamaz Kodu giriniz.RAPORADI boş bırakılamaz Kodu giriniz."
                        "- RAPORICERIK Boş bıralakılaz , giriniz- SIRA Boş bırakılamaz , giriniz")},
        {"7a", "Durum", "Yeni", "1", QStringLiteral("FISID tam sayı olmalıdır.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fisId);
        TfRaporIsl card(dm);
        // Each case gets a fresh card, so no text or mode carries over from the refusal before it.
        card.NewRecord();
        fill(card, c.fisId, c.adi, c.icerik, c.sira);
        ScriptedDialogs script;
        script.expectInfo();
        card.SaveCommand();
        EXPECT_EQ(script.texts(), QStringList(toHtml(c.message)));
        EXPECT_EQ(card.KayitModu, TRecordEditWindow::New);
        // Still the two seeded rows: the refusal came before anything was inserted.
        EXPECT_EQ(definitions(), 2);
    }
}

TEST_F(Definitions, AnEditKeepsTheIdAndLogsTheComparedColumns) {
    grant(QStringLiteral("Rapor"), {QStringLiteral("YENILE")});
    addLayout(5, QStringLiteral("Durum"), QStringLiteral("Beş"), 1, 1, QStringLiteral("S"), 5);
    addLayout(6, QStringLiteral("Durum"), QStringLiteral("Altı"), 1, 1, QStringLiteral("A"), 6);
    TfRaporIsl card(dm);
    card.ShowRecord(QStringLiteral("5"));
    EXPECT_EQ(card.TXTFISID->text(), QStringLiteral("5"));
    EXPECT_EQ(card.TXTRAPORICERIK->text(), QStringLiteral("Beş"));
    EXPECT_TRUE(card.CBAKTIF->isChecked());
    card.EditCommand();
    ASSERT_EQ(card.KayitModu, TRecordEditWindow::Edit);
    // MODU is 1 in the table while the card is being edited, and the successful save below sets it
    // back to 0.
    EXPECT_EQ(row(QStringLiteral("SELECT MODU FROM RAPOR WHERE ID = 5")), QStringLiteral("1"));
    {
        // A refused number leaves the card in edit mode, so the next save goes through without a
        // second `EditCommand`.
        card.TXTFISID->setText(QStringLiteral("6"));
        ScriptedDialogs script;
        script.expectInfo();
        card.SaveCommand();
        EXPECT_EQ(script.texts(), QStringList(toHtml(NumberUsed)));
    }
    card.TXTFISID->setText(QStringLiteral("9"));
    card.TXTRAPORICERIK->setText(QStringLiteral("Yeni"));
    card.CBAKTIF->setChecked(false);
    card.TXTSIRA->setText(QStringLiteral("3"));
    {
        ScriptedDialogs script;
        card.SaveCommand();
    }
    // The ID, and with it the layout file, stays; the definition moves to the terminal's module.
    EXPECT_EQ(row(QStringLiteral("SELECT ID, FISID, RAPORICERIK, AKTIF, SIRA, KULLANICI, MODUL, "
                                 "SonTarihKullanici, MODU FROM RAPOR WHERE ID = 5")),
              QStringLiteral("5|9|Yeni|0|3|eski|A|") + Stamp + QStringLiteral("|0"));
    // RAPORICERIK, AKTIF and MODUL changed as well but don't appear in the log text; only the
    // compared columns do. The old value of sonTarihKullanici is empty, which gives the double
    // space before the arrow.
    EXPECT_EQ(logRows(),
              QStringList(QStringLiteral("DUZENLE|RAPOR|5|1: ALI:|FISID: 5 --> 9 / SIRA: 1 --> 3 / "
                                         "sonTarihKullanici:  --> ") +
                          Stamp + QStringLiteral(" / ")));
}

TEST_F(Definitions, DesigningNeedsTheRightAndARow) {
    grant(QStringLiteral("Rapor"), {QStringLiteral("EKLE")});
    openChooserRows();
    TFRaporDuzenle list(dm, engine);
    // The list is still empty here, so silence for user 2 also shows that the right is checked
    // before the row; otherwise "Kayıt Yok" would appear.
    dm.UserCode = QStringLiteral("2");
    {
        ScriptedDialogs script; // no right: nothing at all
        list.BtnRaporDuzenle->click();
    }
    dm.UserCode = QStringLiteral("1");
    {
        ScriptedDialogs script;
        script.expectInfo();
        list.BtnRaporDuzenle->click();
        EXPECT_EQ(script.texts(), QStringList(QStringLiteral("Kayıt Yok")));
    }
    addLayout(8, QStringLiteral("Durum"), QStringLiteral("Sekiz"));
    // The list was opened before this row existed and would still be empty without a requery.
    dm.QCIKTI.requery();
    ScriptedDialogs script;
    // Queued before the click, because the modal designer holds up the click until this handler
    // closes it.
    script.expectModal([](QDialog& designer) {
        EXPECT_NE(dynamic_cast<report::ReportDesigner*>(&designer), nullptr);
        designer.reject();
    });
    list.BtnRaporDuzenle->click();
    // The file name comes from the row's ID, 8, and stays set in the engine after the designer is
    // rejected.
    EXPECT_EQ(engine.fileName(), TFCIKTI::LayoutFile(QStringLiteral("8")));
}

TEST_F(Definitions, DeletingAsksFirstAndLeavesTheLayoutFile) {
    grant(QStringLiteral("Rapor"), {QStringLiteral("SIL")});
    openChooserRows();
    TFRaporDuzenle list(dm, engine);
    const QString question = QStringLiteral("Kayıt Silme Geri dönüşü yoktur\r\nSilinsin mi?");
    {
        ScriptedDialogs script; // an empty list: the question, then nothing
        script.expectConfirm(true);
        list.DeleteCommand();
        EXPECT_EQ(script.texts(), QStringList(question));
    }
    addLayout(8, QStringLiteral("Durum"), QStringLiteral("Sekiz"));
    // Gives the definition a real file on disk, so that its survival after the delete can be
    // checked.
    writeLayout(8, "<tezgo-report version=\"1\"/>");
    dm.QCIKTI.requery();
    ScriptedDialogs script;
    script.expectConfirm(true);
    list.DeleteCommand();
    EXPECT_EQ(definitions(), 0);
    EXPECT_TRUE(QFile::exists(TFCIKTI::LayoutFile(QStringLiteral("8"))));
    // Must stop the test on failure, since the next line indexes the first entry. A size of 1 also
    // shows that the confirmed delete on the empty list logged nothing.
    ASSERT_EQ(logRows().size(), 1);
    EXPECT_TRUE(logRows()[0].startsWith(QStringLiteral("SIL|RAPOR|8|")));
}
