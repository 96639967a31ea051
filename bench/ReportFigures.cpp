#include "ReportFigures.h"

#include "Figures.h"
#include "StatementLog.h"
#include "Terminal.h"
#include "core/InvoicedOnly.h"
#include "platform/db/Query.h"
#include "records/MusteriHesabi.h"
#include "records/SatistaUrunSorgu.h"
#include "records/UrunListesiSorgu.h"
#include "reports/KasaAylikSorgu.h"
#include "reports/LogListeSorgu.h"
#include "reports/SatisRaporSorgulari.h"
#include "reports/UrunSecimliSorgu.h"
#include "reports/XRaporVerisi.h"
#include "reports/XRaporYazici.h"

#include <QScopeGuard>
#include <algorithm>
#include <cstdio>
#include <libpq-fe.h>
#include <stdexcept>

namespace bench {

namespace {

const int WarmUp = 2;

// Runs the operation in warm-up rounds and then in the given number of measured rounds, each
// beside its floor. Every round reads the same rows: the floor runs right after the layer, so
// rows that changed from round to round would reach the floor from the server's cache and the
// layer from the disk cache, and the ratio would measure the caches.
void sample(Figure& figure, pg_conn* raw, int rounds, const std::function<void()>& operation) {
    Replayer replayer(raw);
    for (int i = 0; i < WarmUp + rounds; ++i)
        measure(i >= WarmUp ? &figure : nullptr, replayer, operation);
}

// A word typed into a search box one key at a time, from the length at which the window starts
// searching: every keystroke is a sample.
void sampleTyping(Figure& figure, pg_conn* raw, int rounds, const QString& word, qsizetype fromLength,
                  const std::function<void(const QString& typed)>& search) {
    Replayer replayer(raw);
    for (int i = 0; i < WarmUp + rounds; ++i)
        for (qsizetype length = fromLength; length <= word.size(); ++length)
            measure(i >= WarmUp ? &figure : nullptr, replayer, [&] { search(word.left(length)); });
}

// The X report window's invoiced-only switch as it reads it for every routine, Shift not held.
int invoicedOnlyFlag(TDM& dm) {
    return TInvoicedOnly::SettingOn(dm) ? 1 : 0;
}

// What the X report window reads for one day with every department and every section ticked: the
// day totals summed as the window sums them, then the nine sections, each routine's rows read
// whole (the customer accounts never narrowed to invoiced bills).
void xReportDay(TDM& dm, db::Query& proc, const QDate& day) {
    TXRaporYazici totals(nullptr);
    TXRaporVerisi::OpenProcedure(proc, TXRaporVerisi::DayTotals, day, db::Value(), invoicedOnlyFlag(dm));
    totals.SumDayTotals(proc);
    proc.close();
    for (int p = TXRaporVerisi::PosSales; p <= TXRaporVerisi::WaiterService; ++p) {
        const auto procedure = TXRaporVerisi::Procedure(p);
        TXRaporVerisi::OpenProcedure(proc, procedure, day, db::Value(),
                                     procedure == TXRaporVerisi::CustomerAccounts ? 0 : invoicedOnlyFlag(dm));
        proc.close();
    }
}

// The business day with the most bills, and their number.
std::pair<QDate, int> busiestDay(db::Connection& conn) {
    db::Query query(conn,
                    QStringLiteral("SELECT PTARIH, count(*) AS N FROM A_Adisyon WHERE KSAATI IS NOT NULL "
                                   "GROUP BY PTARIH ORDER BY N DESC, PTARIH DESC LIMIT 1"));
    query.open();
    if (query.isEmpty())
        throw std::runtime_error("Veritabanında fiş yok: önce bench/generate.sh çalıştırın.");
    return {query.value(QStringLiteral("PTARIH")).toDate(), int(query.toInt(QStringLiteral("N")))};
}

// The customer with the most account movements.
QString busiestCustomer(db::Connection& conn) {
    db::Query query(conn, QStringLiteral("SELECT KODU FROM A_MusIslem GROUP BY KODU "
                                         "ORDER BY count(*) DESC, KODU LIMIT 1"));
    query.open();
    if (query.isEmpty())
        throw std::runtime_error("Veritabanında müşteri hareketi yok: önce bench/generate.sh çalıştırın.");
    return query.text(QStringLiteral("KODU"));
}

} // namespace

void runReportFigures(const Options& options) {
    Terminal terminal;
    terminal.start();
    TDM& dm = terminal.dm;
    pg_conn* raw = Replayer::connect(StatementLog::lastConnect());
    const auto closeRaw = qScopeGuard([raw] { PQfinish(raw); });

    const int rounds = options.repeats;
    // The data ends yesterday: the last whole month and the last whole year.
    const QDate today = QDate::currentDate();
    const QDate month = QDate(today.year(), today.month(), 1).addMonths(-1);
    const QDate monthEnd = month.addMonths(1).addDays(-1);
    const int lastYear = today.year() - 1;
    const auto [busyDay, busyBills] = busiestDay(dm.Conn);
    const QString busyText = busyDay.toString(QStringLiteral("dd.MM.yyyy"));

    Figure xDay{QStringLiteral("X raporu, en yoğun gün, tüm bölümler"), {150, 0, 1.5}, {}, {}};
    Figure xMonth{QStringLiteral("X raporu, 31 gün, tüm bölümler"), {2000, 0, 0}, {}, {}};
    Figure cashYear{QStringLiteral("aylık kasa raporu, bir yıl aylara göre"), {300, 0, 0}, {}, {}};
    Figure cashMonth{QStringLiteral("aylık kasa raporu, bir ay günlere göre"), {100, 0, 0}, {}, {}};
    Figure productReport{QStringLiteral("ürün seçimli rapor, bir ay, tüm departmanlar"), {400, 0, 0}, {}, {}};
    Figure costTotals{QStringLiteral("maliyet toplamları, bir ay"), {600, 0, 0}, {}, {}};
    Figure salesAnalysis{QStringLiteral("satış analizi, bir yıl"), {500, 0, 0}, {}, {}};
    Figure balances{QStringLiteral("müşteri bakiyeleri"), {100, 0, 0}, {}, {}};
    Figure statement{QStringLiteral("bir müşterinin ekstresi"), {20, 0, 0}, {}, {}};
    Figure logAll{QStringLiteral("değişiklik günlüğü, tüm satırlar"), {200, 0, 0}, {}, {}};
    Figure logSearch{QStringLiteral("değişiklik günlüğü, arama tuşu"), {50, 0, 0}, {}, {}};
    Figure productSearch{QStringLiteral("ürün listesi, arama tuşu"), {30, 0, 0}, {}, {}};
    Figure onSaleSearch{QStringLiteral("satıştaki ürünler, aksan duyarsız arama"), {30, 0, 0}, {}, {}};

    db::Query proc(dm.Conn);
    sample(xDay, raw, rounds, [&] { xReportDay(dm, proc, busyDay); });
    // The 31 days up to yesterday, as the window runs them: day after day.
    const QDate xFirst = today.addDays(-31);
    sample(xMonth, raw, std::max(3, rounds / 6), [&] {
        for (QDate day = xFirst; day < today; day = day.addDays(1))
            xReportDay(dm, proc, day);
    });

    db::Query cash(dm.Conn);
    sample(cashYear, raw, rounds, [&] { TKasaAylikSorgu::OpenYear(cash, lastYear); });
    sample(cashMonth, raw, rounds, [&] { TKasaAylikSorgu::OpenMonth(cash, month.year(), month.month()); });

    // As the window asks with the invoiced-only setting off: every department and group, bills
    // with the invoice flag.
    const TUrunSecimliSorgu products(dm);
    const TUrunRaporSecimi secim{month,
                                 monthEnd,
                                 QStringLiteral("00"),
                                 QStringLiteral("Tüm Departmanlar"),
                                 QStringLiteral("00"),
                                 QStringLiteral("Tüm Ürün Grupları"),
                                 TInvoicedBills::Flagged};
    sample(productReport, raw, rounds,
           [&] { TUrunSecimliSorgu::ProductReport(secim, products.ProductSales(secim), true); });

    TUrunToplamSorgu costs(dm.Conn);
    sample(costTotals, raw, rounds, [&] { costs.Open(month, monthEnd); });

    TDurumSorgu analysis(dm.Conn);
    sample(salesAnalysis, raw, rounds,
           [&] { analysis.Open(QDate(lastYear, 1, 1), QDate(lastYear, 12, 31), false); });

    // The customer windows load their statement into their list's query, as Reload does.
    db::Query accounts(dm.Conn);
    const auto load = [&accounts](const TStatement& statement) {
        accounts.close();
        accounts.setSql(statement.sql);
        accounts.setParams(statement.params);
        accounts.open();
    };
    int customerRows = 0;
    sample(balances, raw, rounds, [&] {
        load(musterihesabi::Balances());
        customerRows = accounts.recordCount();
    });
    const QString customer = busiestCustomer(dm.Conn);
    sample(statement, raw, rounds, [&] {
        load(musterihesabi::Movements(customer));
        musterihesabi::BalanceText(musterihesabi::Balance(accounts));
    });
    const int movements = accounts.recordCount();

    TLogListeSorgu log(dm.Conn);
    sample(logAll, raw, rounds, [&] { log.AllRows(); });
    const int logRows = log.QLOGLISTE.recordCount();
    sampleTyping(logSearch, raw, rounds, QStringLiteral("fiyat"), 1, [&log](const QString& typed) {
        log.Search({QString(), QString(), typed, QString()});
    });

    db::Query productList(dm.Conn);
    sampleTyping(productSearch, raw, rounds, QStringLiteral("kurabiye"), 1,
                 [&productList](const QString& typed) {
                     TUrunListesiSorgu::Search(productList, QString(), typed,
                                               TUrunListesiSorgu::SortColumns().first());
                 });
    // Typed without the Turkish letters: "Çikolata" is found.
    db::Query onSale(dm.Conn);
    sampleTyping(onSaleSearch, raw, rounds, QStringLiteral("cikolata"), 2,
                 [&onSale](const QString& typed) { TSatistaUrunSorgu::ByName(onSale, typed); });

    xDay.name += QStringLiteral(" (%1, %2 fiş)").arg(busyText).arg(busyBills);
    cashYear.name += QStringLiteral(" (%1)").arg(lastYear);
    const QString monthText = QStringLiteral(" (%1)").arg(month.toString(QStringLiteral("MM.yyyy")));
    cashMonth.name += monthText;
    productReport.name += monthText;
    costTotals.name += monthText;
    statement.name += QStringLiteral(" (%1 hareket)").arg(movements);
    salesAnalysis.name += QStringLiteral(" (%1)").arg(lastYear);
    balances.name += QStringLiteral(" (%1 müşteri)").arg(customerRows);
    logAll.name += QStringLiteral(" (%1 satır)").arg(logRows);
    printFigures({&xDay, &xMonth, &cashYear, &cashMonth, &productReport, &costTotals, &salesAnalysis,
                  &balances, &statement, &logAll, &logSearch, &productSearch, &onSaleSearch});
    std::printf("\nBellek (VmRSS): %.1f MB son listeler açıkken; en yüksek (VmHWM) %.1f MB\n",
                megabytes(procStatus("VmRSS:")), megabytes(procStatus("VmHWM:")));
}

} // namespace bench
