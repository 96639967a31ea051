#include "SaleFigures.h"

#include "BillListPath.h"
#include "Figures.h"
#include "PaymentPath.h"
#include "StatementLog.h"
#include "Terminal.h"
#include "platform/db/Query.h"

#include <QScopeGuard>
#include <cstdio>
#include <libpq-fe.h>
#include <memory>
#include <random>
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

// A share of an amount, to two decimals, as the payment columns keep it.
Money percentOf(Money amount, int percent) {
    return Money::fromUnits(amount.units() * percent / 100).rounded(2);
}

struct Catalogue {
    QStringList barcodes;
    QStringList kiloCodes;
    QStringList accountCodes;
    QStringList accountNames;
};

Catalogue readCatalogue(TDM& dm) {
    Catalogue catalogue;
    db::Query products(dm.Conn, QStringLiteral("SELECT KODU, BARKOD, BIRIM FROM URUN ORDER BY ID"));
    products.open();
    for (products.first(); !products.eof(); products.next()) {
        catalogue.barcodes.append(products.text(QStringLiteral("BARKOD")));
        if (products.text(QStringLiteral("BIRIM")) == u"Kilo")
            catalogue.kiloCodes.append(products.text(QStringLiteral("KODU")));
    }
    db::Query customers(dm.Conn,
                        QStringLiteral("SELECT Kodu, Unvan FROM A_Musteri WHERE Grup = 'CARI' ORDER BY ID"));
    customers.open();
    for (customers.first(); !customers.eof(); customers.next()) {
        catalogue.accountCodes.append(customers.text(QStringLiteral("Kodu")));
        catalogue.accountNames.append(customers.text(QStringLiteral("Unvan")));
    }
    if (catalogue.barcodes.isEmpty() || catalogue.kiloCodes.isEmpty() || catalogue.accountCodes.isEmpty())
        throw std::runtime_error("Veritabanında kıyaslama verisi yok: önce bench/generate.sh çalıştırın.");
    return catalogue;
}

// The sales of a busy counter: each opens a quick sale, scans three barcodes (one in ten a scale
// label), touches two product buttons and is paid in cash, by card and on a customer's account.
// Every bill of the layer has a twin that the floor fills and pays with the same statements.
void measureSales(Terminal& terminal, pg_conn* raw, int sales, Figure& scan, Figure& touch, Figure& payment) {
    const Catalogue catalogue = readCatalogue(terminal.dm);
    TSalesPath& screen = terminal.sales;
    std::mt19937 random(20250101);
    const auto uniform = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // Popular products are sold far more often, as in the generated bills.
    const auto popular = [&random](int n) {
        const double u = std::uniform_real_distribution<double>(0, 1)(random);
        return std::min(n - 1, int(n * u * u * u));
    };
    const int warmUp = 20;
    for (int sale = 0; sale < warmUp + sales; ++sale) {
        const auto kept = [&sale](Figure& figure) { return sale >= warmUp ? &figure : nullptr; };
        Replayer replayer(raw);
        // The twin bill of the floor is opened by the same statements; the opening is not a figure.
        measure(nullptr, replayer, [&] { terminal.dm.NewQuickSale(screen.bilgiler().KullaniciKodu); });
        for (int i = 0; i < 3; ++i) {
            QString code = catalogue.barcodes[popular(int(catalogue.barcodes.size()))];
            if (uniform(10) == 0)
                code = QStringLiteral("20") + catalogue.kiloCodes[uniform(int(catalogue.kiloCodes.size()))] +
                       QStringLiteral("%1").arg(100 + uniform(1400), 4, 10, QChar(u'0')) +
                       QStringLiteral("7");
            measure(kept(scan), replayer, [&] { screen.ScanBarcode(code); });
        }
        for (int i = 0; i < 2; ++i) {
            screen.LoadGroupProducts(screen.groups()[uniform(int(screen.groups().size()))].Kodu);
            const int button = uniform(int(screen.products().size()));
            const Money adet = Money::fromInt(1 + uniform(2));
            measure(kept(touch), replayer, [&] { screen.TouchProduct(button, adet); });
        }
        // What the screen shows must be the sale itself: a run that measured nothing stops here.
        const Money total = screen.toplam();
        if (screen.lineCount() != 5 || total <= Money())
            throw std::runtime_error("Satış ekranı fişin satırlarını göstermiyor: fiş " +
                                     std::to_string(screen.bilgiler().AdisyonId));
        const int customer = uniform(int(catalogue.accountCodes.size()));
        TPaymentInput input;
        input.adisyonId = screen.bilgiler().AdisyonId;
        input.krediKarti = percentOf(total, 30);
        input.cari = percentOf(total, 20);
        input.nakit = total - input.krediKarti - input.cari;
        input.musteriKodu = catalogue.accountCodes[customer];
        input.musteriAdi = catalogue.accountNames[customer];
        bool paid = false;
        measure(kept(payment), replayer,
                [&] { paid = CompletePayment(terminal.dm, screen.bilgiler(), input); });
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

// Removes the bills, lines and account movements the run added, so that the next run starts from
// the generated data.
struct RunRows {
    pg_conn* raw;
    QByteArray lastBill;
    QByteArray lastMovement;

    static QByteArray scalar(pg_conn* raw, const char* sql) {
        PGresult* res = PQexec(raw, sql);
        const QByteArray value =
            PQresultStatus(res) == PGRES_TUPLES_OK ? QByteArray(PQgetvalue(res, 0, 0)) : "";
        PQclear(res);
        if (value.isEmpty())
            throw std::runtime_error(sql);
        return value;
    }

    explicit RunRows(pg_conn* conn)
        : raw(conn)
        , lastBill(scalar(raw, "SELECT COALESCE(max(ID), 0) FROM A_Adisyon"))
        , lastMovement(scalar(raw, "SELECT COALESCE(max(ID), 0) FROM A_MusIslem")) {}

    void remove() const {
        const QByteArray deletion = "DELETE FROM A_AdsSatir WHERE FISID > " + lastBill +
                                    "; DELETE FROM A_MusIslem WHERE ID > " + lastMovement +
                                    "; DELETE FROM A_Adisyon WHERE ID > " + lastBill;
        // The deletions are one unit; the clean-up of the dead rows runs on its own.
        for (const QByteArray& sql :
             {deletion, QByteArray("VACUUM (ANALYZE) A_Adisyon, A_AdsSatir, A_MusIslem")}) {
            PGresult* res = PQexec(raw, sql.constData());
            const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
            PQclear(res);
            if (!ok) {
                std::fprintf(stderr, "Kıyaslamanın eklediği satırlar silinemedi: %s", PQerrorMessage(raw));
                return;
            }
        }
    }
};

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
