/*
 * Checks the product group card and the product group list against the database: editing, adding,
 * deleting, locks and user rights. The tests seed rows through the fixture and the admin
 * connection, drive the windows through their command methods, then compare the stored UGRUP and
 * LOG rows with what was expected. A ScriptedDialogs object has to be prepared before the command
 * that raises a dialog, since its answers are used while the command runs and its texts are read
 * afterwards. MODU runs through these tests as the lock column: 1 while a group is being edited, 0
 * when it is free.
 */
#include "ProductsFixture.h"
#include "records/FUrunGrupIsl.h"
#include "records/FUrunGrupListe.h"
#include "support/ErrorLog.h"
#include "support/ScriptedDialogs.h"

#include <QLineEdit>

using dialogs::ScriptedDialogs;
using dialogs::toHtml;

namespace {

// The refusal has line breaks, and the script reports such texts in HTML form, so the expected
// text goes through the same toHtml conversion before it is compared.
const QString Duplicate =
    toHtml(QStringLiteral("İşlem Onaylanmadı Nedeni ?\r\nNo Kullanılmış!\r\nYeni Kodu giriniz!"));

} // namespace

class ProductGroups : public ProductsFixture {};

// A product refers to its group by code, so changing the code of a used group would cut the
// product loose. The save therefore keeps G1 although G9 was typed, yet still stores the new name.
TEST_F(ProductGroups, AGroupInUseKeepsItsCodeAndTheNameIsSaved) {
    grant(QStringLiteral("Urun"), {QStringLiteral("YENILE")});
    const int used = addGroup(QStringLiteral("G1"), QStringLiteral("Sıcak"));
    addProduct(QStringLiteral("0101"), QStringLiteral("Çay"), QStringLiteral("G1"));
    TfUrunGrupIsl window(dm);
    window.ShowRecord(QString::number(used));
    window.EditCommand();
    EXPECT_EQ(window.SabitKodu, QStringLiteral("G1"));
    window.TXTKODU->setText(QStringLiteral("G9"));
    window.TXTADI->setText(QStringLiteral("Sıcak İçecekler"));
    window.SaveCommand();

    EXPECT_EQ(row(QStringLiteral("SELECT KODU, ADI, MODU FROM UGRUP WHERE ID = $1"), {used}),
              QStringLiteral("G1|Sıcak İçecekler|0"));
    // The log row lists only fields whose value changed, as old --> new. ADI shows both names, and
    // SonTarihKullanici goes from empty to the fixture's stamp because this is the first edit.
    EXPECT_EQ(logRows(),
              QStringList(QStringLiteral("DUZENLE|UGRUP|%1|1: ALI:|ADI: Sıcak --> Sıcak İçecekler/ "
                                         "SonTarihKullanici:  --> %2/ ")
                              .arg(used)
                              .arg(Stamp)))
        << "no KODU piece: the code did not change";
}

TEST_F(ProductGroups, EmptyFieldsAndUsedCodesAreRefused) {
    grant(QStringLiteral("Urun"), {QStringLiteral("YENILE")});
    const int used = addGroup(QStringLiteral("G1"), QStringLiteral("Sıcak"));
    addGroup(QStringLiteral("G2"), QStringLiteral("Soğuk"));
    // A property row alone is enough to put G1 in use; no product is needed for the third case.
    admin.exec(QStringLiteral("INSERT INTO UGRUPOZELLIK (GRUPKODU) VALUES ('G1')"));
    const struct Case {
        const char* name;
        bool editUsed;
        const char* kodu;
        const char* adi;
        QString shown;
    } cases[] = {
        {"both empty", false, "", "",
         QStringLiteral("Kodu boş bırakılamaz Kodu giriniz.- Adı Boş bıralakılaz , giriniz")},
        {"a new group with a used code", false, "G2 ", "Yeni", Duplicate},
        {"a group in use given another's code, though its own would be kept", true, "G2", "Sıcak", Duplicate},
    };
    // Each case gets a new window, so no mode or typed text carries over. The code "G2 " with its
    // trailing space must still collide with the stored G2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfUrunGrupIsl window(dm);
        window.show();
        if (c.editUsed) {
            window.ShowRecord(QString::number(used));
            window.EditCommand();
        } else {
            window.NewRecord();
        }
        window.TXTKODU->setText(QString::fromUtf8(c.kodu));
        window.TXTADI->setText(QString::fromUtf8(c.adi));
        ScriptedDialogs script;
        script.expectInfo();
        window.SaveCommand();
        EXPECT_EQ(script.texts(), QStringList(c.shown));
        if (c.shown == Duplicate) {
            EXPECT_EQ(window.focusWidget(), window.TXTKODU);
        }
        // A refused save must not fall back to show mode, or the user would lose the chance to
        // correct the input.
        EXPECT_NE(window.KayitModu, TRecordEditWindow::Show);
        // Entering edit mode sets MODU to 1 and a refused save does not finish the edit, so the
        // lock is cleared here before another case could open the same group.
        admin.exec(QStringLiteral("UPDATE UGRUP SET MODU = 0"));
    }
    EXPECT_EQ(row(QStringLiteral("SELECT string_agg(KODU || ':' || ADI, ',' ORDER BY KODU) FROM UGRUP")),
              QStringLiteral("G1:Sıcak,G2:Soğuk"));
}

