/*
 * Checks the product list window: searching, sorting, grid filtering, deleting, locks, rights and
 * the windows opened from it. ProductList seeds two groups and six products, and openList loads
 * them as the main menu does. Deletion is tested through the window, with scripted dialogs, and
 * directly through TUrunListesiSorgu::Delete, which returns an empty string on success, a refusal
 * text when something blocks it, and throws when the database fails. ProductInUse adds a till with
 * its own connection, so that a sale and a delete can overlap in a controlled order.
 */
#include "ProductsFixture.h"
#include "TillTerminal.h"
#include "platform/db/DbError.h"
#include "platform/db/ErrorText.h"
#include "platform/grid/Filter.h"
#include "platform/grid/GridView.h"
#include "records/FUrunDetay.h"
#include "records/FUrunGrupListe.h"
#include "records/FUrunKartIsl.h"
#include "records/FUrunKartListe.h"
#include "records/UrunListesiSorgu.h"
#include "support/ErrorLog.h"
#include "support/LockWait.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <future>

using dialogs::ScriptedDialogs;
using dialogs::toHtml;

namespace {

// Shown when a command is called without the right it needs. It has no line breaks and is compared
// as plain text, unlike the refusals passed through toHtml.
const QString NoRight = QStringLiteral("Bu işlem için yetkiniz bulunmamaktadır.");

} // namespace

class ProductList : public ProductsFixture {
protected:
    // The base SetUp must run first because the add helpers need its prepared database. The rows
    // are chosen for the searches: an apostrophe, a percent sign, an underscore and Turkish
    // letters each occur in a code or a name, and AB1 differs from A_1 only where the wildcard
    // stands.
    void SetUp() override {
        ProductsFixture::SetUp();
        addGroup(QStringLiteral("G1"), QStringLiteral("Sıcak İçecekler"));
        addGroup(QStringLiteral("G2"), QStringLiteral("Diğer"));
        addProduct(QStringLiteral("0101"), QStringLiteral("Çay"), QStringLiteral("G1"));
        addProduct(QStringLiteral("0102"), QStringLiteral("Türk Kahvesi"), QStringLiteral("G1"));
        addProduct(QStringLiteral("0103"), QStringLiteral("Dem'li Çay"), QStringLiteral("G1"));
        addProduct(QStringLiteral("0201"), QStringLiteral("Şekerli Su"), QStringLiteral("G2"));
        addProduct(QStringLiteral("A_1"), QStringLiteral("100% Portakal"), QStringLiteral("G2"));
        addProduct(QStringLiteral("AB1"), QStringLiteral("Kek"), QStringLiteral("G2"));
    }

    static QString codes(TfUrunKartListe& list) { return column(list.QUrunList, QStringLiteral("KODU")); }

    // The list as the main menu opens it.
    std::unique_ptr<TfUrunKartListe> openList() {
        // The constructor alone does not load the rows; ByGroup opens the query, ordered by group
        // and then code.
        auto list = std::make_unique<TfUrunKartListe>(dm);
        TUrunListesiSorgu::ByGroup(list->QUrunList);
        return list;
    }
};

TEST_F(ProductList, TheMenuListsProductsByGroupWithTheGroupNames) {
    const auto list = openList();
    EXPECT_EQ(codes(*list), QStringLiteral("0101,0102,0103,0201,A_1,AB1"));
    EXPECT_EQ(column(list->QUrunList, QStringLiteral("GRUPADI")),
              QStringLiteral("Sıcak İçecekler,Sıcak İçecekler,Sıcak İçecekler,Diğer,Diğer,Diğer"));
}

