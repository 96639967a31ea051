// The sale on a busy café's database: how long the sales screen, the payment, the bill list and the
// start-up take through our layers, beside the floor (the same statements straight through libpq)
// and the targets. The database comes from bench/generate.sh; the rows the run adds are removed
// at the end, so that every run starts from the same data.
#include "BillListPath.h"
#include "PaymentPath.h"
#include "SalesPath.h"
#include "StatementLog.h"
#include "core/DMUnit.h"
#include "platform/ini/Home.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <thread>

using bench::Replayer;
using bench::StatementLog;
using db::Money;

namespace {

// The cashier of the generated data who signs in.
const QString Cashier = QStringLiteral("2");
const QString CashierPassword = QStringLiteral("1234");

struct Options {
    QString database = qEnvironmentVariable("TEZGO_BENCH_DB", QStringLiteral("Korvalis_Bench"));
    int sales = 300;
    int repeats = 30;
};

Options parseOptions(const QStringList& args) {
    Options options;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const auto number = [&](int& target) {
            bool ok = false;
            target = i + 1 < args.size() ? args[++i].toInt(&ok) : 0;
            if (!ok || target < 1)
                throw std::invalid_argument("--satis ve --tekrar bir pozitif tam sayı ister");
        };
        if (args[i] == u"--satis")
            number(options.sales);
        else if (args[i] == u"--tekrar")
            number(options.repeats);
        else
            throw std::invalid_argument("Kullanım: tezgo_bench [--satis N] [--tekrar N]");
    }
    return options;
}

double elapsedMs(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The value below which the given share of the samples lie (nearest rank).
double percentile(std::vector<double> samples, double share) {
    if (samples.empty())
        return NAN;
    std::sort(samples.begin(), samples.end());
    const auto rank = size_t(std::ceil(share * double(samples.size())));
    return samples[std::clamp<size_t>(rank, 1, samples.size()) - 1];
}

struct Target {
    double median = 0;
    double p99 = 0;
    double ratio = 0;
    QString text() const {
        QStringList parts{QStringLiteral("medyan ≤ %1 ms").arg(median)};
        if (p99 > 0)
            parts << QStringLiteral("p99 ≤ %1 ms").arg(p99);
        if (ratio > 0)
            parts << QStringLiteral("≤ %1× taban").arg(ratio);
        return parts.join(QStringLiteral(", "));
    }
};

struct Figure {
    QString name;
    Target target;
    std::vector<double> layer;
    std::vector<double> floor;
    // WAL flushes the server made during the timed steps, through our layers and on the floor;
    // negative while the figure does not count them.
    int64_t layerWalSyncs = -1;
    int64_t floorWalSyncs = -1;

    double ratio() const { return percentile(layer, 0.5) / percentile(floor, 0.5); }
    bool met() const {
        return percentile(layer, 0.5) <= target.median &&
               (target.p99 <= 0 || percentile(layer, 0.99) <= target.p99) &&
               (target.ratio <= 0 || ratio() <= target.ratio);
    }
};

// The server's WAL flushes so far (pg_stat_wal.wal_sync: a durable commit is one), read once the
// layer's and the floor's sessions have handed over their pending statistics: a session does so
// when it goes idle after pg_stat_force_next_flush(). The benchmark is alone on its server while
// it measures, so a difference between two readings is its own.
struct WalSyncCounter {
    db::Connection* layer = nullptr;
    pg_conn* floor = nullptr;

    int64_t read() const {
        layer->exec(QStringLiteral("SELECT pg_stat_force_next_flush()"));
        PQclear(PQexec(floor, "SELECT pg_stat_force_next_flush()"));
        PGresult* res = PQexec(floor, "SELECT wal_sync FROM pg_stat_wal");
        const bool ok = PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1;
        const int64_t syncs = ok ? std::strtoll(PQgetvalue(res, 0, 0), nullptr, 10) : 0;
        PQclear(res);
        if (!ok)
            throw std::runtime_error("pg_stat_wal okunamadı.");
        return syncs;
    }
};

// Counts for the figures measured from the point it is set; unset, nothing is counted.
std::optional<WalSyncCounter> walSyncs;

// Runs one operation through our layers while recording what they send, then the same statements
// through the replayer; both timed and kept in the figure, when there is one (not in warm-up rounds),
// with the WAL flushes of each when they are counted (read outside the timed parts).
void measure(Figure* figure, Replayer& replayer, const std::function<void()>& operation) {
    const bool countSyncs = figure && walSyncs;
    const int64_t before = countSyncs ? walSyncs->read() : 0;
    StatementLog::start();
    double layerMs = 0;
    try {
        layerMs = elapsedMs(operation);
    } catch (...) {
        StatementLog::stop();
        throw;
    }
    const Replayer::Batch batch = replayer.prepare(StatementLog::stop());
    const int64_t afterLayer = countSyncs ? walSyncs->read() : 0;
    const double floorMs = elapsedMs([&] { replayer.run(batch); });
    if (figure) {
        figure->layer.push_back(layerMs);
        figure->floor.push_back(floorMs);
    }
    if (countSyncs) {
        const int64_t afterFloor = walSyncs->read();
        figure->layerWalSyncs = std::max<int64_t>(figure->layerWalSyncs, 0) + afterLayer - before;
        figure->floorWalSyncs = std::max<int64_t>(figure->floorWalSyncs, 0) + afterFloor - afterLayer;
    }
}

QString procStatus(const char* key) {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key))
            return QString::fromLatin1(line.mid(qstrlen(key))).simplified();
    return {};
}

