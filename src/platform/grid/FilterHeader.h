#pragma once

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

namespace grid {

// A column header with the filter row under the captions: one edit per column, and the
// window's hint across the row while every edit is empty and none has the focus.
class FilterHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit FilterHeader(QWidget* parent = nullptr);

    void setCaptionHeight(int height);
    void setFilterRowHeight(int height);
    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const { return filterRowVisible_; }
    void setHint(const QString& hint);

    QLineEdit* editor(int logicalIndex) const { return editors_.value(logicalIndex); }
    // Shows a text in a column's edit without reporting it as typed.
    void setEditorText(int logicalIndex, const QString& text);
    // Lays the edits out again over the sections (after a scroll, a move or a resize).
    void placeEditors();
    // What a section's padding and border take from its width: a caption needs the advance of its
    // text plus this to be drawn whole.
    int captionInset() const;

    QSize sizeHint() const override;

signals:
    void filterEdited(int logicalIndex, const QString& text);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuildEditors();
    void updateHint();

    int captionHeight_ = 30;
    int filterRowHeight_ = 35;
    bool filterRowVisible_ = false;
    QList<QLineEdit*> editors_;
    QLabel* hint_;
};

} // namespace grid
