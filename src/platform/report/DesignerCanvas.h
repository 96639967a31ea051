#pragma once

#include <QGraphicsView>

namespace report {

class LayoutEditor;

// The designer's page: the bands one below the other, each under a caption, with their objects.
// The mouse selects a band or an object, drags an object (into another band too), resizes it by
// its lower-right corner and resizes a band by its lower edge; the canvas reports these and the
// designer applies them to the layout and rebuilds the canvas.
class DesignerCanvas : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr double PixelsPerMm = 4;
    static constexpr double CaptionHeight = 22;

    explicit DesignerCanvas(const LayoutEditor& editor, QWidget* parent = nullptr);

    // Draws the layout again, with the band or object (object -1: the band alone) selected.
    void rebuild(int band, int object);
    // Scene rectangle of a band's area and of an object, for the mouse.
    QRectF bandArea(int band) const;
    QRectF objectArea(int band, int object) const;

signals:
    void selected(int band, int object);
    void objectMoved(int band, int object, int toBand, QPointF posMm);
    void objectResized(int band, int object, QSizeF sizeMm);
    void bandResized(int band, double heightMm);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, MoveObject, ResizeObject, ResizeBand };

    // The band whose area holds the scene height y, -1 when none.
    int bandAt(double y) const;
    void hitTest(QPointF scenePos, int& band, int& object) const;

    const LayoutEditor& editor_;
    QList<double> bandTops_;
    int band_ = -1;
    int object_ = -1;
    Drag drag_ = Drag::None;
    QPointF pressPos_;
    QRectF pressRect_;
    QGraphicsItem* dragItem_ = nullptr;
};

} // namespace report
