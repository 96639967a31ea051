// Tezgo's figures on a busy café's database: how long the windows' work takes through our layers,
// beside the floor (the same statements straight through libpq) and the targets. The database
// comes from bench/generate.sh; the rows a run adds are removed at the end, so that every run
// starts from the same data. Each group of figures lives in a file of its own; --grup runs one.
#include "Figures.h"
#include "ListFigures.h"
#include "ReportFigures.h"
#include "SaleFigures.h"
#include "TerminalFigures.h"
#include "core/DMUnit.h"
#include "platform/ini/Home.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

struct Group {
    QString name;
    QString title;
    void (*run)(const bench::Options&);
};

const std::vector<Group>& groups() {
    static const std::vector<Group> all{
        {QStringLiteral("satis"), QStringLiteral("Satış"), bench::runSaleFigures},
        {QStringLiteral("rapor"), QStringLiteral("Raporlar ve kayıt listeleri"), bench::runReportFigures},
        {QStringLiteral("terminaller"), QStringLiteral("Sekiz terminal aynı anda"),
         bench::runTerminalFigures},
        {QStringLiteral("liste"), QStringLiteral("Büyük listeler ve ızgara"), bench::runListFigures},
    };
    return all;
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

} // namespace

int main(int argc, char** argv) {
    // As the terminal's own start-up does: the zone file is read once, not for every date-time.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    // The list windows and their grids are measured as they are drawn, without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        QStringList names;
        for (const Group& group : groups())
            names.append(group.name);
        const bench::Options options = bench::parseOptions(app.arguments(), names);
        QTemporaryDir home;
        if (!home.isValid())
            throw std::runtime_error("Geçici klasör oluşturulamadı.");
        qputenv("TEZGO_HOME", home.path().toUtf8());
        writeDatabaseIni(options.database);
        if (options.counter > 0)
            return bench::sellAtCounter(options);

        std::printf("Tezgo kıyaslaması: veritabanı \"%s\", %s:%s\n", qPrintable(options.database),
                    qPrintable(qEnvironmentVariable("PGHOST", QStringLiteral("127.0.0.1"))),
                    qPrintable(qEnvironmentVariable("PGPORT", QStringLiteral("5432"))));
        std::printf("Makine: %s\nYük ortalaması başta: %s\n", qPrintable(bench::machine()),
                    qPrintable(bench::load()));
        std::fflush(stdout);
        for (const Group& group : groups())
            if (options.runs(group.name)) {
                std::printf("\n== %s (--grup %s) ==\n", qPrintable(group.title), qPrintable(group.name));
                std::fflush(stdout);
                group.run(options);
            }
        std::printf("\nYük ortalaması sonda: %s\n", qPrintable(bench::load()));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tezgo_bench: %s\n", e.what());
        return 1;
    }
}
