#include "SaleFigures.h"

#include "BillListPath.h"
#include "Figures.h"
#include "PaymentPath.h"
#include "RunRows.h"
#include "SaleMix.h"
#include "StatementLog.h"
#include "Terminal.h"
#include "platform/db/Query.h"

#include <QScopeGuard>
#include <cstdio>
#include <libpq-fe.h>
#include <memory>
#include <stdexcept>

using db::Money;

namespace bench {

namespace {

void measureStartUp(Figure& figure, int repeats) {
    const int warmUp = 3;
    for (int i = 0; i < warmUp + repeats; ++i) {
        auto terminal = std::make_unique<Terminal>();
        StatementLog::start();
        const double layerMs = elapsedMs([&] { terminal->start(); });
        const std::vector<Statement> statements = StatementLog::stop();
        terminal.reset();

        // Nothing to put in: the start-up inserts no rows whose keys later statements use.
        const Replayer::Batch batch = Replayer(nullptr).prepare(statements);
        pg_conn* raw = nullptr;
        const double floorMs = elapsedMs([&] {
            raw = Replayer::connect(StatementLog::lastConnect());
            Replayer(raw).run(batch);
        });
        PQfinish(raw);
        if (i >= warmUp) {
            figure.layer.push_back(layerMs);
            figure.floor.push_back(floorMs);
        }
    }
}

// The sales of a busy counter: each opens a quick sale, scans three barcodes (one in ten a scale
// label), touches two product buttons and is paid in cash, by card and on a customer's account.
// Every bill of the layer has a twin that the floor fills and pays with the same statements.
void measureSales(Terminal& terminal, pg_conn* raw, int sales, Figure& scan, Figure& touch, Figure& payment) {
    TSalesPath& screen = terminal.sales;
    SaleMix mix(terminal.dm, 20250101);
    const int warmUp = 20;
    for (int sale = 0; sale < warmUp + sales; ++sale) {
        const auto kept = [&sale](Figure& figure) { return sale >= warmUp ? &figure : nullptr; };
        Replayer replayer(raw);
        // The twin bill of the floor is opened by the same statements; the opening is not a figure.
        measure(nullptr, replayer, [&] { terminal.dm.NewQuickSale(screen.bilgiler().KullaniciKodu); });
        for (int i = 0; i < 3; ++i) {
            const QString code = mix.scannedCode();
            measure(kept(scan), replayer, [&] { screen.ScanBarcode(code); });
        }
        for (int i = 0; i < 2; ++i) {
            const SaleMix::Touch choice = mix.chooseButton(screen);
            measure(kept(touch), replayer, [&] { screen.TouchProduct(choice.button, choice.adet); });
        }
        // What the screen shows must be the sale itself: a run that measured nothing stops here.
        const Money total = screen.toplam();
        if (screen.lineCount() != 5 || total <= Money())
            throw std::runtime_error("Satış ekranı fişin satırlarını göstermiyor: fiş " +
                                     std::to_string(screen.bilgiler().AdisyonId));
        const TPaymentInput input = mix.payment(screen.bilgiler().AdisyonId, total);
        bool paid = false;
        measure(kept(payment), replayer,
                [&] { paid = CompletePayment(terminal.dm, screen.bilgiler(), input).booked(); });
        if (!paid)
            throw std::runtime_error("Ödeme tamamlanmadı: fiş " + std::to_string(input.adisyonId));
    }
}

void measureBillList(pg_conn* raw, int repeats, Figure& figure, db::Query& list, int& rows) {
    const QDate thisMonth = QDate::currentDate().addDays(1 - QDate::currentDate().day());
    Replayer replayer(raw);
    for (int i = 0; i < 2 + repeats; ++i) {
        // The last 23 whole months in turn.
        const QDate first = thisMonth.addMonths(-(1 + i % 23));
        measure(i >= 2 ? &figure : nullptr, replayer,
                [&] { rows = OpenBillList(list, first, first.addMonths(1).addDays(-1)); });
    }
}

} // namespace

void runSaleFigures(const Options& options) {
    Figure scan{QStringLiteral("(1) barkod → satır, toplamlar, satırlar"), {5, 20, 1.5}, {}, {}};
    Figure touch{QStringLiteral("(2) ürün düğmesi → satır, toplamlar, satırlar"), {5, 20, 1.5}, {}, {}};
    Figure payment{QStringLiteral("(3) parçalı ödemenin tamamlanması ve kapanış"), {15, 0, 0}, {}, {}};
    Figure billList{QStringLiteral("(4) bir ayın fiş listesi"), {150, 0, 0}, {}, {}};
    Figure startUp{QStringLiteral("(5) bağlantıdan satış ekranının verisine"), {300, 0, 0}, {}, {}};

    measureStartUp(startUp, options.repeats);

    Terminal terminal;
    terminal.start();
    const double startedRss = megabytes(procStatus("VmRSS:"));
    pg_conn* raw = Replayer::connect(StatementLog::lastConnect());
    const auto closeRaw = qScopeGuard([raw] { PQfinish(raw); });
    const RunRows runRows(raw);
    walSyncs = WalSyncCounter{&terminal.dm.Conn, raw};
    const auto stopCounting = qScopeGuard([] { walSyncs.reset(); });
    {
        const auto removeRows = qScopeGuard([&runRows] { runRows.remove(); });
        measureSales(terminal, raw, options.sales, scan, touch, payment);
    }
    db::Query list(terminal.dm.Conn);
    int listRows = 0;
    measureBillList(raw, options.repeats, billList, list, listRows);
    const double listRss = megabytes(procStatus("VmRSS:"));
    billList.name += QStringLiteral(" (%1 fiş)").arg(listRows);

    printFigures({&scan, &touch, &payment, &billList, &startUp});
    std::printf("\nBellek (VmRSS): %.1f MB veritabanı açık ve satış ekranı yüklü iken, %.1f MB bir ayın fiş "
                "listesi de açıkken; en yüksek (VmHWM) %.1f MB. Hedef: 150 MB altı: %s\n",
                startedRss, listRss, megabytes(procStatus("VmHWM:")), listRss < 150 ? "tutuyor" : "TUTMUYOR");
}

} // namespace bench
