/*
 * Changes a layout held by value through small edits addressed by band and object index.
 * Rectangles passed in for objects go through kept(), which snaps them and fits them to the width
 * bandWidth() gives for the band. Apart from the position given to addBand, indexes are used as
 * they come, so they must exist. Adding, moving or removing can shift other indexes, so a caller
 * should go on with the returned one. Edits set the modified flag, which setSaved() clears.
 */
#include "LayoutEditor.h"

#include <algorithm>
#include <cmath>

namespace report {

LayoutEditor::LayoutEditor(Layout layout)
    : layout_(std::move(layout)) {}

// Goes to the nearest multiple of 0.5, halves away from zero: 3.3 gives round(6.6) * 0.5 = 3.5.
double LayoutEditor::snap(double v) {
    return std::round(v / Snap) * Snap;
}

void LayoutEditor::setPage(const PageSettings& page) {
    layout_.page = page;
    // A standard paper overrides the width and height passed in; Custom and Roll have no valid
    // size here and keep them.
    if (const QSizeF standard = paperSize(page.paper); standard.isValid()) {
        layout_.page.width = standard.width();
        layout_.page.height = standard.height();
    }
    layout_.page.columns = std::max(1, page.columns);
    modified_ = true;
}

int LayoutEditor::addBand(BandKind kind, int after) {
    Band band;
    band.kind = kind;
    band.height = kind == BandKind::MasterData || kind == BandKind::DetailData ? 6 : 10;
    // With 3 bands, after = 0 inserts at 1, while -1 or 3 appends at 3.
    const int index = after < 0 || after >= layout_.bands.size() ? int(layout_.bands.size()) : after + 1;
    layout_.bands.insert(index, band);
    modified_ = true;
    return index;
}

void LayoutEditor::removeBand(int band) {
    layout_.bands.removeAt(band);
    modified_ = true;
}

int LayoutEditor::moveBand(int band, int step) {
    // At either end the clamp gives back the band's own index, so nothing moves and the layout is
    // not marked modified. There must be at least one band, or the upper bound would fall below
    // the lower.
    const int to = std::clamp(band + step, 0, int(layout_.bands.size()) - 1);
    if (to != band) {
        layout_.bands.move(band, to);
        modified_ = true;
    }
    return to;
}

void LayoutEditor::setBandHeight(int band, double height) {
    layout_.bands[band].height = std::max(0.0, snap(height));
    modified_ = true;
}

void LayoutEditor::setBandProperties(int band, const Band& properties) {
    Band& b = layout_.bands[band];
    // The assignment below replaces the whole band, so its objects are set aside first and put
    // back after it.
    const QList<ReportObject> objects = b.objects;
    b = properties;
    b.objects = objects;
    b.height = std::max(0.0, b.height);
    modified_ = true;
}

double LayoutEditor::bandWidth(int band) const {
    switch (layout_.bands[band].kind) {
    case BandKind::MasterData:
    case BandKind::DetailData:
    case BandKind::GroupHeader:
    case BandKind::GroupFooter:
        return layout_.page.columnWidth();
    default:
        return layout_.page.printableRect().width();
    }
}

// The size is settled first because the largest x depends on it: in a band 190 wide, a width of 40
// at x = 180 moves to 150. An object wider than the band goes to x = 0 and keeps its width. There
// is no lower edge to stop at: y is only kept from going negative.
QRectF LayoutEditor::kept(int band, QRectF rect, ObjectKind kind) const {
    const double min = kind == ObjectKind::Line ? 0 : MinSize;
    rect.setWidth(std::max(min, snap(rect.width())));
    rect.setHeight(std::max(min, snap(rect.height())));
    const double maxX = std::max(0.0, bandWidth(band) - rect.width());
    rect.moveTo(std::clamp(snap(rect.x()), 0.0, maxX), std::max(0.0, snap(rect.y())));
    return rect;
}

int LayoutEditor::addObject(int band, ObjectKind kind, QPointF pos, const QString& text) {
    ReportObject o;
    o.kind = kind;
    o.text = text;
    switch (kind) {
    case ObjectKind::Text:
        o.rect = QRectF(pos, QSizeF(40, 5));
        if (o.text.isEmpty())
            o.text = QStringLiteral("Metin");
        break;
    case ObjectKind::Line:
        o.rect = QRectF(pos, QSizeF(40, 0));
        break;
    case ObjectKind::Box:
        o.rect = QRectF(pos, QSizeF(40, 10));
        break;
    case ObjectKind::Image:
        o.rect = QRectF(pos, QSizeF(20, 20));
        break;
    case ObjectKind::Barcode:
        o.rect = QRectF(pos, QSizeF(40, 15));
        break;
    }
    o.rect = kept(band, o.rect, kind);
    layout_.bands[band].objects.append(o);
    modified_ = true;
    return int(layout_.bands[band].objects.size()) - 1;
}

void LayoutEditor::removeObject(int band, int object) {
    layout_.bands[band].objects.removeAt(object);
    modified_ = true;
}

// Works on a copy, fitted to the target band, since the object may leave its list. In another band
// it becomes the last object, and those after it in the old band move down one index.
int LayoutEditor::moveObject(int band, int object, int toBand, QPointF pos) {
    ReportObject o = layout_.bands[band].objects[object];
    o.rect.moveTo(pos);
    o.rect = kept(toBand, o.rect, o.kind);
    modified_ = true;
    if (toBand == band) {
        layout_.bands[band].objects[object] = o;
        return object;
    }
    layout_.bands[band].objects.removeAt(object);
    layout_.bands[toBand].objects.append(o);
    return int(layout_.bands[toBand].objects.size()) - 1;
}

// The top-left corner stays unless the new width no longer fits: at x = 170 in a band 190 wide, a
// width of 40 pulls the object back to 150.
void LayoutEditor::resizeObject(int band, int object, QSizeF size) {
    ReportObject& o = layout_.bands[band].objects[object];
    o.rect = kept(band, QRectF(o.rect.topLeft(), size), o.kind);
    modified_ = true;
}

void LayoutEditor::setObjectProperties(int band, int object, const ReportObject& properties) {
    ReportObject& o = layout_.bands[band].objects[object];
    o = properties;
    // Runs after the assignment so that the new kind decides whether a flat rectangle is allowed.
    o.rect = kept(band, properties.rect, o.kind);
    o.fontSize = std::max(1.0, o.fontSize);
    o.lineWidth = std::max(0.0, o.lineWidth);
    modified_ = true;
}

} // namespace report
