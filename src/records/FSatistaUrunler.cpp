/*
 * Lists products and lets the user switch GOSTER for each of them directly in the grid. The three
 * list buttons, the name box and the barcode box each have TSatistaUrunSorgu open a different
 * selection in the one query QAdsIsl, which the grid shows and through which a switched check box
 * goes back to URUN. Each selection replaces the one before it; they do not combine. Printing and
 * export are left to the base window's commands.
 */
#include "FSatistaUrunler.h"

#include "KeyPreview.h"
#include "SatistaUrunSorgu.h"
#include "core/DMUnit.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/TouchStyle.h"
#include "platform/grid/GridView.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using grid::Format;

namespace {

// Printing asks only for a right and not for a current row, since the report is about the list and
// not one product. What is not set here keeps the defaults of TListDesign.
TListDesign onSaleDesign() {
    TListDesign design;
    design.table = QStringLiteral("URUN");
    design.print = {{TListStep::Right}, {QStringLiteral("Urun"), QStringLiteral("YAZDIR")}};
    design.reportName = QStringLiteral("SatistakiUrunler");
    design.anyModule = true;
    return design;
}

// Only GOSTER can be edited; every other column is read-only.
QList<grid::Column> onSaleColumns() {
    // Builds a column that cannot be edited; without a given format it is Format::Auto.
    const auto shown = [](const char* field, int width, Format format = Format::Auto) {
        return grid::Column{
            .field = QLatin1String(field), .width = width, .format = format, .readOnly = true};
    };
    // Taken out of the list below because it also carries a summary: the count of the products,
    // shown under their names.
    grid::Column adi = shown("ADI", 280);
    adi.summary = grid::Summary::Count;
    // GOSTER is written out instead of using shown, which would make it read-only.
    return {{.field = QStringLiteral("GOSTER"), .width = 90, .format = Format::Check},
            shown("ID", 80),
            shown("BARKOD", 150),
            shown("KODU", 100),
            adi,
            shown("FIYAT", 110, Format::Amount),
            shown("GRUP", 90),
            shown("BIRIM", 80)};
}

} // namespace

TFSatistaUrunler::TFSatistaUrunler(TDM& dm, QWidget* parent)
    : TRecordListWindow(dm, onSaleDesign(), parent)
    , QAdsIsl(dm.Conn)
    , GRID(new grid::GridView(this))
    , txtAdAra(new QLineEdit(this))
    , txtBarkod(new QLineEdit(this))
    , BTN_TUMLISTE(records::commandButton(QStringLiteral("Tüm Liste"), this))
    , BTN_SATISTAKILER(records::commandButton(QStringLiteral("Satıstaki Ürünler"), this))
    , BTN_OLMAYANLAR(records::commandButton(QStringLiteral("Olmayanlar"), this))
    , BTN_YAZDIR(records::commandButton(QStringLiteral("Yazdir"), this))
    , BTN_EXCEL(records::commandButton(QStringLiteral("Liste > Excel"), this))
    , BTN_KAPAT(records::commandButton(QStringLiteral("Kapat"), this)) {
    setObjectName(QStringLiteral("TFSatistaUrunler"));
    setWindowTitle(QStringLiteral("Satıştaki Ürünler"));
    // A switched check box is written at once, GOSTER alone, to the product's row.
    QAdsIsl.setUpdateTable(QStringLiteral("URUN"), QStringLiteral("ID"));

    GRID->setObjectName(QStringLiteral("GRID"));
    GRID->setColumns(onSaleColumns());
    // The grid as a whole has to accept edits for the check box to work; readOnly on the other
    // columns then keeps them closed. A column added without it could be changed by the user.
    GRID->setReadOnly(false);
    GRID->setFilterRowVisible(true);
    GRID->setFilterRowHint(QStringLiteral("Filtreleme  için tıklayınız"));
    GRID->setNavigatorVisible(true);
    setView(GRID, &QAdsIsl);
    // Check boxes are switched in the grid itself and not through a command of this window, so
    // errors from there arrive by this signal and are shown to the user.
    connect(GRID, &grid::DataView::errorOccurred, this, [](const QString& message) { TDM::Info(message); });

    txtAdAra->setObjectName(QStringLiteral("txtAdAra"));
    txtAdAra->setMaxLength(250);
    txtBarkod->setObjectName(QStringLiteral("txtBarkod"));
    for (QLineEdit* box : {txtAdAra, txtBarkod}) {
        box->setFont(dialogs::touch::font(12, true));
        box->setMinimumHeight(dialogs::touch::ButtonHeight);
    }

    BTN_YAZDIR->setEnabled(PrintAvailable());
    connect(BTN_TUMLISTE, &QPushButton::clicked, this, command::slot([this] { TumListeClick(); }));
    connect(BTN_SATISTAKILER, &QPushButton::clicked, this, command::slot([this] { SatistakilerClick(); }));
    connect(BTN_OLMAYANLAR, &QPushButton::clicked, this, command::slot([this] { OlmayanlarClick(); }));
    connect(BTN_YAZDIR, &QPushButton::clicked, this, command(&TRecordListWindow::PrintCommand));
    connect(BTN_EXCEL, &QPushButton::clicked, this, command(&TRecordListWindow::ExcelCommand));
    connect(BTN_KAPAT, &QPushButton::clicked, this, &QDialog::reject);
    // The name is searched anew at each change of the text, while the barcode below waits for
    // Enter, because part of a barcode is not yet the code to look for.
    connect(txtAdAra, &QLineEdit::textChanged, this, command::slot([this] { AdAraChange(); }));
    keys()->bindEnter(txtBarkod, command::slot([this] { BarkodEnter(); }));

    auto* searches = new QFormLayout;
    searches->addRow(QStringLiteral("Ürün Adı Arama"), txtAdAra);
    searches->addRow(QStringLiteral("Barkod"), txtBarkod);
    auto* lists = new QHBoxLayout;
    for (QPushButton* button : {BTN_TUMLISTE, BTN_SATISTAKILER, BTN_OLMAYANLAR})
        lists->addWidget(button);
    lists->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {BTN_YAZDIR, BTN_EXCEL, BTN_KAPAT})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searches);
    layout->addLayout(lists);
    layout->addWidget(GRID, 1);
    layout->addLayout(buttons);
    resize(1000, 700);
}

// No selection is opened here, so the grid stays empty until the user presses a list button or
// searches.
void TFSatistaUrunler::Open(TDM& dm, QWidget* parent) {
    TFSatistaUrunler window(dm, parent);
    dialogs::service().execModal(window);
}

void TFSatistaUrunler::TumListeClick() {
    TSatistaUrunSorgu::All(QAdsIsl);
}

// The texts in the search boxes are not passed on: with a name typed in, this still lists by sale
// state alone, and the text stays in its box.
void TFSatistaUrunler::SatistakilerClick() {
    TSatistaUrunSorgu::OnSale(QAdsIsl);
}

void TFSatistaUrunler::OlmayanlarClick() {
    TSatistaUrunSorgu::NotOnSale(QAdsIsl);
}

// An emptied box also comes here, and its empty text goes to ByName like any other.
void TFSatistaUrunler::AdAraChange() {
    TSatistaUrunSorgu::ByName(QAdsIsl, txtAdAra->text());
}

// The barcode stays in the box, so a second Enter runs the same search again.
void TFSatistaUrunler::BarkodEnter() {
    TSatistaUrunSorgu::ByBarcode(QAdsIsl, txtBarkod->text());
}
