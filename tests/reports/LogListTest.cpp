// The change-log list: all rows, a date range kept as the grid's filter, the four searches and
// the print right.
#include "ReportsFixture.h"
#include "platform/grid/GridView.h"
#include "reports/FLogListe.h"
#include "support/ServerOutOfReach.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <optional>

namespace {

class LogList : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        // KAYITNO|TARIH|KULLANICI|TABLO|DEGISIKLIK, inserted in this LOGID order.
        const char* rows[][5] = {
            {"7", "2025-03-13", "1: ALI:", "URUN", "ADI: Çay --> Demlik Çay/ "},
            {"8", "2025-03-14", "2: AYŞE:", "UGRUP", "FIYAT: 10 --> 12/ "},
            {"17", "2025-03-15", "1: ALI:", "URUN", "ADI: O'Neil --> 100%_Kahve/ "},
            {"70", "2025-03-16", "2: AYŞE:", "A_Musteri", "Unvan: x --> y/ "},
        };
        for (const auto& r : rows)
            admin.exec(QStringLiteral("INSERT INTO LOG (KAYITNO, TARIH, SAAT, KULLANICI, ISLEM, TABLO, "
                                      "DEGISIKLIK) VALUES ($1, $2, '10:00:00', $3, 'DUZENLE', $4, $5)"),
                       {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromUtf8(r[2]),
                        QString::fromLatin1(r[3]), QString::fromUtf8(r[4])});
    }

    // KAYITNO of the rows the grid shows, in its order.
    static QStringList shown(const TFLogListe& window) {
        QStringList numbers;
        for (int r = 0; r < window.GRID->recordCount(); ++r)
            numbers << window.GRID->controller().value(r, QStringLiteral("KAYITNO")).toString();
        return numbers;
    }

    static void setRange(TFLogListe& window, QDate from, QDate to) {
        window.DBAS->setDate(from);
        window.DSON->setDate(to);
        window.BtnTarih->click();
    }
};

TEST_F(LogList, OpensEmptyAndLoadsAllRowsOrADateRange) {
    TFLogListe window(dm);
    EXPECT_FALSE(window.Sorgu.QLOGLISTE.isOpen());

    window.BtnGoster->click();
    EXPECT_EQ(shown(window), QStringList({"70", "17", "8", "7"}));
    EXPECT_EQ(window.MemoDegisiklik->toPlainText(), QStringLiteral("Unvan: x --> y/ "));

    setRange(window, QDate(2025, 3, 14), QDate(2025, 3, 15));
    EXPECT_EQ(shown(window), QStringList({"8", "17"}));
    EXPECT_EQ(window.GRID->filterText(),
              QStringLiteral("(TARIH >= '14.03.2025') AND (TARIH <= '15.03.2025')"));
    setRange(window, QDate(2025, 3, 16), QDate(2025, 3, 13));
    EXPECT_TRUE(shown(window).isEmpty());

    // "Tüm Liste" lifts the range.
    window.BtnGoster->click();
    EXPECT_EQ(shown(window).size(), 4);
    EXPECT_TRUE(window.GRID->filterText().isEmpty());
}

// Both loads read in parts: the grid shows the first part while the rest is still being read, and
// the date range reads exactly its days from the server (the rows run from 1 to 20 March, so the
// days on either side of the range have rows too).
TEST_F(LogList, BothLoadsShowTheirFirstRowsAtOnce) {
    admin.exec(QStringLiteral(
        "INSERT INTO LOG (KAYITNO, TARIH, SAAT, KULLANICI, ISLEM, TABLO, DEGISIKLIK) SELECT i::text, "
        "DATE '2025-03-01' + i % 20, '10:00:00', '1: ALI:', 'DUZENLE', 'URUN', 'FIYAT: 1 --> 2/ ' "
        "FROM generate_series(1, 3000) i"));
    const auto count = [this](const char* where) {
        return admin.exec(QStringLiteral("SELECT count(*) FROM LOG WHERE %1").arg(QLatin1String(where)))
            ->value(0, 0)
            .toInt();
    };
    TFLogListe window(dm);
    window.show();
    window.DBAS->setDate(QDate(2025, 3, 5));
    window.DSON->setDate(QDate(2025, 3, 12));
    const struct Case {
        QPushButton* button;
        int rows;
    } cases[] = {{window.BtnGoster, count("true")},
                 {window.BtnTarih, count("TARIH BETWEEN '2025-03-05' AND '2025-03-12'")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->text().toStdString());
        int shownWhileReading = 0;
        const QMetaObject::Connection watch =
            QObject::connect(&window.GRID->controller(), &grid::GridController::rowsReset, [&] {
                if (window.Sorgu.QLOGLISTE.isFetching() && window.GRID->isVisible())
                    shownWhileReading = std::max(shownWhileReading, window.GRID->recordCount());
            });
        c.button->click();
        QObject::disconnect(watch);
        EXPECT_GT(shownWhileReading, 0);
        EXPECT_LT(shownWhileReading, c.rows);
        EXPECT_EQ(window.Sorgu.QLOGLISTE.recordCount(), c.rows) << "the server reads only the range's days";
        EXPECT_EQ(window.GRID->recordCount(), c.rows);
    }
}

