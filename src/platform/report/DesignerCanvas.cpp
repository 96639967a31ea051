/*
 * Shows a report layout as a graphics scene and turns mouse drags into edit requests. rebuild()
 * redraws everything from the editor and records the band tops, which the area and hit-test
 * methods then use to convert between millimetres and scene pixels. A press selects and starts a
 * drag, a move changes just a dashed outline, and a release emits the result in millimetres. The
 * canvas does not change the layout itself: whoever receives the signals does, and calls rebuild()
 * to show it.
 */
#include "DesignerCanvas.h"

#include "LayoutEditor.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>

namespace report {

namespace {

constexpr double K = DesignerCanvas::PixelsPerMm;
constexpr double Grip = 8;    // pixels: the corner or edge that resizes
constexpr double BandGap = 6; // pixels between a band and the next caption

// The data set is shown for data bands and the condition for group headers; other kinds show their
// title and name alone.
QString bandCaption(const Band& band) {
    QString caption = bandKindTitle(band.kind);
    if (!band.name.isEmpty())
        caption += QStringLiteral(" — ") + band.name;
    if (!band.dataSet.isEmpty() && (band.kind == BandKind::MasterData || band.kind == BandKind::DetailData))
        caption += QStringLiteral(": ") + band.dataSet;
    if (band.kind == BandKind::GroupHeader && !band.condition.isEmpty())
        caption += QStringLiteral(": ") + band.condition;
    return caption;
}

// One object as the designer shows it: the text as written, the shapes, placeholders for the
// picture and the barcode.
class ObjectItem : public QGraphicsRectItem {
public:
    // The rectangle is in scene coordinates and the item itself stays at the origin. The object is
    // copied, so the item shows the state at the last rebuild().
    ObjectItem(const ReportObject& object, const QRectF& rect, bool selected)
        : QGraphicsRectItem(rect)
        , object_(object)
        , selected_(selected) {
        // Above the band rectangles, which stay at 0, and below the drag outline at 10.
        setZValue(1);
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        const QRectF r = rect();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The line width is scaled like the millimetre sizes, but at least one pixel so that thin
        // lines stay visible.
        const QPen solid(Qt::black, std::max(1.0, object_.lineWidth * K));
        switch (object_.kind) {
        case ObjectKind::Text: {
            painter->setPen(QPen(Qt::lightGray, 1, Qt::DashLine));
            painter->drawRect(r);
            QFont font(object_.fontFamily);
            // Points become millimetres (25.4 / 72) and then pixels: 10 pt is 3.53 mm, or 14
            // pixels at 4 pixels per mm. The lower bound of 1 is there because Qt rejects a pixel
            // size of zero.
            font.setPixelSize(std::max(1, qRound(object_.fontSize * 25.4 / 72 * K)));
            font.setBold(object_.bold);
            font.setItalic(object_.italic);
            painter->setFont(font);
            painter->setPen(Qt::black);
            // Keeps text that is too long inside the object. Clipping ends before the frame is
            // drawn, since the pens straddle the edge and would lose their outer half.
            painter->setClipRect(r);
            int flags = object_.hAlign == HAlign::Left     ? Qt::AlignLeft
                        : object_.hAlign == HAlign::Center ? Qt::AlignHCenter
                                                           : Qt::AlignRight;
            flags |= object_.vAlign == VAlign::Top      ? Qt::AlignTop
                     : object_.vAlign == VAlign::Center ? Qt::AlignVCenter
                                                        : Qt::AlignBottom;
            painter->drawText(r.adjusted(TextPadding * K, 0, -TextPadding * K, 0),
                              flags | (object_.wordWrap ? Qt::TextWordWrap : 0), object_.text);
            painter->setClipping(false);
            painter->setPen(solid);
            if (object_.frame & FrameLeft)
                painter->drawLine(r.topLeft(), r.bottomLeft());
            if (object_.frame & FrameTop)
                painter->drawLine(r.topLeft(), r.topRight());
            if (object_.frame & FrameRight)
                painter->drawLine(r.topRight(), r.bottomRight());
            if (object_.frame & FrameBottom)
                painter->drawLine(r.bottomLeft(), r.bottomRight());
            break;
        }
        case ObjectKind::Line:
            painter->setPen(solid);
            // A line is the diagonal of its rectangle, so zero height gives a horizontal line and
            // zero width a vertical one.
            painter->drawLine(r.topLeft(), r.bottomRight());
            break;
        case ObjectKind::Box:
            painter->setPen(solid);
            painter->drawRect(r);
            break;
        case ObjectKind::Image:
        case ObjectKind::Barcode: {
            painter->setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
            painter->setBrush(QColor(235, 235, 235));
            painter->drawRect(r);
            // The stripes are decoration and do not encode the text. Their width comes from the
            // scene position: from a left edge of 40 they start at 44, 49 and 54, with widths 3, 2
            // and 1.
            if (object_.kind == ObjectKind::Barcode)
                for (double x = r.left() + 4; x < r.right() - 4; x += 5)
                    painter->fillRect(QRectF(x, r.top() + 3, (int(x) % 3) + 1, r.height() * 0.6), Qt::black);
            painter->setPen(Qt::darkBlue);
            const QString label = object_.kind == ObjectKind::Image ? objectKindTitle(object_.kind)
                                                                    : barcodeKindTitle(object_.barcode);
            painter->drawText(r, Qt::AlignHCenter | Qt::AlignBottom, label + u' ' + object_.text);
            break;
        }
        }
        if (selected_) {
            painter->setPen(QPen(Qt::blue, 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(r.adjusted(-1, -1, 1, 1));
            // The same square as the grip test in mousePressEvent(); change the two together.
            painter->fillRect(QRectF(r.bottomRight() - QPointF(Grip, Grip), QSizeF(Grip, Grip)), Qt::blue);
        }
        painter->restore();
    }

    // Leaves room for the selection outline, which lies 1 pixel outside and is 2 pixels wide.
    // Painting beyond this rectangle could leave traces behind.
    QRectF boundingRect() const override { return rect().adjusted(-3, -3, 3, 3); }

private:
    ReportObject object_;
    bool selected_;
};

} // namespace

// Keeps a reference to the editor, which must outlive the canvas, and draws at once with nothing
// selected.
DesignerCanvas::DesignerCanvas(const LayoutEditor& editor, QWidget* parent)
    : QGraphicsView(parent)
    , editor_(editor) {
    setScene(new QGraphicsScene(this));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundBrush(QColor(200, 200, 200));
    rebuild(-1, -1);
}

// Needs a valid band index, and bandTops_ must already hold that band's entry.
QRectF DesignerCanvas::bandArea(int band) const {
    return QRectF(0, bandTops_.value(band), editor_.bandWidth(band) * K,
                  editor_.layout().bands[band].height * K);
}

QRectF DesignerCanvas::objectArea(int band, int object) const {
    const QRectF mm = editor_.layout().bands[band].objects[object].rect;
    return QRectF(mm.x() * K, bandTops_.value(band) + mm.y() * K, mm.width() * K, mm.height() * K);
}

// Must follow a change to the layout, because the band tops and items are derived from it. The
// indices are those of the new layout; -1, -1 selects nothing.
void DesignerCanvas::rebuild(int band, int object) {
    scene()->clear();
    bandTops_.clear();
    // clear() has just deleted the drag outline along with the other items, so the pointer must
    // not survive it.
    dragItem_ = nullptr;
    const QList<Band>& bands = editor_.layout().bands;
    const double pageWidth = editor_.layout().page.printableRect().width() * K;
    double y = 0;
    QFont captionFont = font();
    captionFont.setBold(true);
    for (int b = 0; b < bands.size(); ++b) {
        const bool bandSelected = b == band && object < 0;
        auto* caption = scene()->addRect(QRectF(0, y, pageWidth, CaptionHeight), Qt::NoPen,
                                         bandSelected ? QColor(120, 160, 230) : QColor(170, 185, 210));
        auto* text = scene()->addSimpleText(bandCaption(bands[b]), captionFont);
        text->setPos(4, y + 3);
        // The caption rectangle's item sits at the scene origin, so taking it as parent does not
        // shift the text.
        text->setParentItem(caption);
        y += CaptionHeight;
        // Stored before bandArea() and objectArea() are called, as both read it. With a first band
        // of 10 mm, its caption is at 0, its top at 22 and its bottom at 62; the next caption
        // starts at 68 and the next top is 90.
        bandTops_.append(y);
        const QRectF area = bandArea(b);
        scene()->addRect(area, QPen(bandSelected ? Qt::blue : Qt::gray, bandSelected ? 2 : 1), Qt::white);
        for (int o = 0; o < bands[b].objects.size(); ++o)
            scene()->addItem(new ObjectItem(bands[b].objects[o], objectArea(b, o), b == band && o == object));
        y += area.height() + BandGap;
    }
    scene()->setSceneRect(QRectF(-10, -10, pageWidth + 20, y + 40));
    // The selection that mouseReleaseEvent() reports a drag for.
    band_ = band;
    object_ = object;
}

// The caption counts as part of its band, and so does half the gap below. With a first band of 10
// mm that is 0 to 65; between 65 and 68 no band is hit.
int DesignerCanvas::bandAt(double y) const {
    for (int b = 0; b < bandTops_.size(); ++b)
        if (y >= bandTops_[b] - CaptionHeight && y <= bandArea(b).bottom() + BandGap / 2)
            return b;
    return -1;
}

void DesignerCanvas::hitTest(QPointF pos, int& band, int& object) const {
    band = bandAt(pos.y());
    object = -1;
    if (band < 0)
        return;
    const int count = int(editor_.layout().bands[band].objects.size());
    // Items with equal z are stacked in the order they were added, so searching from the end finds
    // the topmost object. The 2 pixel margin makes thin lines easier to catch.
    for (int o = count - 1; o >= 0; --o) {
        if (objectArea(band, o).adjusted(-2, -2, 2, 2).contains(pos)) {
            object = o;
            return;
        }
    }
}

void DesignerCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF pos = mapToScene(event->position().toPoint());
    int band = -1, object = -1;
    hitTest(pos, band, object);
    // Sent before the outline is created, since a rebuild() in the receiver clears the scene. The
    // release reports band_ and object_, which rebuild() alone sets, so the receiver has to
    // rebuild with these indices for the drag to act on the pressed item.
    emit selected(band, object);
    pressPos_ = pos;
    drag_ = Drag::None;
    if (band < 0)
        return;
    if (object >= 0) {
        pressRect_ = objectArea(band, object);
        const QPointF corner = pressRect_.bottomRight();
        // Lower bounds are enough, because hitTest() already keeps the position within 2 pixels of
        // the object.
        const bool onGrip = pos.x() >= corner.x() - Grip && pos.y() >= corner.y() - Grip;
        drag_ = onGrip ? Drag::ResizeObject : Drag::MoveObject;
    } else if (std::abs(pos.y() - bandArea(band).bottom()) <= Grip / 2) {
        // Reached when no object is under the mouse, so an object lying on the band's edge wins.
        // The edge is caught from 4 pixels above to 3 below, where bandAt() stops.
        pressRect_ = bandArea(band);
        drag_ = Drag::ResizeBand;
    }
    if (drag_ != Drag::None) {
        dragItem_ = scene()->addRect(pressRect_, QPen(Qt::blue, 1, Qt::DashLine));
        dragItem_->setZValue(10);
    }
}

void DesignerCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (drag_ == Drag::None || !dragItem_)
        return;
    // Measured from the press and applied to pressRect_, so the steps of a drag do not add up
    // errors.
    const QPointF delta = mapToScene(event->position().toPoint()) - pressPos_;
    auto* outline = static_cast<QGraphicsRectItem*>(dragItem_);
    switch (drag_) {
    case Drag::MoveObject:
        outline->setRect(pressRect_.translated(delta));
        break;
    case Drag::ResizeObject:
        outline->setRect(QRectF(pressRect_.topLeft(), pressRect_.size() + QSizeF(delta.x(), delta.y())));
        break;
    case Drag::ResizeBand:
        outline->setRect(
            QRectF(pressRect_.topLeft(), QSizeF(pressRect_.width(), pressRect_.height() + delta.y())));
        break;
    case Drag::None:
        break;
    }
}

void DesignerCanvas::mouseReleaseEvent(QMouseEvent* event) {
    // Reset before the signals go out, so the drag is already over when a receiver rebuilds the
    // canvas.
    const Drag drag = std::exchange(drag_, Drag::None);
    if (drag == Drag::None || event->button() != Qt::LeftButton)
        return;
    const QPointF delta = mapToScene(event->position().toPoint()) - pressPos_;
    const int band = band_;
    const int object = object_;
    // Under one pixel of movement counts as a click; rebuilding just removes the outline.
    if (band < 0 || delta.manhattanLength() < 1) {
        rebuild(band_, object_);
        return;
    }
    switch (drag) {
    case Drag::MoveObject: {
        // The object's top edge, not the mouse, decides the target band, and a drop outside the
        // bands stays in the old one. The position is relative to the target: a top at 98 over a
        // band top of 90 gives 2 mm.
        const QRectF moved = pressRect_.translated(delta);
        int toBand = bandAt(moved.top());
        if (toBand < 0)
            toBand = band;
        emit objectMoved(band, object, toBand,
                         QPointF(moved.left() / K, (moved.top() - bandTops_[toBand]) / K));
        break;
    }
    case Drag::ResizeObject:
        // The new size goes out in millimetres: 80 pixels wide dragged by 20 gives 25 mm. The
        // outline stays until the next rebuild().
        emit objectResized(band, object, (pressRect_.size() + QSizeF(delta.x(), delta.y())) / K);
        break;
    case Drag::ResizeBand:
        emit bandResized(band, (pressRect_.height() + delta.y()) / K);
        break;
    case Drag::None:
        break;
    }
}

} // namespace report
