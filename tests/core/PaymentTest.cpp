/*
 * Drives the payment window through its buttons and edits, then compares three things: the texts
 * in the window, the dialogs it raised and the rows in the database. A typical test makes a bill
 * with newBill, opens a window on it, types amounts, clicks a button and reads A_Adisyon back as
 * one string with | between the columns. A dialog has to be announced with an expect call before
 * the click that raises it. A completed bill is recognised by MASANO changing from HIZLI to
 * ZHIZLI, by KSAATI being filled and by the window's AdisyonId going back to 0. A refused
 * completion keeps AdisyonId and books no amounts.
 */
#include "PaymentFixture.h"
#include "platform/grid/GridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLibrary>
#include <QPushButton>
#include <string_view>

using Payment = PaymentFixture;
using Kind = TFOdemeAl::Kind;

namespace {

// These texts are compared letter for letter, some with Turkish letters and some without. Info
// dialogs deliver them as HTML, so they go through html() before the comparison.
const QString Invalid = QStringLiteral("Gecersiz para birimi girildi.");
const QString Short = QStringLiteral("Yetersiz odeme, lutfen tutarlari kontrol edin");
const QString AlreadyPaid = QStringLiteral("Bu masanın ödemesi zaten alınmış. Yeni ödeme alınamaz.");
const QString RoomFailed = QStringLiteral("Oda hesabı aktarım sırasında bir sorun oluştu.");

// A variable exported by a fake library, through a handle of its own.
template <typename T> T& fakeVariable(const char* library, const char* name) {
    // QLibrary does not unload the library in its destructor, so the returned reference stays
    // valid after lib is gone. T has to be the exact type of the exported variable, as the cast
    // checks nothing.
    QLibrary lib(QString::fromLatin1(library));
    return *reinterpret_cast<T*>(lib.resolve(name));
}

} // namespace

TEST_F(Payment, LoadsTheBillItsLinesAndTellsAMissingBill) {
    const int id = newBill({{"U1", "2", "10.5"}, {"U2", "1", "4.5"}});
    // The note begins with a space, and the grid is expected to show it behind the product name
    // with a single space between them.
    dm.ExecPos(
        QStringLiteral("UPDATE A_AdsSatir SET ACIKLAMA = ' sütsüz' WHERE FISID = :ID AND URUNKODU = 'U2'"),
        {id});
    addProduct("U2", "Çay", "4.5");
    auto window = open(id);
    EXPECT_EQ(window->TxATID->text(), QString::number(id));
    // 2 x 10,5 + 1 x 4,5 = 25,5, shown with a decimal comma although the bill was made with
    // points.
    EXPECT_EQ(window->TXTTOPLAM->text(), QStringLiteral("25,5"));
    EXPECT_TRUE(window->TxAFISLI->isChecked());
    EXPECT_FALSE(window->TxAFATURALI->isChecked());
    EXPECT_EQ(window->TxAMUSTERIKODU->text(), QStringLiteral("HIZLI"));
    const grid::GridView& lines = *window->OdemeAdsDetayData;
    ASSERT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(lines.controller().currentRow(), 0);
    EXPECT_EQ(lines.controller().value(1, QStringLiteral("SIRA")).toInt(), 2);
    EXPECT_EQ(lines.controller().value(1, QStringLiteral("ADI")).toString(), QStringLiteral("Çay sütsüz"));
    // SetUp left the name of the room library empty, and the room kind is expected to be out of
    // reach then.
    EXPECT_FALSE(window->kindButtons[Kind::Oda]->isEnabled());
    EXPECT_FALSE(window->txtoda->isEnabled());

    // A missing bill is reported by a plain message, so its text is compared without html(),
    // unlike the info dialogs.
    script.expectMessage();
    window->LoadBill(QStringLiteral("999999"));
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Adisyon bulunamadı: 999999")});
    EXPECT_EQ(window->TxATID->text(), QString::number(id)) << "a missing bill changes nothing";

    // A bill without lines: an empty grid, and the price change does nothing, without a message.
    dm.NewQuickSale(QStringLiteral("7"));
    // NewQuickSale leaves the number of the new bill in screen.Bilgiler, which is where it is
    // picked up here.
    auto empty = open(screen.Bilgiler.AdisyonId);
    EXPECT_EQ(empty->OdemeAdsDetayData->recordCount(), 0);
    EXPECT_EQ(empty->OdemeAdsDetayData->controller().currentRow(), -1);
    empty->FiyatYazClick();
    // The one dialog counted is the earlier message about bill 999999, so FiyatYazClick has added
    // none.
    EXPECT_EQ(script.shown().size(), 1u);
}

TEST_F(Payment, OpenShowsTheBillModallyUnderItsNumber) {
    const int id = newBill({{"U1", "1", "10"}});
    // Open does not return while the dialog runs, so the checks are handed over beforehand and run
    // inside it. The click on btnKapat is what ends the dialog, and it has already reset AdisyonId
    // when the last check reads it.
    script.expectModal([id](QDialog& dialog) {
        auto& window = static_cast<TFOdemeAl&>(dialog);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Fiş No: %1").arg(id));
        EXPECT_EQ(window.AdisyonId, id);
        EXPECT_EQ(window.OdemeAdsDetayData->recordCount(), 1);
        window.btnKapat->click();
        EXPECT_EQ(window.AdisyonId, 0);
    });
    EXPECT_EQ(TFOdemeAl::Open(dm, screen.Bilgiler, id), QDialog::Rejected);
}

