#include "TerminalFigures.h"

#include "Figures.h"
#include "PaymentPath.h"
#include "RunRows.h"
#include "SaleMix.h"
#include "StatementLog.h"
#include "Terminal.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>

using db::Money;

namespace bench {

namespace {

// The line steps and the payment, as a counter reports them.
const QByteArray ScanStep = "barkod";
const QByteArray TouchStep = "dugme";
const QByteArray PaymentStep = "odeme";

// Bills left waiting in the quick-sale list at most, so that the list stays the size of a busy
// counter's.
const int MaxWaitingBills = 16;

// What one counter does, told to the starting process line by line once the selling is over:
//   A <step> <ms>                       a step that wrote, and its time
//   S <bill> <line> <product> <qty> <0|1>  a line written (1: on a bill another counter opened)
//   K                                   a line step that found its bill closed and wrote nothing
//   O                                   a payment that found its bill paid at another counter
//   T                                   a payment that found the bill's total changed meanwhile
//   E <sqlstate|-> <message>            an error the window would have shown
//   Z <first> <last>                    when it sold, in milliseconds since the epoch
class Counter {
public:
    Counter(Terminal& terminal, SaleMix& mix, int firstBill)
        : terminal_(terminal)
        , screen_(terminal.sales)
        , mix_(mix)
        , firstBill_(firstBill) {}

    // One customer at the counter: a new quick sale, or a bill waiting in the quick-sale list
    // taken up for more orders (and perhaps paid), as the cashier touches it in the list.
    void serveCustomer() {
        try {
            screen_.LoadQuickSales();
            QList<int> waiting;
            for (const int id : screen_.quickSaleIds())
                if (id > firstBill_)
                    waiting.append(id);
            if (!waiting.isEmpty() && mix_.uniform(3) == 0) {
                // The cashier touches one of the list's top rows: the newest bills.
                const int row = mix_.uniform(std::min(3, int(waiting.size())));
                screen_.ShowBill(QString::number(waiting[row]), screen_.bilgiler().HizliSatisDepartmani);
                scan();
                touch();
                if (mix_.uniform(2) == 0)
                    pay();
                return;
            }
            terminal_.dm.NewQuickSale(screen_.bilgiler().KullaniciKodu);
            own_.insert(screen_.bilgiler().AdisyonId);
            for (int i = 0; i < 3; ++i)
                scan();
            for (int i = 0; i < 2; ++i)
                touch();
            // One customer in four is still ordering: the bill waits in the list, for every counter.
            if (waiting.size() >= MaxWaitingBills || mix_.uniform(4) != 0)
                pay();
        } catch (const db::DbError& e) {
            error(e.sqlState(), e.message());
        } catch (const std::exception& e) {
            error(QStringLiteral("-"), QString::fromStdString(e.what()));
        }
    }

    const QByteArray& report() const { return report_; }
    // Steps are timed from here on; the lines written before are reported all the same.
    void startTiming() { timing_ = true; }
    void finish(qint64 started, qint64 ended) {
        report_ += "Z " + QByteArray::number(started) + ' ' + QByteArray::number(ended) + '\n';
    }

private:
    void scan() {
        const QString code = mix_.scannedCode();
        lineStep(ScanStep, [&] { return screen_.ScanBarcode(code); });
    }

    void touch() {
        const SaleMix::Touch choice = mix_.chooseButton(screen_);
        lineStep(TouchStep, [&] { return screen_.TouchProduct(choice.button, choice.adet); });
    }

    void lineStep(const QByteArray& step, const std::function<TSalesPath::Line()>& work) {
        TSalesPath::Line line;
        const double ms = elapsedMs([&] { line = work(); });
        if (!line.Acik) {
            report_ += "K\n";
            return;
        }
        timed(step, ms);
        report_ += "S " + QByteArray::number(line.AdisyonId) + ' ' + QByteArray::number(line.SatirId) + ' ' +
                   line.UrunKodu.toUtf8() + ' ' + line.Adet.toPlainString().toLatin1() + ' ' +
                   (own_.contains(line.AdisyonId) ? '0' : '1') + '\n';
    }

