#include "PrintHooks.h"

#include "FCIKTI.h"
#include "FDarYazdir.h"
#include "platform/db/Query.h"
#include "records/FUrunKartIsl.h"
#include "records/RecordEditWindow.h"
#include "records/RecordListWindow.h"

void InstallPrintHooks(TDM& dm) {
    SetPrintLayout([&dm](const TPrintRequest& request) { TFCIKTI::PrintCommand(dm, request); });
    // A list prints its query, as its grid shows it, under the report's list dataset name.
    TRecordListWindow::PrintChooser = [&dm](const TRecordListWindow::PrintRequest& list) {
        TPrintRequest request;
        request.reportName = list.reportName;
        request.dataSets = {TPrintDataSet{
            .name = reportnames::find(list.reportName).listDataSet, .data = &list.query, .view = &list.view}};
        request.parent = list.parent;
        TFCIKTI::PrintCommand(dm, request);
    };
    // The product card's text goes to a print window of its own, shown without waiting.
    TfUrunKartIsl::TextWindow = [](const QList<TCardTextLine>& lines, QWidget* parent) {
        auto* window = new TFDarYazdir(parent);
        for (const TCardTextLine& line : lines)
            AppendRichLine(window->RE, line.text, line.bold ? TFontStyles(TFontStyle::Bold) : TFontStyles());
        window->show();
    };
}
