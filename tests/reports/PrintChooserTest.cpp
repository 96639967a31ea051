/*
 * Drives the layout chooser from the window or command that opens it to the page its report engine
 * prepares. The fixture's tests write rights, layout rows and layout files to the database. They
 * then queue handlers in a ScriptedDialogs in the order the windows and messages will come, and
 * trigger the print last, because that call runs the handlers before it returns. The handlers act
 * on the chooser while it lives and copy what it printed into locals, which are compared
 * afterwards. The shared dataset dm.QCIKTI holds the layout rows while the chooser is up and must
 * be closed once the command ends, even by an exception. One test needs no fixture and checks only
 * the rewriting of grid filter text.
 */
#include "ReportsFixture.h"
#include "core/FAcikAdisyonlar.h"
#include "core/FOdemeAl.h"
#include "platform/grid/CardView.h"
#include "platform/grid/GridView.h"
#include "platform/report/ReportPreview.h"
#include "records/FMusteriListe.h"
#include "reports/FRaporDuzenle.h"
#include "shared/STDTipler.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using grid::Condition;

namespace {

// The preview the chooser opens: checked to be the engine's, then closed.
void closePreview(QDialog& window) {
    // The pointer form of the cast gives null for another window type, so a mismatch is recorded
    // as a failure and the window is still closed below.
    EXPECT_NE(dynamic_cast<report::ReportPreview*>(&window), nullptr);
    window.reject();
}

// The texts of the first page the chooser's engine prepares from the layout it loaded last.
QStringList printedTexts(TFCIKTI& chooser) {
    // This prepares the report again, so it has to run inside the chooser's handler, while the
    // engine and the datasets it reads are still there. With no page prepared, value(0) yields a
    // default page instead of an index error.
    return chooser.engine().prepare().pages.value(0).texts();
}

} // namespace

class PrintChooser : public ReportsFixture {};

