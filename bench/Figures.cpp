/*
 * Times an operation against a floor of its own statements, then judges and prints the results.
 * measure appends one sample to a Figure's layer list and one to its floor list; percentile
 * reduces those lists to the medians and 99th percentiles that ratio, met and the table share. WAL
 * counting goes through the global walSyncs, so flushes are read only once a caller has set it.
 * The other functions parse the command line and read /proc for memory, load and the machine line.
 */
#include "Figures.h"

#include "StatementLog.h"
#include "platform/db/Connection.h"

#include <QFile>
#include <QSysInfo>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <stdexcept>
#include <thread>

namespace bench {

// Holds bare pointers that read neither frees nor closes, so both connections must stay open while
// this is set.
std::optional<WalSyncCounter> walSyncs;

Options parseOptions(const QStringList& args, const QStringList& knownGroups) {
    const std::string usage = "Kullanım: tezgo_bench [--satis N] [--tekrar N] [--sure N] [--grup " +
                              knownGroups.join(u'|').toStdString() + "]…";
    Options options;
    options.database = qEnvironmentVariable("TEZGO_BENCH_DB", QStringLiteral("Korvalis_Bench"));
    for (qsizetype i = 1; i < args.size(); ++i) {
        const auto number = [&](int& target, int least = 1) {
            // Kept before ++i moves on to the value, so that the error names the option. A missing
            // value leaves ok false and throws just like text that is no number; 0 passes for
            // --ilk-fis alone.
            const QString name = args[i];
            bool ok = false;
            target = i + 1 < args.size() ? args[++i].toInt(&ok) : 0;
            if (!ok || target < least)
                throw std::invalid_argument(name.toStdString() + " en az " + std::to_string(least) +
                                            " olan bir tam sayı ister");
        };
        if (args[i] == u"--satis")
            number(options.sales);
        else if (args[i] == u"--tekrar")
            number(options.repeats);
        else if (args[i] == u"--sure")
            number(options.seconds);
        else if (args[i] == u"--terminal")
            number(options.counter);
        else if (args[i] == u"--ilk-fis")
            number(options.firstBill, 0);
        else if (args[i] == u"--grup" && i + 1 < args.size() && knownGroups.contains(args[i + 1]))
            options.groups.append(args[++i]);
        else
            throw std::invalid_argument(usage);
    }
    return options;
}

double elapsedMs(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double percentile(std::vector<double> samples, double share) {
    // NAN stands for "no samples": the table prints it as a dash.
    if (samples.empty())
        return NAN;
    std::sort(samples.begin(), samples.end());
    // With 30 samples, 0.5 gives rank 15 and 0.99 gives ceil(29.7) = 30, so below 100 samples the
    // p99 is the slowest one. The clamp keeps a share of 0 on the first sample.
    const auto rank = size_t(std::ceil(share * double(samples.size())));
    return samples[std::clamp<size_t>(rank, 1, samples.size()) - 1];
}

QString Target::text() const {
    QStringList parts;
    if (median > 0)
        parts << QStringLiteral("medyan ≤ %1 ms").arg(median);
    if (p99 > 0)
        parts << QStringLiteral("p99 ≤ %1 ms").arg(p99);
    if (ratio > 0)
        parts << QStringLiteral("≤ %1× taban").arg(ratio);
    return parts.join(QStringLiteral(", "));
}

double Figure::ratio() const {
    return percentile(layer, 0.5) / percentile(floor, 0.5);
}

// A part of 0 passes untested, so a figure without targets is met. A set part without samples
// fails, because NAN <= x is false.
bool Figure::met() const {
    return (target.median <= 0 || percentile(layer, 0.5) <= target.median) &&
           (target.p99 <= 0 || percentile(layer, 0.99) <= target.p99) &&
           (target.ratio <= 0 || ratio() <= target.ratio);
}

int64_t WalSyncCounter::read() const {
    // Both sessions hand over before the view is read; flushes still pending in either would be
    // missed here and land in a later difference.
    layer->exec(QStringLiteral("SELECT pg_stat_force_next_flush()"));
    PQclear(PQexec(floor, "SELECT pg_stat_force_next_flush()"));
    PGresult* res = PQexec(floor, "SELECT wal_sync FROM pg_stat_wal");
    const bool ok = PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1;
    // The text belongs to res, so it is converted before PQclear.
    const int64_t syncs = ok ? std::strtoll(PQgetvalue(res, 0, 0), nullptr, 10) : 0;
    PQclear(res);
    if (!ok)
        throw std::runtime_error("pg_stat_wal okunamadı.");
    return syncs;
}

void measure(Figure* figure, Replayer& replayer, const std::function<void()>& operation) {
    const bool countSyncs = figure && walSyncs;
    // Read before recording starts: read sends a statement through the layer, which would
    // otherwise be recorded and replayed on the floor.
    const int64_t before = countSyncs ? walSyncs->read() : 0;
    StatementLog::start();
    double layerMs = 0;
    try {
        layerMs = elapsedMs(operation);
    } catch (...) {
        // A failed operation must not leave recording on for whatever runs next; the figure gets
        // no sample from it.
        StatementLog::stop();
        throw;
    }
    const Replayer::Batch batch = replayer.prepare(StatementLog::stop());
    // This one reading ends the layer's share and begins the floor's: with 10, 12 and 13 read, the
    // layer gets 2 and the floor 1.
    const int64_t afterLayer = countSyncs ? walSyncs->read() : 0;
    const double floorMs = elapsedMs([&] { replayer.run(batch); });
    if (figure) {
        figure->layer.push_back(layerMs);
        figure->floor.push_back(floorMs);
    }
    if (countSyncs) {
        const int64_t afterFloor = walSyncs->read();
        // max lifts the -1 of a figure not yet counted to 0, so a first difference of 2 gives 2
        // and not 1.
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
    // Takes the number before the first space: "204800 kB" gives 200, and the empty text of a
    // failed procStatus gives 0.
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
    // The three texts go into one arg call, so a percent sign in a CPU name is not taken for a
    // placeholder.
    return QStringLiteral("%1 çekirdek (nproc), %2, %3 GB bellek, %4")
        .arg(std::thread::hardware_concurrency())
        .arg(cpu, memory, QSysInfo::prettyProductName());
}

void printRow(const QStringList& cells, const std::vector<int>& widths) {
    QString line = QStringLiteral("|");
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // widths must not be empty, or size() - 1 wraps round. Padding does not cut: a cell longer
        // than its width pushes the rest of its row to the right.
        const int width = widths[std::min<size_t>(size_t(i), widths.size() - 1)];
        line += u' ' + (width < 0 ? cells[i].leftJustified(-width) : cells[i].rightJustified(width)) +
                QStringLiteral(" |");
    }
    std::printf("%s\n", line.toUtf8().constData());
}

void printRule(qsizetype columns, const std::vector<int>& widths) {
    QStringList rule;
    for (qsizetype i = 0; i < columns; ++i) {
        const int width = widths[std::min<size_t>(size_t(i), widths.size() - 1)];
        // Width 5 gives four dashes and a colon, width -64 gives 64 dashes.
        const int dashes = std::max(3, std::abs(width));
        // A colon on the right marks a right-aligned column.
        rule << (width < 0 ? QString(dashes, u'-') : QString(dashes - 1, u'-') + u':');
    }
    printRow(rule, widths);
}

QString verdict(bool holds) {
    return holds ? QStringLiteral("tutuyor") : QStringLiteral("TUTMUYOR");
}

void printFigures(const QList<Figure*>& figures) {
    static const std::vector<int> widths = {-64, 5, 8, 8, 9, 9, 5, 8, 9, -40};
    const auto row = [](const QStringList& cells) { printRow(cells, widths); };
    // A figure without a floor (work done in the terminal alone) shows a dash there.
    const auto ms = [](double value) {
        return std::isnan(value) ? QStringLiteral("-") : QString::number(value, 'f', 2);
    };
    // 60 flushes over 30 steps print as 2.00.
    const auto perStep = [](int64_t syncs, size_t steps) {
        return syncs < 0 || steps == 0 ? QStringLiteral("-") : QString::number(double(syncs) / steps, 'f', 2);
    };
    row({QStringLiteral("işlem"), QStringLiteral("örnek"), QStringLiteral("medyan"), QStringLiteral("p99"),
         QStringLiteral("taban med"), QStringLiteral("taban p99"), QStringLiteral("oran"),
         QStringLiteral("WAL/adım"), QStringLiteral("taban WAL"), QStringLiteral("hedef → sonuç")});
    printRule(qsizetype(widths.size()), widths);
    for (const Figure* figure : figures)
        row({figure->name, QString::number(figure->layer.size()), ms(percentile(figure->layer, 0.5)),
             ms(percentile(figure->layer, 0.99)), ms(percentile(figure->floor, 0.5)),
             ms(percentile(figure->floor, 0.99)), ms(figure->ratio()),
             perStep(figure->layerWalSyncs, figure->layer.size()),
             perStep(figure->floorWalSyncs, figure->floor.size()),
             QStringLiteral("%1 → %2").arg(figure->target.text(), verdict(figure->met()))});
    std::printf(
        "\n(süreler ms; taban: aynı deyimler doğrudan libpq ile, katmanımız olmadan; oran: medyan / taban "
        "medyanı; WAL/adım: sunucunun adım başına WAL diske yazışı, pg_stat_wal.wal_sync, yani kalıcı "
        "commit sayısı)\n");
    std::fflush(stdout);
}

QString load() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    // Only the first three fields are averages; the process counts and last process ID after them
    // are dropped.
    const QStringList fields = QString::fromLatin1(file.readAll()).split(u' ');
    return fields.size() < 3
               ? QStringLiteral("?")
               : QStringLiteral("%1 / %2 / %3 (1, 5, 15 dk)").arg(fields[0], fields[1], fields[2]);
}

} // namespace bench
