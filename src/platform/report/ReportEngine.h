#pragma once

#include "Layout.h"
#include "PreparedReport.h"
#include "ReportDataSet.h"

#include <QDate>
#include <functional>

class QWidget;

namespace report {

// The report component of a program part: the datasets layouts may read, the layout loaded last,
// and the commands that prepare it, show it, print it, export it and design it. Failures throw
// ReportError (db::DbError when a dataset cannot be opened) with a Turkish message.
//
//     ReportEngine engine;
//     engine.registerDataSet("Adisyon", &bills).setRows(rowsOnScreen);
//     engine.registerDataSet("Detay", &lines);
//     engine.load(ini::homePath("rapor/12.fr3"));
//     engine.preview(printers);
class ReportEngine {
public:
    ReportEngine();

    // Datasets by user name; registering a name again replaces the dataset.
    ReportDataSet& registerDataSet(const QString& name, db::DataSet* data);
    void unregisterDataSet(const QString& name);
    DataSetRegistry& dataSets() { return dataSets_; }

    // Loads a layout file. When it fails the engine holds an empty layout, never the one before.
    void load(const QString& path);
    // Saves the layout into its file (the one loaded or saved last).
    void save();
    void save(const QString& path);
    void setLayout(const Layout& layout) { layout_ = layout; }
    const Layout& layout() const { return layout_; }
    const QString& fileName() const { return fileName_; }

    // The date [DATE] shows; the calendar date unless a clock is set.
    void setClock(std::function<QDate()> today);

    PreparedReport prepare() { return prepare(layout_); }
    // Prepares another layout (the designer's) over the same datasets.
    PreparedReport prepare(const Layout& layout);
    void print(const QString& printerName);
    void exportPdf(const QString& path);
    // Prepares the layout and shows its pages in the preview, modally through the dialog service;
    // printers are the names the preview offers for printing.
    void preview(const QStringList& printers, QWidget* parent = nullptr);
    // Opens the designer on the layout file path, modally through the dialog service; a file that
    // does not exist yet starts an empty layout that the designer saves under that name.
    void design(const QString& path, const QStringList& printers, QWidget* parent = nullptr);

private:
    DataSetRegistry dataSets_;
    Layout layout_;
    QString fileName_;
    std::function<QDate()> today_;
};

} // namespace report
