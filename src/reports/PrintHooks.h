#pragma once

class TDM;

// Connects the print commands of the lower layers to the print-layout chooser (the record lists'
// TRecordListWindow::PrintChooser and the core's SetPrintLayout) and the product card's text to
// the text print window. Called once at start.
void InstallPrintHooks(TDM& dm);
