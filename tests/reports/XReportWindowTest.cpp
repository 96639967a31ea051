/*
 * Builds the X report in its window from the fixture's database and checks the lines that the text
 * pane then shows. The report tests pick dates and sections, start a build and compare the pane's
 * text, whole or by the start of its lines. Other tests cover the opening state, a refused or
 * failed build, printing and the way in from the main menu. Expected dialogs are scripted before
 * the action that raises them, and the Shift key is read through a hook that answers with a flag
 * of the test.
 */
#include "XReportFixture.h"
#include "core/MainForm.h"
#include "core/WindowRegistry.h"
#include "reports/FXRaporSecimli.h"
#include "reports/ReportWindows.h"
#include "support/ServerOutOfReach.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScopeGuard>

namespace {
const QString Rule = QStringLiteral("============================");
// The comparisons are of whole lines, so the spaces at both ends and the double one inside belong
// to the expected text.
const QString CashTitle = QStringLiteral(" SATIS  TAHSİLAT ANALIZI  ORAN% ");
} // namespace

class XReportWindow : public XReportFixture {
protected:
    // The window is a member and so already constructed when SetUp runs; FormShow then gives it
    // department 22, which the expected department lines count on.
    void SetUp() override {
        XReportFixture::SetUp();
        window.FormShow(QStringLiteral("22"));
    }

    QStringList report() const { return RichLines(window.MX1); }
    // The states come in the order in which findChildren returns the boxes. A box added, removed
    // or moved in the window changes the lists that the tests compare with.
    QList<bool> boxes() const {
        QList<bool> states;
        for (QCheckBox* box : window.findChildren<QCheckBox*>())
            states << box->isChecked();
        return states;
    }
    // Only the sales and collection analysis, for every department or the window's.
    void cashOnly(bool allDepartments) {
        // This button clears all the boxes, the department one included, so it has to be clicked
        // before the two choices below are made.
        window.AdvGlowButton1->click();
        window.CbKasaSatisAnalizi->setChecked(true);
        window.CbTumDep->setChecked(allDepartments);
    }
    // Walks the report once, so the result keeps the report's order whatever the order of the
    // prefixes. A line that matches two prefixes would be listed twice.
    QStringList linesStartingWith(const QStringList& starts) const {
        QStringList found;
        for (const QString& line : report())
            for (const QString& start : starts)
                if (line.startsWith(start))
                    found << line;
        return found;
    }
    // Replaces a server routine by one that returns the given select; restored when the guard ends.
    auto fakeRoutine(const QString& name, const QString& returns, const QString& select) {
        // The real routine is renamed first because PostgreSQL allows no second function with the
        // same name and argument types. The select may use p_tarih, p_departman and p_faturali,
        // but must not contain $$, which ends the body. One arg call fills all the places in a
        // single pass, so a % sign in the select is left as it is.
        admin.execScript(
            QStringLiteral("ALTER FUNCTION %1(date, varchar, integer) RENAME TO %1_real; "
                           "CREATE FUNCTION %1(p_tarih date, p_departman varchar, p_faturali integer) "
                           "RETURNS TABLE (%2) LANGUAGE sql AS $$ %3 $$;")
                .arg(name, returns, select));
        // The name is captured by value because the caller's string may be a temporary that is
        // gone when the guard runs. The caller has to keep the guard in a variable: a discarded
        // one would restore the routine at once.
        return qScopeGuard([this, name] {
            admin.execScript(QStringLiteral("DROP FUNCTION %1(date, varchar, integer); "
                                            "ALTER FUNCTION %1_real(date, varchar, integer) RENAME TO %1;")
                                 .arg(name));
        });
    }

    dialogs::ScriptedDialogs script;
    TFXRaporSecimli window{dm};
    bool shiftHeld = false;
    int shiftReads = 0;
    // Declared after the flag and the counter that its lambda uses, so it is destroyed before
    // them.
    const hooks::Install<TFXRaporSecimli::ShiftKey> shiftKey_{[this] {
        ++shiftReads;
        return shiftHeld;
    }};
};

