/*
 * Holds one layout, its file name and the datasets by name, and lends them to the preview and
 * designer windows. Printing, PDF export and preview all go through prepare, so each run reads the
 * datasets anew instead of reusing earlier pages.
 */
#include "ReportEngine.h"

#include "LayoutFile.h"
#include "PageRenderer.h"
#include "ReportBuilder.h"
#include "ReportDesigner.h"
#include "ReportError.h"
#include "ReportPreview.h"
#include "platform/dialogs/DialogService.h"

#include <QFileInfo>

namespace report {

ReportEngine::ReportEngine()
    : today_([] { return QDate::currentDate(); }) {}

ReportDataSet& ReportEngine::registerDataSet(const QString& name, db::DataSet* data) {
    return dataSets_.add(name, data);
}

void ReportEngine::unregisterDataSet(const QString& name) {
    dataSets_.remove(name);
}

void ReportEngine::load(const QString& path) {
    // Emptied before the read, because a throw from LayoutFile::load skips the assignment below.
    layout_ = Layout();
    fileName_ = path;
    layout_ = LayoutFile::load(path);
}

void ReportEngine::save() {
    save(fileName_);
}

void ReportEngine::save(const QString& path) {
    LayoutFile::save(layout_, path);
    // Set after the write, so a save that throws keeps the earlier name.
    fileName_ = path;
}

void ReportEngine::setClock(std::function<QDate()> today) {
    today_ = std::move(today);
}

PreparedReport ReportEngine::prepare(const Layout& layout) {
    return buildReport(layout, dataSets_, today_());
}

void ReportEngine::print(const QString& printerName) {
    printReport(prepare(), printerName);
}

void ReportEngine::exportPdf(const QString& path) {
    // Qualified because the member of the same name hides the free function here.
    report::exportPdf(prepare(), path);
}

void ReportEngine::preview(const QStringList& printers, QWidget* parent) {
    ReportPreview window(prepare(), printers, parent);
    dialogs::service().execModal(window);
}

void ReportEngine::design(const QString& path, const QStringList& printers, QWidget* parent) {
    if (QFileInfo::exists(path)) {
        load(path);
    } else {
        layout_ = Layout();
        fileName_ = path;
    }
    // The designer works on this engine by reference, so the layout and file name must be set
    // before it is built.
    ReportDesigner window(*this, printers, parent);
    dialogs::service().execModal(window);
}

} // namespace report
