/*
 * Fills and reads three forms, for the page, a band and an object, stacked in one widget. Each
 * show method keeps a copy of the value it is given, loads it into the widgets and brings its form
 * to the front. A user's edit runs the form's emit method, which lays the widgets' values over the
 * kept copy and signals the result. Widgets also signal when code fills them, so loading_ is set
 * during a show method and silences the emit methods.
 */
#include "PropertyPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace report {

namespace {

// Suggestions only: the format box is editable and takes other formats too.
const QStringList Formats = {QString(),
                             QStringLiteral("#,##0.00"),
                             QStringLiteral("0,000"),
                             QStringLiteral("#0.##"),
                             QStringLiteral("DD.MM.YYYY"),
                             QStringLiteral("DD.MM.YYYY HH:NN")};

// Puts several widgets side by side in one container, which becomes their parent. The form then
// treats them as a single row, and updateObjectRows reaches that row through parentWidget().
QWidget* row(std::initializer_list<QWidget*> widgets) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    return box;
}

} // namespace

PropertyPanel::PropertyPanel(QWidget* parent)
    : QStackedWidget(parent) {
    setMinimumWidth(330);
    // The order fixes the stack indexes the show methods switch to: 0 page, 1 band, 2 object.
    addWidget(buildPageEditor());
    addWidget(buildBandEditor());
    addWidget(buildObjectEditor());
}

// Makes a number box with the panel's common settings: one decimal and steps of 0.5. Callers that
// need finer values change these afterwards, as lineWidth_ does.
QDoubleSpinBox* PropertyPanel::spin(Range range, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(range.min, range.max);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    // Typing 125 would otherwise report 1, 12 and 125 in turn; now the value is reported once, on
    // Enter or when the box loses focus.
    box->setKeyboardTracking(false);
    box->setMinimumHeight(32);
    return box;
}

// Runs emitter when the user has really changed the text. editingFinished also comes when focus
// merely leaves the field, so the modified flag decides; setText clears that flag, which keeps
// texts loaded by the show methods from counting as edits.
void PropertyPanel::onEdit(QLineEdit* edit, void (PropertyPanel::*emitter)()) {
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, emitter] {
        if (edit->isModified()) {
            // Cleared before the emitter runs, so that a second editingFinished for the same text,
            // such as Enter followed by loss of focus, reports nothing.
            edit->setModified(false);
            (this->*emitter)();
        }
    });
}

QWidget* PropertyPanel::buildPageEditor() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->addRow(new QLabel(QStringLiteral("<b>Sayfa</b>")));
    paper_ = new QComboBox(page);
    // Entries follow AllPapers, because showPage and readPage convert between paper and index by
    // position in that array.
    for (Paper p : AllPapers)
        paper_->addItem(p == Paper::Custom ? QStringLiteral("Özel")
                        : p == Paper::Roll ? QStringLiteral("Rulo (boy içeriğe göre)")
                                           : paperName(p));
    form->addRow(QStringLiteral("Kağıt"), paper_);
    pageWidth_ = spin(PageLengthRange, page);
    pageHeight_ = spin(PageLengthRange, page);
    form->addRow(QStringLiteral("Genişlik (mm)"), pageWidth_);
    form->addRow(QStringLiteral("Yükseklik (mm)"), pageHeight_);
    landscape_ = new QCheckBox(QStringLiteral("Yatay"), page);
    form->addRow(QString(), landscape_);
    // Left, top, right, bottom: showPage and readPage use margins_ in this same order.
    const QString marginTitles[] = {QStringLiteral("Sol kenar (mm)"), QStringLiteral("Üst kenar (mm)"),
                                    QStringLiteral("Sağ kenar (mm)"), QStringLiteral("Alt kenar (mm)")};
    for (int i = 0; i < 4; ++i) {
        margins_[i] = spin(MarginRange, page);
        form->addRow(marginTitles[i], margins_[i]);
    }
    columns_ = new QSpinBox(page);
    columns_->setRange(int(ColumnRange.min), int(ColumnRange.max));
    columns_->setKeyboardTracking(false);
    form->addRow(QStringLiteral("Sütun sayısı"), columns_);
    columnGap_ = spin(MarginRange, page);
    form->addRow(QStringLiteral("Sütun arası (mm)"), columnGap_);

    const auto edited = [this] { emitPage(); };
    // activated comes only from the user's choice, while toggled and valueChanged below also fire
    // when showPage sets the widgets.
    connect(paper_, &QComboBox::activated, this, edited);
    connect(landscape_, &QCheckBox::toggled, this, edited);
    connect(columns_, &QSpinBox::valueChanged, this, edited);
    for (QDoubleSpinBox* box :
         {pageWidth_, pageHeight_, margins_[0], margins_[1], margins_[2], margins_[3], columnGap_})
        connect(box, &QDoubleSpinBox::valueChanged, this, edited);
    return page;
}