TEST_F(XReportWindow, OpensOnTodayWithTheDefaultSections) {
    EXPECT_EQ(window.BasTarih->date(), Day);
    EXPECT_EQ(window.BitTarih->date(), Day);
    EXPECT_EQ(window.DepartmanKodu, QStringLiteral("22"));
    EXPECT_TRUE(report().isEmpty());
    // In the order shown: "Tüm Depart." and the eleven sections.
    EXPECT_EQ(boxes(),
              QList<bool>({true, true, true, true, true, true, true, false, false, false, false, false}));
    // One button ticks and the other clears all twelve boxes: the department choice and the eleven
    // sections.
    window.AdvGlowButton2->click();
    EXPECT_EQ(boxes(), QList<bool>(12, true));
    window.AdvGlowButton1->click();
    EXPECT_EQ(boxes(), QList<bool>(12, false));

    // Nothing chosen: the day's header, its department line and the closing lines.
    window.BtnGoster->click();
    EXPECT_EQ(report(), QStringList({QString(), QStringLiteral("RAPOR TARİHİ: 15.03.2025"), Rule, QString(),
                                     QStringLiteral("Departman: 22 - "), QString(), QString()}));
}

TEST_F(XReportWindow, StartAfterEndIsRefusedAndKeepsTheText) {
    // A first valid build puts text in the pane, so that the refused one has something to leave
    // untouched.
    cashOnly(true);
    window.BtnGosterClick();
    const QStringList before = report();
    window.BasTarih->setDate(Day.addDays(1));
    script.expectMessage();
    window.BtnGosterClick();
    EXPECT_EQ(script.texts(),
              QStringList({QStringLiteral("Başlangıç tarihi bitiş tarihinden büyük olamaz.")}));
    EXPECT_EQ(report(), before);
}

// The shares are taken of Genel Top., not of Sat.Tutarı. The five payment lines give 50 + 250 + 10
// + 25 + 15 = 350 collected, and the 44 under Masada makes 394. So 350 / 394 prints as 89%, where
// 350 / 390 would print as 90%.
TEST_F(XReportWindow, OneDayOfEveryDepartmentWithEverySection) {
    window.AdvGlowButton2->click();
    window.BtnGosterClick();
    const QStringList lines = report();
    ASSERT_GE(lines.size(), 30);
    EXPECT_EQ(lines.mid(0, 5), QStringList({QString(), QStringLiteral("RAPOR TARİHİ: 15.03.2025"), Rule,
                                            QString(), QStringLiteral("Tüm Departmanlar")}));
    // The day's bills: every sale, open ones too, against what was collected.
    EXPECT_EQ(lines.mid(5, 21), QStringList({
                                    QString(),
                                    CashTitle,
                                    QStringLiteral("Sat.Tutarı:         390,00"),
                                    QStringLiteral("İnd.Tutarı:          10,00    3%"),
                                    QStringLiteral("Tah.Tutarı:         350,00   89%"),
                                    QStringLiteral("Genel Top.:         394,00"),
                                    QString(),
                                    QStringLiteral("Nakit     :          50,00   13%"),
                                    QStringLiteral("KrediKartı:         250,00   63%"),
                                    QStringLiteral("Kredi Oda :          10,00    3%"),
                                    QStringLiteral("Ticket    :          25,00    6%"),
                                    QStringLiteral("Cari Hesap :          15,00    4%"),
                                    QString(),
                                    QStringLiteral("Masada    :          44,00   11%"),
                                    QString(),
                                    QStringLiteral("Adisyon Sayisi :    7"),
                                    QStringLiteral("Ads.Kisi Sayisi:   10"),
                                    QStringLiteral("IPTAL Toplam   : 25,00"),
                                    QStringLiteral("IKRAM Toplam   : 30,00"),
                                    QString(),
                                    QStringLiteral("     POS CİHAZ BAZLI ANALİZİ    "),
                                }));
    // The nine sections follow in their order; the day ends with two empty lines.
    qsizetype at = 0;
    for (const char* title : {"     POS CİHAZ BAZLI ANALİZİ    ", "   ÜRÜN SATIŞI GRUP TOPLAMLI    ",
                              "       ÜRÜN IADE ANALİZİ        ", "     SİLİNEN ÜRÜN ANALİZİ       ",
                              "       CARİ HESAP ANALİZİ      ", "  ÜRÜN BAZINDA İNDİRİM ANALİZİ  ",
                              "   GARSON PERFORMANS ANALİZİ    ", "G.Adı IndirimTutar KDVHaricTutar",
                              "    GARSON  SERVIS  SATIŞLARI   "}) {
        // The search starts at the previous title's own line, hence the strict comparison below. A
        // missing title gives -1, and the next search then looks only at the last line, so the
        // titles after it fail too: read the first failure.
        const qsizetype found = lines.indexOf(QString::fromUtf8(title), at);
        EXPECT_GT(found, at) << title;
        at = found;
    }
    EXPECT_EQ(lines.mid(lines.size() - 3),
              QStringList({QStringLiteral("GENEL TOPLAM:     2        14,00"), QString(), QString()}));
    // The report shows from its first line.
    EXPECT_EQ(window.MX1->textCursor().position(), 0);
}