double megabytes(const QString& kilobytesText) {
    return kilobytesText.section(u' ', 0, 0).toDouble() / 1024.0;
}

QString machine() {
    QString cpu;
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (cpuinfo.open(QIODevice::ReadOnly))
        for (const QByteArray& line : cpuinfo.readAll().split('\n'))
            if (line.startsWith("model name")) {
                cpu = QString::fromLatin1(line.mid(line.indexOf(':') + 1)).trimmed();
                break;
            }
    QString memory;
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly))
        memory = QString::number(
            megabytes(QString::fromLatin1(meminfo.readLine()).section(u':', 1).simplified()) / 1024.0, 'f',
            1);
    return QStringLiteral("%1 çekirdek (nproc), %2, %3 GB bellek, %4")
        .arg(std::thread::hardware_concurrency())
        .arg(cpu, memory, QSysInfo::prettyProductName());
}

// Database.ini of a home folder of the benchmark's own, pointing at the benchmark database; the
// server and the password come from the environment (PGHOST, PGPORT, PGPASSFILE) as for the terminal.
void writeDatabaseIni(const QString& database) {
    const QString file = ini::homePath(QStringLiteral("Database.ini"));
    const QString section = QStringLiteral("Database");
    TDM::IniWriteEx(file, section, QStringLiteral("Server"),
                    qEnvironmentVariable("PGHOST", QStringLiteral("127.0.0.1")));
    TDM::IniWriteEx(file, section, QStringLiteral("Database"), database);
    TDM::IniWriteEx(file, section, QStringLiteral("User"),
                    qEnvironmentVariable("PGUSER", QStringLiteral("tezgo")));
    TDM::IniWriteEx(file, section, QStringLiteral("Pass"), QStringLiteral("#DEFAULT#"));
}

// The counter from connect to the sales screen's data: the sign-in window's connect and user list,
// the password check, the main window's settings and the quick-sale page with its bill and groups.
struct Terminal {
    TDM dm;
    TSalesPath sales{dm};

    Terminal() { dm.Screen = &sales; }
    ~Terminal() { dm.Screen = nullptr; }

    void start() {
        dm.ConnStr = TDM::BuildConnStr();
        dm.Conn.setConnInfo(dm.ConnStr);
        dm.Conn.setConnectTimeout(TDM::ConnectTimeoutSeconds);
        dm.Connect(true);
        sales.SignIn(Cashier, CashierPassword);
        sales.ReadSaleSettings();
        sales.RefreshSalesScreen();
    }
};

