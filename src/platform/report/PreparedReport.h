#pragma once

#include "Barcode.h"
#include "Layout.h"

#include <QImage>

namespace report {

// One drawn object on a prepared page: the layout object placed on the page (its rect in page
// millimetres, its text evaluated), with the picture or barcode it draws.
struct DrawItem {
    ReportObject object;
    QImage image;
    BarcodeShape barcode;
};

struct Page {
    QSizeF size; // millimetres, as printed
    bool landscape = false;
    QList<DrawItem> items;

    // The texts of the page's text objects, top to bottom and left to right.
    QStringList texts() const;
};

// The pages a layout gave for the data it was prepared with.
struct PreparedReport {
    QList<Page> pages;

    int pageCount() const { return int(pages.size()); }
    // Index of the first page holding a text object with exactly this text, -1 when none.
    int pageOf(const QString& text) const;
};

} // namespace report