TEST_F(XReportWindow, TheWindowsDepartmentWithAndWithoutItsName) {
    // With a row for its code the department line carries the name. The total is 344 here against
    // 394 for every department, so the other 50 belongs to other departments.
    admin.exec(QStringLiteral("INSERT INTO DEPARTMAN (KODU, ADI) VALUES ('22', 'Hızlı Satış')"));
    cashOnly(false);
    window.BtnGosterClick();
    EXPECT_EQ(linesStartingWith({"Departman: ", "Genel Top."}),
              QStringList({QStringLiteral("Departman: 22 - Hızlı Satış"),
                           QStringLiteral("Genel Top.:         344,00")}));

    // The name is looked up again for each build: once the row is gone, the next report ends its
    // line after the dash.
    admin.exec(QStringLiteral("DELETE FROM DEPARTMAN"));
    window.BtnGosterClick();
    EXPECT_EQ(linesStartingWith({"Departman: "}), QStringList({QStringLiteral("Departman: 22 - ")}));

    // No bill on screen yet: the empty code is the department, and no bill has it.
    window.FormShow(QString());
    cashOnly(false);
    window.BtnGosterClick();
    // "Genel Top." is searched for as well and must find nothing, since a day without bills prints
    // no total.
    EXPECT_EQ(linesStartingWith({"Departman: ", "Genel Top."}),
              QStringList({QStringLiteral("Departman:  - ")}));
}

TEST_F(XReportWindow, ThreeDaysGiveThreeBlocksInDateOrder) {
    cashOnly(true);
    window.BasTarih->setDate(Day.addDays(-1));
    window.BitTarih->setDate(Day.addDays(1));
    window.BtnGosterClick();
    // Both ends of the range count, so 14 to 16 March makes three blocks. The three totals differ,
    // which would show a block filled with another day's figures.
    EXPECT_EQ(
        linesStartingWith({"RAPOR TARİHİ: ", "Tüm Departmanlar", "Genel Top."}),
        QStringList({QStringLiteral("RAPOR TARİHİ: 14.03.2025"), QStringLiteral("Tüm Departmanlar"),
                     QStringLiteral("Genel Top.:         999,00"), QStringLiteral("RAPOR TARİHİ: 15.03.2025"),
                     QStringLiteral("Tüm Departmanlar"), QStringLiteral("Genel Top.:         394,00"),
                     QStringLiteral("RAPOR TARİHİ: 16.03.2025"), QStringLiteral("Tüm Departmanlar"),
                     QStringLiteral("Genel Top.:         880,00")}));
    EXPECT_EQ(report().count(CashTitle), 3);
}

TEST_F(XReportWindow, InvoicedOnlySettingShiftAndTheCustomerAccounts) {
    const auto fake =
        fakeRoutine(QStringLiteral("sp_XRaporCariHesap"),
                    QStringLiteral("Unvan varchar, ToplamBorc numeric, ToplamAlacak numeric"),
                    QStringLiteral("SELECT ('Faturali=' || p_faturali)::varchar, 0::numeric, 0::numeric"));
    dm.SetSetting(QStringLiteral("X Raporu"), QStringLiteral("Faturalı rapor"), QStringLiteral("1"));
    cashOnly(true);
    // Ticked after cashOnly, which would clear it again.
    window.CbCariHesapGoster->setChecked(true);
    window.BtnGosterClick();
    // Only invoiced bills count, while the customer accounts are asked for every bill.
    EXPECT_EQ(linesStartingWith({"Genel Top.", "Faturali="}),
              QStringList({QStringLiteral("Genel Top.:         260,00"),
                           QStringLiteral("Faturali=0").leftJustified(30)}));
    EXPECT_EQ(shiftReads, 1) << "the day totals ask; the customer accounts do not";

    // Shift held down while the report is built lifts the limit for the whole build.
    shiftHeld = true;
    window.BtnGosterClick();
    EXPECT_EQ(linesStartingWith({"Genel Top.", "Faturali="}),
              QStringList({QStringLiteral("Genel Top.:         394,00"),
                           QStringLiteral("Faturali=0").leftJustified(30)}));

    // Every routine call reads the switch afresh: once for the day and once for each section but one.
    shiftReads = 0;
    window.AdvGlowButton2->click();
    window.BtnGosterClick();
    // Nine sections follow the day's totals in a full report. The customer accounts do not ask,
    // which leaves 8, and the day's own call makes 9.
    EXPECT_EQ(shiftReads, 9);
}