    void pay() {
        const int id = screen_.bilgiler().AdisyonId;
        Money total = screen_.toplam();
        // A changed total is shown by the window and taken by the cashier; after three changes the
        // bill is left waiting in the list for a quieter moment.
        for (int attempt = 0; attempt < 3 && total > Money(); ++attempt) {
            const TPaymentInput input = mix_.payment(id, total);
            TPaymentResult result;
            const double ms =
                elapsedMs([&] { result = CompletePayment(terminal_.dm, screen_.bilgiler(), input); });
            switch (result.Sonuc) {
            case TOdemeKaydi::Kaydedildi:
                timed(PaymentStep, ms);
                return;
            case TOdemeKaydi::OdemeAlinmis:
                report_ += "O\n";
                return;
            case TOdemeKaydi::TutarTutmuyor:
                report_ += "T\n";
                total = result.Toplam;
                continue;
            default:
                error(QStringLiteral("-"),
                      QStringLiteral("Ödeme reddedildi (%1): fiş %2").arg(result.Sonuc).arg(id));
                return;
            }
        }
    }

    void timed(const QByteArray& step, double ms) {
        if (!timing_)
            return;
        report_ += "A " + step + ' ' + QByteArray::number(ms, 'f', 3) + '\n';
    }

    void error(const QString& sqlState, const QString& message) {
        report_ += "E " + sqlState.toUtf8() + ' ' + message.simplified().toUtf8() + '\n';
    }

    Terminal& terminal_;
    TSalesPath& screen_;
    SaleMix& mix_;
    const int firstBill_;
    QSet<int> own_;
    QByteArray report_;
    bool timing_ = false;
};

// A line the counters wrote, as they reported it.
struct WrittenLine {
    QByteArray bill;
    QByteArray line;
    QByteArray product;
    QByteArray quantity;
};

// What the counters of one run reported, together.
struct CountersReport {
    std::map<QByteArray, std::vector<double>> steps;
    std::vector<WrittenLine> lines;
    int linesOnOthersBills = 0;
    int closedBillSteps = 0;
    int paidElsewhere = 0;
    int changedTotals = 0;
    QList<QByteArray> errors;
    // The span in which every counter was selling, in milliseconds.
    qint64 lastStart = 0;
    qint64 firstEnd = std::numeric_limits<qint64>::max();

    void read(const QByteArray& output) {
        for (const QByteArray& row : output.split('\n')) {
            const QList<QByteArray> f = row.split(' ');
            if (f[0] == "A" && f.size() == 3)
                steps[f[1]].push_back(f[2].toDouble());
            else if (f[0] == "S" && f.size() == 6) {
                lines.push_back({f[1], f[2], f[3], f[4]});
                linesOnOthersBills += f[5] == "1";
            } else if (f[0] == "K")
                ++closedBillSteps;
            else if (f[0] == "O")
                ++paidElsewhere;
            else if (f[0] == "T")
                ++changedTotals;
            else if (f[0] == "E")
                errors.append(row.mid(2));
            else if (f[0] == "Z" && f.size() == 3) {
                lastStart = std::max(lastStart, f[1].toLongLong());
                firstEnd = std::min(firstEnd, f[2].toLongLong());
            }
        }
    }

    const std::vector<double>& samples(const QByteArray& step) const {
        static const std::vector<double> none;
        const auto found = steps.find(step);
        return found == steps.end() ? none : found->second;
    }

    double togetherSeconds() const { return std::max<qint64>(firstEnd - lastStart, 0) / 1000.0; }

    int deadlockErrors() const {
        int count = 0;
        for (const QByteArray& e : errors)
            count += e.startsWith("40P01");
        return count;
    }
};

// Starts the counters, lets them all sell from the same moment and gathers their reports.
CountersReport runCounters(int counters, const Options& options, int firstBill) {
    std::vector<std::unique_ptr<QProcess>> processes;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TEZGO_BENCH_DB"), options.database);
    const auto stopAll = qScopeGuard([&processes] {
        for (const auto& process : processes)
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
    });
    const auto failed = [](QProcess& process, const char* what) {
        return std::runtime_error(std::string("Terminal süreci ") + what + ": " +
                                  process.readAllStandardError().trimmed().toStdString());
    };
    for (int n = 1; n <= counters; ++n) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--terminal"), QString::number(n), QStringLiteral("--sure"),
                        QString::number(options.seconds), QStringLiteral("--ilk-fis"),
                        QString::number(firstBill)});
        processes.push_back(std::move(process));
    }
    for (const auto& process : processes)
        while (!process->canReadLine())
            if (!process->waitForReadyRead(60000))
                throw failed(*process, "hazır olmadı");
    for (const auto& process : processes) {
        if (process->readLine().trimmed() != "HAZIR")
            throw failed(*process, "beklenmeyen yanıt verdi");
        process->write("BASLA\n");
        if (!process->waitForBytesWritten(10000))
            throw failed(*process, "başlatılamadı");
        process->closeWriteChannel();
    }
    CountersReport report;
    for (const auto& process : processes) {
        if (!process->waitForFinished((options.seconds + 120) * 1000) ||
            process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
            throw failed(*process, "satışı bitiremedi");
        report.read(process->readAllStandardOutput());
    }
    return report;
}

