/*
 * Shows a finished report one page at a time as an image and sends the same pages to a printer or
 * a PDF file. The buttons change the page or the zoom through showPage and setZoom, which clamp
 * the value and then call refresh to draw it. Printing and PDF export work from the stored report,
 * so neither the page on screen nor the zoom affects them.
 */
#include "ReportPreview.h"

#include "PageRenderer.h"
#include "ReportError.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/TouchStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace report {

namespace {

constexpr double ScreenDpi = 96;
constexpr double MinZoom = 0.25;
constexpr double MaxZoom = 4;
// Zoom moves by a factor, not a fixed amount: from 1 it goes to 1.25, then 1.5625. A step that
// would pass a limit stops on it, so stepping back from 4 gives 3.2.
constexpr double ZoomStep = 1.25;

QPushButton* commandButton(QWidget* parent, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setFont(dialogs::touch::font(12, true));
    button->setMinimumHeight(dialogs::touch::ButtonHeight);
    // In a dialog, push buttons are auto-default unless told otherwise, and Enter would then press
    // one of them.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

ReportPreview::ReportPreview(PreparedReport report, QStringList printers, QWidget* parent)
    : QDialog(parent)
    , report_(std::move(report))
    , printers_(std::move(printers))
    , pageLabel_(new QLabel(this))
    , view_(new QLabel)
    , scroll_(new QScrollArea(this)) {
    setWindowTitle(QStringLiteral("Ön İzleme"));
    setModal(true);
    resize(1024, 760);

    auto* bar = new QHBoxLayout;
    const auto add = [this, bar](const QString& text, auto slot) {
        QPushButton* b = commandButton(this, text);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    add(QStringLiteral("İlk"), [this] { showPage(0); });
    add(QStringLiteral("Önceki"), [this] { showPage(page_ - 1); });
    pageLabel_->setFont(dialogs::touch::font(12, true));
    pageLabel_->setAlignment(Qt::AlignCenter);
    pageLabel_->setMinimumWidth(130);
    bar->addWidget(pageLabel_);
    add(QStringLiteral("Sonraki"), [this] { showPage(page_ + 1); });
    add(QStringLiteral("Son"), [this] { showPage(report_.pageCount() - 1); });
    bar->addSpacing(20);
    add(QStringLiteral("Küçült"), [this] { setZoom(zoom_ / ZoomStep); });
    add(QStringLiteral("Büyüt"), [this] { setZoom(zoom_ * ZoomStep); });
    bar->addStretch();
    add(QStringLiteral("Yazdır"), [this] { printPages(); });
    add(QStringLiteral("PDF Kaydet"), [this] { savePdf(); });
    add(QStringLiteral("Kapat"), [this] { reject(); });

    view_->setAlignment(Qt::AlignCenter);
    scroll_->setWidget(view_);
    scroll_->setWidgetResizable(true);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);
    refresh();
}

void ReportPreview::showPage(int index) {
    // The buttons pass page_ - 1 and page_ + 1 unchecked and rely on this clamp. With no pages the
    // inner max keeps the upper bound at 0, since std::clamp needs bounds in order.
    page_ = std::clamp(index, 0, std::max(0, report_.pageCount() - 1));
    refresh();
}

void ReportPreview::setZoom(double zoom) {
    zoom_ = std::clamp(zoom, MinZoom, MaxZoom);
    refresh();
}

void ReportPreview::refresh() {
    // An empty report has no page 0 to index, so the image and the page label stay blank.
    if (report_.pages.isEmpty())
        return;
    // The page is rendered again at the zoomed resolution instead of scaling the old image, which
    // keeps text sharp. At zoom 1.25 that is 120 dpi.
    shown_ = renderPage(report_.pages[page_], ScreenDpi * zoom_);
    view_->setPixmap(QPixmap::fromImage(shown_));
    pageLabel_->setText(QStringLiteral("Sayfa %1 / %2").arg(page_ + 1).arg(report_.pageCount()));
}

void ReportPreview::printPages() {
    const QString printer = dialogs::service().choosePrinterOrSay(printers_);
    // An empty name means there is no printer to print on, so nothing is printed.
    if (printer.isEmpty())
        return;
    try {
        printReport(report_, printer);
    } catch (const ReportError& e) {
        dialogs::service().info(dialogs::toHtml(e.message()));
    }
}

void ReportPreview::savePdf() {
    const QString path =
        dialogs::service().saveFileName(QStringLiteral(".pdf"), QStringLiteral("PDF Dosyası|*.pdf"));
    if (path.isEmpty())
        return;
    try {
        exportPdf(report_, path);
    } catch (const ReportError& e) {
        dialogs::service().info(dialogs::toHtml(e.message()));
    }
}

} // namespace report
