/*
 * Shows bill payments by kind on three tabs that share one build routine and differ in input
 * boxes, first column and query. The constructor makes the tabs through buildPage, which ties one
 * query member to one grid and returns the controls as a Page. A list button hands the tab's
 * inputs to TKasaAylikSorgu, which opens that tab's query, and the grid displays its rows. Export
 * and print are shared and take the Page to know which grid, query and number to use. The queries
 * stay open until done closes them with the window.
 */
#include "FKasaAylikRapor.h"

#include "KasaAylikSorgu.h"
#include "ReportParts.h"
#include "core/DMUnit.h"
#include "core/PrintHook.h"
#include "core/TouchParts.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/ScreenFit.h"
#include "platform/dialogs/TouchStyle.h"
#include "platform/grid/GridView.h"
#include "records/RecordParts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using grid::Format;
using grid::Summary;

namespace {

// The three grids differ in the first column only, so its field name is the parameter. That column
// counts the rows while the amount columns are summed. The field names must match the columns the
// queries deliver, dots and suffixes included, as in "K.KARTI" and "TOPLAM_1".
QList<grid::Column> cashColumns(const QString& firstField) {
    // The captions go through fromUtf8 because the literals are plain char strings that may hold
    // Turkish letters.
    const auto amount = [](const char* field, const char* caption = "") {
        return grid::Column{.field = QString::fromUtf8(field),
                            .caption = QString::fromUtf8(caption),
                            .width = 120,
                            .format = Format::Amount,
                            .summary = Summary::Sum};
    };
    return {{.field = firstField, .width = 110, .summary = Summary::Count},
            amount("NAKIT"),
            amount("K.KARTI"),
            amount("TOPLAM", "TOPLAM (N+K)"),
            amount("TICKET"),
            amount("OTEL"),
            amount("CARI"),
            amount("TOPLAM_1", "GENEL TOPLAM")};
}

// The range keeps a typed year between 0 and 9999, so the list commands can pass value() on
// without checking it.
QSpinBox* yearBox(QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(0, 9999);
    box->setValue(2025);
    box->setFont(dialogs::touch::font(12, true));
    box->setMinimumHeight(dialogs::touch::ButtonHeight);
    return box;
}

// Gathers loose widgets in one row so that buildPage can place them as a single item. Each widget
// is reparented to the row, which then owns it; this matters for the labels, which are created
// without a parent.
QWidget* inputRow(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets) {
        widget->setParent(row);
        layout->addWidget(widget);
    }
    return row;
}

// The label has no parent yet. The caller must put it in a row or a layout that gives it one, or
// nothing deletes it.
QLabel* label(const QString& text) {
    auto* caption = new QLabel(text);
    caption->setFont(dialogs::touch::font(12, true));
    return caption;
}

} // namespace

