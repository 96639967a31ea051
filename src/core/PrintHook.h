#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
namespace db {
class DataSet;
}
namespace grid {
class DataView;
}

// One dataset a print layout reads, under the name the layouts use ("Adisyon", "MusteriListe").
struct TPrintDataSet {
    QString name{};
    db::DataSet* data = nullptr;
    // The grid that shows the dataset: the layouts print the rows it shows, in its sort order,
    // whether a filter is on or not. None: every row of the dataset.
    const grid::DataView* view = nullptr;
    // Only these columns, each under its own name; empty: every column.
    QStringList fields{};
    // Opens the dataset when a layout reads it while it is closed.
    std::function<void()> opener{};
};

// What a print command hands to the print-layout chooser. The report name selects the layouts
// offered and, through the program's table of report names, the right asked for first.
struct TPrintRequest {
    QString reportName{};
    // The chooser's heading; empty: the report name.
    QString heading{};
    QList<TPrintDataSet> dataSets{};
    QWidget* parent = nullptr;
};

// The report name of the payment window's bill layouts ("Yazdırı Düzenle").
inline const QString BillLayoutReport = QStringLiteral("AdisyonFisi");

// The print-layout chooser belongs to the reports, above this layer, so the program installs it
// for its run (hooks::Install<TPrintLayout>); the print commands of the core stay disabled while
// none is installed. Returns when the chooser has closed.
struct TPrintLayout {
    using Function = std::function<void(const TPrintRequest&)>;
};

bool PrintLayoutAvailable();
// Throws std::logic_error when no chooser is installed.
void PrintLayout(const TPrintRequest& request);