void measureStartUp(Figure& figure, int repeats) {
    const int warmUp = 3;
    for (int i = 0; i < warmUp + repeats; ++i) {
        auto terminal = std::make_unique<Terminal>();
        StatementLog::start();
        const double layerMs = elapsedMs([&] { terminal->start(); });
        const std::vector<bench::Statement> statements = StatementLog::stop();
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

void printFigures(const QList<Figure*>& figures) {
    // Widths in characters, not bytes: the names are Turkish.
    const auto row = [](const QStringList& cells) {
        static const int widths[] = {-48, 6, 9, 9, 10, 10, 6, 8, 8, 0};
        QString line;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const int width = widths[std::min<qsizetype>(i, std::size(widths) - 1)];
            line += (width < 0 ? cells[i].leftJustified(-width) : cells[i].rightJustified(width)) + u' ';
        }
        std::printf("%s\n", line.trimmed().toUtf8().constData());
    };
    const auto ms = [](double value) { return QString::number(value, 'f', 2); };
    const auto perStep = [](int64_t syncs, size_t steps) {
        return syncs < 0 || steps == 0 ? QStringLiteral("-") : QString::number(double(syncs) / steps, 'f', 2);
    };
    row({QStringLiteral("işlem"), QStringLiteral("örnek"), QStringLiteral("medyan"), QStringLiteral("p99"),
         QStringLiteral("taban med"), QStringLiteral("taban p99"), QStringLiteral("oran"),
         QStringLiteral("WAL/adım"), QStringLiteral("taban WAL"), QStringLiteral(" hedef → sonuç")});
    for (const Figure* figure : figures)
        row({figure->name, QString::number(figure->layer.size()), ms(percentile(figure->layer, 0.5)),
             ms(percentile(figure->layer, 0.99)), ms(percentile(figure->floor, 0.5)),
             ms(percentile(figure->floor, 0.99)), ms(figure->ratio()),
             perStep(figure->layerWalSyncs, figure->layer.size()),
             perStep(figure->floorWalSyncs, figure->floor.size()),
             QStringLiteral(" %1 → %2")
                 .arg(figure->target.text(),
                      figure->met() ? QStringLiteral("tutuyor") : QStringLiteral("TUTMUYOR"))});
    std::printf(
        "(süreler ms; taban: aynı deyimler doğrudan libpq ile, katmanımız olmadan; oran: medyan / taban "
        "medyanı; WAL/adım: sunucunun adım başına WAL diske yazışı, pg_stat_wal.wal_sync, yani kalıcı "
        "commit sayısı)\n");
}

} // namespace

int main(int argc, char** argv) {
    // As the terminal's own start-up does: the zone file is read once, not for every date-time.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QCoreApplication app(argc, argv);
    try {
        const Options options = parseOptions(app.arguments());
        QTemporaryDir home;
        if (!home.isValid())
            throw std::runtime_error("Geçici klasör oluşturulamadı.");
        qputenv("TEZGO_HOME", home.path().toUtf8());
        writeDatabaseIni(options.database);

        Figure scan{QStringLiteral("(1) barkod → satır, toplamlar, satırlar"), {5, 20, 1.5}, {}, {}};
        Figure touch{QStringLiteral("(2) ürün düğmesi → satır, toplamlar, satırlar"), {5, 20, 1.5}, {}, {}};
        Figure payment{QStringLiteral("(3) parçalı ödemenin tamamlanması ve kapanış"), {15, 0, 0}, {}, {}};
        Figure billList{QStringLiteral("(4) bir ayın fiş listesi"), {150, 0, 0}, {}, {}};
        Figure startUp{QStringLiteral("(5) bağlantıdan satış ekranının verisine"), {300, 0, 0}, {}, {}};

        std::printf("Tezgo kıyaslaması: veritabanı \"%s\", %s:%s\n", qPrintable(options.database),
                    qPrintable(qEnvironmentVariable("PGHOST", QStringLiteral("127.0.0.1"))),
                    qPrintable(qEnvironmentVariable("PGPORT", QStringLiteral("5432"))));
        std::printf("Makine: %s\n", qPrintable(machine()));
        std::fflush(stdout);

        measureStartUp(startUp, options.repeats);

        Terminal terminal;
        terminal.start();
        const double startedRss = megabytes(procStatus("VmRSS:"));
        pg_conn* raw = Replayer::connect(StatementLog::lastConnect());
        const auto closeRaw = qScopeGuard([raw] { PQfinish(raw); });
        const RunRows runRows(raw);
        walSyncs = WalSyncCounter{&terminal.dm.Conn, raw};
        {
            const auto removeRows = qScopeGuard([&runRows] { runRows.remove(); });
            measureSales(terminal, raw, options.sales, scan, touch, payment);
        }
        db::Query list(terminal.dm.Conn);
        int listRows = 0;
        measureBillList(raw, options.repeats, billList, list, listRows);
        const double listRss = megabytes(procStatus("VmRSS:"));
        billList.name += QStringLiteral(" (%1 fiş)").arg(listRows);

        std::printf("\n");
        printFigures({&scan, &touch, &payment, &billList, &startUp});
        std::printf(
            "\nBellek (VmRSS): %.1f MB veritabanı açık ve satış ekranı yüklü iken, %.1f MB bir ayın fiş "
            "listesi de açıkken; en yüksek (VmHWM) %.1f MB. Hedef: 150 MB altı: %s\n",
            startedRss, listRss, megabytes(procStatus("VmHWM:")), listRss < 150 ? "tutuyor" : "TUTMUYOR");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tezgo_bench: %s\n", e.what());
        return 1;
    }
}
