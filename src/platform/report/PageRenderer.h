#pragma once

#include "PreparedReport.h"

class QPainter;

namespace report {

// Draws a prepared page with its top-left corner at the painter's origin, pixelsPerMm device
// pixels to the millimetre.
void drawPage(QPainter& painter, const Page& page, double pixelsPerMm);
// Whether a text object's text needs more room than its object gives: measured with its font, one
// line wider than the object (less the padding at both sides), or with word wrap, wrapped lines
// taller than the object or a word wider than it.
bool textOverflows(const ReportObject& object);
// The page as a picture on white at the given resolution.
QImage renderPage(const Page& page, double dotsPerInch);
// Writes every page into a PDF file, whole or not at all. Throws ReportError.
void exportPdf(const PreparedReport& report, const QString& path);
// Prints every page on the named printer. Throws ReportError.
void printReport(const PreparedReport& report, const QString& printerName);

} // namespace report
