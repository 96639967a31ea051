/*
 * Works out the room a page leaves for its bands and gives the words that stand for the layout's
 * enums. The sizes build on one another: the sheet after rotation, then the rectangle inside the
 * margins, then the width of one column. The name functions return the words that LayoutFile
 * writes and matches when it reads, the title functions Turkish words for display. Nothing here
 * holds state; the page functions work from the PageSettings they are called on.
 */
#include "Layout.h"

#include <algorithm>

namespace report {

// Custom and Roll give a default QSizeF, which is not valid; LayoutEditor::setPage and the layout
// file's reader test isValid() to decide whether to replace the page's own width and height.
QSizeF paperSize(Paper paper) {
    switch (paper) {
    case Paper::A4:
        return {210, 297};
    case Paper::A5:
        return {148, 210};
    case Paper::A6:
        return {105, 148};
    case Paper::Letter:
        return {215.9, 279.4};
    case Paper::Custom:
    case Paper::Roll:
        break;
    }
    return {};
}

QSizeF PageSettings::pageSize() const {
    return landscape ? QSizeF(height, width) : QSizeF(width, height);
}

// Margins belong to the sheet as printed and do not turn with it: A4 landscape with margins of 10
// gives 277 by 190 at (10, 10). Margins larger than the sheet give a size of 0, not a negative
// one.
QRectF PageSettings::printableRect() const {
    const QSizeF size = pageSize();
    return QRectF(marginLeft, marginTop, std::max(0.0, size.width() - marginLeft - marginRight),
                  std::max(0.0, size.height() - marginTop - marginBottom));
}

// n columns have n - 1 gaps between them: 190 mm with 3 columns and a gap of 5 gives (190 - 10) /
// 3 = 60. A column count below 1 counts as 1, which also keeps the divisor above 0.
double PageSettings::columnWidth() const {
    const int n = std::max(1, columns);
    return std::max(0.0, (printableRect().width() - (n - 1) * columnGap) / n);
}

// Saved files hold these words in a band's kind attribute, so changing one makes files with the
// old word fail to load.
QString bandKindName(BandKind kind) {
    switch (kind) {
    case BandKind::ReportTitle:
        return QStringLiteral("report-title");
    case BandKind::PageHeader:
        return QStringLiteral("page-header");
    case BandKind::PageFooter:
        return QStringLiteral("page-footer");
    case BandKind::MasterData:
        return QStringLiteral("master-data");
    case BandKind::DetailData:
        return QStringLiteral("detail-data");
    case BandKind::GroupHeader:
        return QStringLiteral("group-header");
    case BandKind::GroupFooter:
        return QStringLiteral("group-footer");
    case BandKind::Summary:
        return QStringLiteral("summary");
    }
    return {};
}

QString bandKindTitle(BandKind kind) {
    switch (kind) {
    case BandKind::ReportTitle:
        return QStringLiteral("Rapor Başlığı");
    case BandKind::PageHeader:
        return QStringLiteral("Sayfa Başlığı");
    case BandKind::PageFooter:
        return QStringLiteral("Sayfa Altlığı");
    case BandKind::MasterData:
        return QStringLiteral("Ana Veri");
    case BandKind::DetailData:
        return QStringLiteral("Detay Veri");
    case BandKind::GroupHeader:
        return QStringLiteral("Grup Başlığı");
    case BandKind::GroupFooter:
        return QStringLiteral("Grup Altlığı");
    case BandKind::Summary:
        return QStringLiteral("Rapor Özeti");
    }
    return {};
}

// The word becomes the object's XML element name, so it has to be a valid one, without spaces.
QString objectKindName(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::Text:
        return QStringLiteral("text");
    case ObjectKind::Line:
        return QStringLiteral("line");
    case ObjectKind::Box:
        return QStringLiteral("box");
    case ObjectKind::Image:
        return QStringLiteral("image");
    case ObjectKind::Barcode:
        return QStringLiteral("barcode");
    }
    return {};
}

QString objectKindTitle(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::Text:
        return QStringLiteral("Metin");
    case ObjectKind::Line:
        return QStringLiteral("Çizgi");
    case ObjectKind::Box:
        return QStringLiteral("Kutu");
    case ObjectKind::Image:
        return QStringLiteral("Resim");
    case ObjectKind::Barcode:
        return QStringLiteral("Barkod");
    }
    return {};
}

QString paperName(Paper paper) {
    switch (paper) {
    case Paper::A4:
        return QStringLiteral("A4");
    case Paper::A5:
        return QStringLiteral("A5");
    case Paper::A6:
        return QStringLiteral("A6");
    case Paper::Letter:
        return QStringLiteral("Letter");
    case Paper::Custom:
        return QStringLiteral("custom");
    case Paper::Roll:
        return QStringLiteral("roll");
    }
    return {};
}

QString barcodeKindName(BarcodeKind kind) {
    switch (kind) {
    case BarcodeKind::Ean13:
        return QStringLiteral("ean13");
    case BarcodeKind::Code128:
        return QStringLiteral("code128");
    case BarcodeKind::Auto:
        return QStringLiteral("auto");
    }
    return {};
}

QString barcodeKindTitle(BarcodeKind kind) {
    switch (kind) {
    case BarcodeKind::Ean13:
        return QStringLiteral("EAN-13");
    case BarcodeKind::Code128:
        return QStringLiteral("Code 128");
    case BarcodeKind::Auto:
        return QStringLiteral("EAN-13 ya da Code 128");
    }
    return {};
}

} // namespace report
