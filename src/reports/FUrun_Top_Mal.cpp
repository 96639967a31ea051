/*
 * Lists product sales with their cost for a date range in one grid, with export to Excel and
 * printing. The constructor binds the grid to Sorgu's QUrunToplam, and ListeleClick checks the
 * range and opens the query, so the rows reach the grid through that shared data set. Export and
 * print then work on what the last listing loaded; neither runs the query again. A database error
 * is logged and explained to the user, and the window stays open.
 */
#include "FUrun_Top_Mal.h"

#include "ReportParts.h"
#include "core/DMUnit.h"
#include "core/PrintHook.h"
#include "platform/db/DbError.h"
#include "platform/db/ErrorText.h"
#include "platform/dialogs/DialogService.h"
#include "platform/grid/GridView.h"
#include "records/RecordParts.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QList<grid::Column> costColumns() {
    using grid::Format;
    // The seven money columns differ only in field and caption, so they share one width and
    // format. Captions go through UTF-8 for their Turkish letters; field names are ASCII.
    const auto amount = [](const char* field, const char* caption) {
        return grid::Column{.field = QLatin1String(field),
                            .caption = QString::fromUtf8(caption),
                            .width = 135,
                            .format = Format::Amount};
    };
    // The six columns written out take 605 pixels and the seven amounts 7 * 135 = 945. Together
    // that is 1550, more than the 1400 the window opens with, so widening a column pushes more of
    // the list out of view.
    return {{.field = QStringLiteral("Tarih"), .width = 105, .format = Format::Date},
            {.field = QStringLiteral("Departman"), .width = 120},
            {.field = QStringLiteral("UrunAdi"), .caption = QStringLiteral("Ürün Adı"), .width = 190},
            {.field = QStringLiteral("SatAdet"),
             .caption = QStringLiteral("Adet"),
             .width = 80,
             .format = Format::Quantity},
            {.field = QStringLiteral("Birim"), .width = 60},
            {.field = QStringLiteral("KDV"), .width = 50},
            amount("SatFiyat", "Fiyat"),
            amount("FiyatKdvSiz", "KDV'siz Fiyat"),
            amount("KDVsizTutar", "KDV'siz Tutar"),
            amount("KDVTutar", "KDV Tutarı"),
            amount("SatTutar", "Tutar"),
            amount("Maliyet", "Maliyet"),
            amount("MaliyetTutar", "Maliyet Tutarı")};
}

} // namespace

TFUrun_Top_Mal::TFUrun_Top_Mal(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , Sorgu(dm.Conn)
    , DtBas(reports::datePicker(this))
    , DtBitis(reports::datePicker(this))
    , AdvGlowButton2(records::commandButton(QStringLiteral("Listele"), this))
    , AdvGlowButton3(records::commandButton(QStringLiteral("Liste > Excel"), this))
    , Btn_Yazdir(records::commandButton(QStringLiteral("F12 Yazdır"), this))
    , Btn_Kapat(records::commandButton(QStringLiteral("Kapat"), this))
    , K_(reports::reportGrid(this, costColumns(), 30, 35))
    , dm_(dm) {
    setObjectName(QStringLiteral("TFUrun_Top_Mal"));
    setWindowTitle(QStringLiteral("Ürün Satış Maliyet Toplamı"));
    K_->setObjectName(QStringLiteral("K_"));
    K_->setKeyField(QStringLiteral("UrunAdi"));
    // Bound once by address: later listings refill the same data set and the grid is not set up
    // again.
    K_->setDataSet(&Sorgu.QUrunToplam);
    AdvGlowButton2->setToolTip(QStringLiteral(
        "<b>Rapor Tarih Seçeneği</b><br>Başlama ve bitiş tarihi kapalı adisyonları sorgular."));
    // Checked only at construction, so the button's state does not change while the window is
    // open.
    Btn_Yazdir->setEnabled(PrintLayoutAvailable());

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Tarih filtresi: "), this));
    top->addWidget(DtBas);
    top->addWidget(DtBitis);
    top->addWidget(AdvGlowButton2);
    top->addStretch(1);
    top->addWidget(AdvGlowButton3);
    top->addWidget(Btn_Yazdir);
    top->addWidget(Btn_Kapat);
    auto* layout = new QVBoxLayout(this);
    // Thirteen columns: every pixel of the width goes to the grid.
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(K_, 1);

    connect(AdvGlowButton2, &QPushButton::clicked, this, command::slot([this] { ListeleClick(); }));
    connect(AdvGlowButton3, &QPushButton::clicked, this, command::slot([this] { ExcelClick(); }));
    connect(Btn_Yazdir, &QPushButton::clicked, this, command::slot([this] { YazdirClick(); }));
    connect(Btn_Kapat, &QPushButton::clicked, this, &QDialog::reject);
    resize(1400, 760);
}

void TFUrun_Top_Mal::Open(TDM& dm, QWidget* parent) {
    TFUrun_Top_Mal window(dm, parent);
    dialogs::service().execModal(window);
}

void TFUrun_Top_Mal::ListeleClick() {
    // Only an end before the start is refused. Equal dates pass and list a single day. The return
    // comes before the query, so the previous list stays on screen.
    if (DtBitis->date() < DtBas->date()) {
        dialogs::service().message(QStringLiteral("Başlangıç tarihi bitiş tarihinden büyük olamaz!"));
        return;
    }
    // Only database errors are handled here; an exception of another type leaves this method and
    // reaches the command::slot wrapper around the click.
    try {
        Sorgu.Open(DtBas->date(), DtBitis->date());
    } catch (const db::DbError& e) {
        // The server's own text goes to the error log; the user reads what it means.
        TDM::LogError(db::logText(e), QStringLiteral("Ürün Toplam SQL Hatası"));
        dialogs::service().message(QStringLiteral("Sorgu hatası: ") + db::userMessage(e));
    }
}

void TFUrun_Top_Mal::ExcelClick() {
    // The export is called directly, so the right is asked here first; without it nothing is
    // written.
    if (reports::hasRight(dm_, QStringLiteral("Rapor"), QStringLiteral("YAZDIR")))
        dm_.ExportGridToXls(*K_);
}

// The chooser asks the report's right (Rapor / YAZDIR) first.
void TFUrun_Top_Mal::YazdirClick() {
    // Hands over the loaded data set and the grid showing it, with this window as the parent of
    // the print dialog.
    PrintLayout({.reportName = QStringLiteral("UrunSatisTopMalLis"),
                 .dataSets = {{.name = QStringLiteral("UrunTopMal"), .data = &Sorgu.QUrunToplam, .view = K_}},
                 .parent = this});
}