int64_t scalar(db::Connection& conn, const QString& sql) {
    db::Query query(conn, sql);
    query.open();
    return query.value(0).toInt64();
}

// The other client sessions on the benchmark database.
int64_t otherSessions(db::Connection& conn) {
    return scalar(conn,
                  QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                 "AND backend_type = 'client backend' AND pid <> pg_backend_pid()"));
}

// The counters' sessions end a moment after their processes, and only then have they handed over
// their statistics.
void waitForSessionsToEnd(db::Connection& conn, int64_t others) {
    for (int i = 0; i < 100 && otherSessions(conn) > others; ++i)
        QThread::msleep(100);
}

int64_t deadlocks(db::Connection& conn) {
    return scalar(
        conn, QStringLiteral("SELECT deadlocks FROM pg_stat_database WHERE datname = current_database()"));
}

QString arrayText(const std::vector<WrittenLine>& lines, QByteArray WrittenLine::*field) {
    QByteArray text = "{";
    for (const WrittenLine& line : lines)
        text += '"' + line.*field + "\",";
    if (text.size() > 1)
        text.chop(1);
    return QString::fromUtf8(text + '}');
}

// The lines the counters said they wrote beside the run's lines on the server: lost (not there
// as reported), reported twice, and on the server without a report.
struct LineCheck {
    int64_t written = 0;
    int64_t lost = 0;
    int64_t twice = 0;
    int64_t unreported = 0;

    bool holds() const { return lost == 0 && twice == 0 && unreported == 0; }
};

LineCheck checkLines(db::Connection& conn, const std::vector<WrittenLine>& lines, const RunRows& run) {
    db::Query query(
        conn,
        QStringLiteral(
            "WITH reported AS (SELECT * FROM unnest(:FISID::integer[], :ID::integer[], :URUNKODU::text[], "
            ":ADET::numeric[]) AS r(FISID, ID, URUNKODU, ADET)) "
            "SELECT (SELECT count(*) FROM reported), "
            "(SELECT count(*) FROM reported r WHERE NOT EXISTS (SELECT 1 FROM A_AdsSatir s WHERE s.ID = r.ID "
            "AND s.FISID = r.FISID AND s.URUNKODU = r.URUNKODU AND s.ADET = r.ADET)), "
            "(SELECT count(*) - count(DISTINCT ID) FROM reported), "
            "(SELECT count(*) FROM A_AdsSatir s WHERE s.ID > :ILKSATIR AND NOT EXISTS "
            "(SELECT 1 FROM reported r WHERE r.ID = s.ID))"));
    query.setParam(QStringLiteral("FISID"), arrayText(lines, &WrittenLine::bill));
    query.setParam(QStringLiteral("ID"), arrayText(lines, &WrittenLine::line));
    query.setParam(QStringLiteral("URUNKODU"), arrayText(lines, &WrittenLine::product));
    query.setParam(QStringLiteral("ADET"), arrayText(lines, &WrittenLine::quantity));
    query.setParam(QStringLiteral("ILKSATIR"), run.lastLine());
    query.open();
    return {query.value(0).toInt64(), query.value(1).toInt64(), query.value(2).toInt64(),
            query.value(3).toInt64()};
}

// The run's bills whose stored amounts are not those of their lines: the subtotal, discount,
// base and VAT their sums, every line's amount its quantity times its price, the total the
// subtotal less the discount plus the service charge; a closed bill's payments add up to its
// total and its account movement (one at most) to its account share.
struct TotalsCheck {
    int64_t bills = 0;
    int64_t closed = 0;
    QStringList wrong;

    bool holds() const { return bills > 0 && wrong.isEmpty(); }
};

