/*
 * Sets up a read-only text box whose oldest lines Qt drops.
 */
#include "TeraziLog.h"

TTeraziLog::TTeraziLog(QWidget* parent)
    : QPlainTextEdit(parent) {
    setReadOnly(true);
    setMaximumBlockCount(MaxLines);
}
