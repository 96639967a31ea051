/*
 * Drives the product movement window against the test database, by its handlers and by its modal
 * opening, with five movements dated around 15 March 2025, the day the fixture's clock stands on.
 * The quantities 1, 2, 4, 8 and 16 are all different, so the ADET column joined into one string
 * tells both which movements were listed and in what order. A test sets product code, dates and
 * order on the window first, then calls the handler, then reads the dataset, the heading or the
 * print log.
 */
#include "ProductsFixture.h"
#include "platform/grid/GridView.h"
#include "records/FUrunDetay.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

using dialogs::ScriptedDialogs;

class ProductMovements : public ProductsFixture {
protected:
    // The base SetUp empties the product tables, so it has to run before the rows are added. The
    // rows go in out of date order: as inserted they read 4,2,8,1,16, by date 16,1,2,4,8.
    void SetUp() override {
        ProductsFixture::SetUp();
        addProduct(QStringLiteral("0101"), QStringLiteral("Çay"));
        addProduct(QStringLiteral("0102"), QStringLiteral("Kahve"));
        // Day 14, the start of day 15, late on day 15, the start of day 16; and an older one.
        addMovement(QStringLiteral("0101"), at(15, 23, 59), 4);
        addMovement(QStringLiteral("0102"), at(15, 0, 0), 2);
        // Only one minute after the quantity 4, yet already outside a range that ends on the 15th.
        addMovement(QStringLiteral("0101"), at(16, 0, 0), 8);
        addMovement(QStringLiteral("0101"), at(14, 12, 0), 1);
        addMovement(QStringLiteral("0101"), at(1, 9, 30), 16);
    }

    static QDateTime at(int day, int hour, int minute) {
        return QDateTime(QDate(2025, 3, day), QTime(hour, minute));
    }
};

TEST_F(ProductMovements, AProductOpensWithItsMovementsOfAllDatesByDate) {
    ScriptedDialogs script;
    // Registered before Open, because the checks run inside the modal window while it is up.
    script.expectModal([](QDialog& dialog) {
        auto& window = static_cast<TFUrunDetay&>(dialog);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Çay"));
        EXPECT_EQ(window.P_BASLIK->text(), QStringLiteral("0101: Çay"));
        EXPECT_EQ(window.UrunKodu, QStringLiteral("0101"));
        EXPECT_EQ(window.dtbas->date(), QDate(2025, 3, 15));
        EXPECT_EQ(window.dtson->date(), QDate(2025, 3, 15));
        // The date boxes hold the 15th only, but opening ignores them: days 1, 14 and 16 are
        // listed too.
        EXPECT_EQ(column(window.QURUNHAR, QStringLiteral("ADET")), QStringLiteral("16,1,4,8"));
        EXPECT_EQ(column(window.QURUNHAR, QStringLiteral("URUNADI")), QStringLiteral("Çay,Çay,Çay,Çay"));
        EXPECT_EQ(window.GRID->footerText(QStringLiteral("KODU")), QStringLiteral("4"));
        // 16 + 1 + 4 + 8 = 29, shown with three decimals after a decimal comma.
        EXPECT_EQ(window.GRID->footerText(QStringLiteral("ADET")), QStringLiteral("29,000"));
        window.reject();
    });
    TFUrunDetay::Open(dm, QStringLiteral("0101"), QStringLiteral("Çay"));
}