TEST_F(Payment, TheCustomerAreaCommands) {
    const int id = newBill({{"U1", "1", "10"}});
    dm.ExecPos(
        QStringLiteral("UPDATE A_Adisyon SET FADRESI = 'Moda', FVD = 'Kadıköy', FUNVANI = 'Deneme Ltd' "
                       "WHERE ID = :ID"),
        {id});
    auto window = open(id);
    window->BtnCariSil->click();
    // Clearing the customer goes straight to the row. Address, code, tax office and title become
    // empty, while the name falls back to the retail text and the tax number to eleven ones.
    EXPECT_EQ(
        row(QStringLiteral("SELECT FADRESI, MUSTERIKODU, MUSTERIADI, FVD, FVDNO, FUNVANI FROM A_Adisyon "
                           "WHERE ID = :ID"),
            {id}),
        QStringLiteral("||Perakende satış||11111111111|"));
    EXPECT_EQ(QStringList(
                  {window->TxAMUSTERIKODU->text(), window->TxAMUSTERIADI->text(), window->TxtFVDNO->text()}),
              QStringList({"", "Perakende satış", "11111111111"}));

    // The tax or ID number is checked when the focus leaves it.
    for (const char* number :
         {"", "11111111111", "1234567890", "12345678901", "22222222222", "123", "123456789012"}) {
        window->TxtFVDNO->setText(QString::fromLatin1(number));
        // The expectation goes by length alone: 0, 10 and 11 characters pass, 3 and 12 are
        // refused. The digits do not matter, as 22222222222 passes too.
        const bool refused = std::string_view(number).size() == 3 || std::string_view(number).size() == 12;
        // A new script for each number, so texts() holds just the dialogs of this round.
        dialogs::ScriptedDialogs local;
        if (refused)
            local.expectInfo();
        // The window is not shown, so the event is sent by hand instead of moving a real focus.
        QFocusEvent leave(QEvent::FocusOut);
        QApplication::sendEvent(window->TxtFVDNO, &leave);
        EXPECT_EQ(local.texts(),
                  refused ? QStringList{html(QStringLiteral("11 haneli TC kimlik numarası yazılmalıdır."))}
                          : QStringList())
            << number;
    }

    TDM::IniWrite(QStringLiteral("Odeme"),
                  QStringLiteral("Eadsiyon Gidince EadisyonYazdir (0:HAYIR,1:SOR,2:GÖNDER)"),
                  QStringLiteral("2"));
    window->BtnAdisyonYaz->click();
    // With the key at 2 the click queues without asking. This button queues Tur = 4, while the
    // bill slip tests count Tur = 1 and the production slips are Tur = 0.
    EXPECT_EQ(
        row(QStringLiteral("SELECT COUNT(*) FROM A_YazimKuyrugu WHERE AdisyonID = :ID AND Tur = 4"), {id}),
        QStringLiteral("1"));
}

