#include "PaymentFixture.h"
#include "platform/db/DbError.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

using Discount = PaymentFixture;

namespace {

enum class Command { Rate, Amount };

// The typed rate or amount given with its button.
void give(TFOdemeAl& window, Command command, const char* typed) {
    if (command == Command::Rate) {
        window.cmbIndirim->setEditText(QString::fromLatin1(typed));
        window.BtnOranIndirim->click();
    } else {
        window.txtIndirimTutar->setText(QString::fromLatin1(typed));
        window.btnindirim->click();
    }
}

} // namespace

TEST_F(Discount, RateAndAmountDiscountsWithinTheirLimits) {
    const QString limit = QStringLiteral("İndirim oranı %10 değerini aşamaz!\r\nMaksimum indirim: 20,00 TL");
    const struct {
        const char* rule;
        Command command;
        const char* typed;
        QString timed;      // the limit's timed message
        QString info;       // a refusal whatever the limit
        const char* totals; // INDORAN|INDTOPLAM|TOPLAM, and the lines' IskontaOran/IskontaTutar
    } cases[] = {
        {"1", Command::Rate, "10", {}, {}, "10|20|180|10/10,10/10"},
        {"1", Command::Rate, "9,5", {}, {}, "9.5|19|181|9.5/9.5,9.5/9.5"},
        {"1", Command::Rate, "15", limit, {}, "0|0|200|0/0,0/0"},
        {"1", Command::Amount, "20", {}, {}, "0|20|180|10/10,10/10"},
        {"1", Command::Amount, "19,99", {}, {}, "0|19.99|180.01|9.995/9.995,9.995/9.995"},
        {"1", Command::Amount, "25", limit, {}, "0|0|200|0/0,0/0"},
        {"1", Command::Rate, "0", {}, {}, "0|0|200|0/0,0/0"},
        {"1", Command::Amount, "abc", {}, {}, "0|0|200|0/0,0/0"},
        {"0", Command::Rate, "100", {}, {}, "100|200|0|100/100,100/100"},
        {"0",
         Command::Rate,
         "150",
         {},
         QStringLiteral("İndirim oranı %100 değerini aşamaz!"),
         "0|0|200|0/0,0/0"},
        {"0", Command::Amount, "200", {}, {}, "0|200|0|100/100,100/100"},
        {"0",
         Command::Amount,
         "250",
         {},
         QStringLiteral("İndirim tutarı satış tutarını aşamaz!"),
         "0|0|200|0/0,0/0"},
    };
    int notified = 0;
    const hooks::Install<TPaymentAdDisplay> adDisplay([&notified](bool flag) { notified += flag ? 1 : 100; });
    for (const auto& c : cases) {
        screen.Bilgiler.IndirimKurali = QString::fromLatin1(c.rule);
        const int id = newBill({{"U1", "1", "100"}, {"U2", "2", "50"}});
        auto window = open(id);
        dialogs::ScriptedDialogs local;
        if (!c.timed.isEmpty())
            local.expectTimedMessage(dialogs::First);
        if (!c.info.isEmpty())
            local.expectInfo();
        notified = 0;
        give(*window, c.command, c.typed);
        const QString what = QStringLiteral("%1 %2").arg(QLatin1String(c.rule), QLatin1String(c.typed));
        EXPECT_EQ(
            row(QStringLiteral("SELECT INDORAN, INDTOPLAM, TOPLAM, (SELECT string_agg(IskontaOran || '/' || "
                               "IskontaTutar, ',' ORDER BY ID) FROM (SELECT IskontaOran::float8, "
                               "IskontaTutar::float8, ID FROM A_AdsSatir WHERE FISID = :ID) s) "
                               "FROM A_Adisyon WHERE ID = :ID"),
                {id}),
            QString::fromLatin1(c.totals))
            << what.toStdString();
        QStringList shown;
        if (!c.timed.isEmpty())
            shown << c.timed;
        if (!c.info.isEmpty())
            shown << html(c.info);
        EXPECT_EQ(local.texts(), shown) << what.toStdString();
        const bool given = QString::fromLatin1(c.totals).section(u'|', 1, 1) != u"0";
        EXPECT_EQ(notified, given ? 101 : 100) << "the display is told when a discount starts and ends";
        if (given) {
            EXPECT_EQ(window->TXTTOPLAM->text(),
                      QString::fromLatin1(c.totals).section(u'|', 2, 2).replace(u'.', u','));
        }
    }
}

