#pragma once

// Registers the report windows that the main window's menu opens by name.
void RegisterReportWindows();