// A report built again that fails halfway (a routine refused after the first day's first sections)
// or at once (the server out of reach): the pane keeps the report it showed, and one message says
// why.
TEST_F(XReportWindow, AFailedBuildKeepsTheReportShownBefore) {
    window.BasTarih->setDate(Day.addDays(-1));
    window.BtnGosterClick();
    // Kept as HTML so that a change of formatting alone would be noticed too.
    const QString shown = window.MX1->toHtml();
    ASSERT_EQ(report().count(QStringLiteral("RAPOR TARİHİ: 15.03.2025")), 1);
    const std::function<void()> outages[] = {
        [this] {
            admin.execScript(
                QStringLiteral("ALTER FUNCTION sp_XRaporUrunSatis(date, varchar, integer) RENAME TO kayip"));
            // Runs when the lambda returns, after the failed build, so the next outage starts with
            // the routine back under its own name.
            const auto restore = qScopeGuard([this] {
                admin.execScript(QStringLiteral(
                    "ALTER FUNCTION kayip(date, varchar, integer) RENAME TO sp_XRaporUrunSatis"));
            });
            window.BtnGosterClick();
        },
        [this] {
            const ServerOutOfReach outage(dm.Conn);
            window.BtnGosterClick();
        },
    };
    for (const std::function<void()>& failedBuild : outages) {
        // The script collects the texts of both outages, so each one is measured from the count
        // before it.
        const qsizetype told = script.texts().size();
        script.expectInfo();
        failedBuild();
        // Stops the test before last() could be called on an empty list.
        ASSERT_EQ(script.texts().size(), told + 1);
        EXPECT_EQ(script.texts().last(),
                  toHtml(QStringLiteral("X raporu veritabanından okunamadı; ekrandaki rapor değişmedi. "
                                        "Bağlantıyı denetleyip raporu yeniden alın.")));
        EXPECT_EQ(window.MX1->toHtml(), shown);
        EXPECT_FALSE(window.SPXRapor.isOpen());
    }
}

TEST_F(XReportWindow, PrintingAsksForAPrinterOrSaysThereIsNone) {
    // The outcome depends on the machine that runs the test, so the expected dialog is chosen by
    // whether it has a printer.
    const bool none = QPrinterInfo::availablePrinterNames().isEmpty();
    if (none)
        script.expectInfo();
    else
        script.expectPrinter(QString());
    window.btnYazdir->click();
    EXPECT_EQ(script.shown().at(0).kind, none ? dialogs::Shown::Info : dialogs::Shown::ChoosePrinter);
}

TEST_F(XReportWindow, MainMenuOpensItForTheDepartmentOnScreen) {
    TRegisteredWindows windows;
    RegisterReportWindows(windows);
    TfMainForm form(dm);
    form.Bilgiler.KasaYetkisi = true;
    form.Bilgiler.DepartmanKodu = QStringLiteral("22");
    QAction* item = nullptr;
    for (QAction* action : form.menuBar()->findChildren<QAction*>())
        if (action->text() == u"X Raporu PosRaporlu")
            item = action;
    // The item is found by its caption; a renamed one leaves the pointer null, and the test stops
    // here before using it.
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    // These checks run inside trigger(), while the window is open modally; reject() closes it and
    // lets trigger() return.
    script.expectModal([](QDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("22: Departmanın XRaporu"));
        EXPECT_EQ(static_cast<TFXRaporSecimli&>(shown).DepartmanKodu, QStringLiteral("22"));
        shown.reject();
    });
    item->trigger();
    // Proves that the window did open. Without this, an item that does nothing would pass, because
    // the checks above would never run.
    EXPECT_EQ(script.pending(), 0u);
}
