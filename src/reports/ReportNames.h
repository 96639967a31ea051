#pragma once

#include <QList>
#include <QString>

// A report name as its print command passes it to the print-layout chooser: the right asked for
// first, whether only the terminal's own layouts (MODUL 'A') are offered, the dataset over the
// printing window's list, and how the chooser shows the layouts.
struct TReportName {
    QString name;
    // The window group of the right YAZDIR; empty: no right is asked.
    QString rightForm;
    bool ownModuleOnly = true;
    // The name under which the layouts read the printing window's list.
    QString listDataSet;
    // Height of one layout in the chooser.
    int rowHeight = 50;
    // Each layout is listed with its report name after its caption.
    bool itemShowsReportName = false;
};

namespace reportnames {

// Every report name of the program.
const QList<TReportName>& all();
// Throws std::logic_error for a name the program does not know.
const TReportName& find(const QString& name);

} // namespace reportnames
