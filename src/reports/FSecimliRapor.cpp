/*
 * Shows product sales on one of two pages, a day's totals or the detailed lines, each with its own
 * grid, Excel export and print button. The constructor builds both pages and then selects the one
 * the caller asked for; nothing here switches pages afterwards. The buttons fill the data sets
 * inside Sorgu, and the grids, bound to those data sets during construction, show the result.
 * Export works from a page's grid, while printing hands over both the data set and the grid.
 */
#include "FSecimliRapor.h"

#include "ReportParts.h"
#include "core/DMUnit.h"
#include "core/PrintHook.h"
#include "platform/dialogs/DialogService.h"
#include "platform/grid/GridView.h"
#include "records/RecordParts.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Shared by the list buttons of both pages. Qt recognises the tags and shows the tooltip as rich
// text.
const QString DateHint =
    QStringLiteral("<b>Rapor Tarih Seçeneği</b><br>Başlama ve bitiş tarihi kapalı adisyonları sorgular.");

QList<grid::Column> dayColumns() {
    using grid::Format;
    // The count summary sits on the first column and gives the number of rows listed. The widths
    // add up to 845 pixels, which fits the 1200 the window opens with.
    return {{.field = QStringLiteral("PTARIH"),
             .caption = QStringLiteral("Tarih"),
             .width = 105,
             .format = Format::Date,
             .summary = grid::Summary::Count},
            {.field = QStringLiteral("DEPARTMAN"), .caption = QStringLiteral("Departman"), .width = 150},
            {.field = QStringLiteral("URUNKODU"), .caption = QStringLiteral("Ürün Kodu"), .width = 110},
            {.field = QStringLiteral("URUNADI"), .caption = QStringLiteral("Ürün Adı"), .width = 250},
            {.field = QStringLiteral("SATISADETI"),
             .caption = QStringLiteral("Satış Adedi"),
             .width = 110,
             .format = Format::Quantity},
            {.field = QStringLiteral("SATISTUTARI"),
             .caption = QStringLiteral("Satış Tutarı"),
             .width = 120,
             .format = Format::Amount}};
}

QList<grid::Column> lineColumns() {
    using grid::Format;
    // Field names are plain ASCII, so Latin-1 is enough for them. Captions hold Turkish letters
    // and must be decoded as UTF-8: "Açılış" is 6 characters but 10 bytes, and reading it as
    // Latin-1 would show 10 wrong characters.
    const auto text = [](const char* field, const char* caption, int width) {
        return grid::Column{
            .field = QLatin1String(field), .caption = QString::fromUtf8(caption), .width = width};
    };
    // Columns made by the helper carry no format, the date and the times included; only the
    // quantity and the amount set one. The widths add up to 1232 pixels, slightly more than the
    // window's opening width.
    return {text("PTARIH", "Tarih", 112),
            text("DEPT", "Departman", 120),
            text("MASA", "Masa", 70),
            text("BASLANGIC", "Açılış", 85),
            text("BITIS", "Kapanış", 85),
            text("URUN", "Ürün", 180),
            {.field = QStringLiteral("ADET"),
             .caption = QStringLiteral("Adet"),
             .width = 75,
             .format = Format::Quantity},
            {.field = QStringLiteral("TUTAR"),
             .caption = QStringLiteral("Tutar"),
             .width = 95,
             .format = Format::Amount},
            text("YETKILI", "Yetkili", 120),
            text("GARSON", "Garson", 120),
            text("URUNSIPARISTARIHI", "Sipariş", 85),
            text("URUNTESLIMTARIHI", "Teslim", 85)};
}

} // namespace