TotalsCheck checkTotals(db::Connection& conn, const RunRows& run) {
    db::Query query(
        conn,
        QStringLiteral(
            "SELECT a.ID, a.KSAATI IS NOT NULL AS KAPALI, "
            "a.STOPLAM = COALESCE(l.TUTAR, 0) AND a.INDTOPLAM = COALESCE(l.ISKONTO, 0) "
            "AND a.MATRAH = COALESCE(l.MATRAH, 0) AND a.KDV = round(COALESCE(l.KDV, 0), 0) "
            "AND a.TOPLAM = round(a.STOPLAM - a.INDTOPLAM + a.SERVISTUTAR, 2) AND COALESCE(l.YANLIS, 0) = 0 "
            "AND (a.KSAATI IS NULL OR (a.ONAKIT + a.OKK + a.OTICKET + a.OACIK + a.MUSTERIBAKIYE = a.TOPLAM "
            "AND COALESCE(m.BORC, 0) = a.MUSTERIBAKIYE AND COALESCE(m.ADET, 0) <= 1)) AS TUTARLI "
            "FROM A_Adisyon a "
            "LEFT JOIN (SELECT FISID, sum(TUTAR) AS TUTAR, sum(IskontaTutar) AS ISKONTO, "
            "sum(KDVHaricTutar) AS MATRAH, sum(KdvTutari) AS KDV, count(*) FILTER (WHERE TUTAR IS DISTINCT "
            "FROM round_half_even(ADET * BIRIMFIYAT, 4)) AS YANLIS FROM A_AdsSatir WHERE FISID > :ILKFIS "
            "GROUP BY FISID) l ON l.FISID = a.ID "
            "LEFT JOIN (SELECT ACOUNTER, sum(BORC) AS BORC, count(*) AS ADET FROM A_MusIslem WHERE ID > "
            ":ILKHAREKET GROUP BY ACOUNTER) m ON m.ACOUNTER = a.ID "
            "WHERE a.ID > :ILKFIS ORDER BY a.ID"));
    query.setParam(QStringLiteral("ILKFIS"), run.lastBill());
    query.setParam(QStringLiteral("ILKHAREKET"), run.lastMovement());
    query.open();
    TotalsCheck check;
    for (query.first(); !query.eof(); query.next()) {
        ++check.bills;
        check.closed += query.value(1).toBool();
        if (!query.value(2).toBool())
            check.wrong.append(query.text(QStringLiteral("ID")));
    }
    return check;
}

void printSteps(const CountersReport& alone, const CountersReport& together, int seconds) {
    static const std::vector<int> widths = {-36, 8, 8, 8, 8, 8, 8, 6, 0};
    const auto row = [](const QStringList& cells) { printRow(cells, widths); };
    const auto ms = [](double value) { return QString::number(value, 'f', 2); };
    row({QStringLiteral("adım"), QStringLiteral("1: örnek"), QStringLiteral("medyan"), QStringLiteral("p99"),
         QStringLiteral("8: örnek"), QStringLiteral("medyan"), QStringLiteral("p99"), QStringLiteral("p99 ×"),
         QStringLiteral(" hedef → sonuç")});
    printRule(9, widths);
    const struct {
        QByteArray step;
        QString name;
        bool lineStep;
    } steps[] = {{ScanStep, QStringLiteral("(6) barkod → satır, toplamlar"), true},
                 {TouchStep, QStringLiteral("(7) ürün düğmesi → satır, toplamlar"), true},
                 {PaymentStep, QStringLiteral("(8) parçalı ödeme ve kapanış"), false}};
    for (const auto& step : steps) {
        const std::vector<double>& one = alone.samples(step.step);
        const std::vector<double>& eight = together.samples(step.step);
        const double ratio = percentile(eight, 0.99) / percentile(one, 0.99);
        row({step.name, QString::number(one.size()), ms(percentile(one, 0.5)), ms(percentile(one, 0.99)),
             QString::number(eight.size()), ms(percentile(eight, 0.5)), ms(percentile(eight, 0.99)),
             ms(ratio),
             step.lineStep ? QStringLiteral(" p99 ≤ 3× tek terminal → ") + verdict(ratio <= 3)
                           : QStringLiteral(" (hedef yok)")});
    }
    const auto perSecond = [seconds](const CountersReport& report) {
        const size_t lines = report.samples(ScanStep).size() + report.samples(TouchStep).size();
        return QString::number(double(lines) / seconds, 'f', 0);
    };
    std::printf(
        "(süreler ms; 1: tek terminal, 8: sekiz terminal aynı anda, %d s, sekizinin birlikte sattığı süre "
        "%.1f s; saniyede yazılan satır: %s tek, %s sekiz)\n",
        seconds, together.togetherSeconds(), qPrintable(perSecond(alone)), qPrintable(perSecond(together)));
}

} // namespace

