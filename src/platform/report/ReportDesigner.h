#pragma once

#include "LayoutEditor.h"

#include <QDialog>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {

class DesignerCanvas;
class PropertyPanel;
class ReportEngine;

// The layout designer: the engine's layout on a canvas, the registered datasets with their
// fields, a property panel, and the commands that add, remove and order bands and objects,
// preview the layout and save it into the engine's layout file. Shown modally through the dialog
// service; questions and messages go through the service too.
class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    ReportDesigner(ReportEngine& engine, QStringList printers, QWidget* parent = nullptr);

    LayoutEditor& editor() { return editor_; }
    DesignerCanvas& canvas() { return *canvas_; }
    PropertyPanel& properties() { return *panel_; }
    int selectedBand() const { return band_; }
    int selectedObject() const { return object_; }

    void select(int band, int object);
    // "Bant Ekle": a band of the kind chosen beside the button, after the selected band.
    void addBand(BandKind kind);
    // "Metin", "Çizgi", "Kutu", "Resim", "Barkod": a new object in the selected band.
    void addObject(ObjectKind kind, const QString& text = {});
    // "Sil": the selected object, or the selected band after a question.
    void removeSelected();
    // "Yukarı", "Aşağı": the selected band one place up or down.
    void moveSelectedBand(int step);
    // "Ön İzleme": the layout as it stands, prepared over the engine's datasets.
    void previewLayout();
    // "Kaydet": into the engine's layout file; true when saved.
    bool save();
    // "Kapat" and Esc: asks before unsaved changes are thrown away.
    void reject() override;

private:
    QWidget* buildToolBar();
    QTreeWidget* buildDataTree();
    void insertField(QTreeWidgetItem* item);
    void refresh();
    bool requireBand();

    ReportEngine& engine_;
    QStringList printers_;
    LayoutEditor editor_;
    DesignerCanvas* canvas_ = nullptr;
    PropertyPanel* panel_ = nullptr;
    QComboBox* newBandKind_ = nullptr;
    int band_ = -1;
    int object_ = -1;
};

} // namespace report