TEST_F(Payment, AKindButtonPutsTheWholeTotalOnItsKindAndZeroesTheOthers) {
    const int id = newBill({{"U1", "1", "125.5"}});
    addCustomer("C001", "Deneme Ltd");
    auto window = open(id);
    // The Cari case needs this: the code HIZLI of a quick bill is not a known customer, and the
    // button would refuse it.
    ASSERT_TRUE(window->SetCustomer(QStringLiteral("C001")));
    const struct {
        Kind kind;
        const char* columns;
        QStringList edits;
    } cases[] = {
        {Kind::Nakit, "125.5|0|0|0|0", {"125,5", "0", "0", "0", "0"}},
        {Kind::KrediKarti, "0|125.5|0|0|0", {"0", "125,5", "0", "0", "0"}},
        {Kind::Ticket, "0|0|125.5|0|0", {"0", "0", "125,5", "0", "0"}},
        {Kind::Cari, "0|0|0|0|125.5", {"0", "0", "0", "0", "125,5"}},
    };
    // The cases share one bill without a reset, so each click after the first also has to zero the
    // kind booked before it. The room kind is left out because its button is disabled here.
    for (const auto& c : cases) {
        window->kindButtons[c.kind]->click();
        // The button writes the row at once, without waiting for the completion. The row prints
        // 125.5 with a point, the edits show 125,5 with a comma.
        EXPECT_EQ(payments(id), QString::fromLatin1(c.columns)) << c.kind;
        EXPECT_EQ(editTexts(*window), c.edits) << c.kind;
    }
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(Payment, TheCardKindMarksTheInvoiceOnlyInTheWindowWhenTheSwitchIsOn) {
    for (const char* on : {"0", "1"}) {
        TDM::IniWrite(QStringLiteral("Odeme"), QStringLiteral("Kredi kartiyla satislar faturali olsun"),
                      QString::fromLatin1(on));
        const int id = newBill({{"U1", "1", "40"}});
        auto window = open(id);
        // The edit of the clicked kind would be overwritten anyway, yet its text still has to be
        // readable before the button does anything.
        window->txtKrediKarti->setText(QStringLiteral("x"));
        script.expectInfo();
        window->kindButtons[Kind::KrediKarti]->click();
        EXPECT_EQ(script.texts().last(), html(Invalid)) << "an unreadable amount stops the command";
        EXPECT_EQ(payments(id), QStringLiteral("0|0|0|0|0"));

        // An empty edit is accepted, unlike the x, so the same click now goes through.
        window->txtKrediKarti->clear();
        window->kindButtons[Kind::KrediKarti]->click();
        const bool invoiced = std::string_view(on) == "1";
        EXPECT_EQ(window->TxAFATURALI->isChecked(), invoiced) << on;
        EXPECT_EQ(window->TxAFISLI->isChecked(), !invoiced) << on;
        // The row keeps FATURALI 0 and FISLI 1 in both rounds, even when the check boxes in the
        // window have changed.
        EXPECT_EQ(row(QStringLiteral("SELECT FATURALI, FISLI FROM A_Adisyon WHERE ID = :ID"), {id}),
                  QStringLiteral("0|1"))
            << "the completion writes the invoice flags";
    }
}

TEST_F(Payment, TheCustomerAccountKindNeedsAKnownCustomer) {
    const int id = newBill({{"U1", "1", "30"}});
    addCustomer("C001", "Deneme Ltd");
    auto window = open(id);
    // Both dialogs are announced together and used up in the order of the clicks.
    script.expectInfo().expectInfo();
    window->kindButtons[Kind::Cari]->click(); // a quick bill's customer code "HIZLI"
    // An empty code leads to a different message than an unknown one, and a typed title does not
    // replace the code.
    window->TxAMUSTERIKODU->clear();
    window->TxAFUNVANI->setText(QStringLiteral("Bir Unvan"));
    window->kindButtons[Kind::Cari]->click();
    EXPECT_EQ(script.texts(),
              QStringList({html(QStringLiteral("Cari bulunamadı, lütfen cari seçiniz.")),
                           html(QStringLiteral("Cari bakiyeye yazmak icin oncelikle cari secin"))}));
    EXPECT_EQ(payments(id), QStringLiteral("0|0|0|0|0"));

    // The code edit was cleared above, so this shows that an unknown code is not left behind in
    // it.
    EXPECT_FALSE(window->SetCustomer(QStringLiteral("YOK")));
    EXPECT_TRUE(window->TxAMUSTERIKODU->text().isEmpty());
    // The spaces around the code are dropped. The customer's title fills both the name and the
    // invoice title, replacing the title typed earlier.
    ASSERT_TRUE(window->SetCustomer(QStringLiteral(" C001 ")));
    EXPECT_EQ(QStringList({window->TxAMUSTERIKODU->text(), window->TxAMUSTERIADI->text(),
                           window->TxAFUNVANI->text(), window->TxAFVD->text(), window->TxtFVDNO->text()}),
              QStringList({"C001", "Deneme Ltd", "Deneme Ltd", "Kadıköy", "1234567890"}));
    window->kindButtons[Kind::Cari]->click();
    EXPECT_EQ(payments(id), QStringLiteral("0|0|0|0|30"));
}

TEST_F(Payment, TheRestButtonsFillTheRestOfTheTotal) {
    auto window = open(newBill({{"U1", "1", "120"}}));
    setAmounts(*window, {"50", "", "", "", ""});
    // 120 - 50 = 70 goes to the account. On the second click those 70 count as paid as well, 120 -
    // 50 - 70 = 0, so clicking twice takes the amount away again.
    window->BtnCariKalan->click();
    EXPECT_EQ(window->txtcari->text(), QStringLiteral("70"));
    window->BtnCariKalan->click();
    EXPECT_EQ(window->txtcari->text(), QStringLiteral("0")) << "the account's own amount counts";

    setAmounts(*window, {"999", "20,25", "", "", "10"});
    // 120 - 20,25 - 10 = 89,75. The 999 in the cash edit is ignored, because this button replaces
    // it.
    window->BtnNakitKalan->click();
    EXPECT_EQ(window->txtNakit->text(), QStringLiteral("89,75"))
        << "the cash edit's own amount does not count";

    setAmounts(*window, {"abc", "20", "", "", ""});
    script.expectInfo().expectInfo();
    // The cash amount does not enter the sum of its own button, but an unreadable text there still
    // stops it. Neither click changes an edit.
    window->BtnNakitKalan->click();
    window->BtnCariKalan->click();
    EXPECT_EQ(script.texts(), QStringList({html(Invalid), html(Invalid)}));
    EXPECT_EQ(editTexts(*window), QStringList({"abc", "20", "", "", ""}));
}

TEST_F(Payment, ZeroingThePaymentsIsRefusedOnlyWithAnEInvoiceAndItsNumber) {
    const struct {
        const char* ettn;
        const char* faturaNo;
        bool zeroed;
    } cases[] = {
        {"", "", true}, {"ETTN-1", "", true}, {"", "F1", true}, {" ", " ", true}, {"ETTN-1", "F1", false}};
    // Only the pair ETTN-1 and F1 blocks the zeroing. One of them alone is not enough, and a
    // single space counts as empty.
    for (const auto& c : cases) {
        const int id = newBill({{"U1", "1", "20"}});
        // The payments are written straight into the row, 5 + 15 = 20, so that there is something
        // to zero without completing the bill.
        dm.ExecPos(QStringLiteral("UPDATE A_Adisyon SET ONAKIT = 5, OKK = 15, FaturaETTN = :E, FaturaNo = :N "
                                  "WHERE ID = :ID"),
                   {QString::fromLatin1(c.ettn), QString::fromLatin1(c.faturaNo), id});
        auto window = open(id);
        dialogs::ScriptedDialogs local;
        if (!c.zeroed)
            local.expectInfo();
        window->BtnSifirla->click();
        EXPECT_EQ(payments(id), QString::fromLatin1(c.zeroed ? "0|0|0|0|0" : "5|15|0|0|0"))
            << c.ettn << c.faturaNo;
        // After a refusal the edit still shows the 15 loaded from the row, so window and database
        // agree in both outcomes.
        EXPECT_EQ(window->txtKrediKarti->text(), QString::fromLatin1(c.zeroed ? "0" : "15"));
        if (!c.zeroed) {
            EXPECT_EQ(local.texts(), QStringList{html(AlreadyPaid)});
        }
    }
}

TEST_F(Payment, TheReceiptInvoiceSwitchWritesBothFlags) {
    const int id = newBill({{"U1", "1", "20"}});
    auto window = open(id);
    window->show();
    // The button names the sale it would switch to, not the present one: a receipt bill offers the
    // invoice.
    EXPECT_EQ(window->Btn_FaturaYap->text(), QStringLiteral("Faturalı Satış Yap"));
    window->Btn_FaturaYap->click();
    // The flags are written on the click, without a completion, and they change together so that
    // exactly one of them is set.
    EXPECT_EQ(row(QStringLiteral("SELECT FISLI, FATURALI FROM A_Adisyon WHERE ID = :ID"), {id}),
              QStringLiteral("0|1"));
    EXPECT_TRUE(window->TxAFATURALI->isChecked());
    EXPECT_FALSE(window->TxAFISLI->isChecked());
    EXPECT_EQ(window->Btn_FaturaYap->text(), QStringLiteral("Fişli Satış Yap"));
    window->Btn_FaturaYap->click();
    EXPECT_EQ(row(QStringLiteral("SELECT FISLI, FATURALI FROM A_Adisyon WHERE ID = :ID"), {id}),
              QStringLiteral("1|0"));
    EXPECT_EQ(window->Btn_FaturaYap->text(), QStringLiteral("Faturalı Satış Yap"));
}

TEST_F(Payment, TheKeypadTypesIntoTheFocusedAmount) {
    auto window = open(newBill({{"U1", "1", "20"}}));
    // The window is shown before setFocus, because a hidden window gives no widget the keyboard
    // focus and the keys type into the focused amount.
    window->show();
    window->txtNakit->clear();
    window->txtNakit->setFocus();
    // Keys are found by their text, so the test does not depend on where they stand in the keypad,
    // apart from the last one below.
    for (const char* key : {"1", "2", ",", "5"})
        for (QPushButton* button : window->keypad)
            if (button->text() == QLatin1String(key))
                button->click();
    EXPECT_EQ(window->txtNakit->text(), QStringLiteral("12,5"));
    window->keypad.last()->click();
    EXPECT_EQ(window->keypad.last()->text(), QStringLiteral("Sil"));
    // One click on Sil empties the whole edit, not just the last character of 12,5.
    EXPECT_TRUE(window->txtNakit->text().isEmpty());
    EXPECT_EQ(window->TXTTOPLAM->focusPolicy(), Qt::NoFocus) << "the total is only shown";
}

TEST_F(Payment, TheSettingsShownWithTheWindowAndTheDevicePayment) {
    const int id = newBill({{"U1", "1", "20"}});
    dm.ExecPos(QStringLiteral("UPDATE A_Adisyon SET INDORAN = 5 WHERE ID = :ID"), {id});
    // The hook below holds both counters by reference, so they are declared before it and outlive
    // it.
    int devicePayments = 0;
    int devicePaid = 0;
    const hooks::Install<TPaymentDevice> device([&](int adisyonId) {
        ++devicePayments;
        devicePaid = adisyonId;
    });
    for (const char* on : {"0", "1"}) {
        TDM::IniWrite(QStringLiteral("Odeme"), QStringLiteral("Indirim Goster"), QString::fromLatin1(on));
        TDM::IniWrite(QStringLiteral("Odeme"), QStringLiteral("Pavo Entegrasyonu"), QString::fromLatin1(on));
        // A new window is opened each round, after the keys have been written.
        auto window = open(id);
        window->show();
        const bool shown = std::string_view(on) == "1";
        EXPECT_EQ(window->grpIndirim->isVisible(), shown);
        EXPECT_EQ(window->Btn_Pavo->isVisible(), shown);
        // The bill carries a discount of 5. With the group hidden the box shows that 5, with the
        // group shown it starts at 10 instead.
        EXPECT_EQ(window->cmbIndirim->currentText(), QString::fromLatin1(shown ? "10" : "5"))
            << "a shown discount group starts at the installation's limit";
    }

    // The number on screen is set to 0 first, so that finding id there later proves the window
    // wrote it. The loop's last round left the device key at 1, which keeps Btn_Pavo shown.
    screen.Bilgiler.AdisyonId = 0;
    auto window = open(id);
    window->show();
    window->Btn_Pavo->click();
    EXPECT_EQ(devicePayments, 1);
    EXPECT_EQ(devicePaid, id);
    EXPECT_EQ(screen.Bilgiler.AdisyonId, id) << "the window's bill becomes the bill on screen";
    EXPECT_FALSE(window->isVisible());

    // A filled KSAATI marks the bill as paid. The device must not be called for it again, so the
    // count stays at 1 and the window stays open.
    dm.ExecPos(QStringLiteral("UPDATE A_Adisyon SET KSAATI = LOCALTIMESTAMP WHERE ID = :ID"), {id});
    auto paid = open(id);
    paid->show();
    script.expectInfo();
    paid->Btn_Pavo->click();
    EXPECT_EQ(devicePayments, 1);
    EXPECT_TRUE(paid->isVisible());
    EXPECT_EQ(script.texts().last(), html(AlreadyPaid));
}

TEST_F(Payment, TheCompletionBooksAmountsThatMatchTheTotalAndClosesTheBill) {
    // The total is 125,5 in each case. Comma, point and a trailing zero are all read, and a card
    // amount turns the bill into an invoice even though SetUp has the card switch at 0. The sum
    // must match exactly: 126 is refused like 125,49. 130 and -4,5 do add up to 125,5, so the
    // negative amount needs a check of its own.
    const struct {
        QStringList amounts; // cash, card, ticket
        QString message;     // a refusal
        const char* written; // ONAKIT|OKK|OTICKET|FATURALI|FISLI|MASANO|closed
    } cases[] = {
        {{"100", "25,5", ""}, {}, "100|25.5|0|1|0|ZHIZLI|1"},
        {{"125,5", "", ""}, {}, "125.5|0|0|0|1|ZHIZLI|1"},
        {{"", "125,50", ""}, {}, "0|125.5|0|1|0|ZHIZLI|1"},
        {{"", "", "125.5"}, {}, "0|0|125.5|0|1|ZHIZLI|1"},
        {{"60", "40", "25,5"}, {}, "60|40|25.5|1|0|ZHIZLI|1"},
        {{"126", "", ""}, Short, "0|0|0|0|1|HIZLI|0"},
        {{"125,49", "", ""}, Short, "0|0|0|0|1|HIZLI|0"},
        {{"130", "-4,5", ""}, QStringLiteral("Ödeme tutarı sıfırdan küçük olamaz."), "0|0|0|0|1|HIZLI|0"},
        {{"12a", "", ""}, Invalid, "0|0|0|0|1|HIZLI|0"},
    };
    for (const auto& c : cases) {
        // Each case needs a new bill, since a completed one would refuse the next payment.
        const int id = newBill({{"U1", "1", "125.5"}});
        auto window = open(id);
        // Only three amounts are given, so the room and account edits are emptied.
        setAmounts(*window, c.amounts);
        dialogs::ScriptedDialogs local;
        if (!c.message.isEmpty())
            local.expectInfo();
        window->btnYazdir->click();
        EXPECT_EQ(
            row(QStringLiteral("SELECT ONAKIT, OKK, OTICKET, FATURALI, FISLI, MASANO, KSAATI IS NOT NULL "
                               "FROM A_Adisyon WHERE ID = :ID"),
                {id}),
            QString::fromLatin1(c.written))
            << c.amounts.join(u'/').toStdString();
        EXPECT_EQ(local.texts(), c.message.isEmpty() ? QStringList() : QStringList{html(c.message)});
        EXPECT_EQ(window->AdisyonId, c.message.isEmpty() ? 0 : id) << "a refusal keeps the window open";
    }
}

TEST_F(Payment, TypedAmountsAreCheckedAgainstTheirColumnsBeforeAnythingIsSent) {
    // The schema is the source of the limits: a narrower cash column narrows what is taken.
    dm.Conn.exec(QStringLiteral("ALTER TABLE A_Adisyon ALTER COLUMN ONAKIT TYPE numeric(8,2)"));
    // 1000000 x 1 gives a total of 1000000, one kuruş more than numeric(8,2) can hold. The amount
    // matches the total, so only the column's limit can refuse it.
    const int id = newBill({{"U1", "1000000", "1"}});
    // The whole row is taken as text, so a change in any column would show in the comparison.
    const QString before = row(QStringLiteral("SELECT a::text FROM A_Adisyon a WHERE ID = :ID"), {id});
    auto window = open(id);
    setAmounts(*window, {"1000000", "", ""});
    script.expectInfo();
    window->btnYazdir->click();
    // The column is widened again before the checks, so a failing one cannot leave it narrow. The
    // scale stays 2, so the row prints as before.
    dm.Conn.exec(QStringLiteral("ALTER TABLE A_Adisyon ALTER COLUMN ONAKIT TYPE numeric(18,2)"));
    EXPECT_EQ(script.texts(),
              QStringList{html(QStringLiteral(
                  "Ödeme tutarı çok büyük: en fazla 999.999,99 olabilir. Değeri düzeltip yeniden "
                  "deneyin."))});
    EXPECT_EQ(row(QStringLiteral("SELECT a::text FROM A_Adisyon a WHERE ID = :ID"), {id}), before);
    EXPECT_EQ(window->AdisyonId, id) << "the window stays open";
}

TEST_F(Payment, TheCompletionComparesWithTheTotalTheServerHasJustComputed) {
    const int id = newBill({{"U1", "1", "125.5"}});
    auto window = open(id);
    // Another terminal adds a line meanwhile and does not recompute the bill.
    dm.ExecPos(QStringLiteral("INSERT INTO A_AdsSatir (FISID, URUNKODU, ADET, BIRIMFIYAT, TUTAR, SIP) "
                              "VALUES (:ID, 'U2', 1, 10, 10, 1)"),
               {id});
    // This equals the total the window loaded, but the added line makes it 125,5 + 10 = 135,5.
    // That line came in with SIP = 1, so it is not pending and only the total stands in the way.
    window->txtNakit->setText(QStringLiteral("125,5"));
    script.expectInfo();
    window->btnYazdir->click();
    EXPECT_EQ(script.texts(), QStringList{html(Short)});
    EXPECT_EQ(window->TXTTOPLAM->text(), QStringLiteral("135,5")) << "the cashier sees the total to pay";
    // The refusal still leaves the recomputed TOPLAM in the row, while no cash is booked. KSAATI
    // is null and prints as nothing after the last |.
    EXPECT_EQ(row(QStringLiteral("SELECT TOPLAM, ONAKIT, KSAATI FROM A_Adisyon WHERE ID = :ID"), {id}),
              QStringLiteral("135.5|0|"));

    // The cash button now takes the refreshed total, so the completion that follows matches.
    window->kindButtons[Kind::Nakit]->click();
    window->btnYazdir->click();
    EXPECT_EQ(row(QStringLiteral("SELECT ONAKIT, MASANO FROM A_Adisyon WHERE ID = :ID"), {id}),
              QStringLiteral("135.5|ZHIZLI"));
}

TEST_F(Payment, AFreeBillCompletesWithoutPayment) {
    const int id = newBill({{"U1", "1", "40"}});
    // TUR = 'IKRAM' makes the bill free. It completes with nothing paid against a total of 40,
    // where an ordinary bill would be short.
    dm.ExecPos(QStringLiteral("UPDATE A_Adisyon SET TUR = 'IKRAM' WHERE ID = :ID"), {id});
    auto window = open(id);
    window->btnYazdir->click();
    EXPECT_EQ(row(QStringLiteral("SELECT ONAKIT, MASANO FROM A_Adisyon WHERE ID = :ID"), {id}),
              QStringLiteral("0|ZHIZLI"));
}

TEST_F(Payment, TheCustomerAccountIsBookedAsAMovementOfAKnownCustomer) {
    addCustomer("C001", "Deneme Ltd");
    const int id = newBill({{"U1", "1", "125.5"}});
    dm.ExecPos(QStringLiteral("UPDATE A_Adisyon SET FADRESI = 'Moda Cad. 1' WHERE ID = :ID"), {id});
    auto window = open(id);

    // 75,5 + 50 = 125,5 matches the total, which leaves the customer as the only reason to refuse.
    setAmounts(*window, {"75,5", "", "", "", "50"});
    script.expectInfo();
    window->btnYazdir->click(); // the quick bill's customer code "HIZLI" is no customer
    EXPECT_EQ(script.texts(), QStringList{html(QStringLiteral("Lütfen cari kodunu kontrol edin"))});
    // The refusal sets the account edit to 0 but keeps the typed cash. That is why only the 50 is
    // typed again below and 75.5 is still booked.
    EXPECT_EQ(window->txtcari->text(), QStringLiteral("0"));
    EXPECT_EQ(payments(id), QStringLiteral("0|0|0|0|0"));

    ASSERT_TRUE(window->SetCustomer(QStringLiteral("C001")));
    window->txtcari->setText(QStringLiteral("50"));
    window->TxAACIKLAMA->setText(QStringLiteral("Cumartesi teslim"));
    window->btnYazdir->click();
    // SetCustomer supplied name, title and tax data, and the address written to the bill
    // beforehand is kept.
    EXPECT_EQ(
        row(QStringLiteral("SELECT ONAKIT, MUSTERIBAKIYE, MUSTERIKODU, MUSTERIADI, FUNVANI, FVD, FVDNO, "
                           "ACIKLAMA, FADRESI, MASANO FROM A_Adisyon WHERE ID = :ID"),
            {id}),
        QStringLiteral("75.5|50|C001|Deneme Ltd|Deneme Ltd|Kadıköy|1234567890|Cumartesi teslim|Moda Cad. 1|"
                       "ZHIZLI"));
    // The MIN calls let a single row carry the count as well. With a count of 1 each of them is
    // simply the value of that movement: the 50 stands in BORC, ALACAK is 0, and ACOUNTER ties it
    // to the bill.
    EXPECT_EQ(
        row(QStringLiteral("SELECT COUNT(*), MIN(KODU), MIN(TARIH), MIN(ACOUNTER), MIN(DEPT), MIN(ENO), "
                           "MIN(BORC), MIN(ALACAK), MIN(KULLANICI), MIN(ACIKLAMA), MIN(SonTarihKullanici), "
                           "MIN(MODU) FROM A_MusIslem WHERE ACOUNTER = :ID"),
            {id}),
        QStringLiteral("1|C001|2025-03-15 00:00:00|%1|22|%1 Nolu Adisyon|50|0|7: Kasiyer: 15.03.2025|"
                       "Cumartesi teslim||0")
            .arg(id));
}

TEST_F(Payment, TheRoomLibraryBooksInsideTheCompletionAndARefusalUndoesIt) {
    // accept sets the answer of the fake library, 1 to book and 0 to refuse. calls is a live
    // reference into the library, so its value is copied before each completion.
    int& accept = fakeVariable<int>(TEZGO_FAKE_ROOM, "fakeRoomAccept");
    const int& calls = fakeVariable<int>(TEZGO_FAKE_ROOM, "fakeRoomCalls");
    // Each failure raises two dialogs, first the particular reason and then this general one.
    const QString second = html(RoomFailed);
    const struct {
        QString library;
        int accepts;
        QStringList messages; // none when booked
    } cases[] = {
        {QStringLiteral(TEZGO_FAKE_ROOM), 1, {}},
        {QStringLiteral(TEZGO_FAKE_ROOM),
         0,
         {html(QStringLiteral("Entegrasyon DLL işlemi başarısız oldu.")), second}},
        {QString(), 1, {html(QStringLiteral("Entegrasyon DLL yolu belirtilmemiş.")), second}},
        {QStringLiteral("/yok/oda.so"),
         1,
         {html(QStringLiteral("Entegrasyon DLL dosyası yüklenemedi: /yok/oda.so")), second}},
        {QStringLiteral(TEZGO_FAKE_DISPLAY),
         1,
         {html(QStringLiteral("Entegrasyon DLL geçersiz, \"Main\" fonksiyonu bulunamadı.")), second}},
    };
    // The cases run through a booking, a refusal by the library, an empty name, a file that does
    // not exist and a library that loads but has no Main.
    for (const auto& c : cases) {
        TDM::IniWrite(QStringLiteral("Entegrasyon"), QStringLiteral("Oda Hesabi Entegrasyon DLL adi"),
                      c.library);
        accept = c.accepts;
        const int callsBefore = calls;
        const int id = newBill({{"U1", "1", "125.5"}});
        // The room amount is put into the row and comes into the window with the load. With 100 in
        // cash the sum is 125,5, so the completion gets as far as the library.
        dm.ExecPos(QStringLiteral("UPDATE A_Adisyon SET OACIK = 25.5 WHERE ID = :ID"), {id});
        auto window = open(id);
        EXPECT_EQ(window->txtoda->text(), QStringLiteral("25,5"));
        window->txtNakit->setText(QStringLiteral("100"));
        dialogs::ScriptedDialogs local;
        for (qsizetype i = 0; i < c.messages.size(); ++i)
            local.expectInfo();
        window->btnYazdir->click();
        const bool booked = c.messages.isEmpty();
        EXPECT_EQ(local.texts(), c.messages) << c.library.toStdString();
        // A failure takes the cash back to 0 and keeps the table name, while the 25.5 stays
        // because it was there before the completion.
        EXPECT_EQ(row(QStringLiteral("SELECT ONAKIT, OACIK, MASANO FROM A_Adisyon WHERE ID = :ID"), {id}),
                  QString::fromLatin1(booked ? "100|25.5|ZHIZLI" : "0|25.5|HIZLI"));
        if (booked) {
            EXPECT_EQ(calls, callsBefore + 1);
            EXPECT_EQ(fakeVariable<int32_t>(TEZGO_FAKE_ROOM, "fakeRoomLastBill"), id);
            // The library receives the amount as a whole number with four decimals: 25,5 x 10000 =
            // 255000.
            EXPECT_EQ(fakeVariable<int64_t>(TEZGO_FAKE_ROOM, "fakeRoomLastAmount"), 255000);
        }
    }
    // The library stays loaded for the rest of the process, so its answer is put back for the
    // tests that follow.
    accept = 1;
}

TEST_F(Payment, AFailureInTheMiddleLeavesTheBillExactlyAsItWas) {
    addCustomer("C001", "Deneme Ltd");
    // Production slips are on and U2 is made pending below, so the completion has a slip and a
    // line to deal with besides the amounts, and none of it may remain after the failure.
    dm.SetSetting(QStringLiteral("Odeme Islem"), QStringLiteral("Hizli mod Odeme alirken uretim fisi gonder"),
                  QStringLiteral("1"));
    // 100 + 2 x 12,75 = 125,5, paid below as 25,5 by card and 100 on the account.
    const int id = newBill({{"U1", "1", "100"}, {"U2", "2", "12.75"}});
    dm.ExecPos(QStringLiteral("UPDATE A_AdsSatir SET SIP = 0 WHERE FISID = :ID AND URUNKODU = 'U2'"), {id});
    // The trigger makes the insert of the account movement fail, which is an error from the
    // database in the middle of the completion rather than a refusal beforehand.
    dm.Conn.execScript(
        QStringLiteral("CREATE FUNCTION test_hareket_yazilamaz() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$ BEGIN RAISE EXCEPTION 'hareket yazılamadı'; END $$; "
                       "CREATE TRIGGER t_hareket_yazilamaz BEFORE INSERT ON A_MusIslem "
                       "FOR EACH ROW EXECUTE FUNCTION test_hareket_yazilamaz();"));
    const QString bill = QStringLiteral("SELECT a::text FROM A_Adisyon a WHERE ID = :ID");
    // Sorting by ID gives the joined lines a fixed order, so both readings can be compared as
    // text.
    const QString lines =
        QStringLiteral("SELECT string_agg(s::text, ';' ORDER BY ID) FROM A_AdsSatir s WHERE FISID = :ID");
    const QString before = row(bill, {id}) + row(lines, {id});

    auto window = open(id);
    ASSERT_TRUE(window->SetCustomer(QStringLiteral("C001")));
    setAmounts(*window, {"", "25,5", "", "", "100"});
    script.expectInfo();
    window->btnYazdir->click();
    // Trigger and function are dropped before the first check, because a failed ASSERT leaves the
    // test at once and would keep them for later tests.
    dm.Conn.execScript(QStringLiteral("DROP TRIGGER t_hareket_yazilamaz ON A_MusIslem; "
                                      "DROP FUNCTION test_hareket_yazilamaz();"));

    ASSERT_EQ(script.shown().size(), 1u);
    // The database's own text has to reach the cashier, though the dialog may wrap more around it.
    EXPECT_TRUE(script.texts().first().contains(QStringLiteral("hareket yazılamadı")));
    EXPECT_EQ(row(bill, {id}) + row(lines, {id}), before);
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM A_YazimKuyrugu WHERE AdisyonID = :ID"), {id}),
              QStringLiteral("0"));
    EXPECT_EQ(window->AdisyonId, id) << "the window stays open";
    // The transaction must be ended too. Left open, it would take in whatever the connection does
    // next.
    EXPECT_FALSE(dm.Conn.inTransaction());
}

