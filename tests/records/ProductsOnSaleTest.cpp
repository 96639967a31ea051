/*
 * Tests the window that lists products by their GOSTER flag, finds them by name or barcode and
 * lets the flag be changed in the grid. Six products with short codes are set up, and the codes
 * listed, joined in order, are the result that tests compare. The window is driven by its
 * handlers, its edit boxes or the grid's model; the flag test also reads the database row and the
 * sales data, to see the change from outside the window.
 */
#include "ProductsFixture.h"
#include "core/SatisVerisi.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "records/FSatistaUrunler.h"
#include "support/ScriptedDialogs.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

using dialogs::ScriptedDialogs;

class ProductsOnSale : public ProductsFixture {
protected:
    // GOSTER is 1 for 01, 04, 05 and 06, 0 for 02 and NULL for 03. The names carry Turkish and
    // French letters and a percent sign for the sorting and search tests, and the barcode of 01
    // ends in a blank.
    void SetUp() override {
        ProductsFixture::SetUp();
        addProduct(QStringLiteral("01"), QStringLiteral("Çay"), QStringLiteral("G1"), 1,
                   QStringLiteral("8690001 "));
        addProduct(QStringLiteral("02"), QStringLiteral("İskender"), QStringLiteral("G1"), 0);
        addProduct(QStringLiteral("03"), QStringLiteral("Işık Tatlısı"), QStringLiteral("G1"), db::Value());
        addProduct(QStringLiteral("04"), QStringLiteral("Ayran"), QStringLiteral("G1"), 1,
                   QStringLiteral("8690002"));
        addProduct(QStringLiteral("05"), QStringLiteral("Crème Brûlée"), QStringLiteral("G1"), 1);
        addProduct(QStringLiteral("06"), QStringLiteral("100% Meyve"), QStringLiteral("G1"), 1);
    }
};

TEST_F(ProductsOnSale, TheThreeListsLeaveANullGosterToTheFullList) {
    TFSatistaUrunler window(dm);
    EXPECT_FALSE(window.QAdsIsl.isOpen()) << "the window opens empty";
    window.TumListeClick();
    // Digits come first, C (Crème) stands before Ç (Çay), and I (Işık) before İ (İskender).
    EXPECT_EQ(column(window.QAdsIsl, QStringLiteral("KODU")), QStringLiteral("06,04,05,01,03,02"))
        << "by name, Turkish order";
    window.SatistakilerClick();
    EXPECT_EQ(column(window.QAdsIsl, QStringLiteral("KODU")), QStringLiteral("06,04,05,01"));
    window.OlmayanlarClick();
    // 03 is in neither this list nor the one before: a NULL flag equals neither 1 nor 0.
    EXPECT_EQ(column(window.QAdsIsl, QStringLiteral("KODU")), QStringLiteral("02"));
}

TEST_F(ProductsOnSale, TheNameSearchIgnoresAccentsAndCaseFromTheSecondCharacter) {
    TFSatistaUrunler window(dm);
    // Leaves 02 in the list, so a search that does not run can be told from one that finds
    // nothing.
    window.OlmayanlarClick();
    // The two one-character cases must stay first, as they expect the list left by
    // OlmayanlarClick. "is" finding 03 as well as 02 shows that the search covers all products,
    // not just the list before it.
    const struct Case {
        const char* typed;
        const char* found; // the list before is kept when the search does not run
    } cases[] = {
        {"c", "02"},                     // one character: no search
        {" c ", "02"},                   // one character between blanks
        {"ca", "01"},                    // "c" finds "Ç"
        {"ÇAY", "01"},                   // upper case
        {"is", "03,02"},                 // "i" finds "İ" and "I"
        {"IŞI", "03"},                   // "I" finds "ı"
        {"creme", "05"},                 // accents of other languages
        {"BRULEE", "05"}, {"0% ", "06"}, // the typed text as a parameter, blanks kept; % keeps its meaning
        {"y_a", "04"},                   // _ any one character
        {"x'", ""},                      // an apostrophe is plain text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Setting the text is enough to start the search; no button or Enter is involved.
        window.txtAdAra->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(column(window.QAdsIsl, QStringLiteral("KODU")), QLatin1String(c.found));
    }
}