QWidget* PropertyPanel::buildBandEditor() {
    auto* page = new QWidget;
    bandForm_ = new QFormLayout(page);
    bandForm_->addRow(new QLabel(QStringLiteral("<b>Bant</b>")));
    bandKind_ = new QComboBox(page);
    // The index of an entry is its position in AllBandKinds, which showBand, readBand and
    // updateBandRows rely on.
    for (BandKind k : AllBandKinds)
        bandKind_->addItem(bandKindTitle(k));
    bandForm_->addRow(QStringLiteral("Bant türü"), bandKind_);
    bandName_ = new QLineEdit(page);
    bandForm_->addRow(QStringLiteral("Ad"), bandName_);
    bandHeight_ = spin(BandHeightRange, page);
    bandForm_->addRow(QStringLiteral("Yükseklik (mm)"), bandHeight_);
    dataSet_ = new QComboBox(page);
    // Editable, so a dataset that is not among the offered names can still be typed and shown.
    dataSet_->setEditable(true);
    bandForm_->addRow(QStringLiteral("Veri kümesi"), dataSet_);
    masterField_ = new QLineEdit(page);
    bandForm_->addRow(QStringLiteral("Ana alan"), masterField_);
    linkField_ = new QLineEdit(page);
    bandForm_->addRow(QStringLiteral("Bağlantı alanı"), linkField_);
    condition_ = new QLineEdit(page);
    condition_->setPlaceholderText(QStringLiteral("[VERI.\"ALAN\"]"));
    bandForm_->addRow(QStringLiteral("Grup koşulu"), condition_);
    startNewPage_ = new QCheckBox(QStringLiteral("Yeni sayfada başla"), page);
    bandForm_->addRow(QString(), startNewPage_);

    const auto edited = [this] { emitBand(); };
    connect(bandKind_, &QComboBox::activated, this, edited);
    connect(bandHeight_, &QDoubleSpinBox::valueChanged, this, edited);
    // Fires for typed text as well as for a chosen entry, and also while showBand refills the
    // list.
    connect(dataSet_, &QComboBox::currentTextChanged, this, edited);
    connect(startNewPage_, &QCheckBox::toggled, this, edited);
    // Text fields go through onEdit and report when editing ends, not at each key.
    for (QLineEdit* e : {bandName_, masterField_, linkField_, condition_})
        onEdit(e, &PropertyPanel::emitBand);
    return page;
}