// Both boxes match anywhere in the field and are combined with AND. Code 01 finds 0201 too, since
// it ends in 01, and adding the name çay narrows the result to 0101 and 0103. An empty box does
// not restrict the search.
TEST_F(ProductList, CodeAndNameSearchTheTypedTextsAsParameters) {
    const auto list = openList();
    const struct Case {
        const char* kodu;
        const char* adi;
        const char* sort;
        const char* found;
    } cases[] = {
        {"01", "", "KODU", "0101,0102,0103,0201"},
        {"", "kahve", "KODU", "0102"},
        {"", "ŞEKER", "KODU", "0201"}, // Turkish upper case
        {"", "TÜRK", "KODU", "0102"},
        {"", "m'l", "KODU", "0103"},   // an apostrophe is plain text
        {"", "0%", "KODU", "A_1"},     // % keeps its meaning
        {"A_", "", "KODU", "A_1,AB1"}, // and so does _
        {"01", "çay", "KODU", "0101,0103"},
        {"", "", "ADI", "A_1,0101,0103,AB1,0201,0102"},
        {"", "", "GRUP", "0101,0102,0103,0201,A_1,AB1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kodu) + "/" + c.adi + "/" + c.sort);
        // The boxes are emptied before the sort is changed, so text from the previous case does
        // not mix with the new one.
        list->txtKodu->clear();
        list->txtAdi->clear();
        list->cbSirala->setCurrentText(QLatin1String(c.sort));
        list->txtKodu->setText(QString::fromUtf8(c.kodu));
        list->txtAdi->setText(QString::fromUtf8(c.adi));
        list->ApplyFilter(); // Enter in the name box: the sort choice counts from here
        // Sorting by ADI follows Turkish order: 100% Portakal, Çay, Dem'li Çay, Kek, Şekerli Su,
        // Türk Kahvesi. Ş comes before T and Ç before D, which a plain byte comparison would not
        // give.
        EXPECT_EQ(codes(*list), QLatin1String(c.found));
    }
}

TEST_F(ProductList, EnterInTheCodeBoxMovesToTheNameAndInTheNameBoxSearches) {
    const auto list = openList();
    list->show();
    list->txtKodu->setFocus();
    QTest::keyClick(list->txtKodu, Qt::Key_Return);
    EXPECT_EQ(list->focusWidget(), list->txtAdi);
    list->cbSirala->setCurrentText(QStringLiteral("ADI"));
    QTest::keyClick(list->txtAdi, Qt::Key_Return);
    EXPECT_EQ(codes(*list), QStringLiteral("A_1,0101,0103,AB1,0201,0102"));
}

TEST_F(ProductList, TheFilterRowKeepsFilteringAndTumListeShowsEverything) {
    const auto list = openList();
    grid::Filter filter;
    filter.add({QStringLiteral("GRUP"), grid::Condition::Op::Equal, QStringLiteral("G2")});
    list->GRID->setFilter(filter);
    // Setting the text searches at once, without ApplyFilter. Four names contain an e, but two of
    // them are in G1, and the grid filter on GRUP removes those, leaving two.
    list->txtAdi->setText(QStringLiteral("e"));
    EXPECT_EQ(list->GRID->recordCount(), 2) << "Kek and Şekerli Su";

    // TumListeClick reloads all six products and drops the grid filter, yet leaves the typed text
    // in place, so the boxes may show a text that the rows no longer follow.
    list->TumListeClick();
    EXPECT_EQ(list->txtAdi->text(), QStringLiteral("e")) << "the boxes keep their text";
    EXPECT_TRUE(list->GRID->filter().isEmpty());
    EXPECT_EQ(list->GRID->recordCount(), 6);
}

TEST_F(ProductList, DeleteIsRefusedForEveryReferenceFound) {
    grant(QStringLiteral("Urun"), {QStringLiteral("SIL")});
    const QString movements = QStringLiteral("-Ürün Fişi Hareketi Var Hareketlerini Silin /");
    const QString sales = QStringLiteral("-Adisyon Satış Var Silinemez / ");
    const QString recipe = QStringLiteral("-Reçetesi Hareketi Var Silinemez / ");
    const QString features = QStringLiteral("-Ek Özelliği Var Silinemez / ");
    // Each entry in tables is a table name with its column list, spliced into the INSERT below.
    // The last case adds the references in a different order from the message, proving that the
    // text order comes from the checks and not from the inserted rows.
    const struct Case {
        QStringList tables;
        QString shown;
    } cases[] = {
        {{QStringLiteral("URUNHAR (KODU)")}, movements},
        {{QStringLiteral("A_AdsSatir (URUNKODU)")}, sales},
        {{QStringLiteral("RECETE (URUNKODU)")}, recipe},
        {{QStringLiteral("UOZELLIK (URUNKODU)")}, features},
        {{QStringLiteral("A_AdsSatir (URUNKODU)"), QStringLiteral("RECETE (URUNKODU)")}, sales + recipe},
        {{QStringLiteral("UOZELLIK (URUNKODU)"), QStringLiteral("URUNHAR (KODU)"),
          QStringLiteral("RECETE (URUNKODU)"), QStringLiteral("A_AdsSatir (URUNKODU)")},
         movements + sales + recipe + features},
    };
    // One list serves all cases, so the references are added after it was loaded. DeleteCommand
    // must query the database again to see them.
    const auto list = openList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        admin.execScript(QStringLiteral("DELETE FROM URUNHAR; DELETE FROM A_AdsSatir; DELETE FROM RECETE; "
                                        "DELETE FROM UOZELLIK;"));
        for (const QString& table : c.tables)
            admin.exec(QStringLiteral("INSERT INTO %1 VALUES ('0101')").arg(table));
        ScriptedDialogs script;
        script.expectInfo();
        list->DeleteCommand();
        EXPECT_EQ(script.texts(), QStringList(toHtml(c.shown)));
    }
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM URUN")), QStringLiteral("6"));
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_F(ProductList, AProductNothingRefersToIsDeletedWithOneLogRow) {
    grant(QStringLiteral("Urun"), {QStringLiteral("SIL")});
    // A movement of another product, which must not block the deletion of 0101, the row the list
    // stands on after opening.
    addMovement(QStringLiteral("0102"), QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
    const auto list = openList();
    // Read before the delete, because afterwards the list stands on another row and the log check
    // needs the deleted product's ID.
    const int id = list->CurrentId().toInt();
    ScriptedDialogs script;
    script.expectConfirm(true);
    list->DeleteCommand();
    EXPECT_EQ(script.texts(), QStringList(QStringLiteral("KAYIT SİLME\r\nKayıt Silinecek...! SİLİNSİN Mİ")));
    EXPECT_EQ(codes(*list), QStringLiteral("0102,0103,0201,A_1,AB1"));
    ASSERT_EQ(logRows().size(), 1);
    EXPECT_TRUE(logRows()[0].startsWith(QStringLiteral("SIL|URUN|%1|1: ALI:|").arg(id)));
    EXPECT_TRUE(logRows()[0].contains(QStringLiteral("kodu : 0101"), Qt::CaseInsensitive));
}

TEST_F(ProductList, TheDeleteAsksTheGuardsAgainAndIsOneUnitOfWork) {
    // The ID is kept because the same Delete call is repeated through the test: refused, failing,
    // succeeding and finally finding nothing.
    const QString id = row(QStringLiteral("SELECT ID FROM URUN WHERE KODU = '0101'"));
    // A reference made after the list's own check is still seen.
    admin.exec(QStringLiteral("INSERT INTO RECETE (URUNKODU, SONBMALIYET) VALUES ('0101', 2)"));
    EXPECT_EQ(TUrunListesiSorgu::Delete(dm, id), QStringLiteral("-Reçetesi Hareketi Var Silinemez / "));
    admin.execScript(QStringLiteral(
        "DELETE FROM RECETE; ALTER TABLE LOG ADD CONSTRAINT t_log_reddet CHECK (TABLO <> 'URUN');"));
    // With the recipe gone the guards pass, but the log row is rejected. The exception must undo
    // the product's deletion as well, so the product is counted again below.
    EXPECT_ANY_THROW(TUrunListesiSorgu::Delete(dm, id));
    admin.exec(QStringLiteral("ALTER TABLE LOG DROP CONSTRAINT t_log_reddet"));
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM URUN WHERE KODU = '0101'")), QStringLiteral("1"));
    EXPECT_TRUE(logRows().isEmpty());

    EXPECT_EQ(TUrunListesiSorgu::Delete(dm, id), QString());
    EXPECT_EQ(row(QStringLiteral("SELECT string_agg(TABLO, ',' ORDER BY LOGID) FROM LOG")),
              QStringLiteral("URUN"));
    EXPECT_EQ(TUrunListesiSorgu::Delete(dm, id), records::RecordGoneMessage) << "deleted meanwhile";
    // Refusal, failure and success must all leave the connection outside a transaction, or later
    // work would silently join the one left open.
    EXPECT_FALSE(dm.Conn.inTransaction());
}

TEST_F(ProductList, AFailedDeleteIsToldInTurkishAndTheServersTextIsLogged) {
    grant(QStringLiteral("Urun"), {QStringLiteral("SIL")});
    admin.exec(QStringLiteral("ALTER TABLE LOG ADD CONSTRAINT t_log_reddet CHECK (TABLO <> 'URUN')"));
    const auto list = openList();
    ScriptedDialogs script;
    // The order of the script is the order of the dialogs: the question is answered with yes, then
    // the failed delete is reported in an information box.
    script.expectConfirm(true).expectInfo();
    // The delete is started from the grid's context menu, found by its visible text. If that text
    // changes, nothing is triggered and the dialog texts below no longer match.
    for (QAction* action : list->GridMenu->actions())
        if (action->text() == u"Seçili Kayıtı Sil")
            action->trigger();
    admin.exec(QStringLiteral("ALTER TABLE LOG DROP CONSTRAINT t_log_reddet"));
    EXPECT_EQ(script.texts(),
              QStringList({QStringLiteral("KAYIT SİLME\r\nKayıt Silinecek...! SİLİNSİN Mİ"),
                           toHtml(QStringLiteral("Kayıt veritabanının kurallarına uymuyor. "
                                                 "Değerleri kontrol edip yeniden deneyin."))}));
    EXPECT_TRUE(lastErrorLogLine().contains(QStringLiteral("t_log_reddet")));
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM URUN WHERE KODU = '0101'")), QStringLiteral("1"));
}

TEST_F(ProductList, ALockedProductIsNotDeletedUntilItsLockIsReset) {
    grant(QStringLiteral("Urun"), {QStringLiteral("SIL")});
    admin.exec(QStringLiteral("UPDATE URUN SET MODU = 1 WHERE KODU = '0102'"));
    const auto list = openList();
    // DeleteCommand works on the current row, so the list is moved to the locked product first.
    ASSERT_TRUE(list->QUrunList.locate(QStringLiteral("KODU"), QStringLiteral("0102")));
    {
        ScriptedDialogs script;
        script.expectInfo();
        list->DeleteCommand();
        EXPECT_EQ(script.texts(),
                  QStringList(QStringLiteral("Kayıt şu anda başka bir kullanıcı tarafından İşlem Modunda!")));
    }
    ScriptedDialogs script; // the reset asks nothing
    list->LockResetCommand();
    EXPECT_EQ(row(QStringLiteral("SELECT MODU FROM URUN WHERE KODU = '0102'")), QStringLiteral("0"));
    // After the reset the list has to show the new MODU while still standing on 0102, not jump
    // back to its first row.
    EXPECT_EQ(list->CurrentText(QStringLiteral("KODU")), QStringLiteral("0102"));
    EXPECT_EQ(list->CurrentText(QStringLiteral("MODU")), QStringLiteral("0"));
}

TEST_F(ProductList, CommandsRefuseWithoutTheirRightsOrARow) {
    const auto list = openList();
    using Command = void (TfUrunKartListe::*)();
    // The element type is spelled out because the address of an inherited method has the base
    // class's pointer type; naming Command converts the pointers to one type.
    for (Command command : std::initializer_list<Command>{
             &TfUrunKartListe::PrintCommand, &TfUrunKartListe::ExcelCommand, &TfUrunKartListe::NewCommand,
             &TfUrunKartListe::DeleteCommand, &TfUrunKartListe::HareketleriClick,
             &TfUrunKartListe::UrunGrupListesiClick}) {
        ScriptedDialogs script;
        script.expectInfo();
        ((*list).*command)();
        EXPECT_EQ(script.texts(), QStringList(NoRight));
    }
    // Still without any rights, the commands now answer that there is no record. The empty list is
    // thus checked before the rights.
    admin.exec(QStringLiteral("DELETE FROM URUN"));
    list->TumListeClick();
    for (Command command :
         std::initializer_list<Command>{&TfUrunKartListe::ShowCommand, &TfUrunKartListe::DeleteCommand,
                                        &TfUrunKartListe::HareketleriClick, &TfUrunKartListe::PrintCommand,
                                        &TfUrunKartListe::ExcelCommand}) {
        ScriptedDialogs script;
        script.expectInfo();
        ((*list).*command)();
        EXPECT_EQ(script.texts(), QStringList(QStringLiteral("Kayıt Yok")));
    }
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(ProductList, MovementsAndGroupsOpenFromTheList) {
    grant(QStringLiteral("Urun"),
          {QStringLiteral("DETAY"), QStringLiteral("LISTE"), QStringLiteral("YAZDIR")});
    // The later movement is added first, so the expected 5,3 shows that the detail window sorts by
    // date. The 7 belongs to 0101 and must not appear.
    addMovement(QStringLiteral("0102"), QDateTime(QDate(2025, 3, 2), QTime(9, 0)), 3);
    addMovement(QStringLiteral("0102"), QDateTime(QDate(2025, 3, 1), QTime(9, 0)), 5);
    addMovement(QStringLiteral("0101"), QDateTime(QDate(2025, 3, 1), QTime(9, 0)), 7);
    const auto list = openList();
    ASSERT_TRUE(list->QUrunList.locate(QStringLiteral("KODU"), QStringLiteral("0102")));
    {
        ScriptedDialogs script;
        script.expectModal([](QDialog& dialog) {
            auto& window = static_cast<TFUrunDetay&>(dialog);
            EXPECT_EQ(window.windowTitle(), QStringLiteral("Türk Kahvesi"));
            EXPECT_EQ(column(window.QURUNHAR, QStringLiteral("ADET")), QStringLiteral("5,3"));
            window.reject();
        });
        list->HareketleriClick();
    }
    ScriptedDialogs script;
    script.expectModal([](QDialog& dialog) {
        auto& window = static_cast<TFUrunGrupListe&>(dialog);
        EXPECT_EQ(column(window.QUGRUP, QStringLiteral("KODU")), QStringLiteral("G1,G2"));
        window.reject();
    });
    list->UrunGrupListesiClick();
    list->PrintCommand();
    // The fixture records a printout as its title and row count, here the six products of the
    // list.
    EXPECT_EQ(printed, QStringList(QStringLiteral("Urun Listesi/6")));
}

TEST_F(ProductList, ShowRefreshesTheCostBeforeTheCardOpens) {
    // Two recipe lines cost 2 and 3.5, together 5.5. Money counts in ten-thousandths, so the
    // expected cost is 55000 units.
    admin.execScript(
        QStringLiteral("INSERT INTO RECETE (URUNKODU, SONBMALIYET) VALUES ('0102', 2), ('0102', 3.5);"));
    const auto list = openList();
    ASSERT_TRUE(list->QUrunList.locate(QStringLiteral("KODU"), QStringLiteral("0102")));
    ScriptedDialogs script;
    // These checks run while the card is open, which proves that the cost was refreshed before the
    // card appeared, and that the refresh kept the list on 0102.
    script.expectModal([&list](QDialog& dialog) {
        auto& card = static_cast<TfUrunKartIsl&>(dialog);
        EXPECT_EQ(list->CurrentText(QStringLiteral("KODU")), QStringLiteral("0102"));
        EXPECT_EQ(list->QUrunList.money(QStringLiteral("MALIYET")), db::Money::fromUnits(55000));
        EXPECT_EQ(card.KayitModu, TRecordEditWindow::Show);
        EXPECT_EQ(card.TXTKODU->text(), QStringLiteral("0102"));
        EXPECT_EQ(card.TXTGRUPADI->currentText(), QStringLiteral("Sıcak İçecekler"));
        card.reject();
    });
    list->ShowCommand();
}

TEST_F(ProductList, F2OpensAnEmptyCard) {
    grant(QStringLiteral("Urun"), {QStringLiteral("EKLE")});
    const auto list = openList();
    list->show();
    ScriptedDialogs script;
    script.expectModal([](QDialog& dialog) {
        auto& card = static_cast<TfUrunKartIsl&>(dialog);
        EXPECT_EQ(card.KayitModu, TRecordEditWindow::New);
        EXPECT_TRUE(card.TXTADI->text().isEmpty());
        card.reject();
    });
    // Rejecting the new card inside the callback raises this question, so it is scripted after the
    // modal card. The two dialogs shown are the card and its question.
    script.expectConfirm(true); // leaving the new product unsaved
    QTest::keyClick(list->txtAdi, Qt::Key_F2);
    EXPECT_EQ(script.shown().size(), 2u);
}

// The product list and a till selling the same product: whichever comes first, a bill line never
// refers to a deleted product.
class ProductInUse : public ProductList {
protected:
    // The till is created last, after the base fixture has prepared the database; the optional
    // member allows that delay.
    void SetUp() override {
        ProductList::SetUp();
        grant(QStringLiteral("Urun"), {QStringLiteral("SIL")});
        id = row(QStringLiteral("SELECT ID FROM URUN WHERE KODU = '0101'"));
        till.emplace();
    }

    // Gives the number of products with code 0101, a bar, and the number of bill lines for it. 0|0
    // means deleted and unsold, 1|1 means sold and kept; 0|1 would be a line without its product.
    QString stored() {
        return row(QStringLiteral("SELECT (SELECT COUNT(*) FROM URUN WHERE KODU = '0101') || '|' || "
                                  "(SELECT COUNT(*) FROM A_AdsSatir WHERE URUNKODU = '0101')"));
    }

    std::optional<TillTerminal> till;
    QString id;
};

TEST_F(ProductInUse, ASaleAfterTheDeleteIsRefusedInTurkish) {
    // Delete joins the transaction opened here instead of committing on its own, so its locks are
    // held until the commit below.
    dm.Conn.begin(); // the delete is written, not yet committed, when the till sells
    ASSERT_EQ(TUrunListesiSorgu::Delete(dm, id), QString());
    // The sale blocks on the lock held by the delete, so it runs on another thread; on this one
    // the commit would never be reached. waitForLockWait makes sure that the sale is really
    // waiting before the delete is committed.
    auto sale = std::async(std::launch::async, [this] { return till->sell(QStringLiteral("0101")); });
    waitForLockWait();
    dm.Conn.commit();
    try {
        // get rethrows the exception from the sale's thread here, so reaching the next line means
        // that the sale went through.
        sale.get();
        ADD_FAILURE() << "the deleted product was sold";
    } catch (const db::DbError& error) {
        EXPECT_EQ(db::userMessage(error),
                  QStringLiteral("Ürün bulunamadı: 0101. Ürün başka bir terminalde silinmiş ya da kodu "
                                 "değiştirilmiş; satır eklenmedi. Ürünlerin güncel halini görmek için grubu "
                                 "yeniden seçin."));
    }
    EXPECT_EQ(stored(), QStringLiteral("0|0"));
    EXPECT_FALSE(till->dm.Conn.inTransaction());
}

TEST_F(ProductInUse, ADeleteAfterTheSaleIsRefusedAsInUse) {
    const auto list = openList();
    ASSERT_TRUE(list->QUrunList.locate(QStringLiteral("KODU"), QStringLiteral("0101")));
    const struct {
        const char* name;
        bool stillWriting; // the sale's unit of work is open when the delete comes
    } cases[] = {{"sold while the question was on screen", false}, {"being sold", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        admin.exec(QStringLiteral("DELETE FROM A_AdsSatir"));
        // Declared outside the callback on purpose: the destructor of a future from std::async
        // waits for its task. A local one would hold up the callback, the delete would never
        // start, and the task would wait for a lock that nobody requests.
        std::future<void> committed;
        ScriptedDialogs script;
        script
            .expectConfirm(true,
                           [&] {
                               if (c.stillWriting)
                                   till->dm.Conn.begin();
                               // The sale is made while the delete question is open, after the
                               // list's first check has passed. In the first case it is committed
                               // at once; in the second it stays open until the delete is seen
                               // waiting for it.
                               ASSERT_TRUE(till->sell(QStringLiteral("0101")).Acik);
                               if (c.stillWriting)
                                   committed = std::async(std::launch::async, [this] {
                                       waitForLockWait();
                                       till->dm.Conn.commit();
                                   });
                           })
            .expectInfo();
        list->DeleteCommand();
        // Only the second case starts a task. Waiting for it here ends the till's transaction
        // before the counts are read and passes on an exception thrown in the task.
        if (committed.valid())
            committed.get();
        // Text 0 is the delete question and text 1 the refusal, so the sale was found by the check
        // repeated after the answer. value gives an empty string if the second dialog never came,
        // which fails the comparison without a crash.
        EXPECT_EQ(script.texts().value(1), toHtml(QStringLiteral("-Adisyon Satış Var Silinemez / ")));
        EXPECT_EQ(stored(), QStringLiteral("1|1"));
        EXPECT_EQ(list->CurrentText(QStringLiteral("KODU")), QStringLiteral("0101"));
    }
    EXPECT_TRUE(logRows().isEmpty());
}
