/*
 * Draws prepared pages with one routine, drawPage, whether the target is a picture, a PDF file or
 * a printer. Each caller works out how many device pixels make a millimetre and passes that factor
 * as k, by which the page's millimetre lengths are multiplied. Font sizes are converted to pixels
 * the same way and then back to points for the device's DPI, so text keeps its size relative to
 * the page. textOverflows shares the font and alignment helpers with the drawing code, so its
 * measurement follows what drawText does.
 */
#include "PageRenderer.h"

#include "ReportError.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace report {

namespace {

constexpr double MmPerInch = 25.4;
constexpr double PointsPerInch = 72;

// A font whose em is sizeInPoints tall on a page drawn at pixelsPerMm.
QFont pageFont(const QPaintDevice& device, const QString& family, double sizeInPoints, double pixelsPerMm) {
    QFont font(family);
    const double pixels = sizeInPoints / PointsPerInch * MmPerInch * pixelsPerMm;
    // Qt turns points into pixels with the device's logical DPI, so that DPI is divided out here.
    // 10 pt at 600 dpi (k = 23.62) is 83.3 pixels, which gives 10 pt on a 600 dpi device but 62.5
    // pt on one reporting 96. The floor of 0.1 is needed because QFont refuses sizes of zero or
    // less.
    font.setPointSizeF(std::max(0.1, pixels * PointsPerInch / device.logicalDpiY()));
    return font;
}

// Text is measured at the resolution PDF files are written in.
constexpr double MeasureDotsPerInch = 600;

// One pixel is enough, since font metrics need only the device's DPI. The image is built on the
// first call and kept; 600 dpi becomes 23622 dots per metre, which Qt rounds back to 600.
const QImage& measureDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(MeasureDotsPerInch / MmPerInch * 1000));
        image.setDotsPerMeterY(qRound(MeasureDotsPerInch / MmPerInch * 1000));
        return image;
    }();
    return device;
}

QFont objectFont(const QPaintDevice& device, const ReportObject& o, double k) {
    QFont font = pageFont(device, o.fontFamily, o.fontSize, k);
    font.setBold(o.bold);
    font.setItalic(o.italic);
    return font;
}

