#pragma once

#include "Layout.h"

#include <QPointF>

namespace report {

// The designer's model: edits of a layout as the designer's commands and mouse make them, kept
// within the page (positions snapped to half millimetres, nothing above or left of a band, no
// negative sizes) and marked as unsaved.
class LayoutEditor {
public:
    static constexpr double Snap = 0.5;
    static constexpr double MinSize = 1;

    explicit LayoutEditor(Layout layout = {});

    const Layout& layout() const { return layout_; }
    bool isModified() const { return modified_; }
    void setSaved() { modified_ = false; }

    void setPage(const PageSettings& page);

    // Adds a band after the band at index (at the end for -1); returns its index.
    int addBand(BandKind kind, int after = -1);
    void removeBand(int band);
    // Moves a band one place up (-1) or down (+1); returns its new index.
    int moveBand(int band, int step);
    void setBandHeight(int band, double height);
    // Every property but the objects.
    void setBandProperties(int band, const Band& properties);
    // The width objects of a band have: the column width for data and group bands.
    double bandWidth(int band) const;

    // Adds an object of a kind with its default size and text at pos; returns its index.
    int addObject(int band, ObjectKind kind, QPointF pos = {}, const QString& text = {});
    void removeObject(int band, int object);
    // Moves an object to pos inside a band (another band takes it over); returns its index there.
    int moveObject(int band, int object, int toBand, QPointF pos);
    void resizeObject(int band, int object, QSizeF size);
    // Every property of an object; its position and size are kept inside the band.
    void setObjectProperties(int band, int object, const ReportObject& properties);

private:
    static double snap(double v);
    // The rect snapped and kept inside the band; a line may be flat (width or height 0).
    QRectF kept(int band, QRectF rect, ObjectKind kind) const;

    Layout layout_;
    bool modified_ = false;
};

} // namespace report
