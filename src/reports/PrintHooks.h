#pragma once

#include "core/PrintHook.h"
#include "platform/hooks/Hooks.h"
#include "records/FUrunKartIsl.h"
#include "records/RecordListWindow.h"

class TDM;

// Connects the print commands of the lower layers to the print-layout chooser (the core's print
// commands and the record lists') and the product card's text to the text print window, for as
// long as the object lives.
class TPrintHooks {
public:
    explicit TPrintHooks(TDM& dm);

private:
    hooks::Install<TPrintLayout> layouts_;
    hooks::Install<TRecordListWindow::PrintChooser> lists_;
    hooks::Install<TfUrunKartIsl::TextWindow> cardText_;
};
