#pragma once

class TDM;

// Connects the print commands of the lower layers to the print-layout chooser: the record lists'
// TRecordListWindow::PrintChooser and the core's SetPrintLayout. Called once at start.
void InstallPrintHooks(TDM& dm);
