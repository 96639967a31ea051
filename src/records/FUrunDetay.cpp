/*
 * Shows stock movements from URUNHAR for the product in UrunKodu, or for every product when it is
 * empty. Open sets the product and loads its movements by date before the window appears. After
 * that, the two list buttons read the order and, for the filter, the dates from the controls,
 * build a heading and pass a function that opens the query to reloadWith, which updates heading
 * and grid together. The window title holds the product's name and is used again in those
 * headings.
 */
#include "FUrunDetay.h"

#include "KeyPreview.h"
#include "UrunHareketSorgu.h"
#include "core/DMUnit.h"
#include "core/TouchParts.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/TouchStyle.h"
#include "platform/grid/GridView.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

using grid::Format;
using grid::Summary;

namespace {

// Printing and export each need their own right on "Urun" but no current row, as both work on the
// list of movements.
TListDesign movementDesign() {
    const QString urun = QStringLiteral("Urun");
    TListDesign design;
    design.table = QStringLiteral("URUNHAR");
    design.print = {{TListStep::Right}, {urun, QStringLiteral("YAZDIR")}};
    design.excel = {{TListStep::Right}, {urun, QStringLiteral("RAPOR")}};
    design.reportName = QStringLiteral("UrunDetayRapor");
    design.layoutFile = QStringLiteral("urundetay.grid");
    return design;
}

// Most columns come from the two helpers; TARIH and KODU are written out because they need a mix
// that neither helper offers. KODU counts the movements and ADET adds up their quantities: three
// rows of 2, 5 and 1 give a count of 3 and a sum of 8.
QList<grid::Column> movementColumns() {
    const auto text = [](const char* field, int width = 100) {
        return grid::Column{.field = QLatin1String(field), .width = width};
    };
    const auto number = [](const char* field, Format format, Summary summary = Summary::None) {
        return grid::Column{
            .field = QLatin1String(field), .width = 110, .format = format, .summary = summary};
    };
    return {text("ID", 80),
            {.field = QStringLiteral("TARIH"), .width = 170, .format = Format::DateTime},
            text("SAAT", 80),
            text("NO"),
            text("ISLEMTURU", 120),
            text("CDEPART"),
            {.field = QStringLiteral("KODU"), .width = 100, .summary = Summary::Count},
            text("URUNADI", 200),
            number("ADET", Format::Quantity, Summary::Sum),
            number("FIYAT", Format::Amount),
            number("TUTAR", Format::Amount),
            text("PKODU"),
            text("SDEPART"),
            text("FISID", 80),
            text("KULLANICI", 180),
            text("FISNO", 80),
            text("SonTarihKullanici", 180),
            text("MODU", 70)};
}

} // namespace

TFUrunDetay::TFUrunDetay(TDM& dm, QWidget* parent)
    : TRecordListWindow(dm, movementDesign(), parent)
    , QURUNHAR(dm.Conn)
    , P_BASLIK(new QLabel(this))
    , dtbas(touchparts::datePicker(this))
    , dtson(touchparts::datePicker(this))
    , cbSirala(new QComboBox(this))
    , GRID(new grid::GridView(this))
    , BTN_TUMLISTE(records::commandButton(QStringLiteral("Tüm Liste"), this))
    , BTN_TARIH(records::commandButton(QStringLiteral("Tarih Filtrele"), this))
    , BTN_EXCEL(records::commandButton(QStringLiteral("Excel"), this))
    , BTN_YAZDIR(records::commandButton(QStringLiteral("F12 Yazdır"), this))
    , BTN_KAPAT(records::commandButton(QStringLiteral("Kapat"), this))
    , GridMenu(new QMenu(this)) {
    setObjectName(QStringLiteral("TFUrunDetay"));
    setWindowTitle(QStringLiteral("Urun Hareketleri"));
    P_BASLIK->setObjectName(QStringLiteral("P_BASLIK"));
    P_BASLIK->setFont(dialogs::touch::font(13, true));
    P_BASLIK->setWordWrap(true);
    // Both dates start at the day given by the data module's clock, so the date filter covers just
    // today until the user changes one of them.
    const QDate today = dm_.Clock().date();
    dtbas->setDate(today);
    dtson->setDate(today);
    // The entries are passed to the query as its order, exactly as shown, so they cannot be
    // reworded for display alone. Qt selects the first entry of a newly filled box, so there is an
    // order from the start.
    cbSirala->addItems(TUrunHareketSorgu::OrderColumns());
    cbSirala->setFont(dialogs::touch::font(12, true));
    cbSirala->setMinimumHeight(dialogs::touch::ButtonHeight);

    GRID->setObjectName(QStringLiteral("GRID"));
    GRID->setColumns(movementColumns());
    GRID->setFilterRowVisible(true);
    GRID->setFilterRowHint(QStringLiteral("Arama için tıklayınız"));
    GRID->setFilterBoxVisible(true);
    GRID->setNavigatorVisible(true);
    setView(GRID, &QURUNHAR);

    GridMenu->addAction(QStringLiteral("Rapor Önizleme"), this, command(&TRecordListWindow::PrintCommand))
        ->setEnabled(PrintAvailable());
    GridMenu->addAction(QStringLiteral("Liste > Ecxel Aktar"), this,
                        command(&TRecordListWindow::ExcelCommand));
    GridMenu->addMenu(QStringLiteral("Yardımcı İşlemler"))
        ->addAction(QStringLiteral("Listeyi Kaydet"), this, command(&TRecordListWindow::StoreLayoutCommand));
    GRID->setPopupMenu(GridMenu);

    BTN_YAZDIR->setEnabled(PrintAvailable());
    connect(BTN_TUMLISTE, &QPushButton::clicked, this, command::slot([this] { TumListeClick(); }));
    connect(BTN_TARIH, &QPushButton::clicked, this, command::slot([this] { TarihFiltreleClick(); }));
    connect(BTN_EXCEL, &QPushButton::clicked, this, command(&TRecordListWindow::ExcelCommand));
    connect(BTN_YAZDIR, &QPushButton::clicked, this, command(&TRecordListWindow::PrintCommand));
    connect(BTN_KAPAT, &QPushButton::clicked, this, &QDialog::reject);
    keys()->bind(Qt::Key_F12, command(&TRecordListWindow::PrintCommand));

    // One label serves as heading for all three controls: it spans the three grid columns, and the
    // spaces in its text place the words roughly above them. Moving a control means adjusting this
    // text.
    auto* caption =
        new QLabel(QStringLiteral("Başlama Tarihi      Bitiş Tarihi              Listeleme "), this);
    auto* choices = new QGridLayout;
    choices->addWidget(caption, 0, 0, 1, 3);
    choices->addWidget(dtbas, 1, 0);
    choices->addWidget(dtson, 1, 1);
    choices->addWidget(cbSirala, 1, 2);
    auto* top = new QHBoxLayout;
    top->addLayout(choices);
    // Bottom alignment puts the buttons level with the date boxes instead of centring them against
    // caption and boxes together.
    top->addWidget(BTN_TUMLISTE, 0, Qt::AlignBottom);
    top->addWidget(BTN_TARIH, 0, Qt::AlignBottom);
    top->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {BTN_EXCEL, BTN_YAZDIR, BTN_KAPAT})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(P_BASLIK);
    layout->addLayout(top);
    layout->addWidget(GRID, 1);
    layout->addLayout(buttons);
    resize(1000, 700);
}

