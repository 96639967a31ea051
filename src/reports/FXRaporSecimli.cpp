/*
 * Builds a day-by-day sales report as styled text in a dialog and prints it as plain lines. Open
 * creates the window on the stack, prepares it with FormShow and shows it modally. BtnGosterClick
 * checks the dates and has buildDays write one day after another; buildDays opens the day's
 * totals, writes the heading and hands over to WriteSections, which adds the ticked sections. The
 * result sets all pass through the one query SPXRapor, so each must be read before the next is
 * opened. Printing takes its text from the pane, not from the database.
 */
#include "FXRaporSecimli.h"

#include "core/DMUnit.h"
#include "core/InvoicedOnly.h"
#include "core/TouchParts.h"
#include "platform/db/DbError.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/ScreenFit.h"
#include "platform/dialogs/TouchStyle.h"
#include "platform/hooks/Hooks.h"
#include "records/RecordParts.h"
#include "shared/STDTipler.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

// An installed hook wins over the keyboard. Without one the key state is queried at the moment of
// the call, not taken from the last event Qt delivered.
bool TFXRaporSecimli::ShiftHeld() {
    if (const ShiftKey::Function held = hooks::get<ShiftKey>())
        return held();
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

// SPXRapor is built from the parameter dm because dm_ is declared last in the class and is not yet
// set at that point. The pickers and the department get their values in FormShow, which must run
// before the first report.
TFXRaporSecimli::TFXRaporSecimli(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , SPXRapor(dm.Conn)
    , MX1(new QTextEdit(this))
    , dm_(dm) {
    setObjectName(QStringLiteral("TFXRaporSecimli"));
    setWindowTitle(QStringLiteral("XRaporu"));

    MX1->setObjectName(QStringLiteral("MX1"));
    MX1->setReadOnly(true);
    MX1->setFrameShape(QFrame::NoFrame);
    MX1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Long report lines scroll sideways instead of breaking, which would spoil the column
    // alignment.
    MX1->setLineWrapMode(QTextEdit::NoWrap);
    MX1->setFixedWidth(339);

    auto* panel = new QWidget(this);
    panel->setFixedWidth(299);
    BasTarih = touchparts::datePicker(panel);
    BitTarih = touchparts::datePicker(panel);
    BtnGoster = records::commandButton(QStringLiteral("Tarih Aralığını Göster"), panel);
    BtnGoster->setFont(dialogs::touch::font(9, true));
    // A minimum of 0 lets the grid narrow the button to its share of the 299 pixel panel.
    BtnGoster->setMinimumWidth(0);
    BtnGoster->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    AdvGlowButton1 = records::commandButton(QStringLiteral("Seçimleri Temizle"), panel);
    AdvGlowButton2 = records::commandButton(QStringLiteral("Hepsi"), panel);
    for (QPushButton* button : {AdvGlowButton1, AdvGlowButton2}) {
        button->setFont(dialogs::touch::font(10, true));
        button->setMinimumWidth(0);
    }

    auto* boxes = new QVBoxLayout;
    boxes->setSpacing(0);
    // Each call adds its box below the previous one, so the order of the calls is the order on
    // screen.
    const auto box = [this, panel, boxes](const QString& caption) {
        auto* check = new QCheckBox(caption, panel);
        check->setFont(dialogs::touch::font(10));
        check->setFixedHeight(30);
        boxes->addWidget(check);
        return check;
    };
    CbTumDep = box(QStringLiteral("Tüm Depart."));
    CbKasaSatisAnalizi = box(QStringLiteral("Kasa Satış Analizi"));
    CbPosSatisGoster = box(QStringLiteral("Pos Satış Ödeme Tip Toplamlı"));
    CBUrunSatisGoster = box(QStringLiteral("Ürün Satış Analizi"));
    CbUrunIptalGoster = box(QStringLiteral("Ürün Toplamlı İptal Analizi"));
    // Shown and set with the others; the return analysis follows the box above.
    CbIadeUrunGoster = box(QStringLiteral("Ürün Toplamlı İade Analizi"));
    CBSilinenUrunGoster = box(QStringLiteral("Silinen Ürün Analizi"));
    CbCariHesapGoster = box(QStringLiteral("Cari Hesap Hareketi"));
    CbUrunBazindaIndirim = box(QStringLiteral("Ürün Bazında İndirimler"));
    CbGarsonPer = box(QStringLiteral("Garson Ürün Perfonmasyon Analizi"));
    CbGarsonSatisToplamli = box(QStringLiteral("Garson Satış KdvHariçToplam"));
    CbGarsonServisToplami = box(QStringLiteral("Garson Servis Adet, KdvHariçToplam"));

    btnYazdir = records::commandButton(QStringLiteral("Yazdir"), panel);
    bkapat = records::commandButton(QStringLiteral("Kapat"), panel);

    auto* grid = new QGridLayout(panel);
    grid->addWidget(BasTarih, 0, 0);
    grid->addWidget(BitTarih, 1, 0);
    grid->addWidget(BtnGoster, 0, 1, 2, 1);
    grid->addWidget(AdvGlowButton1, 2, 0);
    grid->addWidget(AdvGlowButton2, 2, 1);
    grid->addLayout(boxes, 3, 0, 1, 2);
    // Row 4 holds nothing and takes the spare height, which keeps the two buttons of row 5 at the
    // bottom.
    grid->setRowStretch(4, 1);
    grid->addWidget(btnYazdir, 5, 0, Qt::AlignLeft);
    grid->addWidget(bkapat, 5, 1, Qt::AlignRight);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 6, 6);
    grid->setContentsMargins(0, 6, 0, 0);
    layout->addWidget(MX1);
    layout->addWidget(panel);
    dialogs::screen::fit(*this, {645, 600});

    // The two handlers that reach the database or the printer go through command::slot; those that
    // only set boxes or close the window are connected directly.
    connect(BtnGoster, &QPushButton::clicked, this, command::slot([this] { BtnGosterClick(); }));
    connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { AdvGlowButton1Click(); });
    connect(AdvGlowButton2, &QPushButton::clicked, this, [this] { AdvGlowButton2Click(); });
    connect(btnYazdir, &QPushButton::clicked, this, command::slot([this] { btnYazdirClick(); }));
    connect(bkapat, &QPushButton::clicked, this, &QDialog::reject);
}

