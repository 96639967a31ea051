#include "DMUnit.h"
#include "platform/dialogs/DialogService.h"
#include "platform/export/XlsxExport.h"

void TDM::ExportGridToXls(const grid::DataView& grid) {
    try {
        // A list too long for one sheet is refused before the user picks a file.
        xlsx::requireOneSheet(grid);
        const QString path =
            dialogs::service().saveFileName(QStringLiteral(".xlsx"), QStringLiteral("XLSX Dosyasi|*.XLSX"));
        if (!path.isEmpty())
            xlsx::exportToXlsx(grid, path);
    } catch (const xlsx::ExportError& error) {
        Info(error.message());
    }
}