TEST_F(Payment, ASecondCompletionOfThePaidBillIsRefused) {
    addCustomer("C001", "Deneme Ltd");
    const int id = newBill({{"U1", "1", "80"}});
    auto first = open(id);
    ASSERT_TRUE(first->SetCustomer(QStringLiteral("C001")));
    // 30 + 50 = 80. Part of it goes to the account so that a second booking would show as a second
    // row in A_MusIslem.
    setAmounts(*first, {"30", "", "", "", "50"});
    first->btnYazdir->click();
    ASSERT_EQ(first->AdisyonId, 0);

    // This window is opened after the payment, so the refusal also holds for a freshly loaded
    // bill.
    auto again = open(id);
    script.expectInfo();
    again->btnYazdir->click();
    EXPECT_EQ(script.texts(), QStringList{html(AlreadyPaid)});
    EXPECT_EQ(row(QStringLiteral("SELECT MASANO FROM A_Adisyon WHERE ID = :ID"), {id}),
              QStringLiteral("ZHIZLI"));
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM A_MusIslem WHERE ACOUNTER = :ID"), {id}),
              QStringLiteral("1"));
}

TEST_F(Payment, TheBillSlipAfterThePaymentFollowsTheIniKey) {
    const struct {
        const char* setting;
        // First sends the slip, while Second and Cancel both mean no slip.
        std::optional<int> answer; // the question's answer; nothing when it is not asked
        int slips;
    } cases[] = {
        {"0", std::nullopt, 0},    {"1", dialogs::First, 1}, {"1", dialogs::Second, 0},
        {"1", dialogs::Cancel, 0}, {" 2 ", std::nullopt, 1}, {"3", std::nullopt, 0},
    };
    // Spaces around the setting are ignored, so " 2 " sends without asking. The unknown value 3
    // behaves like 0.
    for (const auto& c : cases) {
        TDM::IniWrite(QStringLiteral("Odeme"), SlipKey, QString::fromLatin1(c.setting));
        const int id = newBill({{"U1", "1", "10"}});
        auto window = open(id);
        window->txtNakit->setText(QStringLiteral("10"));
        dialogs::ScriptedDialogs local;
        if (c.answer)
            local.expectChoose2(*c.answer);
        window->btnYazdir->click();
        if (c.answer) {
            EXPECT_EQ(local.texts(), QStringList{QStringLiteral("Fiş gönderilsin mi?")});
        }
        EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM A_YazimKuyrugu WHERE AdisyonID = :ID AND Tur = 1"),
                      {id}),
                  QString::number(c.slips))
            << c.setting;
        // The payment stands whatever the answer is: even Cancel only skips the slip and does not
        // take the completion back.
        EXPECT_EQ(row(QStringLiteral("SELECT MASANO FROM A_Adisyon WHERE ID = :ID"), {id}),
                  QStringLiteral("ZHIZLI"));
    }
}