// The limit is compared on the amounts the bill would keep, at the kuruş, whatever the subtotal: a
// rate rounded to four decimals let a kuruş or more through on large subtotals.
TEST_F(Discount, TheLimitHoldsAtTheKurusForEverySubtotalTheColumnHolds) {
    screen.Bilgiler.IndirimKurali = QStringLiteral("1");
    screen.Bilgiler.IndirimYuzdesi = QStringLiteral("10");
    const struct {
        const char* subtotal;
        Command command;
        const char* typed;
        // The discount kept; nothing when refused with this maximum.
        const char* kept;
        const char* maximum = nullptr;
    } cases[] = {
        {"123456.78", Command::Amount, "12345,68", "12345.68"},
        {"123456.78", Command::Amount, "12345,69", nullptr, "12345,68"},
        {"123456.78", Command::Amount, "12345,70", nullptr, "12345,68"},
        {"123456.78", Command::Rate, "10", "12345.68"},
        // 999.999,999 at the kuruş.
        {"9999999.99", Command::Amount, "1000000", "1000000"},
        {"9999999.99", Command::Amount, "1000000,01", nullptr, "1000000,00"},
        {"9999999.99", Command::Amount, "1000000,04", nullptr, "1000000,00"},
        {"9999999.99", Command::Rate, "10,0001", nullptr, "1000000,00"},
        // The largest subtotal a line price makes (the column holds four decimals more).
        {"99999999999999.99", Command::Amount, "10000000000000", "10000000000000"},
        {"99999999999999.99", Command::Amount, "10000000000000,01", nullptr, "10000000000000,00"},
        {"99999999999999.99", Command::Rate, "10", "10000000000000"},
        {"0.05", Command::Amount, "0,01", "0.01"},
        {"0.05", Command::Amount, "0,02", nullptr, "0,01"},
    };
    for (const auto& c : cases) {
        const int id = newBill({{"U1", "1", c.subtotal}});
        auto window = open(id);
        dialogs::ScriptedDialogs local;
        if (c.maximum)
            local.expectTimedMessage(dialogs::First);
        give(*window, c.command, c.typed);
        const std::string what = std::string(c.subtotal) + " " + c.typed;
        EXPECT_EQ(row(QStringLiteral("SELECT trim_scale(INDTOPLAM) FROM A_Adisyon WHERE ID = :ID"), {id}),
                  QString::fromLatin1(c.kept ? c.kept : "0"))
            << what;
        EXPECT_EQ(local.texts(),
                  c.maximum ? QStringList{QStringLiteral(
                                              "İndirim oranı %10 değerini aşamaz!\r\nMaksimum indirim: ") +
                                          QString::fromLatin1(c.maximum) + QStringLiteral(" TL")}
                            : QStringList())
            << what;
    }
}

TEST_F(Discount, ARateAfterAnAmountReplacesItAndTheCancelClearsEverything) {
    screen.Bilgiler.IndirimKurali = QStringLiteral("0");
    const int id = newBill({{"U1", "1", "100"}, {"U2", "2", "50"}});
    auto window = open(id);
    window->txtIndirimTutar->setText(QStringLiteral("30"));
    window->btnindirim->click();
    EXPECT_EQ(window->cmbIndirim->currentText(), QStringLiteral("0"))
        << "an amount is recorded without a rate";
    EXPECT_EQ(row(QStringLiteral(
                      "SELECT string_agg(IskontaOran::float8::text, ',') FROM A_AdsSatir WHERE FISID = :ID"),
                  {id}),
              QStringLiteral("15,15"));
    window->cmbIndirim->setEditText(QStringLiteral("5"));
    window->BtnOranIndirim->click();
    const QString totals = QStringLiteral("SELECT INDORAN, INDTOPLAM, SERVISORAN, SERVISTUTAR, TOPLAM, "
                                          "(SELECT SUM(IskontaTutar) FROM A_AdsSatir "
                                          "WHERE FISID = :ID) FROM A_Adisyon WHERE ID = :ID");
    EXPECT_EQ(row(totals, {id}), QStringLiteral("5|10|0|0|190|10"));
    EXPECT_EQ(window->txtIndirimTutar->text(), QStringLiteral("10"));

    dm.ExecPos(QStringLiteral("UPDATE A_Adisyon SET SERVISORAN = 10 WHERE ID = :ID"), {id});
    dm.RecalcBill(id);
    screen.Bilgiler.KasaYetkisi = false;
    script.expectInfo();
    window->BtnIndirIptalEt->click();
    EXPECT_EQ(script.texts(), QStringList{html(QStringLiteral("Kasa yetkiniz bulunmamaktadir."))});
    EXPECT_EQ(row(totals, {id}), QStringLiteral("5|10|10|19|209|10"));

    screen.Bilgiler.KasaYetkisi = true;
    window->BtnIndirIptalEt->click();
    EXPECT_EQ(row(totals, {id}), QStringLiteral("0|0|0|0|200|0"));
    EXPECT_EQ(window->TXTTOPLAM->text(), QStringLiteral("200"));
}

TEST_F(Discount, TheDiscountBoxesTakeDigitsAndACommaOnly) {
    auto window = open(newBill({{"U1", "1", "100"}}));
    window->show();
    for (QLineEdit* box : {window->cmbIndirim->lineEdit(), window->txtIndirimTutar}) {
        box->clear();
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("12.5a-"));
        EXPECT_EQ(box->text(), QStringLiteral("12,5"));
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->text(), QStringLiteral("12,5")) << "only the keypad's Sil empties the box";
    }
}

TEST_F(Discount, TheServerFunctionsRefuseValuesOutOfRange) {
    const int id = newBill({{"U1", "1", "100"}});
    for (const auto& [sql, value] : {std::pair{"SELECT * FROM up_AdisyonIndirimOranEkle(:A, :B)", "100.01"},
                                     std::pair{"SELECT * FROM up_AdisyonIndirimOranEkle(:A, :B)", "-1"},
                                     std::pair{"SELECT * FROM up_AdisyonIndirimTutarEkle(:A, :B)", "-0.01"}})
        EXPECT_THROW(dm.ExecPos(QString::fromLatin1(sql), {id, money(value)}), db::DbError) << sql << value;
    EXPECT_EQ(row(QStringLiteral("SELECT INDORAN, INDTOPLAM FROM A_Adisyon WHERE ID = :ID"), {id}),
              QStringLiteral("0|0"));
}