QWidget* PropertyPanel::buildObjectEditor() {
    auto* page = new QWidget;
    objectForm_ = new QFormLayout(page);
    objectKind_ = new QLabel(page);
    objectForm_->addRow(objectKind_);
    objectName_ = new QLineEdit(page);
    objectForm_->addRow(QStringLiteral("Ad"), objectName_);
    text_ = new QLineEdit(page);
    objectForm_->addRow(QStringLiteral("Metin / ifade"), text_);
    format_ = new QComboBox(page);
    format_->setEditable(true);
    format_->addItems(Formats);
    objectForm_->addRow(QStringLiteral("Biçim"), format_);
    fontFamily_ = new QLineEdit(page);
    objectForm_->addRow(QStringLiteral("Yazı tipi"), fontFamily_);
    fontSize_ = spin(FontSizeRange, page);
    objectForm_->addRow(QStringLiteral("Yazı boyutu"), fontSize_);
    bold_ = new QCheckBox(QStringLiteral("Kalın"), page);
    italic_ = new QCheckBox(QStringLiteral("İtalik"), page);
    wordWrap_ = new QCheckBox(QStringLiteral("Satır kaydır"), page);
    // These three share one row, so they are shown and hidden together.
    objectForm_->addRow(QString(), row({bold_, italic_, wordWrap_}));
    hAlign_ = new QComboBox(page);
    // The entries have to stand in the order of HAlign's values, since the index is cast to and
    // from the enum; the same goes for vAlign_ below.
    hAlign_->addItems({QStringLiteral("Sol"), QStringLiteral("Orta"), QStringLiteral("Sağ")});
    objectForm_->addRow(QStringLiteral("Yatay hiza"), hAlign_);
    vAlign_ = new QComboBox(page);
    vAlign_->addItems({QStringLiteral("Üst"), QStringLiteral("Orta"), QStringLiteral("Alt")});
    objectForm_->addRow(QStringLiteral("Dikey hiza"), vAlign_);
    // Left, top, right, bottom, matching the sides arrays in showObject and readObject.
    const QString sides[] = {QStringLiteral("Sol"), QStringLiteral("Üst"), QStringLiteral("Sağ"),
                             QStringLiteral("Alt")};
    for (int i = 0; i < 4; ++i)
        frame_[i] = new QCheckBox(sides[i], page);
    objectForm_->addRow(QStringLiteral("Çerçeve"), row({frame_[0], frame_[1], frame_[2], frame_[3]}));
    lineWidth_ = spin(LineWidthRange, page);
    // Line widths need the second decimal: with one, 0.12 mm would be rounded to 0.1.
    lineWidth_->setDecimals(2);
    lineWidth_->setSingleStep(0.1);
    objectForm_->addRow(QStringLiteral("Çizgi kalınlığı (mm)"), lineWidth_);
    barcodeKind_ = new QComboBox(page);
    for (BarcodeKind k : AllBarcodeKinds)
        barcodeKind_->addItem(barcodeKindTitle(k));
    objectForm_->addRow(QStringLiteral("Barkod türü"), barcodeKind_);
    barcodeText_ = new QCheckBox(QStringLiteral("Barkod yazısı"), page);
    objectForm_->addRow(QString(), barcodeText_);
    // x, y, width, height, the order in which readObject builds the rect from geometry_.
    const QString geometry[] = {QStringLiteral("X (mm)"), QStringLiteral("Y (mm)"),
                                QStringLiteral("Genişlik (mm)"), QStringLiteral("Yükseklik (mm)")};
    for (int i = 0; i < 4; ++i) {
        geometry_[i] = spin(ObjectLengthRange, page);
        objectForm_->addRow(geometry[i], geometry_[i]);
    }

    const auto edited = [this] { emitObject(); };
    for (QLineEdit* e : {objectName_, text_, fontFamily_})
        onEdit(e, &PropertyPanel::emitObject);
    connect(format_, &QComboBox::currentTextChanged, this, edited);
    for (QComboBox* c : {hAlign_, vAlign_, barcodeKind_})
        connect(c, &QComboBox::activated, this, edited);
    for (QCheckBox* c : {bold_, italic_, wordWrap_, frame_[0], frame_[1], frame_[2], frame_[3], barcodeText_})
        connect(c, &QCheckBox::toggled, this, edited);
    for (QDoubleSpinBox* s : {fontSize_, lineWidth_, geometry_[0], geometry_[1], geometry_[2], geometry_[3]})
        connect(s, &QDoubleSpinBox::valueChanged, this, edited);
    return page;
}

void PropertyPanel::showPage(const PageSettings& page) {
    // The setters below signal at once. Without the flag the first changed box would emit a page
    // that mixes new values with those still left from the page shown before.
    loading_ = true;
    page_ = page;
    paper_->setCurrentIndex(
        int(std::find(std::begin(AllPapers), std::end(AllPapers), page.paper) - std::begin(AllPapers)));
    pageWidth_->setValue(page.width);
    pageHeight_->setValue(page.height);
    // Width and height can be edited only for papers without a fixed size of their own. This is
    // set here alone, so choosing another paper changes it at the next showPage call.
    pageWidth_->setEnabled(!paperSize(page.paper).isValid());
    pageHeight_->setEnabled(!paperSize(page.paper).isValid());
    landscape_->setChecked(page.landscape);
    const double margins[] = {page.marginLeft, page.marginTop, page.marginRight, page.marginBottom};
    for (int i = 0; i < 4; ++i)
        margins_[i]->setValue(margins[i]);
    columns_->setValue(page.columns);
    columnGap_->setValue(page.columnGap);
    setCurrentIndex(0);
    loading_ = false;
}