// "Tüm Liste" whose link is cut once its first part is on screen: the rows and the date range
// shown before come back, with one message; once the server is back the list is read whole.
TEST_F(LogList, AReadCutAfterItsFirstPartShowsTheRowsOfBefore) {
    TFLogListe window(dm);
    window.show();
    setRange(window, QDate(2025, 3, 14), QDate(2025, 3, 15));
    const QStringList before = shown(window);
    ASSERT_EQ(before, QStringList({"8", "17"}));
    const QString range = window.GRID->filterText();
    // Rows another terminal adds meanwhile: more than the first part.
    admin.exec(QStringLiteral(
        "INSERT INTO LOG (KAYITNO, TARIH, SAAT, KULLANICI, ISLEM, TABLO, DEGISIKLIK) SELECT i::text, "
        "DATE '2025-03-01' + i % 20, '10:00:00', '1: ALI:', 'DUZENLE', 'URUN', 'FIYAT: 1 --> 2/ ' "
        "FROM generate_series(1, 3000) i"));

    ScriptedDialogs script;
    script.expectInfo();
    std::optional<ServerOutOfReach> down;
    const QMetaObject::Connection cut =
        QObject::connect(&window.GRID->controller(), &grid::GridController::rowsReset, [&] {
            if (window.Sorgu.QLOGLISTE.isFetching() && !down)
                down.emplace(dm.Conn);
        });
    window.BtnGoster->click();
    QObject::disconnect(cut);
    ASSERT_TRUE(down.has_value()) << "the first part was on screen";
    EXPECT_EQ(script.texts(), QStringList(toHtml(QStringLiteral(
                                  "Veritabanı bağlantısı kurulamadı ya da koptu. Ağ bağlantısını ve sunucuyu "
                                  "kontrol edip işlemi yeniden deneyin."))));
    EXPECT_EQ(shown(window), before);
    EXPECT_EQ(window.GRID->filterText(), range);

    down.reset();
    window.BtnGoster->click();
    EXPECT_EQ(shown(window).size(), 3004);
    EXPECT_EQ(script.pending(), 0u);
}

TEST_F(LogList, EachSearchFieldNarrowsItsColumnAndTheRangeStaysInForce) {
    TFLogListe window(dm);
    const struct Case {
        QLineEdit* field;
        const char* text;
        QStringList rows;
    } cases[] = {
        {window.ARA_ID, "7", {"7", "17", "70"}},
        {window.ARA_AD, "ayşe", {"8", "70"}},
        {window.ARA_ODANO, "O'Neil", {"17"}},
        {window.ARA_ODANO, "100%", {"17"}},
        {window.ARA_ODANO, "N_il", {"17"}}, // _ is any one character
        {window.ARA_ODANO, "çay", {"7"}},
        {window.Edit1, "urun", {"7", "17"}},
        {window.Edit1, "yok", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        c.field->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(shown(window), c.rows);
        c.field->clear();
    }
    // With every field empty: all rows, in LOGID order.
    EXPECT_EQ(shown(window), QStringList({"7", "8", "17", "70"}));

    // Searches combine, and the date range stays on the rows they reload.
    setRange(window, QDate(2025, 3, 14), QDate(2025, 3, 16));
    window.ARA_ID->setText(QStringLiteral("7"));
    EXPECT_EQ(shown(window), QStringList({"17", "70"}));
    window.ARA_AD->setText(QStringLiteral("AL"));
    EXPECT_EQ(shown(window), QStringList({"17"}));
    EXPECT_EQ(window.Sorgu.QLOGLISTE.recordCount(), 2); // the server gave 7 and 17; the range hides 7
}

TEST_F(LogList, PrintAsksTheDefinitionsPrintRight) {
    grant(QStringLiteral("Tanimlar"), {QStringLiteral("YAZDIR")});
    addLayout(9, QStringLiteral("LogListe"), QStringLiteral("Değişiklik kayıtları"));
    for (const char* user : {"1", "2"}) {
        SCOPED_TRACE(user);
        dm.UserCode = QLatin1String(user);
        TFLogListe window(dm);
        window.BtnGoster->click();
        ScriptedDialogs script;
        if (dm.UserCode == u"1")
            script.expectModal([](QDialog& chooser) { chooser.reject(); });
        else
            script.expectInfo();
        window.BtnYazdir->click();
        EXPECT_EQ(script.texts(), dm.UserCode == u"1" ? QStringList(QStringLiteral("TFCIKTI"))
                                                      : QStringList(toHtml(NoRight)));
        EXPECT_FALSE(window.GRID->isHidden());
    }
}

} // namespace
