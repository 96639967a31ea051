#pragma once

#include "PreparedReport.h"

#include <QDialog>

class QLabel;
class QScrollArea;

namespace report {

// The preview of prepared pages: page by page, zoom, printing on one of the printers it was
// given and saving as PDF. Shown modally through the dialog service; questions and messages go
// through the service too.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(PreparedReport report, QStringList printers, QWidget* parent = nullptr);

    const PreparedReport& report() const { return report_; }
    int currentPage() const { return page_; }
    double zoom() const { return zoom_; }
    const QImage& shownImage() const { return shown_; }

    void showPage(int index);
    void setZoom(double zoom);
    // "Yazdır": the printer is chosen from the given names, then every page is printed.
    void printPages();
    // "PDF Kaydet": every page into a PDF file whose name the user gives.
    void savePdf();

private:
    void refresh();

    PreparedReport report_;
    QStringList printers_;
    int page_ = 0;
    double zoom_ = 1;
    QImage shown_;
    QLabel* pageLabel_;
    QLabel* view_;
    QScrollArea* scroll_;
};

} // namespace report