void TFXRaporSecimli::Open(TDM& dm, const TBilgiler& bilgiler, QWidget* parent) {
    TFXRaporSecimli window(dm, parent);
    window.setWindowTitle(bilgiler.DepartmanKodu + QStringLiteral(": Departmanın XRaporu"));
    window.FormShow(bilgiler.DepartmanKodu);
    dialogs::service().execModal(window);
}

// Both bulk buttons work from this list, so a new box must be added here to be reached by them.
QList<QCheckBox*> TFXRaporSecimli::checkBoxes() const {
    return {CbTumDep,
            CbKasaSatisAnalizi,
            CbPosSatisGoster,
            CBUrunSatisGoster,
            CbUrunIptalGoster,
            CbIadeUrunGoster,
            CBSilinenUrunGoster,
            CbCariHesapGoster,
            CbUrunBazindaIndirim,
            CbGarsonPer,
            CbGarsonSatisToplamli,
            CbGarsonServisToplami};
}

void TFXRaporSecimli::FormShow(const QString& departmanKodu) {
    // The clock is read once, so both pickers get the same day even around midnight.
    const QDate today = dm_.Clock().date();
    BasTarih->setDate(today);
    BitTarih->setDate(today);
    DepartmanKodu = departmanKodu;
    MX1->clear();
    for (QCheckBox* check : {CbTumDep, CbKasaSatisAnalizi, CbPosSatisGoster, CBUrunSatisGoster,
                             CbUrunIptalGoster, CbIadeUrunGoster, CBSilinenUrunGoster})
        check->setChecked(true);
    for (QCheckBox* check : {CbCariHesapGoster, CbGarsonPer, CbGarsonSatisToplamli})
        check->setChecked(false);
}

// Clearing "Tüm Depart." too means the next report covers only DepartmanKodu. The text on screen
// stays as it is until the report is built again.
void TFXRaporSecimli::AdvGlowButton1Click() {
    for (QCheckBox* check : checkBoxes())
        check->setChecked(false);
}

void TFXRaporSecimli::AdvGlowButton2Click() {
    for (QCheckBox* check : checkBoxes())
        check->setChecked(true);
}

// Shift is tested first: while it is held the result is 0 and the setting is not read.
// WriteSections asks again for each section it narrows, so the key counts when a procedure is
// opened, not when the button was clicked.
int TFXRaporSecimli::InvoicedOnlyFlag() {
    if (ShiftHeld())
        return 0;
    return TInvoicedOnly::SettingOn(dm_) ? 1 : 0;
}

QString TFXRaporSecimli::DepartmentName(const QString& code) {
    return TXRaporVerisi::DepartmentName(dm_.Conn, code);
}

// A ticked "Tüm Depart." passes an empty Value in place of a department code. The result is left
// open in SPXRapor for the caller to read and close.
void TFXRaporSecimli::openProcedure(TXRaporVerisi::Procedure procedure, const QDate& day, int faturali) {
    const db::Value departman = CbTumDep->isChecked() ? db::Value() : db::Value(DepartmanKodu);
    TXRaporVerisi::OpenProcedure(SPXRapor, procedure, day, departman, faturali);
}