TFSecimliRapor::TFSecimliRapor(TDM& dm, Page page, QWidget* parent)
    : QDialog(parent)
    , Sorgu(dm.Conn)
    , PageControl(new QStackedWidget(this))
    , dm_(dm) {
    setObjectName(QStringLiteral("TFSecimliRapor"));
    // The pages must be added in the order of the Page enum, because its value is used directly as
    // the stack index: DepartmanGunluk is 0 and DetayliSatis is 1. A new page needs its enum value
    // at the matching position.
    PageControl->addWidget(buildDayPage());
    PageControl->addWidget(buildLinesPage());
    PageControl->setCurrentIndex(page);
    // The title is chosen once, from the page given at construction. Code that changes the page
    // later would have to set the title too.
    setWindowTitle(page == DepartmanGunluk ? QStringLiteral("Günlük Toplamlı Ürün Satış Listesi")
                                           : QStringLiteral("Detaylı Ürün Satış Analizi"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    resize(1200, 700);
}

// Each page has its own button row, and a widget can sit in only one parent, so every call makes a
// new button. Closing goes through reject, which ends the modal loop started by Open.
QPushButton* TFSecimliRapor::closeButton(QWidget* page) {
    QPushButton* button = records::commandButton(QStringLiteral("Kapat"), page);
    connect(button, &QPushButton::clicked, this, &QDialog::reject);
    return button;
}

QWidget* TFSecimliRapor::buildDayPage() {
    auto* page = new QWidget(this);
    DTBas = reports::datePicker(page);
    btnListele = records::commandButton(QStringLiteral("Filtrele"), page);
    BEXCELKAYDET = records::commandButton(QStringLiteral("Excel"), page);
    btnYazdir = records::commandButton(QStringLiteral("Yazdir"), page);
    GunlukGrid = reports::reportGrid(page, dayColumns(), 30, 25);
    GunlukGrid->setObjectName(QStringLiteral("GunlukGrid"));
    // The grid keeps pointing at this member of Sorgu, so FiltreleClick only has to reopen the
    // query and never touches the grid itself.
    GunlukGrid->setDataSet(&Sorgu.QGunlukToplam);
    btnListele->setToolTip(DateHint);
    // Asked once while the page is built: if print layouts are not available at that moment, the
    // button stays disabled for the life of the window.
    btnYazdir->setEnabled(PrintLayoutAvailable());

    connect(btnListele, &QPushButton::clicked, this, command::slot([this] { FiltreleClick(); }));
    connect(BEXCELKAYDET, &QPushButton::clicked, this, command::slot([this] { GunlukExcelClick(); }));
    connect(btnYazdir, &QPushButton::clicked, this, command::slot([this] { GunlukYazdirClick(); }));

    auto* top = new QHBoxLayout;
    top->addWidget(DTBas);
    top->addWidget(btnListele);
    top->addStretch(1);
    top->addWidget(BEXCELKAYDET);
    top->addWidget(btnYazdir);
    top->addWidget(closeButton(page));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(GunlukGrid, 1);
    return page;
}

QWidget* TFSecimliRapor::buildLinesPage() {
    auto* page = new QWidget(this);
    AdvGlowButton2 = records::commandButton(QStringLiteral("Tüm Liste"), page);
    AdvGlowButton1 = records::commandButton(QStringLiteral("Excel"), page);
    AdvGlowButton3 = records::commandButton(QStringLiteral("Yazdir"), page);
    DetayGrid = reports::reportGrid(page, lineColumns(), 30, 25);
    DetayGrid->setObjectName(QStringLiteral("DetayGrid"));
    DetayGrid->setDataSet(&Sorgu.QDetayliSatis);
    AdvGlowButton2->setToolTip(DateHint);
    // The same single check as on the day page, made separately because both pages are built
    // whichever one is shown.
    AdvGlowButton3->setEnabled(PrintLayoutAvailable());

    connect(AdvGlowButton2, &QPushButton::clicked, this, command::slot([this] { TumListeClick(); }));
    connect(AdvGlowButton1, &QPushButton::clicked, this, command::slot([this] { DetayExcelClick(); }));
    connect(AdvGlowButton3, &QPushButton::clicked, this, command::slot([this] { DetayYazdirClick(); }));

    auto* top = new QHBoxLayout;
    top->addWidget(AdvGlowButton2);
    top->addStretch(1);
    top->addWidget(AdvGlowButton1);
    top->addWidget(AdvGlowButton3);
    top->addWidget(closeButton(page));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(DetayGrid, 1);
    return page;
}

// The window lives on the stack, so its queries and widgets go away as soon as the modal loop
// returns.
void TFSecimliRapor::Open(TDM& dm, Page page, QWidget* parent) {
    TFSecimliRapor window(dm, page, parent);
    dialogs::service().execModal(window);
}

void TFSecimliRapor::FiltreleClick() {
    Sorgu.OpenDay(DTBas->date());
}

// Takes no dates, as this page has no date picker.
void TFSecimliRapor::TumListeClick() {
    Sorgu.OpenAllLines();
}

void TFSecimliRapor::GunlukExcelClick() {
    dm_.ExportGridToXls(*GunlukGrid);
}

// The data set is passed by address together with the grid that shows it, so the printout starts
// from what the last FiltreleClick loaded and runs no query here.
void TFSecimliRapor::GunlukYazdirClick() {
    PrintLayout({.reportName = QStringLiteral("PosDepGunlukToplam"),
                 .dataSets = {{.name = QStringLiteral("GunlukToplam"),
                               .data = &Sorgu.QGunlukToplam,
                               .view = GunlukGrid}},
                 .parent = this});
}

void TFSecimliRapor::DetayExcelClick() {
    // Without the right the click exports nothing. The check stands here because the export call
    // is made directly, not through the print chooser.
    if (reports::hasRight(dm_, QStringLiteral("Rapor"), QStringLiteral("YAZDIR")))
        dm_.ExportGridToXls(*DetayGrid);
}

// The chooser asks the report's right (Rapor / YAZDIR) first.
void TFSecimliRapor::DetayYazdirClick() {
    PrintLayout({.reportName = QStringLiteral("DetayliSatis"),
                 .dataSets = {{.name = QStringLiteral("DetayliSatis"),
                               .data = &Sorgu.QDetayliSatis,
                               .view = DetayGrid}},
                 .parent = this});
}
