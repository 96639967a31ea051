#pragma once

#include <QWidget>

class QTableView;

namespace grid {

// The footer under a table: one summary text per column, kept under its column while the
// columns are moved, resized or scrolled.
class FooterBar : public QWidget {
    Q_OBJECT
public:
    explicit FooterBar(QTableView& table, QWidget* parent = nullptr);

    // Texts and alignments by logical column; an empty text leaves the cell blank.
    void setTexts(const QStringList& texts, const QList<Qt::Alignment>& alignments);
    const QStringList& texts() const { return texts_; }
    // The width a column needs to show its text whole; 0 without a text.
    int textWidth(int logical) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTableView& table_;
    QStringList texts_;
    QList<Qt::Alignment> alignments_;
};

} // namespace grid
