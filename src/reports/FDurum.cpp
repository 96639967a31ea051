/*
 * Shows closed-bill sums by department and day in a modal window that can export or print them.
 * The grid is bound to the query inside Sorgu, so FiltreleClick only has to reopen that query with
 * the two dates, while the export and print buttons work on the same grid. Whether only invoiced
 * bills count is kept in the static InvoicedFilter, shared by every window of this class and read
 * at the moment of filtering.
 */
#include "FDurum.h"

#include "ReportParts.h"
#include "core/DMUnit.h"
#include "core/InvoicedOnly.h"
#include "core/PrintHook.h"
#include "platform/dialogs/DialogService.h"
#include "platform/grid/GridView.h"
#include "records/RecordParts.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Starts as a null string, equal to neither constant; FiltreleClick tests only for equality with
// Invoiced, so this state counts as all bills.
QString TFDurum::InvoicedFilter;

namespace {

QList<grid::Column> analysisColumns() {
    using grid::Format;
    QList<grid::Column> columns = {{.field = QStringLiteral("O"), .width = 40},
                                   {.field = QStringLiteral("DEPT"), .width = 150},
                                   {.field = QStringLiteral("DEPKODU"), .width = 105},
                                   {.field = QStringLiteral("PTARIH"), .width = 105, .format = Format::Date}};
    // Ten sums with the same width and format follow the four columns above, which makes the
    // fourteen the layout reckons with. The names must stay plain ASCII, because QLatin1String
    // does not decode UTF-8.
    for (const char* sum :
         {"STOPLAM", "GTOPLAM", "GIND", "GSRV", "GIADE", "GNAKIT", "GKK", "GCARI", "GTICKET", "GACIK"})
        columns.append({.field = QLatin1String(sum), .width = 125, .format = Format::Amount});
    return columns;
}

} // namespace

TFDurum::TFDurum(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , Sorgu(dm.Conn)
    , DTBaslangic(reports::datePicker(this))
    , DTSon(reports::datePicker(this))
    , Btn_Listele(records::commandButton(QStringLiteral("Filtrele"), this))
    , btn_Excel(records::commandButton(QStringLiteral("Liste > Excel"), this))
    , btn_Yazdir(records::commandButton(QStringLiteral("Yazdir"), this))
    , btn_Kapat(records::commandButton(QStringLiteral("Kapat"), this))
    , GRID(reports::reportGrid(this, analysisColumns(), 25, 50))
    , dm_(dm) {
    setObjectName(QStringLiteral("TFDurum"));
    setWindowTitle(QStringLiteral("Satış Analizi"));
    GRID->setObjectName(QStringLiteral("GRID"));
    GRID->setDataSet(&Sorgu.QDurumRaporu);
    Btn_Listele->setToolTip(QStringLiteral(
        "<b>Rapor Tarih Seçeneği</b><br>Başlama ve bitiş tarihi kapalı adisyonları sorgular."));
    btn_Yazdir->setEnabled(PrintLayoutAvailable());
    // The callback captures nothing and writes only the static, so a change of view does not
    // requery here; the rows follow at the next FiltreleClick.
    new TInvoicedOnly(dm_, *this, [](TInvoicedOnly::View view) {
        InvoicedFilter = view == TInvoicedOnly::View::Invoiced ? Invoiced : AllBills;
    });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Tarihi"), this));
    top->addWidget(DTBaslangic);
    top->addWidget(DTSon);
    top->addWidget(Btn_Listele);
    top->addStretch(1);
    top->addWidget(btn_Excel);
    top->addWidget(btn_Yazdir);
    top->addWidget(btn_Kapat);
    auto* layout = new QVBoxLayout(this);
    // Fourteen columns: every pixel of the width goes to the grid.
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(GRID, 1);

    connect(Btn_Listele, &QPushButton::clicked, this, command::slot([this] { FiltreleClick(); }));
    connect(btn_Excel, &QPushButton::clicked, this, command::slot([this] { ExcelClick(); }));
    connect(btn_Yazdir, &QPushButton::clicked, this, command::slot([this] { YazdirClick(); }));
    connect(btn_Kapat, &QPushButton::clicked, this, &QDialog::reject);
    resize(1200, 700);
}

void TFDurum::Open(TDM& dm, QWidget* parent) {
    TFDurum window(dm, parent);
    window.setWindowState(Qt::WindowMaximized);
    dialogs::service().execModal(window);
}

void TFDurum::FiltreleClick() {
    // The condition text itself is not passed on, only whether it equals Invoiced. A constant
    // spelled differently elsewhere would therefore silently select all bills.
    Sorgu.Open(DTBaslangic->date(), DTSon->date(), InvoicedFilter == Invoiced);
}

void TFDurum::ExcelClick() {
    dm_.ExportGridToXls(*GRID);
}

void TFDurum::YazdirClick() {
    PrintLayout(
        {.reportName = QStringLiteral("Durum"),
         .dataSets = {{.name = QStringLiteral("DurumRaporu"), .data = &Sorgu.QDurumRaporu, .view = GRID}},
         .parent = this});
}