void PropertyPanel::showBand(const Band& band, const QStringList& dataSets) {
    loading_ = true;
    band_ = band;
    bandKind_->setCurrentIndex(int(std::find(std::begin(AllBandKinds), std::end(AllBandKinds), band.kind) -
                                   std::begin(AllBandKinds)));
    bandName_->setText(band.name);
    bandHeight_->setValue(band.height);
    dataSet_->clear();
    dataSet_->addItems(dataSets);
    // Has to follow addItems, which selects the first entry of an empty list. The band's own name
    // is put in even when dataSets does not hold it.
    dataSet_->setCurrentText(band.dataSet);
    masterField_->setText(band.masterField);
    linkField_->setText(band.linkField);
    condition_->setText(band.condition);
    startNewPage_->setChecked(band.startNewPage);
    // Reads the kind from bandKind_, so it has to run after that box is set.
    updateBandRows();
    setCurrentIndex(1);
    loading_ = false;
}

void PropertyPanel::showObject(const ReportObject& o) {
    loading_ = true;
    // Kept before updateObjectRows runs, since that method takes the kind from object_.
    object_ = o;
    objectKind_->setText(QStringLiteral("<b>%1</b>").arg(objectKindTitle(o.kind)));
    objectName_->setText(o.name);
    text_->setText(o.text);
    format_->setCurrentText(o.format);
    fontFamily_->setText(o.fontFamily);
    fontSize_->setValue(o.fontSize);
    bold_->setChecked(o.bold);
    italic_->setChecked(o.italic);
    wordWrap_->setChecked(o.wordWrap);
    hAlign_->setCurrentIndex(int(o.hAlign));
    vAlign_->setCurrentIndex(int(o.vAlign));
    const FrameSide sides[] = {FrameLeft, FrameTop, FrameRight, FrameBottom};
    for (int i = 0; i < 4; ++i)
        frame_[i]->setChecked(o.frame & sides[i]);
    lineWidth_->setValue(o.lineWidth);
    // The enum value serves as the index here, while readObject looks the index up in
    // AllBarcodeKinds. The two agree only while that array lists the kinds in the order of their
    // values, starting at 0.
    barcodeKind_->setCurrentIndex(int(o.barcode));
    barcodeText_->setChecked(o.barcodeText);
    const double geometry[] = {o.rect.x(), o.rect.y(), o.rect.width(), o.rect.height()};
    for (int i = 0; i < 4; ++i)
        geometry_[i]->setValue(geometry[i]);
    updateObjectRows();
    setCurrentIndex(2);
    loading_ = false;
}

// Shows the rows that matter for the chosen kind. The kind comes from the combo box and not from
// band_, which still holds the old kind when emitBand calls this after a change. Hidden rows keep
// their contents, and readBand still returns them: a data band turned into a group header keeps
// its dataset name.
void PropertyPanel::updateBandRows() {
    const BandKind kind = AllBandKinds[bandKind_->currentIndex()];
    const bool data = kind == BandKind::MasterData || kind == BandKind::DetailData;
    bandForm_->setRowVisible(dataSet_, data);
    bandForm_->setRowVisible(masterField_, kind == BandKind::DetailData);
    bandForm_->setRowVisible(linkField_, kind == BandKind::DetailData);
    bandForm_->setRowVisible(condition_, kind == BandKind::GroupHeader);
    bandForm_->setRowVisible(startNewPage_, data || kind == BandKind::GroupHeader);
}