TEST_F(ProductGroups, AnEditWhoseLogRowFailsChangesNothing) {
    grant(QStringLiteral("Urun"), {QStringLiteral("YENILE")});
    const int id = addGroup(QStringLiteral("G1"), QStringLiteral("Sıcak"));
    // The constraint rejects only log rows about UGRUP, so the group update itself is valid and
    // the save fails at its log row.
    admin.exec(QStringLiteral("ALTER TABLE LOG ADD CONSTRAINT t_log_reddet CHECK (TABLO <> 'UGRUP')"));
    TfUrunGrupIsl window(dm);
    window.ShowRecord(QString::number(id));
    window.EditCommand();
    window.TXTADI->setText(QStringLiteral("Soğuk"));
    ScriptedDialogs script;
    script.expectInfo();
    window.SaveCommand();
    // Dropped before the checks so that the constraint does not stay on the shared LOG table after
    // this test.
    admin.exec(QStringLiteral("ALTER TABLE LOG DROP CONSTRAINT t_log_reddet"));
    // MODU is still 1 because the window remains in edit mode: the rollback covers the save, not
    // the lock taken earlier by EditCommand.
    EXPECT_EQ(row(QStringLiteral("SELECT ADI, MODU FROM UGRUP")), QStringLiteral("Sıcak|1"))
        << "the change and its log row are one unit of work";
    EXPECT_EQ(window.KayitModu, TRecordEditWindow::Edit);
    // The user reads the error layer's Turkish; the server's own text goes to the error log.
    EXPECT_EQ(script.texts(), QStringList(toHtml(QStringLiteral("Kayıt veritabanının kurallarına uymuyor. "
                                                                "Değerleri kontrol edip yeniden deneyin."))));
    EXPECT_TRUE(lastErrorLogLine().contains(QStringLiteral("t_log_reddet")));
}

TEST_F(ProductGroups, ANewGroupIsListedAndShownAfterItsSave) {
    grant(QStringLiteral("Urun"), {QStringLiteral("EKLE")});
    addGroup(QStringLiteral("G1"), QStringLiteral("Sıcak"));
    TFUrunGrupListe list(dm);
    list.TumListeClick();
    ScriptedDialogs script;
    // The callback runs while NewCommand is waiting in the modal card, so it plays the user: it
    // fills in the fields, saves, and closes the card with reject, which lets NewCommand return.
    script.expectModal([](QDialog& dialog) {
        auto& window = static_cast<TfUrunGrupIsl&>(dialog);
        EXPECT_EQ(window.ModeCaption(), QStringLiteral("Yeni Kayıt"));
        window.TXTKODU->setText(QStringLiteral("G0"));
        window.TXTADI->setText(QStringLiteral("Tatlılar"));
        window.SaveCommand();
        EXPECT_EQ(window.ModeCaption(), QStringLiteral("Göster"));
        window.reject();
    });
    list.NewCommand();
    EXPECT_EQ(column(list.QUGRUP, QStringLiteral("KODU")), QStringLiteral("G0,G1"));
    EXPECT_EQ(list.CurrentText(QStringLiteral("KODU")), QStringLiteral("G0")) << "the list stands on it";
    // A new group gets its stamp in KULLANICI, while SonTarihKullanici stays empty until a later
    // edit. The expected row is therefore the stamp, an empty piece and MODU 0.
    EXPECT_EQ(row(QStringLiteral("SELECT KULLANICI, SonTarihKullanici, MODU FROM UGRUP WHERE KODU = 'G0'")),
              Stamp + QStringLiteral("||0"));
}