void TFUrunDetay::Open(TDM& dm, const QString& kodu, const QString& adi, QWidget* parent) {
    TFUrunDetay window(dm, parent);
    // The title is more than decoration: the headings built later take the product's name from
    // windowTitle.
    window.setWindowTitle(adi);
    window.P_BASLIK->setText(kodu + QStringLiteral(": ") + adi);
    // Needed by the list buttons later; if it stayed empty, they would list the movements of every
    // product.
    window.UrunKodu = kodu;
    // The first list is always by TARIH, whatever the order box shows; the box counts only from
    // the first press of a list button.
    TUrunHareketSorgu::AllDates(window.QURUNHAR, kodu, QStringLiteral("TARIH"));
    dialogs::service().execModal(window);
}

void TFUrunDetay::TumListeClick() {
    // For code "A12" and title "Tea" the heading becomes "A12 : Tea"; without a product it says
    // that everything is listed.
    const QString heading =
        UrunKodu.isEmpty() ? QStringLiteral(" Tüm liste ") : UrunKodu + QStringLiteral(" : ") + windowTitle();
    const QString order = cbSirala->currentText();
    reloadWith(heading,
               [this, order](db::Query& list) { TUrunHareketSorgu::AllDates(list, UrunKodu, order); });
}

void TFUrunDetay::TarihFiltreleClick() {
    // The heading shows the dates as the boxes display them, while the query gets real dates
    // further down, so the display format cannot affect what is found.
    const QString range =
        QStringLiteral(" Tarih Aralığı ") + dtbas->text() + QStringLiteral(" - ") + dtson->text();
    const QString heading =
        UrunKodu.isEmpty() ? range : UrunKodu + QStringLiteral(" : ") + windowTitle() + range;
    // Order and dates are copied into the function, so the query is opened with the same choices
    // that the heading was built from.
    const QString order = cbSirala->currentText();
    const QDate bas = dtbas->date();
    const QDate son = dtson->date();
    reloadWith(heading, [this, bas, son, order](db::Query& list) {
        TUrunHareketSorgu::DateRange(list, UrunKodu, bas, son, order);
    });
}

// The common end of both list buttons: they differ only in the heading and in the function that
// opens the query.
void TFUrunDetay::reloadWith(const QString& heading, const std::function<void(db::Query&)>& open) {
    P_BASLIK->setText(heading);
    // The grid's own sorting is switched off before the rows arrive, so that they appear in the
    // order chosen in cbSirala and asked of the query.
    GRID->setSortingEnabled(false);
    Reload(open, true);
}

void TFUrunDetay::mouseReleaseEvent(QMouseEvent* event) {
    TRecordListWindow::mouseReleaseEvent(event);
    // The menu opens at the pointer and needs screen coordinates, hence the global position. popup
    // returns at once and does not hold up the event.
    if (event->button() == Qt::LeftButton)
        GridMenu->popup(event->globalPosition().toPoint());
}
