#include "DMUnit.h"
#include "platform/dialogs/DialogService.h"
#include "platform/export/XlsxExport.h"

void TDM::ExportGridToXls(const grid::DataView& grid) {
    const QString path =
        dialogs::service().saveFileName(QStringLiteral(".xlsx"), QStringLiteral("XLSX Dosyasi|*.XLSX"));
    if (path.isEmpty())
        return;
    try {
        xlsx::exportToXlsx(grid, path);
    } catch (const xlsx::ExportError& error) {
        Info(error.message());
    }
}
