/*
 * Lets its owner show a page, band or object for editing and hands back the edited value as a
 * whole. The owner picks the form by calling one of the show methods, and edits arrive through the
 * signal of the same kind. The panel works on copies, so the owner has to apply what a signal
 * carries to its own data.
 */
#pragma once

#include "Layout.h"

#include <QStackedWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace report {

// The designer's property editor: the page settings when nothing is selected, else those of the
// selected band or object. Every finished edit is reported with all values of the panel.
class PropertyPanel : public QStackedWidget {
    Q_OBJECT
public:
    explicit PropertyPanel(QWidget* parent = nullptr);

    // Filling the form this way emits none of the signals below, so a receiver may call a show
    // method again without causing a loop.
    void showPage(const PageSettings& page);
    // dataSets: the names offered for the band's dataset.
    void showBand(const Band& band, const QStringList& dataSets);
    void showObject(const ReportObject& object);

signals:
    void pageEdited(const PageSettings& page);
    void bandEdited(const Band& band);
    void objectEdited(const ReportObject& object);

private:
    QWidget* buildPageEditor();
    QWidget* buildBandEditor();
    QWidget* buildObjectEditor();
    void updateObjectRows();
    void updateBandRows();

    PageSettings readPage() const;
    Band readBand() const;
    ReportObject readObject() const;

    QDoubleSpinBox* spin(Range range, QWidget* parent);
    void onEdit(QLineEdit* edit, void (PropertyPanel::*emitter)());
    void emitPage();
    void emitBand();
    void emitObject();

    // True while a show method fills the widgets; the emit methods do nothing then.
    bool loading_ = false;
    // The value last shown for each form. An edit does not update it; the read methods use it as
    // the base for their result.
    PageSettings page_;
    Band band_;
    ReportObject object_;

    // page
    QComboBox* paper_ = nullptr;
    QDoubleSpinBox* pageWidth_ = nullptr;
    QDoubleSpinBox* pageHeight_ = nullptr;
    QCheckBox* landscape_ = nullptr;
    // Left, top, right, bottom.
    QDoubleSpinBox* margins_[4] = {};
    QSpinBox* columns_ = nullptr;
    QDoubleSpinBox* columnGap_ = nullptr;
    // band
    QFormLayout* bandForm_ = nullptr;
    QComboBox* bandKind_ = nullptr;
    QLineEdit* bandName_ = nullptr;
    QDoubleSpinBox* bandHeight_ = nullptr;
    QComboBox* dataSet_ = nullptr;
    QLineEdit* masterField_ = nullptr;
    QLineEdit* linkField_ = nullptr;
    QLineEdit* condition_ = nullptr;
    QCheckBox* startNewPage_ = nullptr;
    // object
    QFormLayout* objectForm_ = nullptr;
    QLabel* objectKind_ = nullptr;
    QLineEdit* objectName_ = nullptr;
    QLineEdit* text_ = nullptr;
    QComboBox* format_ = nullptr;
    QLineEdit* fontFamily_ = nullptr;
    QDoubleSpinBox* fontSize_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QCheckBox* italic_ = nullptr;
    QComboBox* hAlign_ = nullptr;
    QComboBox* vAlign_ = nullptr;
    QCheckBox* wordWrap_ = nullptr;
    // Left, top, right, bottom.
    QCheckBox* frame_[4] = {};
    QDoubleSpinBox* lineWidth_ = nullptr;
    QComboBox* barcodeKind_ = nullptr;
    QCheckBox* barcodeText_ = nullptr;
    // x, y, width, height in millimetres.
    QDoubleSpinBox* geometry_[4] = {};
};

} // namespace report