TEST_F(ProductGroups, DeleteIsRefusedWhileProductsOrPropertiesUseTheGroup) {
    grant(QStringLiteral("Urun"), {QStringLiteral("SIL")});
    const QString products = QStringLiteral("-Ürün Kart Hareketi Var Hareketlerini Silin /");
    const QString properties = QStringLiteral("-Grup Özellik Hareketi Var Silinemez /  ");
    const struct Case {
        const char* name;
        bool product;
        bool property;
        QString shown;
    } cases[] = {
        {"products", true, false, products},
        {"properties", false, true, properties},
        {"both", true, true, products + properties},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The groups are deleted last, after the products and properties that refer to them, and
        // each case then starts from a single G1.
        admin.execScript(QStringLiteral("DELETE FROM URUN; DELETE FROM UGRUPOZELLIK; DELETE FROM UGRUP;"));
        addGroup(QStringLiteral("G1"), QStringLiteral("Sıcak"));
        if (c.product)
            addProduct(QStringLiteral("0101"), QStringLiteral("Çay"), QStringLiteral("G1"));
        if (c.property)
            admin.exec(QStringLiteral("INSERT INTO UGRUPOZELLIK (GRUPKODU) VALUES ('G1')"));
        TFUrunGrupListe list(dm);
        list.TumListeClick();
        ScriptedDialogs script;
        // Only an information box is scripted: the refusal comes in place of the delete question,
        // not after it.
        script.expectInfo();
        list.DeleteCommand();
        // When both kinds of reference exist the two texts are joined in a fixed order, products
        // first, into one message.
        EXPECT_EQ(script.texts(), QStringList(toHtml(c.shown)));
        EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM UGRUP")), QStringLiteral("1"));
    }
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_F(ProductGroups, AnUnusedGroupIsDeletedWithItsLogRow) {
    grant(QStringLiteral("Urun"), {QStringLiteral("SIL")});
    const int id = addGroup(QStringLiteral("G1"), QStringLiteral("Sıcak"));
    addGroup(QStringLiteral("G2"), QStringLiteral("Soğuk"));
    // The product belongs to G2, so it must not stop the deletion of G1: the guard looks at the
    // selected group's own code.
    addProduct(QStringLiteral("0101"), QStringLiteral("Çay"), QStringLiteral("G2"));
    TFUrunGrupListe list(dm);
    list.TumListeClick();
    ScriptedDialogs script;
    script.expectConfirm(true);
    list.DeleteCommand();
    EXPECT_EQ(script.texts(), QStringList(QStringLiteral("KAYIT SİLME\r\nKayıt Silinecek...! SİLİNSİN Mİ")));
    EXPECT_EQ(column(list.QUGRUP, QStringLiteral("KODU")), QStringLiteral("G2"));
    ASSERT_EQ(logRows().size(), 1);
    EXPECT_TRUE(logRows()[0].startsWith(QStringLiteral("SIL|UGRUP|%1|1: ALI:|").arg(id)));
    EXPECT_TRUE(logRows()[0].contains(QStringLiteral("adi : Sıcak"), Qt::CaseInsensitive));
}

TEST_F(ProductGroups, RightsAndLocksOfTheListCommands) {
    addGroup(QStringLiteral("G1"), QStringLiteral("Sıcak"), 1);
    TFUrunGrupListe list(dm);
    list.TumListeClick();
    // No rights are granted in this test, so all three commands must stop at the rights message.
    for (void (TRecordListWindow::*command)() :
         {&TRecordListWindow::PrintCommand, &TRecordListWindow::ExcelCommand,
          &TRecordListWindow::NewCommand}) {
        ScriptedDialogs script;
        script.expectInfo();
        (list.*command)();
        EXPECT_EQ(script.texts(), QStringList(QStringLiteral("Bu işlem için yetkiniz bulunmamaktadır.")));
    }
    ScriptedDialogs script;
    script.expectInfo();
    // Showing gets past the rights check and is stopped by the lock, since the group was added
    // with MODU 1. LockResetCommand then clears it.
    list.ShowCommand();
    EXPECT_EQ(script.texts(),
              QStringList(QStringLiteral("Kayıt şu anda başka bir kullanıcı tarafından İşlem Modunda!")));
    list.LockResetCommand();
    EXPECT_EQ(row(QStringLiteral("SELECT MODU FROM UGRUP")), QStringLiteral("0"));
    EXPECT_TRUE(printed.isEmpty());
}
