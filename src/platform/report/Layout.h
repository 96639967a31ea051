#pragma once

#include <QList>
#include <QRectF>
#include <QString>

namespace report {

// Every length of a layout is in millimetres; font sizes are in points.

// Room left between a text and the left and right edges of its object (and frame).
inline constexpr double TextPadding = 0.5;

enum class ObjectKind { Text, Line, Box, Image, Barcode };
// Auto: a valid EAN-13 (13 digits ending in their check digit) as EAN-13, any other data as
// Code 128, so that a label scans back to exactly the stored code.
enum class BarcodeKind { Ean13, Code128, Auto };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// Sides of a frame drawn around an object.
enum FrameSide { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    // Position inside the band; a line runs from the top-left to the bottom-right corner.
    QRectF rect;
    // Text: literal text with [expressions]; Barcode: the data as such a text; Image: a field
    // reference (DATASET."FIELD") holding the picture's bytes.
    QString text;
    QString format;
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 10;
    bool bold = false;
    bool italic = false;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = false;
    int frame = 0; // FrameSide flags
    double lineWidth = 0.2;
    BarcodeKind barcode = BarcodeKind::Ean13;
    bool barcodeText = true; // the human-readable digits under the bars

    bool operator==(const ReportObject&) const = default;
};

enum class BandKind {
    ReportTitle,
    PageHeader,
    PageFooter,
    MasterData,
    DetailData,
    GroupHeader,
    GroupFooter,
    Summary
};

struct Band {
    BandKind kind = BandKind::MasterData;
    QString name;
    double height = 10;
    // Master and detail bands: the registered dataset they print one band per row of.
    QString dataSet;
    // Detail bands: their rows are those whose linkField equals masterField of the master's row.
    QString masterField;
    QString linkField;
    // Group headers: the expression whose value change starts a new group.
    QString condition;
    // Master, detail and group-header bands: start a new page before the band (not on a page
    // that holds no data band yet).
    bool startNewPage = false;
    QList<ReportObject> objects;

    bool operator==(const Band&) const = default;
};

// Roll: a paper roll as wide as the page, cut after the content, so a page is as long as what it
// holds; its height is the longest piece, after which the print goes on on a new piece.
enum class Paper { A4, A5, A6, Letter, Custom, Roll };

struct PageSettings {
    Paper paper = Paper::A4;
    // Portrait width and height; set from the paper unless it is Custom or Roll.
    double width = 210;
    double height = 297;
    bool landscape = false;
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;
    // Label sheets: data bands fill the columns of a row from left to right, then the next row.
    int columns = 1;
    double columnGap = 0;

    bool isRoll() const { return paper == Paper::Roll; }
    // The sheet as printed (landscape swaps width and height); for a roll its longest piece.
    QSizeF pageSize() const;
    QRectF printableRect() const;
    double columnWidth() const;
    bool operator==(const PageSettings&) const = default;
};

// Portrait size of a standard paper; Custom and Roll have none.
QSizeF paperSize(Paper paper);

// The values a layout may hold, the same in a layout file and in the designer.
struct Range {
    double min;
    double max;
    bool contains(double v) const { return v >= min && v <= max; } // false for NaN
};
inline constexpr Range PageLengthRange{1, 5000};
inline constexpr Range MarginRange{0, 200};
inline constexpr Range BandHeightRange{0, 1000};
inline constexpr Range ObjectLengthRange{0, 5000};
inline constexpr Range FontSizeRange{1, 200};
inline constexpr Range LineWidthRange{0, 10};
inline constexpr Range ColumnRange{1, 20};

struct Layout {
    PageSettings page;
    QList<Band> bands;

    bool operator==(const Layout&) const = default;
};

// Names used in layout files and shown in the designer.
QString bandKindName(BandKind kind);  // file name: "master-data"
QString bandKindTitle(BandKind kind); // Turkish title: "Ana Veri"
QString objectKindName(ObjectKind kind);
QString objectKindTitle(ObjectKind kind);
QString paperName(Paper paper);
QString barcodeKindName(BarcodeKind kind);
QString barcodeKindTitle(BarcodeKind kind);
inline constexpr BandKind AllBandKinds[] = {
    BandKind::ReportTitle, BandKind::PageHeader,  BandKind::GroupHeader, BandKind::MasterData,
    BandKind::DetailData,  BandKind::GroupFooter, BandKind::Summary,     BandKind::PageFooter};
inline constexpr ObjectKind AllObjectKinds[] = {ObjectKind::Text, ObjectKind::Line, ObjectKind::Box,
                                                ObjectKind::Image, ObjectKind::Barcode};
inline constexpr Paper AllPapers[] = {Paper::A4,     Paper::A5,     Paper::A6,
                                      Paper::Letter, Paper::Custom, Paper::Roll};
inline constexpr BarcodeKind AllBarcodeKinds[] = {BarcodeKind::Ean13, BarcodeKind::Code128,
                                                  BarcodeKind::Auto};

} // namespace report
