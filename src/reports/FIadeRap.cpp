/*
 * Shows deleted bill lines for a chosen date in a modal window, with export and printing.
 * ListeleClick reopens the query the grid is bound to, and ExcelClick exports that grid if the
 * user has the right. YazdirClick offers the print layout the same rows plus three archive tables,
 * which are opened on demand. The query and the tables all live in Sorgu, so they last as long as
 * the window.
 */
#include "FIadeRap.h"

#include "ReportParts.h"
#include "core/DMUnit.h"
#include "core/PrintHook.h"
#include "platform/dialogs/DialogService.h"
#include "platform/grid/GridView.h"
#include "records/RecordParts.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The footer holds one figure, the number of rows under DEPT; price, quantity and amount are not
// summed. The ID column is captioned as the receipt number.
QList<grid::Column> deletedColumns() {
    using grid::Format;
    return {{.field = QStringLiteral("DEPT"),
             .caption = QStringLiteral("Departman"),
             .width = 120,
             .summary = grid::Summary::Count},
            {.field = QStringLiteral("MASANO"), .caption = QStringLiteral("Masa"), .width = 80},
            {.field = QStringLiteral("GARSON"), .caption = QStringLiteral("Silen"), .width = 130},
            {.field = QStringLiteral("SILINMETARIHI"),
             .caption = QStringLiteral("Silinme Tarihi"),
             .width = 160,
             .format = Format::DateTime},
            {.field = QStringLiteral("ADI"), .caption = QStringLiteral("Ürün"), .width = 180},
            {.field = QStringLiteral("BIRIMFIYAT"),
             .caption = QStringLiteral("Birim Fiyat"),
             .width = 100,
             .format = Format::Amount},
            {.field = QStringLiteral("ADET"),
             .caption = QStringLiteral("Adet"),
             .width = 80,
             .format = Format::Quantity},
            {.field = QStringLiteral("TUTAR"),
             .caption = QStringLiteral("Tutar"),
             .width = 100,
             .format = Format::Amount},
            {.field = QStringLiteral("ID"), .caption = QStringLiteral("Fiş No"), .width = 90},
            {.field = QStringLiteral("ACIKLAMA"), .caption = QStringLiteral("Açıklama"), .width = 200}};
}

} // namespace

TFIadeRap::TFIadeRap(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , Sorgu(dm.Conn)
    , DTBas(reports::datePicker(this))
    , AdvGlowButton2(records::commandButton(QStringLiteral("Listele"), this))
    , AdvGlowButton3(records::commandButton(QStringLiteral(" Excel"), this))
    , AdvGlowButton4(records::commandButton(QStringLiteral("Yazdir"), this))
    , BTN_kapat(records::commandButton(QStringLiteral("Kapat"), this))
    , GRID(reports::reportGrid(this, deletedColumns(), 20, 25))
    , dm_(dm) {
    setObjectName(QStringLiteral("TFIadeRap"));
    setWindowTitle(QStringLiteral("Seçimli Raporlar"));
    GRID->setObjectName(QStringLiteral("GRID"));
    GRID->setDataSet(&Sorgu.RAPOR);
    AdvGlowButton2->setToolTip(QStringLiteral("<b>Rapor Tarih seçimi</b><br>Başlama ve bitiş tarihi İşlem "
                                              "tarihinden adisyonları sorgular."));
    // Asked once, at construction: if no print layout is available then, the button stays disabled
    // for the life of this window.
    AdvGlowButton4->setEnabled(PrintLayoutAvailable());

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Tarih : "), this));
    top->addWidget(DTBas);
    top->addWidget(AdvGlowButton2);
    top->addStretch(1);
    top->addWidget(AdvGlowButton3);
    top->addWidget(AdvGlowButton4);
    top->addWidget(BTN_kapat);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GRID, 1);

    connect(AdvGlowButton2, &QPushButton::clicked, this, command::slot([this] { ListeleClick(); }));
    connect(AdvGlowButton3, &QPushButton::clicked, this, command::slot([this] { ExcelClick(); }));
    connect(AdvGlowButton4, &QPushButton::clicked, this, command::slot([this] { YazdirClick(); }));
    connect(BTN_kapat, &QPushButton::clicked, this, &QDialog::reject);
    resize(1200, 700);
}

void TFIadeRap::Open(TDM& dm, QWidget* parent) {
    TFIadeRap window(dm, parent);
    window.setWindowState(Qt::WindowMaximized);
    dialogs::service().execModal(window);
}

void TFIadeRap::ListeleClick() {
    // A single date goes to the query, so each press replaces the rows shown before instead of
    // adding to them.
    Sorgu.Open(DTBas->date());
}

void TFIadeRap::ExcelClick() {
    // Export is tied to the YAZDIR right of Rapor. Without it the grid is not exported, and this
    // method itself adds no message.
    if (reports::hasRight(dm_, QStringLiteral("Rapor"), QStringLiteral("YAZDIR")))
        dm_.ExportGridToXls(*GRID);
}

void TFIadeRap::YazdirClick() {
    // An archive table is read whole, and only when a layout asks for it.
    const auto whole = [](const QString& name, db::Query& table) {
        // The opener holds a reference to the table, not a copy. That works because the tables are
        // members of Sorgu and outlive the print call; a local query passed here would leave the
        // reference dangling if the opener ran later.
        return TPrintDataSet{.name = name, .data = &table, .opener = [&table] {
                                 // A table that is still open from an earlier print is used as it
                                 // stands. This saves a second full read, but rows archived since
                                 // then do not appear until it is opened again.
                                 if (!table.isOpen())
                                     table.open();
                             }};
    };
    // The layout finds its data by these names, so they have to match the ones used in the
    // Siladisyon layout. Only Rapor carries the grid as its view; the other three have no grid in
    // this window.
    PrintLayout({.reportName = QStringLiteral("Siladisyon"),
                 .dataSets = {{.name = QStringLiteral("Rapor"), .data = &Sorgu.RAPOR, .view = GRID},
                              whole(QStringLiteral("SilRapor"), Sorgu.QSilRapor),
                              whole(QStringLiteral("QSilAdsSatir"), Sorgu.QSilAdsSatir),
                              whole(QStringLiteral("SILADSIADE"), Sorgu.qSILADSIADE)},
                 .parent = this});
}
