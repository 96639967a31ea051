#include "ReportWindows.h"

#include "FXRaporSecimli.h"
#include "core/MainForm.h"
#include "core/WindowRegistry.h"

void RegisterReportWindows(TRegisteredWindows& windows) {
    // The X report reports the department of the bill on the main window's screen.
    windows.add(QStringLiteral("TFXRaporSecimli"), [](TDM& dm, QWidget* parent) {
        if (auto* mainForm = qobject_cast<TfMainForm*>(parent))
            TFXRaporSecimli::Open(dm, mainForm->Bilgiler, parent);
    });
}
