#include "PrintHooks.h"

#include "FCIKTI.h"
#include "FDarYazdir.h"
#include "platform/db/Query.h"
#include "records/FUrunKartIsl.h"
#include "records/RecordEditWindow.h"
#include "records/RecordListWindow.h"

namespace {

// A list prints its query, as its grid shows it, under the report's list dataset name.
TPrintRequest listRequest(const TRecordListWindow::PrintRequest& list) {
    TPrintRequest request;
    request.reportName = list.reportName;
    request.dataSets = {TPrintDataSet{
        .name = reportnames::find(list.reportName).listDataSet, .data = &list.query, .view = &list.view}};
    request.parent = list.parent;
    return request;
}

// The product card's text goes to a print window of its own, shown without waiting.
void showCardText(const QList<TCardTextLine>& lines, QWidget* parent) {
    auto* window = new TFDarYazdir(parent);
    for (const TCardTextLine& line : lines)
        AppendRichLine(window->RE, line.text, line.bold ? TFontStyles(TFontStyle::Bold) : TFontStyles());
    window->show();
}

} // namespace

TPrintHooks::TPrintHooks(TDM& dm)
    : layouts_([&dm](const TPrintRequest& request) { TFCIKTI::PrintCommand(dm, request); })
    , lists_([&dm](const TRecordListWindow::PrintRequest& list) {
        TFCIKTI::PrintCommand(dm, listRequest(list));
    })
    , cardText_(&showCardText) {}
