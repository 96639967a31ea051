#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct pg_conn;

namespace db {
class Connection;
}

namespace bench {

class Replayer;

// What the command line asks for.
struct Options {
    QString database;
    int sales = 300;
    int repeats = 30;
    // Seconds the counters sell for when several sell at once.
    int seconds = 30;
    // The groups of figures to run; empty for all.
    QStringList groups;
    // Set in a process started as one of those counters: its number (1 to 8) and the last bill
    // before the run (bills after it are the run's).
    int counter = 0;
    int firstBill = 0;

    bool runs(const QString& group) const { return groups.isEmpty() || groups.contains(group); }
};

// Throws std::invalid_argument with the usage when the arguments are wrong; a group must be one
// of knownGroups.
Options parseOptions(const QStringList& args, const QStringList& knownGroups);

double elapsedMs(const std::function<void()>& work);

// The value below which the given share of the samples lie (nearest rank).
double percentile(std::vector<double> samples, double share);

// A part that is 0 is no target: a list two years long has only its ratio to the floor.
struct Target {
    double median = 0;
    double p99 = 0;
    double ratio = 0;
    QString text() const;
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

    double ratio() const;
    bool met() const;
};

// The server's WAL flushes so far (pg_stat_wal.wal_sync: a durable commit is one), read once the
// layer's and the floor's sessions have handed over their pending statistics: a session does so
// when it goes idle after pg_stat_force_next_flush(). The benchmark is alone on its server while
// it measures, so a difference between two readings is its own.
struct WalSyncCounter {
    db::Connection* layer = nullptr;
    pg_conn* floor = nullptr;

    int64_t read() const;
};

// Counts for the figures measured from the point it is set; unset, nothing is counted.
extern std::optional<WalSyncCounter> walSyncs;

// Runs one operation through our layers while recording what they send, then the same statements
// through the replayer; both timed and kept in the figure, when there is one (not in warm-up rounds),
// with the WAL flushes of each when they are counted (read outside the timed parts).
void measure(Figure* figure, Replayer& replayer, const std::function<void()>& operation);

// A line of /proc/self/status after its key ("VmRSS:"), and such a value in megabytes.
QString procStatus(const char* key);
double megabytes(const QString& kilobytesText);

// The machine in one line: cores, CPU, memory, system.
QString machine();

// One row of a Markdown table: each cell padded to its width in characters, not bytes (the texts
// are Turkish), so that it also reads as columns in a terminal; left-aligned for a negative width;
// the last width serves every further cell.
void printRow(const QStringList& cells, const std::vector<int>& widths);
// The line under a table's head that makes it a Markdown table.
void printRule(qsizetype columns, const std::vector<int>& widths);
// Whether a target holds, as the tables say it.
QString verdict(bool holds);

// The load average of the machine over 1, 5 and 15 minutes: a busy machine makes every figure
// slower.
QString load();

// The figures as a Markdown table, each beside its floor and target.
void printFigures(const QList<Figure*>& figures);

} // namespace bench