// Lines never get thinner than one device pixel: 0.1 mm is 2.4 pixels at 600 dpi, but 0.38 at 96
// dpi and so drawn as 1. The flat cap ends a line exactly at its end points.
QPen pen(double widthMm, double k) {
    QPen p(Qt::black, std::max(1.0, widthMm * k), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    return p;
}

// Used for both drawing and measuring, so a flag changed here changes textOverflows along with
// drawText.
int textFlags(const ReportObject& o) {
    int flags = o.hAlign == HAlign::Left     ? Qt::AlignLeft
                : o.hAlign == HAlign::Center ? Qt::AlignHCenter
                                             : Qt::AlignRight;
    flags |= o.vAlign == VAlign::Top      ? Qt::AlignTop
             : o.vAlign == VAlign::Center ? Qt::AlignVCenter
                                          : Qt::AlignBottom;
    flags |= o.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    return flags;
}

void drawFrame(QPainter& painter, const ReportObject& o, const QRectF& r, double k) {
    if (!o.frame)
        return;
    // The pen is centred on the edge, so half of the line's width falls outside r.
    painter.setPen(pen(o.lineWidth, k));
    if (o.frame & FrameLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (o.frame & FrameTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (o.frame & FrameRight)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (o.frame & FrameBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

void drawText(QPainter& painter, const ReportObject& o, const QRectF& r, double k) {
    const QFont font = objectFont(*painter.device(), o, k);
    painter.save();
    // Intersecting keeps a clip the caller has already set; replacing it would let text show
    // outside that area.
    painter.setClipRect(r, Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Padding is taken off at the left and right only; textOverflows subtracts the same amount
    // from its room.
    painter.drawText(r.adjusted(TextPadding * k, 0, -TextPadding * k, 0), textFlags(o), o.text);
    painter.restore();
    // Drawn after restore, because the text's clip would cut off the outer half of the frame
    // lines.
    drawFrame(painter, o, r, k);
}

void drawBarcode(QPainter& painter, const DrawItem& item, const QRectF& r) {
    const BarcodeShape& shape = item.barcode;
    // Also keeps the two divisions below from dividing by zero.
    if (shape.size.isEmpty())
        return;
    // The symbol is stretched to fill the object, with separate factors across and down. A symbol
    // 100 units wide in an object 300 pixels wide gives sx = 3, whatever sy is.
    const double sx = r.width() / shape.size.width();
    const double sy = r.height() / shape.size.height();
    painter.save();
    // An outline would widen the bars and narrow the gaps between them, so they are filled only.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QRectF& bar : shape.bars)
        painter.drawRect(
            QRectF(r.x() + bar.x() * sx, r.y() + bar.y() * sy, bar.width() * sx, bar.height() * sy));
    // Text is drawn with the pen, which the bars had switched off.
    painter.setPen(Qt::black);
    for (const BarcodeShape::Label& label : shape.labels) {
        // zint gives the em size in symbol units; the text keeps its proportions.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(std::max(0.1, label.fontSize * std::min(sx, sy) * PointsPerInch /
                                             painter.device()->logicalDpiY()));
        painter.setFont(font);
        const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(label.text);
        double x = r.x() + label.baseline.x() * sx;
        // drawText at a point starts the text there, so the label's x is moved back by half its
        // width or all of it. Without either flag the x is already the left end.
        if (label.align & Qt::AlignHCenter)
            x -= width / 2;
        else if (label.align & Qt::AlignRight)
            x -= width;
        painter.drawText(QPointF(x, r.y() + label.baseline.y() * sy), label.text);
    }
    painter.restore();
}

void drawImage(QPainter& painter, const QImage& image, const QRectF& r) {
    // The picture is fitted whole and centred: 200 x 100 pixels in a 40 x 40 area becomes 40 x 20,
    // with 10 left free above and below.
    const QSizeF fitted = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), fitted);
    target.moveCenter(r.center());
    painter.drawImage(target, image);
}

QPageLayout pageLayout(const Page& page) {
    // QPageSize takes the portrait size and the orientation turns it. A landscape page of 297 x
    // 210 is passed as 210 x 297 plus Landscape; passing it unturned would swap the sides twice.
    // Margins are zero because object positions count from the paper's corner.
    const QSizeF portrait = page.landscape ? page.size.transposed() : page.size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

} // namespace

bool textOverflows(const ReportObject& object) {
    if (object.kind != ObjectKind::Text || object.text.isEmpty())
        return false;
    const double k = MeasureDotsPerInch / MmPerInch;
    const QImage& device = measureDevice();
    const QFontMetricsF metrics(objectFont(device, object, k), &device);
    // The same room drawText leaves: padding off the width, none off the height.
    const QRectF room(0, 0, (object.rect.width() - 2 * TextPadding) * k, object.rect.height() * k);
    const QRectF needed = metrics.boundingRect(room, textFlags(object), object.text);
    // A hundredth of a millimetre for rounding.
    const double slack = 0.01 * k;
    return needed.width() > room.width() + slack || needed.height() > room.height() + slack;
}

void drawPage(QPainter& painter, const Page& page, double k) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Items are painted in list order, so later ones cover earlier ones.
    for (const DrawItem& item : page.items) {
        const ReportObject& o = item.object;
        const QRectF r(o.rect.x() * k, o.rect.y() * k, o.rect.width() * k, o.rect.height() * k);
        switch (o.kind) {
        case ObjectKind::Text:
            drawText(painter, o, r, k);
            break;
        case ObjectKind::Line:
            painter.setPen(pen(o.lineWidth, k));
            // A line is the diagonal of its rect: zero height makes it horizontal, zero width
            // vertical.
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case ObjectKind::Box:
            painter.setPen(pen(o.lineWidth, k));
            // Without this a brush set on the caller's painter would fill the box.
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
            break;
        case ObjectKind::Image:
            drawImage(painter, item.image, r);
            break;
        case ObjectKind::Barcode:
            drawBarcode(painter, item, r);
            break;
        }
    }
    painter.restore();
}

QImage renderPage(const Page& page, double dotsPerInch) {
    const double k = dotsPerInch / MmPerInch;
    // A 210 x 297 mm page at 96 dpi gives k = 3.78 and a picture of 794 x 1123 pixels.
    QImage image(QSize(qRound(page.size.width() * k), qRound(page.size.height() * k)), QImage::Format_RGB32);
    // pageFont divides by the device's DPI, so the image has to report the resolution it is drawn
    // at.
    image.setDotsPerMeterX(qRound(dotsPerInch / MmPerInch * 1000));
    image.setDotsPerMeterY(qRound(dotsPerInch / MmPerInch * 1000));
    // A new QImage has undefined contents.
    image.fill(Qt::white);
    QPainter painter(&image);
    drawPage(painter, page, k);
    return image;
}

void exportPdf(const PreparedReport& report, const QString& path) {
    const auto failed = [&path](const QString& why) {
        return ReportError(
            QStringLiteral("PDF dosyası yazılamadı: %1 (%2)").arg(QDir::toNativeSeparators(path), why));
    };
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a throw
    // before that leaves an old file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failed(file.errorString());
    {
        // Writer and painter live in their own block so that the PDF is finished before the file
        // is committed.
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Tezgo"));
        // Has to stay equal to MeasureDotsPerInch, or textOverflows would measure at another
        // resolution than the PDF uses.
        writer.setResolution(600);
        const double k = writer.resolution() / MmPerInch;
        QPainter painter;
        for (int i = 0; i < report.pages.size(); ++i) {
            // The layout has to be set before the page starts: before begin for the first page,
            // before newPage for the others. This is how pages of different sizes fit in one
            // document.
            writer.setPageLayout(pageLayout(report.pages[i]));
            if (i == 0 && !painter.begin(&writer))
                throw failed(QStringLiteral("sayfa hazırlanamadı"));
            if (i > 0)
                writer.newPage();
            drawPage(painter, report.pages[i], k);
        }
        painter.end();
    }
    if (!file.commit())
        throw failed(file.errorString());
}

void printReport(const PreparedReport& report, const QString& printerName) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    // The name is read back and compared, so that a printer other than the one asked for counts as
    // not found.
    if (printerName.isEmpty() || !printer.isValid() || printer.printerName() != printerName)
        throw ReportError(QStringLiteral("Yazıcı bulunamadı: %1").arg(printerName));
    // Puts the origin at the corner of the paper instead of the printable area, as drawPage
    // expects.
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("Tezgo"));
    QPainter painter;
    for (int i = 0; i < report.pages.size(); ++i) {
        printer.setPageLayout(pageLayout(report.pages[i]));
        if (i == 0 && !painter.begin(&printer))
            throw ReportError(QStringLiteral("Yazıcıya yazdırılamadı: %1").arg(printerName));
        if (i > 0)
            printer.newPage();
        drawPage(painter, report.pages[i], printer.resolution() / MmPerInch);
    }
    painter.end();
}

} // namespace report