void TFXRaporSecimli::BtnGosterClick() {
    // Equal dates pass and give a report of one day.
    if (BitTarih->date() < BasTarih->date()) {
        dialogs::service().message(QStringLiteral("Başlangıç tarihi bitiş tarihinden büyük olamaz."));
        return;
    }
    QFont font(QStringLiteral("Courier New"), 11);
    // The hint makes Qt fall back to another typewriter face where Courier New is not installed,
    // so the columns still line up.
    font.setStyleHint(QFont::TypeWriter);
    MX1->setFont(font);
    try {
        // buildDays writes to the pane it is handed, never to MX1 by name, so an error on a later
        // day does not leave a half-built report on screen.
        RefillPane(MX1, [this](QTextEdit* pane) { buildDays(pane, BasTarih->date(), BitTarih->date()); });
    } catch (const db::DbError& error) {
        // The pane keeps the report it showed; the server's own text goes to the log.
        SPXRapor.close();
        TDM::LogError(error.message(), QStringLiteral("X Raporu"));
        TDM::Info(QStringLiteral("X raporu veritabanından okunamadı; ekrandaki rapor değişmedi. Bağlantıyı "
                                 "denetleyip raporu yeniden alın."));
    }
    MX1->setFocus();
    // Puts the view back at the first day, since a report of several days is longer than the pane.
    MX1->moveCursor(QTextCursor::Start);
}

// Both ends are included: 1 May to 3 May gives three blocks. One writer serves the whole range, so
// WriteSections has to reset its totals for each day.
void TFXRaporSecimli::buildDays(QTextEdit* pane, const QDate& first, const QDate& last) {
    const auto plain = [pane](const QString& text) { AppendRichLine(pane, text); };
    TXRaporYazici writer(pane);
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        plain(QString());
        plain(QStringLiteral("RAPOR TARİHİ: ") + day.toString(QStringLiteral("dd.MM.yyyy")));
        plain(QString(28, u'='));
        plain(QString());
        // Opened here but read only in WriteSections. The department lookup in between does not
        // use SPXRapor, so the open totals survive it.
        openProcedure(TXRaporVerisi::DayTotals, day, InvoicedOnlyFlag());
        plain(CbTumDep->isChecked() ? QStringLiteral("Tüm Departmanlar")
                                    : QStringLiteral("Departman: ") + DepartmanKodu + QStringLiteral(" - ") +
                                          DepartmentName(DepartmanKodu));
        WriteSections(writer, day);
        plain(QString());
        plain(QString());
    }
}

// Expects the DayTotals result of this day to be open in SPXRapor.
void TFXRaporSecimli::WriteSections(TXRaporYazici& writer, const QDate& day) {
    writer.ResetTotals();
    // The sums must be taken before the query is closed; the cash section is then written from the
    // writer's totals and needs no procedure of its own.
    writer.SumDayTotals(SPXRapor);
    SPXRapor.close();
    if (CbKasaSatisAnalizi->isChecked())
        writer.WriteCashSection();

    using Writer = void (TXRaporYazici::*)(db::DataSet&);
    // Ties a box to the procedure it opens and to the writer method that reads that procedure's
    // columns; the two must be changed together.
    struct Section {
        QCheckBox* box;
        TXRaporVerisi::Procedure procedure;
        Writer write;
        bool allBills; // the customer accounts are never narrowed to invoiced bills
    };
    // The order of the rows is the order of the sections in the report, whatever the order of the
    // boxes on screen.
    const Section sections[] = {
        {CbPosSatisGoster, TXRaporVerisi::PosSales, &TXRaporYazici::WritePosSection, false},
        {CBUrunSatisGoster, TXRaporVerisi::ProductSales, &TXRaporYazici::WriteProductSalesSection, false},
        {CbUrunIptalGoster, TXRaporVerisi::ProductReturns, &TXRaporYazici::WriteReturnSection, false},
        {CBSilinenUrunGoster, TXRaporVerisi::DeletedProducts, &TXRaporYazici::WriteDeletedSection, false},
        {CbCariHesapGoster, TXRaporVerisi::CustomerAccounts, &TXRaporYazici::WriteAccountSection, true},
        {CbUrunBazindaIndirim, TXRaporVerisi::ProductDiscounts, &TXRaporYazici::WriteDiscountSection, false},
        {CbGarsonPer, TXRaporVerisi::WaiterPerformance, &TXRaporYazici::WriteWaiterPerformanceSection, false},
        {CbGarsonSatisToplamli, TXRaporVerisi::WaiterSales, &TXRaporYazici::WriteWaiterSalesSection, false},
        {CbGarsonServisToplami, TXRaporVerisi::WaiterService, &TXRaporYazici::WriteWaiterServiceSection,
         false},
    };
    for (const Section& section : sections) {
        if (!section.box->isChecked())
            continue;
        // An allBills section gets 0 even when the setting asks for invoiced bills only.
        openProcedure(section.procedure, day, section.allBills ? 0 : InvoicedOnlyFlag());
        (writer.*section.write)(SPXRapor);
        SPXRapor.close();
    }
}

// Prints what the pane shows now. Dates or boxes changed since the last build have no effect until
// the report is built again.
void TFXRaporSecimli::btnYazdirClick() {
    TDM::PrintLines(RichLines(MX1));
}
