#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace grid {

// The text typed into a view to jump to the first row that begins with it. Keys typed within
// a short pause add to the text; after the pause the next key starts a new search.
class IncrementalSearch : public QObject {
    Q_OBJECT
public:
    explicit IncrementalSearch(QObject* parent = nullptr);

    void setEnabled(bool on) { enabled_ = on; }
    const QString& text() const { return text_; }

    // Adds the typed text and returns the row that find gives for the whole text; -1 (no row)
    // leaves the search text as it was.
    int type(const QString& typed, const std::function<int(const QString&)>& find);
    void end();

signals:
    void ended();

private:
    bool enabled_ = true;
    QString text_;
    QTimer pause_;
};

} // namespace grid