TEST_F(Payment, TheBillSlipButtonQueuesASlipAndLeavesTheBillOpen) {
    const int id = newBill({{"U1", "1", "10"}});
    screen.Bilgiler.AdisyonId = 0; // the sales screen shows another bill meanwhile
    auto window = open(id);
    window->txtNakit->setText(QStringLiteral("10"));
    window->BtnHesapFis->click();
    // The slip belongs to the window's bill, although the number on screen is 0.
    EXPECT_EQ(
        row(QStringLiteral("SELECT COUNT(*) FROM A_YazimKuyrugu WHERE AdisyonID = :ID AND Tur = 1"), {id}),
        QStringLiteral("1"));
    // The 10 typed above is not booked, since this button only queues the slip.
    EXPECT_EQ(row(QStringLiteral("SELECT ONAKIT, MASANO FROM A_Adisyon WHERE ID = :ID"), {id}),
              QStringLiteral("0|HIZLI"));
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

TEST_F(Payment, PendingLinesGetTheirProductionSlipInQuickModeOrStopTheCompletion) {
    for (const char* productionSlip : {"1", "0"}) {
        dm.SetSetting(QStringLiteral("Odeme Islem"),
                      QStringLiteral("Hizli mod Odeme alirken uretim fisi gonder"),
                      QString::fromLatin1(productionSlip));
        const int id = newBill({{"U1", "1", "10"}, {"U2", "1", "5"}});
        dm.ExecPos(QStringLiteral("UPDATE A_AdsSatir SET SIP = 0 WHERE FISID = :ID AND URUNKODU = 'U2'"),
                   {id});
        auto window = open(id);
        // 10 + 5 = 15 covers the total, so only the pending line can stop the completion.
        window->txtNakit->setText(QStringLiteral("15"));
        const bool sent = std::string_view(productionSlip) == "1";
        dialogs::ScriptedDialogs local;
        if (!sent)
            local.expectInfo();
        window->btnYazdir->click();
        EXPECT_EQ(local.texts(),
                  sent ? QStringList() : QStringList{html(QStringLiteral("Bekleyen Siparişler Var"))});
        // The four values are queued production slips, lines still pending, cash and table.
        // 1|0|15|ZHIZLI means that the slip went out, its line is no longer pending and the bill
        // is closed. 0|1|0|HIZLI means that nothing has changed.
        EXPECT_EQ(row(QStringLiteral(
                          "SELECT (SELECT COUNT(*) FROM A_YazimKuyrugu WHERE AdisyonID = :ID AND Tur = 0), "
                          "(SELECT COUNT(*) FROM A_AdsSatir WHERE FISID = :ID AND SIP = 0), ONAKIT, MASANO "
                          "FROM A_Adisyon WHERE ID = :ID"),
                      {id}),
                  QString::fromLatin1(sent ? "1|0|15|ZHIZLI" : "0|1|0|HIZLI"))
            << productionSlip;
    }
}
