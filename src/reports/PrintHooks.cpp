#include "PrintHooks.h"

#include "FCIKTI.h"
#include "platform/db/Query.h"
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
}