// PageControl and the input boxes are made in the initializer list because the buildPage calls in
// the body already use them. Page1 to Page3 hold no usable pointers until those calls have
// returned.
TFKasaAylikRapor::TFKasaAylikRapor(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , PageControl(new QTabWidget(this))
    , cxtarih(yearBox(this))
    , cxSpinEdit1(yearBox(this))
    , ComboBox1(new QComboBox(this))
    , DTBas(touchparts::datePicker(this))
    , dtson(touchparts::datePicker(this))
    , QRapor1(dm.Conn)
    , qRapor2(dm.Conn)
    , QRapor3(dm.Conn)
    , dm_(dm) {
    setObjectName(QStringLiteral("TFKasaAylikRapor"));
    setWindowTitle(QStringLiteral("Satış Aylık Rapor"));
    // The order of the names is the month number: index 0 is January, and Listele2 adds 1 to the
    // index. Inserting or sorting entries would shift the month that is listed.
    ComboBox1->addItems({QStringLiteral("Ocak"), QStringLiteral("Şubat"), QStringLiteral("Mart"),
                         QStringLiteral("Nisan"), QStringLiteral("Mayıs"), QStringLiteral("Haziran"),
                         QStringLiteral("Temmuz"), QStringLiteral("Ağustoz"), QStringLiteral("Eylül"),
                         QStringLiteral("Ekim"), QStringLiteral("Kasım"), QStringLiteral("Aralık")});
    ComboBox1->setFont(dialogs::touch::font(12, true));
    ComboBox1->setMinimumHeight(dialogs::touch::ButtonHeight);
    // The clock is read once for both boxes, so start and end agree even around midnight.
    const QDate today = dm.Clock().date();
    DTBas->setDate(today);
    dtson->setDate(today);
    PageControl->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: 32px; }"));

    // addTab appends, so the order of these three calls fixes the tab order. The field names "Ay",
    // "Gun" and "Tarih" serve as both first column and key of their grids.
    Page1 = buildPage(1, QStringLiteral("Yılık Döküm ( Aylık Kasa Toplamı)"), QStringLiteral("Yıl Toplamlı"),
                      inputRow(this, {label(QStringLiteral("Yıl")), cxtarih}), QRapor1, QStringLiteral("Ay"),
                      QStringLiteral("Yazdır"));
    Page2 = buildPage(
        2, QStringLiteral("Aylık Döküm (Gün Bazında  Kasa Toplamı)"), QStringLiteral("Yıl / Ay Toplamlı"),
        inputRow(this, {label(QStringLiteral("Yıl")), cxSpinEdit1, label(QStringLiteral("Ay")), ComboBox1}),
        qRapor2, QStringLiteral("Gun"), QStringLiteral("&Yazdır"));
    Page3 =
        buildPage(3, QStringLiteral("Tarih Aralığı Gün toplamlı Kasa Raporu"), QStringLiteral("Gün Toplamlı"),
                  inputRow(this, {label(QStringLiteral("Tarih Aralığı")), DTBas, dtson}), QRapor3,
                  QStringLiteral("Tarih"), QStringLiteral("Yazdır"));

    connect(Page1.listele, &QPushButton::clicked, this, command::slot([this] { Listele1(); }));
    connect(Page2.listele, &QPushButton::clicked, this, command::slot([this] { Listele2(); }));
    connect(Page3.listele, &QPushButton::clicked, this, command::slot([this] { Listele3(); }));
    // The slots capture the pointer to the Page member by value, not the loop variable. The
    // members live as long as the window, so the pointer stays valid after the loop.
    for (const Page* page : {&Page1, &Page2, &Page3}) {
        connect(page->excel, &QPushButton::clicked, this, command::slot([this, page] { ExcelClick(*page); }));
        connect(page->yazdir, &QPushButton::clicked, this,
                command::slot([this, page] { YazdirClick(*page); }));
        // Availability is asked once, here; the button does not follow a later change.
        page->yazdir->setEnabled(PrintLayoutAvailable());
        connect(page->kapat, &QPushButton::clicked, this, &QDialog::reject);
    }
    // Tab indexes count from 0, so 2 opens the window on the date range page, whose Page number is
    // 3.
    PageControl->setCurrentIndex(2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    dialogs::screen::fit(*this, {1100, 700});
}

// Makes one tab and returns its controls. The query is taken by reference and its address is kept
// in both the Page and the grid, so it must be a member of the window and not a local.
TFKasaAylikRapor::Page TFKasaAylikRapor::buildPage(int number, const QString& tab, const QString& caption,
                                                   QWidget* inputs, db::Query& query,
                                                   const QString& firstField, const QString& printCaption) {
    auto* sheet = new QWidget(PageControl);
    // The values follow the order in which Page declares its members: number, query, grid, then
    // the list, export, print and close buttons. Four of them are plain button pointers, so
    // swapping two would compile and wire the wrong commands.
    Page page{number,
              &query,
              reports::reportGrid(sheet, cashColumns(firstField), 30, 25),
              records::commandButton(QStringLiteral("&Listele"), sheet),
              records::commandButton(QStringLiteral("Excel"), sheet),
              records::commandButton(printCaption, sheet),
              records::commandButton(QStringLiteral("Kapat"), sheet)};
    page.grid->setObjectName(QStringLiteral("cxGrid%1").arg(number));
    page.grid->setKeyField(firstField);
    page.grid->setReadOnly(true);
    page.grid->setDataSet(&query);

    // The panel has no parent widget at this point. The title gets its parent when the panel is
    // added to the sheet's layout below.
    auto* panel = new QHBoxLayout;
    auto* title = label(caption);
    panel->addWidget(title);
    inputs->setParent(sheet);
    panel->addWidget(inputs);
    // The stretch takes the spare width, which keeps the inputs at the left and the buttons at the
    // right.
    panel->addStretch(1);
    for (QPushButton* button : {page.listele, page.excel, page.yazdir, page.kapat})
        panel->addWidget(button);
    auto* layout = new QVBoxLayout(sheet);
    layout->addLayout(panel);
    layout->addWidget(page.grid, 1);
    PageControl->addTab(sheet, tab);
    return page;
}

// The window lives on the stack, so the modal call has to last until the user closes it.
void TFKasaAylikRapor::Open(TDM& dm, QWidget* parent) {
    TFKasaAylikRapor window(dm, parent);
    dialogs::service().execModal(window);
}

void TFKasaAylikRapor::Listele1() {
    TKasaAylikSorgu::OpenYear(QRapor1, cxtarih->value());
}

// With "Mayıs" chosen the index is 4 and month 5 is listed. A combo box without a selection
// reports -1, which max lifts to 0, so month 1 is asked for instead of month 0.
void TFKasaAylikRapor::Listele2() {
    // The box shows "Ocak" before any choice, and that is the month listed.
    TKasaAylikSorgu::OpenMonth(qRapor2, cxSpinEdit1->value(), std::max(0, ComboBox1->currentIndex()) + 1);
}

// Both dates are passed as they stand in the boxes, start first.
void TFKasaAylikRapor::Listele3() {
    TKasaAylikSorgu::OpenDates(QRapor3, DTBas->date(), dtson->date());
}

// Export depends on the same "YAZDIR" right of "Rapor" that stands for printing; without it no
// file is written.
void TFKasaAylikRapor::ExcelClick(const Page& page) {
    if (reports::hasRight(dm_, QStringLiteral("Rapor"), QStringLiteral("YAZDIR")))
        dm_.ExportGridToXls(*page.grid);
}

// The page number builds both names: page 2 prints report "AdsKasaRapor2" with its rows under
// "Rapor2". Stored layouts are found and filled by these names, so renumbering the pages would
// separate them from their layouts.
void TFKasaAylikRapor::YazdirClick(const Page& page) {
    // The chooser asks the right of the report first and prints the rows the grid's filter lets through.
    PrintLayout({.reportName = QStringLiteral("AdsKasaRapor%1").arg(page.number),
                 .dataSets = {{.name = QStringLiteral("Rapor%1").arg(page.number),
                               .data = page.query,
                               .view = page.grid}},
                 .parent = this});
}

// Kapat and Esc both reach this through QDialog::reject, so the queries are closed whichever way
// the window ends, and while the grids still exist.
void TFKasaAylikRapor::done(int result) {
    for (db::Query* query : {&QRapor1, &qRapor2, &QRapor3})
        query->close();
    QDialog::done(result);
}