// Shows the rows that fit the object's kind, which this panel does not let the user change.
void PropertyPanel::updateObjectRows() {
    const ObjectKind kind = object_.kind;
    const bool text = kind == ObjectKind::Text;
    for (QWidget* w :
         {static_cast<QWidget*>(format_), static_cast<QWidget*>(fontFamily_),
          static_cast<QWidget*>(fontSize_), static_cast<QWidget*>(hAlign_), static_cast<QWidget*>(vAlign_)})
        objectForm_->setRowVisible(w, text);
    // The row holds the container made by row(), not the check boxes, so the container is what has
    // to be passed.
    objectForm_->setRowVisible(bold_->parentWidget(), text);
    objectForm_->setRowVisible(frame_[0]->parentWidget(), text);
    objectForm_->setRowVisible(text_, kind == ObjectKind::Text || kind == ObjectKind::Image ||
                                          kind == ObjectKind::Barcode);
    // Text objects keep this row because their frame is drawn with the line width.
    objectForm_->setRowVisible(lineWidth_, kind != ObjectKind::Image && kind != ObjectKind::Barcode);
    objectForm_->setRowVisible(barcodeKind_, kind == ObjectKind::Barcode);
    objectForm_->setRowVisible(barcodeText_, kind == ObjectKind::Barcode);
}

// Starts from the kept copy, so that members without a widget in the form come back unchanged.
// readBand and readObject do the same.
PageSettings PropertyPanel::readPage() const {
    PageSettings p = page_;
    p.paper = AllPapers[paper_->currentIndex()];
    p.width = pageWidth_->value();
    p.height = pageHeight_->value();
    p.landscape = landscape_->isChecked();
    p.marginLeft = margins_[0]->value();
    p.marginTop = margins_[1]->value();
    p.marginRight = margins_[2]->value();
    p.marginBottom = margins_[3]->value();
    p.columns = columns_->value();
    p.columnGap = columnGap_->value();
    return p;
}

Band PropertyPanel::readBand() const {
    Band b = band_;
    b.kind = AllBandKinds[bandKind_->currentIndex()];
    // Names, fields and the condition lose blanks at their ends, so a stray space cannot make a
    // name differ.
    b.name = bandName_->text().trimmed();
    b.height = bandHeight_->value();
    b.dataSet = dataSet_->currentText().trimmed();
    b.masterField = masterField_->text().trimmed();
    b.linkField = linkField_->text().trimmed();
    b.condition = condition_->text().trimmed();
    b.startNewPage = startNewPage_->isChecked();
    return b;
}

ReportObject PropertyPanel::readObject() const {
    ReportObject o = object_;
    o.name = objectName_->text().trimmed();
    // Not trimmed, unlike the other fields: spaces at either end may be part of the text to print.
    o.text = text_->text();
    o.format = format_->currentText().trimmed();
    o.fontFamily = fontFamily_->text().trimmed();
    o.fontSize = fontSize_->value();
    o.bold = bold_->isChecked();
    o.italic = italic_->isChecked();
    o.wordWrap = wordWrap_->isChecked();
    o.hAlign = HAlign(hAlign_->currentIndex());
    o.vAlign = VAlign(vAlign_->currentIndex());
    const FrameSide sides[] = {FrameLeft, FrameTop, FrameRight, FrameBottom};
    // Rebuilt from zero so that unticked sides drop out: with left and bottom ticked the result is
    // FrameLeft | FrameBottom.
    o.frame = 0;
    for (int i = 0; i < 4; ++i)
        if (frame_[i]->isChecked())
            o.frame |= sides[i];
    o.lineWidth = lineWidth_->value();
    o.barcode = AllBarcodeKinds[barcodeKind_->currentIndex()];
    o.barcodeText = barcodeText_->isChecked();
    o.rect =
        QRectF(geometry_[0]->value(), geometry_[1]->value(), geometry_[2]->value(), geometry_[3]->value());
    return o;
}

void PropertyPanel::emitPage() {
    if (!loading_)
        emit pageEdited(readPage());
}

void PropertyPanel::emitBand() {
    if (loading_)
        return;
    // Done before the signal, so the rows fit the new kind even if the receiver does not call
    // showBand again.
    updateBandRows();
    emit bandEdited(readBand());
}

void PropertyPanel::emitObject() {
    if (!loading_)
        emit objectEdited(readObject());
}

} // namespace report