int sellAtCounter(const Options& options) {
    Terminal terminal;
    terminal.start(Terminal::cashierOf(options.counter));
    SaleMix mix(terminal.dm, 20250101 + unsigned(options.counter));
    Counter counter(terminal, mix, options.firstBill);
    // A new session reads the tables' descriptions on first use: not part of a step's time.
    for (int i = 0; i < 5; ++i)
        counter.serveCustomer();
    counter.startTiming();
    std::printf("HAZIR\n");
    std::fflush(stdout);
    char go[16];
    if (!std::fgets(go, sizeof go, stdin))
        return 1;
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(options.seconds);
    while (std::chrono::steady_clock::now() < end)
        counter.serveCustomer();
    counter.finish(started, QDateTime::currentMSecsSinceEpoch());
    std::fwrite(counter.report().constData(), 1, size_t(counter.report().size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

void runTerminalFigures(const Options& options) {
    // The starting process's own session: the marks, the statistics and the checks.
    Terminal checker;
    checker.start();
    db::Connection& conn = checker.dm.Conn;
    pg_conn* raw = Replayer::connect(StatementLog::lastConnect());
    const auto closeRaw = qScopeGuard([raw] { PQfinish(raw); });
    const RunRows run(raw);
    const auto removeRows = qScopeGuard([&run] { run.remove(); });
    const int64_t others = otherSessions(conn);

    const QString loadBefore = load();
    const CountersReport alone = runCounters(1, options, run.lastBill());
    waitForSessionsToEnd(conn, others);
    const int64_t deadlocksBefore = deadlocks(conn);
    const CountersReport together = runCounters(8, options, run.lastBill());
    waitForSessionsToEnd(conn, others);
    const int64_t serverDeadlocks = deadlocks(conn) - deadlocksBefore;
    const QString loadAfter = load();

    std::vector<WrittenLine> lines = alone.lines;
    lines.insert(lines.end(), together.lines.begin(), together.lines.end());
    const LineCheck lineCheck = checkLines(conn, lines, run);
    const TotalsCheck totals = checkTotals(conn, run);

    std::printf(
        "Sekiz terminal aynı anda satışta, her biri kendi sürecinde, bağlantısında ve kasiyeriyle; "
        "bekleyen fişleri hızlı satış listesinden başka terminaller de alır, satar ve öder. Makinenin "
        "yük ortalaması başta %s, sonda %s.\n",
        qPrintable(loadBefore), qPrintable(loadAfter));
    printSteps(alone, together, options.seconds);
    const int errors = int(alone.errors.size() + together.errors.size());
    const int deadlockErrors = alone.deadlockErrors() + together.deadlockErrors();
    std::printf(
        "\nKilitlenme ve hata yok: sunucunun kilitlenme sayacı +%lld, kilitlenme hatası %d, başka hata "
        "%d → %s\n",
        static_cast<long long>(serverDeadlocks), deadlockErrors, errors - deadlockErrors,
        qPrintable(verdict(serverDeadlocks == 0 && errors == 0)));
    for (const QByteArray& error : alone.errors.mid(0, 5) + together.errors.mid(0, 5))
        std::printf("  hata: %s\n", error.constData());
    std::printf("Kaybolan ya da çift satır yok: %lld satır yazıldı; kaybolan %lld, iki kez bildirilen %lld, "
                "bildirilmeden sunucuda olan %lld → %s\n",
                static_cast<long long>(lineCheck.written), static_cast<long long>(lineCheck.lost),
                static_cast<long long>(lineCheck.twice), static_cast<long long>(lineCheck.unreported),
                qPrintable(verdict(lineCheck.holds())));
    std::printf(
        "Her fişin toplamları satırlarının toplamına eşit (kapananlarda ödemeler de toplama): %lld fiş "
        "(%lld kapalı), uymayan %lld%s → %s\n",
        static_cast<long long>(totals.bills), static_cast<long long>(totals.closed),
        static_cast<long long>(totals.wrong.size()),
        totals.wrong.isEmpty()
            ? ""
            : qPrintable(QStringLiteral(" (fiş %1)").arg(totals.wrong.mid(0, 10).join(u' '))),
        qPrintable(verdict(totals.holds())));
    std::printf(
        "Ortak fişler (sekiz terminalde): %d satır başka terminalin açtığı fişe yazıldı; %d satır adımı "
        "fişi başka terminalde kapanmış buldu ve yazmadı; %d ödeme fişi başka terminalde ödenmiş "
        "buldu; %d ödeme tutarın arada değiştiğini buldu ve yeni tutarla yapıldı\n",
        together.linesOnOthersBills, together.closedBillSteps, together.paidElsewhere,
        together.changedTotals);
}

} // namespace bench
