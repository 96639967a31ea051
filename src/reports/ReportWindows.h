#pragma once

class TRegisteredWindows;

// Registers the report windows that the main window's menu opens by name, for as long as windows
// lives.
void RegisterReportWindows(TRegisteredWindows& windows);
