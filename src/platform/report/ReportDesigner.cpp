/*
 * Shows a report layout for editing, with a canvas, a property panel and a tree of the data
 * fields. User actions go to editor_, which holds the layout being edited, and then to refresh(),
 * which redraws the canvas, the panel and the title from it. The selection is the pair band_ and
 * object_, where -1 means none; the editing methods update it after each change, because indexes
 * shift. The engine gets the edited layout only when it is saved.
 */
#include "ReportDesigner.h"

#include "DesignerCanvas.h"
#include "LayoutFile.h"
#include "PropertyPanel.h"
#include "ReportEngine.h"
#include "ReportPreview.h"
#include "platform/command/Command.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/TouchStyle.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace report {

namespace {

QPushButton* commandButton(QWidget* parent, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setFont(dialogs::touch::font(11, true));
    button->setMinimumHeight(dialogs::touch::ButtonHeight);
    // Inside a dialog a push button is auto-default, and Enter would press it while the user types
    // in a field. Without focus of its own, a button also leaves the keyboard focus where it was.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// The engine is kept by reference and must outlive the dialog. Building the data tree opens the
// datasets, so this already happens in the constructor.
ReportDesigner::ReportDesigner(ReportEngine& engine, QStringList printers, QWidget* parent)
    : QDialog(parent)
    , engine_(engine)
    , printers_(std::move(printers))
    , editor_(engine.layout()) {
    setWindowTitle(QStringLiteral("Rapor Tasarımı - %1").arg(QDir::toNativeSeparators(engine.fileName())));
    setModal(true);
    resize(1280, 860);

    canvas_ = new DesignerCanvas(editor_, this);
    panel_ = new PropertyPanel(this);
    auto* side = new QSplitter(Qt::Vertical, this);
    side->addWidget(buildDataTree());
    side->addWidget(panel_);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(canvas_);
    split->addWidget(side);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildToolBar());
    layout->addWidget(split, 1);

    connect(canvas_, &DesignerCanvas::selected, this, &ReportDesigner::select);
    connect(canvas_, &DesignerCanvas::objectMoved, this,
            [this](int band, int object, int toBand, QPointF pos) {
                // The object can get another index when it moves, so the selection takes the index
                // that moveObject returns, together with the target band.
                object_ = editor_.moveObject(band, object, toBand, pos);
                band_ = toBand;
                refresh();
            });
    connect(canvas_, &DesignerCanvas::objectResized, this, [this](int band, int object, QSizeF size) {
        editor_.resizeObject(band, object, size);
        refresh();
    });
    connect(canvas_, &DesignerCanvas::bandResized, this, [this](int band, double height) {
        editor_.setBandHeight(band, height);
        refresh();
    });
    connect(panel_, &PropertyPanel::pageEdited, this, [this](const PageSettings& page) {
        editor_.setPage(page);
        refresh();
    });
    connect(panel_, &PropertyPanel::bandEdited, this, [this](const Band& band) {
        // The panel reports edited values without saying which band they belong to, so they go to
        // the current selection, and are dropped if there is none.
        if (band_ >= 0)
            editor_.setBandProperties(band_, band);
        refresh();
    });
    connect(panel_, &PropertyPanel::objectEdited, this, [this](const ReportObject& object) {
        if (band_ >= 0 && object_ >= 0)
            editor_.setObjectProperties(band_, object_, object);
        refresh();
    });
    refresh();
}

// Two rows, so that every command stays in view on a 1024 px screen: what the layout is made of
// above, what is done with it below.
QWidget* ReportDesigner::buildToolBar() {
    auto* bar = new QWidget(this);
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* making = new QHBoxLayout;
    auto* doing = new QHBoxLayout;
    rows->addLayout(making);
    rows->addLayout(doing);
    const auto add = [this](QHBoxLayout* row, const QString& text, auto slot) {
        QPushButton* b = commandButton(this, text);
        connect(b, &QPushButton::clicked, this, command::slot(slot));
        row->addWidget(b);
    };
    newBandKind_ = new QComboBox(bar);
    newBandKind_->setMinimumHeight(dialogs::touch::ButtonHeight);
    newBandKind_->setFont(dialogs::touch::font(11));
    for (BandKind k : AllBandKinds)
        newBandKind_->addItem(bandKindTitle(k));
    // Preselects the master data band. The position in the list equals the index in AllBandKinds,
    // and the add button relies on that to turn the choice back into a kind.
    newBandKind_->setCurrentIndex(
        int(std::find(std::begin(AllBandKinds), std::end(AllBandKinds), BandKind::MasterData) -
            std::begin(AllBandKinds)));
    making->addWidget(newBandKind_);
    add(making, QStringLiteral("Bant Ekle"), [this] { addBand(AllBandKinds[newBandKind_->currentIndex()]); });
    making->addSpacing(12);
    for (ObjectKind k : AllObjectKinds)
        add(making, objectKindTitle(k), [this, k] { addObject(k); });
    making->addStretch();
    add(doing, QStringLiteral("Sil"), [this] { removeSelected(); });
    add(doing, QStringLiteral("Yukarı"), [this] { moveSelectedBand(-1); });
    add(doing, QStringLiteral("Aşağı"), [this] { moveSelectedBand(1); });
    doing->addStretch();
    add(doing, QStringLiteral("Ön İzleme"), [this] { previewLayout(); });
    add(doing, QStringLiteral("Kaydet"), [this] { save(); });
    add(doing, QStringLiteral("Kapat"), [this] { reject(); });
    return bar;
}

QTreeWidget* ReportDesigner::buildDataTree() {
    auto* tree = new QTreeWidget(this);
    tree->setHeaderLabel(QStringLiteral("Veri Kümeleri (alana çift tıklayınca bantta metin olur)"));
    tree->header()->setStretchLastSection(true);
    for (const QString& name : engine_.dataSets().names()) {
        auto* top = new QTreeWidgetItem(tree, {name});
        ReportDataSet* ds = engine_.dataSets().find(name);
        // A data set that cannot open says why in its branch; the server's text goes to the log.
        command::attempt(
            [&] {
                ds->ensureOpen();
                // Only field items carry the dataset name as user data. Dataset items and the
                // message of a failed opening have none, which is how insertField tells them
                // apart.
                for (const QString& field : ds->fieldNames())
                    (new QTreeWidgetItem(top, {field}))->setData(0, Qt::UserRole, name);
            },
            [top](const QString& message) {
                new QTreeWidgetItem(top, {QStringLiteral("Açılamadı: %1").arg(message)});
            });
    }
    tree->expandAll();
    connect(tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { insertField(item); });
    return tree;
}

void ReportDesigner::insertField(QTreeWidgetItem* item) {
    const QString dataSet = item->data(0, Qt::UserRole).toString();
    if (dataSet.isEmpty())
        return;
    // Builds the expression that reads the field: for dataset DMQ1 and field TOPLAM the new text
    // object contains [DMQ1."TOPLAM"].
    addObject(ObjectKind::Text, QStringLiteral("[%1.\"%2\"]").arg(dataSet, item->text(0)));
}

void ReportDesigner::select(int band, int object) {
    band_ = band;
    // An object index means something only within a band, so without a band it is dropped.
    object_ = band >= 0 ? object : -1;
    refresh();
}

void ReportDesigner::refresh() {
    const QList<Band>& bands = editor_.layout().bands;
    // After a removal the selection may point past the end of a list. The band is checked first,
    // because the object check indexes bands with it.
    if (band_ >= bands.size())
        band_ = -1;
    if (band_ < 0 || object_ >= bands[band_].objects.size())
        object_ = -1;
    canvas_->rebuild(band_, object_);
    if (object_ >= 0)
        panel_->showObject(bands[band_].objects[object_]);
    else if (band_ >= 0)
        panel_->showBand(bands[band_], engine_.dataSets().names());
    else
        panel_->showPage(editor_.layout().page);
    // The old mark is taken off before a new one is added, otherwise each refresh of a modified
    // layout would append another.
    const QString title = windowTitle().remove(QStringLiteral(" *"));
    setWindowTitle(editor_.isModified() ? title + QStringLiteral(" *") : title);
}

// Commands that need a band call this first and stop on false; the user has been told by then.
bool ReportDesigner::requireBand() {
    if (band_ >= 0)
        return true;
    dialogs::service().info(QStringLiteral("Önce bir bant seçiniz."));
    return false;
}

void ReportDesigner::addBand(BandKind kind) {
    // The selected band is passed along as the reference for the new one, and the returned index
    // makes the new band the selection.
    band_ = editor_.addBand(kind, band_);
    object_ = -1;
    refresh();
}

void ReportDesigner::addObject(ObjectKind kind, const QString& text) {
    if (!requireBand())
        return;
    object_ = editor_.addObject(band_, kind, {}, text);
    refresh();
}

void ReportDesigner::removeSelected() {
    if (!requireBand())
        return;
    // A selected object goes at once, but a band takes its objects with it, so that is confirmed
    // first. If the user declines, the selection stays.
    if (object_ >= 0) {
        editor_.removeObject(band_, object_);
        object_ = -1;
    } else if (dialogs::service().confirm(QStringLiteral("Seçili bant ve içindeki nesneler silinsin mi?"))) {
        editor_.removeBand(band_);
        band_ = -1;
    }
    refresh();
}

void ReportDesigner::moveSelectedBand(int step) {
    if (!requireBand())
        return;
    // The step is -1 for up and 1 for down. The returned index keeps the same band selected, so
    // the command can be repeated.
    band_ = editor_.moveBand(band_, step);
    object_ = -1;
    refresh();
}

void ReportDesigner::previewLayout() {
    // Prepares the layout as it stands in the editor, so unsaved changes show, without handing it
    // to the engine. Errors while preparing are handled by command::attempt, and the designer
    // stays open.
    command::attempt([this] {
        ReportPreview preview(engine_.prepare(editor_.layout()), printers_, this);
        dialogs::service().execModal(preview);
    });
}

bool ReportDesigner::save() {
    // The file is written first. If that fails, the engine keeps its former layout and the editor
    // still counts as modified, so closing will ask again.
    if (!command::attempt([this] { LayoutFile::save(editor_.layout(), engine_.fileName()); }))
        return false;
    engine_.setLayout(editor_.layout());
    editor_.setSaved();
    refresh();
    return true;
}

void ReportDesigner::reject() {
    // QDialog sends the Escape key and the window's close button here too, so the question about
    // unsaved changes covers them as well as the close command.
    if (editor_.isModified() && !dialogs::service().confirm(QStringLiteral(
                                    "Tasarımdaki değişiklikler kaydedilmedi.\nKaydetmeden çıkılsın mı?")))
        return;
    QDialog::reject();
}

} // namespace report