// A blank before IS is swallowed, so "KODU IS NULL" becomes "KODU=NULL", while LIKE turns into "="
// and keeps its blanks. "%" becomes "*" only in the quoted value that follows a LIKE. The doubled
// quote in 'O''Neil%' does not end that value, so its "%" is still converted. ALIKE stays whole
// because the operator must be a word of its own.
TEST(GridFilter, ConvertsTheOperatorsAndLikePatternsAndLeavesQuotedValues) {
    const struct Case {
        const char* grid;
        const char* converted;
    } cases[] = {
        {"", ""},
        {"KODU IS NOT NULL", "KODU<>NULL"},
        {"KODU IS NULL", "KODU=NULL"},
        {"ADI LIKE 'A%'", "ADI = 'A*'"},
        {"(ADI LIKE '%çay%') AND (FIYAT = 5)", "(ADI = '*çay*') AND (FIYAT = 5)"},
        {"(ADI NOT LIKE 'O''Neil%')", "(ADI NOT = 'O''Neil*')"},
        // Lower-case keywords are not the grid's: left alone, and so is the value after them.
        {"ADI like 'A%'", "ADI like 'A%'"},
        // Quoted values that look like operators or hold "%" stay as typed.
        {"(NOTE = 'IS NOT %10') AND (ISLEM = 'LIKE')", "(NOTE = 'IS NOT %10') AND (ISLEM = 'LIKE')"},
        {"(ALIKE = 1) AND (ISLEM IS NOT NULL)", "(ALIKE = 1) AND (ISLEM<>NULL)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFCIKTI::ConvertGridFilter(QString::fromUtf8(c.grid)), QString::fromUtf8(c.converted))
            << c.grid;
}

TEST_F(PrintChooser, TheCustomerListPrintsTheCustomersItsGridShows) {
    grant(QStringLiteral("Musteri"), {QStringLiteral("YAZDIR")});
    grant(QStringLiteral("Rapor"), {QStringLiteral("SEC")});
    addCustomer(QStringLiteral("M1"), QStringLiteral("Ali"));
    addCustomer(QStringLiteral("M2"), QStringLiteral("Veli"));
    addCustomer(QStringLiteral("M3"), QStringLiteral("Can"));
    // The customer list asks no module: a layout of another module is offered too.
    addLayout(14, QStringLiteral("Musteri Listesi"), QStringLiteral("Liste"), 2);
    // Order 1 puts this layout ahead of 14, which has order 2, so it is first in the list and
    // preselected.
    addLayout(20, QStringLiteral("Musteri Listesi"), QStringLiteral("Başka modül"), 1, 1,
              QStringLiteral("S"));
    // Order 0 would place it first, but the last argument marks it inactive, so it must not be
    // offered. Layout 22 is active and drops out because it belongs to another report name.
    addLayout(21, QStringLiteral("Musteri Listesi"), QStringLiteral("Pasif"), 0, 0);
    addLayout(22, QStringLiteral("Urun Listesi"), QStringLiteral("Başka rapor"));
    // The first number picks the default layout, the second the layout whose file it becomes.
    // Layout 20 gets no file, so only 14 can be printed here.
    installDefault(14, 14);

    // The grid sorts by code from the last; the print follows it, with a filter on or not.
    const struct Case {
        // "%a%" matches Ali and Can but not Veli. Ali has only a capital A, so the match has to
        // ignore case. Sorted by code from the last, that leaves M3, M1.
        const char* unvanLike; // the card view's filter; none: no filter
        QStringList printed;   // the codes printed, in order
    } cases[] = {
        {"%a%", {"M3", "M1"}},
        {nullptr, {"M3", "M2", "M1"}},
    };
    const QStringList codes = {"M1", "M2", "M3"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unvanLike ? c.unvanLike : "no filter");
        // A new window for each case, so the filter of the first case cannot reach the second.
        TFMusteriListe list(dm);
        list.TumListeClick();
        list.K_->controller().setSort(QStringLiteral("Kodu"), Qt::DescendingOrder);
        if (c.unvanLike) {
            grid::Filter filter;
            filter.add({QStringLiteral("Unvan"), Condition::Op::Like, QString::fromLatin1(c.unvanLike)});
            list.K_->setFilter(filter);
        }
        const int shown = list.K_->recordCount();
        QStringList printed;
        ScriptedDialogs script;
        // Both handlers are queued before the click on BTN_YAZDIR, since that click returns only
        // after the chooser has closed.
        script
            .expectModal([&](QDialog& window) {
                auto& chooser = dynamic_cast<TFCIKTI&>(window);
                EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Çıktı Seçimi"));
                EXPECT_EQ(chooser.lblBaslik->text(), QStringLiteral("Musteri Listesi"));
                // From this window an item reads id, layout name, then report name. The tests that
                // call PrintCommand directly see the id and the layout name alone.
                EXPECT_EQ(chooser.ItemTexts(), QStringList({QStringLiteral("20: Başka modül Musteri Listesi"),
                                                            QStringLiteral("14: Liste Musteri Listesi")}));
                EXPECT_EQ(chooser.SelectedItem(), QStringLiteral("20: Başka modül Musteri Listesi"));
                // 55 for each of the two choices.
                EXPECT_EQ(chooser.rapor_GRUP->minimumHeight(), 2 * 55);
                EXPECT_TRUE(dm.QCIKTI.isOpen());
                // Moves off the preselected 20 to 14, the layout that has a file.
                chooser.SelectItem(1);
                // The preview opens inside this click, so closePreview has already run when the
                // next line is reached.
                chooser.byazdir->click();
                EXPECT_EQ(chooser.engine().fileName(), TFCIKTI::LayoutFile(QStringLiteral("14")));
                printed = printedTexts(chooser);
                chooser.bkapat->click();
            })
            .expectModal(closePreview);
        list.BTN_YAZDIR->click();
        // The page also holds headings and names. Keeping only known codes leaves the customers in
        // printed order, and a wrongly printed M2 would still show up because it is in the list.
        printed.removeIf([&codes](const QString& text) { return !codes.contains(text); });
        EXPECT_EQ(printed, c.printed);
        // Afterwards: the grid shows what it showed, its dataset is whole, QCIKTI is closed.
        EXPECT_EQ(list.K_->recordCount(), shown);
        EXPECT_EQ(list.QMusteriListe.recordCount(), 3);
        EXPECT_FALSE(dm.QCIKTI.isOpen());
    }
}

// UrunGrupListesi is tied to the print right granted here, which user 1 has and user 2 lacks.
// Durum is tied to none, so user 2 gets the chooser for it.
TEST_F(PrintChooser, TheRightOfTheReportNameIsAskedFirst) {
    grant(QStringLiteral("Urun"), {QStringLiteral("YAZDIR")});
    addLayout(10, QStringLiteral("UrunGrupListesi"), QStringLiteral("Gruplar"));
    addLayout(8, QStringLiteral("Durum"), QStringLiteral("Durum"));
    const struct Case {
        const char* user;
        const char* report;
        bool opens;
    } cases[] = {
        {"1", "UrunGrupListesi", true},
        {"2", "UrunGrupListesi", false},
        {"2", "Durum", true}, // a report without a right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.report);
        // Has to be set before the command, which checks the right of the current user when it is
        // called.
        dm.UserCode = QLatin1String(c.user);
        ScriptedDialogs script;
        if (c.opens)
            script.expectModal([](QDialog& chooser) { chooser.reject(); });
        else
            script.expectInfo();
        TFCIKTI::PrintCommand(dm, {QString::fromLatin1(c.report)});
        // An opened chooser is recorded as "TFCIKTI", a message as its text. Comparing the whole
        // list also shows that a refused user saw the message and no chooser.
        EXPECT_EQ(script.texts(),
                  c.opens ? QStringList(QStringLiteral("TFCIKTI")) : QStringList(toHtml(NoRight)));
    }
}

// Orders 3, 1 and 2 for the layouts 12, 13 and 14 must give 13, 14, 12. Layouts 15 and 16 have
// order 0 and would lead the list if the inactive one or the one of module S were let through.
TEST_F(PrintChooser, TheChooserOffersTheActiveLayoutsOfItsReportInOrder) {
    grant(QStringLiteral("Urun"), {QStringLiteral("YAZDIR")});
    grant(QStringLiteral("Rapor"), {QStringLiteral("SEC")});
    admin.execScript(
        QStringLiteral("DELETE FROM UGRUP; INSERT INTO UGRUP (KODU, ADI) VALUES ('01', 'Sıcak');"));
    addLayout(12, QStringLiteral("UrunGrupListesi"), QStringLiteral("Günlük: kasa"), 3);
    addLayout(13, QStringLiteral("UrunGrupListesi"), QStringLiteral("Birinci"), 1);
    addLayout(14, QStringLiteral("UrunGrupListesi"), QStringLiteral("İkinci"), 2);
    addLayout(15, QStringLiteral("UrunGrupListesi"), QStringLiteral("Pasif"), 0, 0);
    addLayout(16, QStringLiteral("UrunGrupListesi"), QStringLiteral("Başka modül"), 0, 1,
              QStringLiteral("S"));
    // The default layout 10 becomes the file of layout 12, the one chosen below.
    installDefault(10, 12);
    // The caller owns and opens this query. PrintCommand gets only its address, so it must stay
    // alive until the command returns.
    db::Query groups(dm.Conn, QStringLiteral("SELECT * FROM UGRUP"));
    groups.open();
    QStringList printed;
    ScriptedDialogs script;
    script
        .expectModal([&](QDialog& window) {
            auto& chooser = dynamic_cast<TFCIKTI&>(window);
            EXPECT_EQ(chooser.ItemTexts(),
                      QStringList({QStringLiteral("13: Birinci"), QStringLiteral("14: İkinci"),
                                   QStringLiteral("12: Günlük: kasa")}));
            // Three choices at 50 each. Where the items also carry the report name, each one
            // counts 55.
            EXPECT_EQ(chooser.rapor_GRUP->minimumHeight(), 150);
            // Only the text before the first ":" names the layout.
            chooser.SelectItem(2);
            chooser.byazdir->click();
            EXPECT_EQ(chooser.engine().fileName(), TFCIKTI::LayoutFile(QStringLiteral("12")));
            printed = printedTexts(chooser);
            chooser.reject();
        })
        .expectModal(closePreview);
    TFCIKTI::PrintCommand(dm,
                          {QStringLiteral("UrunGrupListesi"), {}, {{QStringLiteral("DMQUGRUP"), &groups}}});
    // The group name can only come from the query handed over as DMQUGRUP, so finding it shows
    // that the layout reached the caller's dataset under that name.
    EXPECT_TRUE(printed.contains(QStringLiteral("Sıcak")));
}

// Three causes in turn: layout 30 has no file, layout 31 names a dataset nobody defined, and
// layout 32 loses its row while the chooser is open. Each click must give one message and leave
// the chooser usable for the next item.
TEST_F(PrintChooser, APreviewThatCannotRunTellsWhyAndTheChooserStaysOpen) {
    grant(QStringLiteral("Rapor"), {QStringLiteral("SEC")});
    addLayout(30, QStringLiteral("Durum"), QStringLiteral("Dosyası yok"), 1);
    addLayout(31, QStringLiteral("Durum"), QStringLiteral("Bozuk"), 2);
    addLayout(32, QStringLiteral("Durum"), QStringLiteral("Silinen"), 3);
    writeLayout(31, R"(<tezgo-report version="1"><band kind="master-data" dataset="Yok"/></tezgo-report>)");
    // Layout 32 gets a valid file, so its missing row is the only thing that can stop it.
    installDefault(8, 32);
    ScriptedDialogs script;
    script
        .expectModal([&](QDialog& window) {
            auto& chooser = dynamic_cast<TFCIKTI&>(window);
            for (int item = 0; item < 3; ++item) {
                if (item == 2) { // deleted by another terminal, and the chooser's rows read again
                    admin.exec(QStringLiteral("DELETE FROM RAPOR WHERE ID = 32"));
                    // Without the requery QCIKTI would still hold the deleted row. The chooser's
                    // items were built earlier, so item 2 can still be selected.
                    dm.QCIKTI.requery();
                }
                chooser.SelectItem(item);
                chooser.byazdir->click();
                EXPECT_TRUE(chooser.isVisible());
            }
            chooser.reject();
        })
        .expectInfo()
        .expectInfo()
        .expectInfo();
    TFCIKTI::PrintCommand(dm, {QStringLiteral("Durum")});
    // The chooser comes first, then the messages in the order of the clicked items.
    EXPECT_EQ(script.texts(), QStringList({QStringLiteral("TFCIKTI"),
                                           toHtml(QStringLiteral("Rapor tasarım dosyası bulunamadı: ") +
                                                  TFCIKTI::LayoutFile(QStringLiteral("30"))),
                                           toHtml(QStringLiteral("Rapor veri kümesi tanımlı değil: Yok")),
                                           toHtml(QStringLiteral("Seçilen rapor tanımı bulunamadı."))}));
    EXPECT_FALSE(dm.QCIKTI.isOpen());
}

TEST_F(PrintChooser, QCIKTIIsClosedEvenWhenTheChooserEndsInAnError) {
    addLayout(8, QStringLiteral("Durum"), QStringLiteral("Durum"));
    ScriptedDialogs script;
    // Thrown while the chooser is modal, so it has to pass through PrintCommand to reach the test.
    // QCIKTI must therefore be closed during unwinding, not by a statement after the dialog.
    script.expectModal([](QDialog&) { throw std::runtime_error("kesildi"); });
    EXPECT_THROW(TFCIKTI::PrintCommand(dm, {QStringLiteral("Durum")}), std::runtime_error);
    EXPECT_FALSE(dm.QCIKTI.isOpen());
}

// The definitions window opens inside the click on byeni, so its handler, the second one queued,
// finishes before the chooser's handler goes on to compare the items.
TEST_F(PrintChooser, DesignOpensTheReportsDefinitionsAndTheChoicesAreMadeAgain) {
    grant(QStringLiteral("Rapor"), {QStringLiteral("YENILE")});
    addLayout(40, QStringLiteral("Durum"), QStringLiteral("Bir"), 1);
    addLayout(41, QStringLiteral("Durum"), QStringLiteral("İki"), 2);
    addLayout(50, QStringLiteral("AcikAdisyonFis"), QStringLiteral("Fişler"));
    addLayout(51, QStringLiteral("LogListe"), QStringLiteral("Başka modül"), 1, 1, QStringLiteral("S"));
    ScriptedDialogs script;
    script
        .expectModal([&](QDialog& window) {
            auto& chooser = dynamic_cast<TFCIKTI&>(window);
            chooser.SelectItem(1);
            chooser.byeni->click();
            // Layout 42 was added while the other window was open, so it appears only if the
            // choices are read again. The other window had also widened the list to all reports,
            // yet layout 50 must not turn up here.
            EXPECT_EQ(chooser.ItemTexts(), QStringList({QStringLiteral("40: Bir"), QStringLiteral("41: İki"),
                                                        QStringLiteral("42: Üç")}));
            EXPECT_EQ(chooser.SelectedItem(), QStringLiteral("41: İki"));
            chooser.reject();
        })
        .expectModal([&](QDialog& window) {
            auto& list = dynamic_cast<TFRaporDuzenle&>(window);
            EXPECT_EQ(list.windowTitle(), QStringLiteral("Rapor  Listesi"));
            EXPECT_EQ(list.pnlCapt->text(), QStringLiteral("Durum"));
            EXPECT_EQ(list.Grid->recordCount(), 2);
            // "Tüm Liste": every definition of the terminal, by report name.
            list.BtnTumListe->click();
            QStringList ids;
            // The definitions window works on the same QCIKTI as the chooser, so its rows can be
            // read from there.
            for (dm.QCIKTI.first(); !dm.QCIKTI.eof(); dm.QCIKTI.next())
                ids << dm.QCIKTI.text(QStringLiteral("ID"));
            // AcikAdisyonFis sorts before Durum, which puts 50 first. Layout 51 belongs to module
            // S and is left out even of the full list.
            EXPECT_EQ(ids, QStringList({QStringLiteral("50"), QStringLiteral("40"), QStringLiteral("41")}));
            addLayout(42, QStringLiteral("Durum"), QStringLiteral("Üç"), 3);
            list.BtnKapat->click();
        });
    TFCIKTI::PrintCommand(dm, {QStringLiteral("Durum")});

    dm.UserCode = QStringLiteral("2");
    ScriptedDialogs refused;
    refused
        .expectModal([](QDialog& window) {
            dynamic_cast<TFCIKTI&>(window).byeni->click();
            window.reject();
        })
        .expectInfo();
    TFCIKTI::PrintCommand(dm, {QStringLiteral("Durum")});
    // Entry 0 is the chooser itself, entry 1 the refusal. If no message came, value(1) gives an
    // empty text and the comparison fails without an index error.
    EXPECT_EQ(refused.texts().value(1), toHtml(NoRight));
}

TEST_F(PrintChooser, TheBillListPrintsTheBillsItsGridShows) {
    grant(QStringLiteral("Urun"), {QStringLiteral("YAZDIR")});
    grant(QStringLiteral("Rapor"), {QStringLiteral("SEC")});
    admin.exec(QStringLiteral("INSERT INTO A_Adisyon (DEPKODU, MASANO, PTARIH, TARIH, TOPLAM) VALUES "
                              "('22', 'M1', '2025-03-15', '2025-03-15 12:00', 10), "
                              "('22', 'M2', '2025-03-15', '2025-03-15 12:30', 20)"));
    addLayout(17, QStringLiteral("AcikAdisyonFis"), QStringLiteral("Fiş listesi"));
    installDefault(17, 17);
    TBilgiler bilgiler;
    TFAcikAdisyonlar window(dm, bilgiler);
    window.FormShow();
    // A click on a disabled button does nothing, so the test stops here rather than wait for
    // dialogs that cannot come.
    ASSERT_TRUE(window.BTN_YAZDIR->isEnabled());
    grid::Filter filter;
    // Leaves only the second bill in the grid. Its total of 20 is the "20,00" looked for on the
    // page, and M1 must not be printed.
    filter.add({QStringLiteral("MASANO"), Condition::Op::Equal, QStringLiteral("M2")});
    window.GRIDDBTV1->setFilter(filter);
    QStringList printed;
    ScriptedDialogs script;
    script
        .expectModal([&](QDialog& dialog) {
            auto& chooser = dynamic_cast<TFCIKTI&>(dialog);
            EXPECT_EQ(chooser.lblBaslik->text(), QStringLiteral("AcikAdisyonFis"));
            chooser.byazdir->click();
            printed = printedTexts(chooser);
            chooser.reject();
        })
        .expectModal(closePreview);
    window.BTN_YAZDIR->click();
    EXPECT_TRUE(printed.contains(QStringLiteral("M2")));
    EXPECT_FALSE(printed.contains(QStringLiteral("M1")));
    EXPECT_TRUE(printed.contains(QStringLiteral("20,00")));
}

TEST_F(PrintChooser, ThePaymentWindowPrintsItsBillAsAReceipt) {
    grant(QStringLiteral("Rapor"), {QStringLiteral("SEC")});
    admin.exec(QStringLiteral("INSERT INTO URUN (KODU, ADI) VALUES ('U1', 'Demlik Çay')"));
    // RETURNING hands back the id the database gave the bill. The bill starts as invoiced and not
    // as a receipt, so the print has to turn both flags round.
    const int id =
        int(admin
                .exec(QStringLiteral("INSERT INTO A_Adisyon (MASANO, TARIH, STOPLAM, TOPLAM, FISLI, "
                                     "FATURALI) VALUES ('HIZLI', '2025-03-15 12:00', 50, 50, 0, 1) "
                                     "RETURNING ID"))
                ->value(0, 0)
                .toInt64());
    // Two at 25 make the 50 stored as the bill's total.
    admin.exec(QStringLiteral("INSERT INTO A_AdsSatir (FISID, URUNKODU, ADET, BIRIMFIYAT, TUTAR) VALUES "
                              "($1, 'U1', 2, 25, 50)"),
               {id});
    addLayout(18, BillLayoutReport, QStringLiteral("Adisyon fişi"));
    // A layout of the bill list's report, which the payment window must not offer: the chooser
    // below shows 18 alone.
    addLayout(19, QStringLiteral("AcikAdisyonFis"), QStringLiteral("Fiş listesi"));
    installDefault(18, 18);
    TBilgiler bilgiler;
    TFOdemeAl window(dm, bilgiler);
    window.SetBillId(id);
    window.LoadBill(QString::number(id));
    const QList<QAction*> menu = window.BtnAdisyonYaz->actions();
    ASSERT_EQ(menu.size(), 1);
    EXPECT_EQ(menu[0]->text(), QStringLiteral("Yazdırı Düzenle"));
    // Triggering a disabled action has no effect, so a missing right would otherwise only show as
    // dialogs that never came.
    ASSERT_TRUE(menu[0]->isEnabled());

    QStringList printed;
    ScriptedDialogs script;
    script
        .expectModal([&](QDialog& dialog) {
            auto& chooser = dynamic_cast<TFCIKTI&>(dialog);
            // The heading is the bill's id here, not a report name as in the bill list.
            EXPECT_EQ(chooser.lblBaslik->text(), QString::number(id));
            EXPECT_EQ(chooser.ItemTexts(), QStringList(QStringLiteral("18: Adisyon fişi AdisyonFisi")));
            EXPECT_EQ(chooser.rapor_GRUP->minimumHeight(), 55);
            chooser.byazdir->click();
            printed = printedTexts(chooser);
            chooser.reject();
        })
        .expectModal(closePreview);
    menu[0]->trigger();
    EXPECT_TRUE(printed.contains(QStringLiteral("Demlik Çay")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Fiş No: %1").arg(id)));
    EXPECT_TRUE(printed.contains(QStringLiteral("50,00")));
    // A receipt now, in the bill and in the window; the bill's datasets are closed again.
    EXPECT_EQ(row(QStringLiteral("SELECT FISLI, FATURALI FROM A_Adisyon WHERE ID = $1"), {id}),
              QStringLiteral("1|0"));
    EXPECT_TRUE(window.TxAFISLI->isChecked());
    EXPECT_FALSE(window.TxAFATURALI->isChecked());
    EXPECT_FALSE(dm.Q1.isOpen() || dm.Q2.isOpen() || dm.Q3.isOpen() || dm.QCIKTI.isOpen());

    // An id that is no number must end in a message before any chooser opens, so the script
    // expects that message and nothing else.
    window.TxATID->setText(QStringLiteral("abc"));
    ScriptedDialogs wrongId;
    wrongId.expectMessage();
    menu[0]->trigger();
    EXPECT_EQ(wrongId.texts(), QStringList(QStringLiteral("Geçerli bir Adisyon ID giriniz.")));
}

// Opening a dataset runs its statement. If the engine could reach the shared query by the name
// DMQ1 while it holds an INSERT, preparing the layout would write a second slip.
TEST_F(PrintChooser, ASharedQueryThatLastWroteIsNeverRunAgainForALayout) {
    grant(QStringLiteral("Rapor"), {QStringLiteral("SEC")});
    addLayout(50, QStringLiteral("Durum"), QStringLiteral("Adisyon"), 1);
    writeLayout(50, R"(<tezgo-report version="1"><band kind="master-data" dataset="DMQ1"/></tezgo-report>)");
    // "Fiş Yazdır" of the bill list: the slip is queued through the shared query.
    dm.RunQ1(false,
             QStringLiteral("INSERT INTO A_YazimKuyrugu (AdisyonID, GarsonKodu, Tur) VALUES (:A, :G, :T)"),
             {77, QString(), 1});
    const QString queued = QStringLiteral("SELECT COUNT(*) FROM A_YazimKuyrugu WHERE AdisyonID = 77");
    // Exactly one row must exist beforehand, or the same count at the end would prove nothing.
    ASSERT_EQ(dm.ScalarInt(queued), 1);
    ScriptedDialogs script;
    script
        .expectModal([&](QDialog& window) {
            auto& chooser = dynamic_cast<TFCIKTI&>(window);
            chooser.SelectItem(0);
            chooser.byazdir->click();
            chooser.reject();
        })
        .expectInfo();
    TFCIKTI::PrintCommand(dm, {QStringLiteral("Durum")});
    // After a write DMQ1 counts as not defined, so the layout fails with the same message as one
    // that names an unknown dataset.
    EXPECT_EQ(script.texts().last(), toHtml(QStringLiteral("Rapor veri kümesi tanımlı değil: DMQ1")));
    EXPECT_EQ(dm.ScalarInt(queued), 1) << "the slip is not queued again";
}