TEST_F(ProductMovements, TheDateRangeHoldsTheWholeEndDay) {
    // From 14 to 15 keeps the 1 and the 4 (23:59 on the 15th) and drops the 8 at midnight of the
    // 16th. A reversed range lists nothing. An empty product code lists both products: by TARIH
    // 2,4,8, by KODU the 4,8 of 0101 before the 2 of 0102.
    const struct Case {
        const char* product;
        int from;
        int to;
        const char* order;
        const char* adet;
        const char* heading;
    } cases[] = {
        {"0101", 15, 15, "TARIH", "4", "0101 : Çay Tarih Aralığı 15.03.2025 - 15.03.2025"},
        {"0101", 14, 15, "TARIH", "1,4", "0101 : Çay Tarih Aralığı 14.03.2025 - 15.03.2025"},
        {"0101", 16, 15, "TARIH", "", "0101 : Çay Tarih Aralığı 16.03.2025 - 15.03.2025"},
        {"", 15, 16, "TARIH", "2,4,8", " Tarih Aralığı 15.03.2025 - 16.03.2025"},
        {"", 15, 16, "KODU", "4,8,2", " Tarih Aralığı 15.03.2025 - 16.03.2025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.product) + " " + c.order + " " + c.adet);
        TFUrunDetay window(dm);
        // The heading takes the product's name from the window title; with an empty code the title
        // stays out of it.
        window.setWindowTitle(QStringLiteral("Çay"));
        window.UrunKodu = QLatin1String(c.product);
        window.dtbas->setDate(QDate(2025, 3, c.from));
        window.dtson->setDate(QDate(2025, 3, c.to));
        window.cbSirala->setCurrentText(QLatin1String(c.order));
        window.TarihFiltreleClick();
        EXPECT_EQ(column(window.QURUNHAR, QStringLiteral("ADET")), QLatin1String(c.adet));
        EXPECT_EQ(window.P_BASLIK->text(), QString::fromUtf8(c.heading));
        EXPECT_FALSE(window.GRID->isSortingEnabled()) << "the headers no longer sort";
    }
}

TEST_F(ProductMovements, AllDatesFollowTheOrderChoice) {
    TFUrunDetay window(dm);
    window.cbSirala->setCurrentText(QStringLiteral("KODU"));
    window.TumListeClick();
    // Within one code the rows still follow the date: 16,1,4,8 for 0101, then 2 for 0102.
    EXPECT_EQ(column(window.QURUNHAR, QStringLiteral("ADET")), QStringLiteral("16,1,4,8,2"));
    EXPECT_EQ(window.P_BASLIK->text(), QStringLiteral(" Tüm liste "));
    window.UrunKodu = QStringLiteral("0102");
    window.setWindowTitle(QStringLiteral("Kahve"));
    // The same window lists again, so the code set since the first click has to reach the query.
    window.TumListeClick();
    EXPECT_EQ(column(window.QURUNHAR, QStringLiteral("ADET")), QStringLiteral("2"));
    EXPECT_EQ(window.P_BASLIK->text(), QStringLiteral("0102 : Kahve"));
}

TEST_F(ProductMovements, PrintAndExcelNeedTheirRights) {
    TFUrunDetay window(dm);
    window.UrunKodu = QStringLiteral("0101");
    window.TumListeClick();
    for (void (TRecordListWindow::*command)() :
         {&TRecordListWindow::PrintCommand, &TRecordListWindow::ExcelCommand}) {
        // A new script for each command, so texts() holds the message of this command alone.
        ScriptedDialogs script;
        script.expectInfo();
        (window.*command)();
        EXPECT_EQ(script.texts(), QStringList(QStringLiteral("Bu işlem için yetkiniz bulunmamaktadır.")));
    }
    // The chooser hook logs each request, so an empty log shows that the refusal came before it.
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(ProductMovements, PrintNeedsNoRowAndPrintsWhatTheGridShows) {
    grant(QStringLiteral("Urun"), {QStringLiteral("YAZDIR")});
    TFUrunDetay window(dm);
    window.UrunKodu = QStringLiteral("0102");
    // No movement is dated in April, which leaves the grid without rows.
    window.dtbas->setDate(QDate(2025, 4, 1));
    window.dtson->setDate(QDate(2025, 4, 1));
    window.TarihFiltreleClick();
    window.PrintCommand();
    EXPECT_EQ(printed, QStringList(QStringLiteral("UrunDetayRapor/0")));
}
