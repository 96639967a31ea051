#pragma once

#include <QPlainTextEdit>

// The scale log on the sales screen: read-only, lines only appended, and only the newest
// MaxLines kept so that a scale sending all day cannot fill the memory.
class TTeraziLog : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int MaxLines = 200;

    explicit TTeraziLog(QWidget* parent = nullptr);

    void AppendLine(const QString& line) { appendPlainText(line); }
};