TEST_F(ProductsOnSale, AnIndexServesTheNameSearch) {
    // Thousands of rows make a full scan costly enough for the planner to prefer an index, and
    // ANALYZE gives it current statistics to decide on.
    admin.execScript(QStringLiteral("INSERT INTO URUN (KODU, ADI) SELECT 'T' || g, 'Ürün ' || g FROM "
                                    "generate_series(1, 5000) g; ANALYZE URUN;"));
    // The condition is spelled out here, so the plan speaks for this form of it: both sides
    // folded, and ESCAPE '' so that a backslash is an ordinary character.
    const auto plan = admin.exec(QStringLiteral("EXPLAIN SELECT * FROM URUN WHERE search_fold(ADI) LIKE "
                                                "search_fold('%ceki%') ESCAPE '' ORDER BY ADI"));
    QString text;
    // EXPLAIN returns one row per line of the plan, and the index may be named on any of them.
    for (int r = 0; r < plan->rowCount(); ++r)
        text += plan->value(r, 0).toString() + u'\n';
    EXPECT_TRUE(text.contains(QStringLiteral("ix_urun_adi_fold"))) << text.toStdString();
}

TEST_F(ProductsOnSale, TheBarcodeIsFoundWithoutItsBlanksOnEnter) {
    TFSatistaUrunler window(dm);
    window.show();
    window.txtBarkod->setFocus();
    // The blank entry must come first: it expects no list, and the later entries leave one open.
    for (const auto& [typed, found] : {std::pair{"  ", ""}, {"8690001 ", "01"}, {" 8690002", "04"}}) {
        SCOPED_TRACE(typed);
        window.txtBarkod->setText(QLatin1String(typed));
        QTest::keyClick(window.txtBarkod, Qt::Key_Return);
        EXPECT_EQ(window.QAdsIsl.isOpen() ? column(window.QAdsIsl, QStringLiteral("KODU")) : QString(),
                  QLatin1String(found));
        EXPECT_EQ(window.focusWidget(), window.txtBarkod) << "Enter is taken by the search";
    }
}

TEST_F(ProductsOnSale, GosterIsWrittenAloneAndTheSalesScreenFollows) {
    TFSatistaUrunler window(dm);
    window.SatistakilerClick();
    // Makes 04 the current row, which currentRow() below turns into the model's row.
    ASSERT_TRUE(window.QAdsIsl.locate(QStringLiteral("KODU"), QStringLiteral("04")));
    // Meanwhile another terminal changes the price of the same product.
    admin.exec(QStringLiteral("UPDATE URUN SET FIYAT = 30 WHERE KODU = '04'"));

    QAbstractItemModel* model = window.GRID->table()->model();
    const int row = window.GRID->controller().currentRow();
    const QModelIndex goster = model->index(row, 0);
    const QModelIndex price = model->index(row, 5);
    EXPECT_FALSE(model->flags(price) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))
        << "only GOSTER can be changed";
    ASSERT_TRUE(model->flags(goster) & Qt::ItemIsUserCheckable);
    // The grid read FIYAT as 25 before the other terminal's update, so writing back the whole row
    // would undo the 30.
    EXPECT_TRUE(model->setData(goster, Qt::Unchecked, Qt::CheckStateRole));

    // The local variable row hides the fixture's method of that name, hence this->.
    EXPECT_EQ(this->row(QStringLiteral("SELECT GOSTER, CAST(FIYAT AS integer) FROM URUN WHERE KODU = '04'")),
              QStringLiteral("0|30"));
    TSatisVerisi sales(dm);
    QStringList codes;
    for (const TUrun& product : sales.GroupProducts(QStringLiteral("G1")))
        codes << product.Kodu;
    // 04 has just left the sale, and 02 and 03 were never in it.
    EXPECT_EQ(codes.join(u','), QStringLiteral("06,05,01"));
}

TEST_F(ProductsOnSale, PrintNeedsItsRightAndExcelNone) {
    TFSatistaUrunler window(dm);
    window.TumListeClick();
    {
        // The inner block ends this script before the next one is set up.
        ScriptedDialogs script;
        script.expectInfo();
        window.PrintCommand();
        EXPECT_EQ(script.texts(), QStringList(QStringLiteral("Bu işlem için yetkiniz bulunmamaktadır.")));
    }
    ScriptedDialogs script;
    // Answers the file question with an empty path, so no file name is chosen.
    script.expectSaveFile(QString());
    window.ExcelCommand();
    EXPECT_EQ(script.shown().size(), 1u) << "the file is asked for without a right";
}
