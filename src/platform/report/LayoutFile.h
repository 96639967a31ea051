#pragma once

#include "Layout.h"

namespace report::LayoutFile {

// Reads a layout file (the XML format of FORMAT.md). Throws ReportError when the file is
// missing, unreadable or not a valid layout.
Layout load(const QString& path);
// Writes the layout whole or not at all (the old file stays when writing fails); creates the
// folder when needed. Throws ReportError.
void save(const Layout& layout, const QString& path);

QByteArray toXml(const Layout& layout);
// Throws ReportError naming source in its message.
Layout fromXml(const QByteArray& xml, const QString& source);

} // namespace report::LayoutFile
