/*
 * Shows bill headers in a grid and, on a second page, the lines of one chosen bill, and runs the
 * commands that act on them. Open builds the window, FormShow fills it, and the modal loop drives
 * it until done closes both queries. The two queries are members shared by the grids, the print
 * layout and the commands; after deleting, reopening or refunding a bill, QAdsAcik is run again.
 * Opening the details stores the bill's ID in detailBillId_, which the line view and deletion use,
 * while reopening, slip printing and the refund read the list's current row.
 */
#include "FAcikAdisyonlar.h"

#include "AdisyonListesiSorgu.h"
#include "DMUnit.h"
#include "InvoicedOnly.h"
#include "PosOdeme.h"
#include "PrintHook.h"
#include "TouchParts.h"
#include "platform/command/Command.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/TouchStyle.h"
#include "platform/grid/GridError.h"
#include "platform/grid/GridView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QVBoxLayout>

using grid::Format;
using grid::Summary;

// Starts empty and is rewritten by the callback set up in the constructor. Changing it does not
// reload a list; FormShow and BtnTarihHepsiClick pass its value on when they load one.
QString TFAcikAdisyonlar::InvoicedFilter;

namespace {

// Ends in AND, so another condition must follow it in the SQL; the blanks at both ends keep it
// apart from its neighbours.
const QString Invoiced = QStringLiteral(" FATURALI=1 AND ");

// Ordered lines (IADEMI 0) and returned lines (1) of one bill; every line is a row of its own.
const QString LinesSql = QStringLiteral(
    "SELECT X.IADEMI, X.URUNKODU, U.ADI AS URUNADI, X.ADET, X.BIRIMFIYAT, X.TUTAR, X.ACIKLAMA, "
    "G.ADI AS GARSONADI, X.SIP, X.PTARIH FROM ("
    "SELECT ID, FISID, 0 AS IADEMI, URUNKODU, ADET, BIRIMFIYAT, TUTAR, ACIKLAMA, GARSONKODU, SIP, PTARIH "
    "FROM A_AdsSatir UNION ALL "
    "SELECT ID, FISID, 1 AS IADEMI, URUNKODU, ADET, BIRIMFIYAT, TUTAR, ACIKLAMA, GARSONKODU, SIP, PTARIH "
    "FROM A_AdsIade) X "
    "LEFT JOIN URUN U ON U.KODU = X.URUNKODU "
    "LEFT JOIN korvalis.\"user\" G ON G.KODU = CAST(X.GARSONKODU AS varchar) "
    "WHERE X.FISID = :FISID AND X.IADEMI = :IADE ORDER BY X.ID");

const QString NoRight = QStringLiteral("Bu işlem için yetkiniz bulunmamaktadır.");
// Used both when the bill is not closed and when reopening it fails.
const QString NotPossible = QStringLiteral("Adisyona İşlem Yapılamaz");

QPushButton* commandButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setFont(dialogs::touch::font(12, true));
    button->setMinimumHeight(dialogs::touch::ButtonHeight);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in a
    // date picker or the filter row could then click one of them.
    button->setAutoDefault(false);
    return button;
}

// Columns of the bill list in display order. The field names must match those the list queries
// return; three small helpers fill in the width and format that columns of one kind share.
QList<grid::Column> listColumns() {
    // Field names are plain ASCII, so Latin-1 is enough for them; captions such as "Satış Toplam"
    // are not and have to be read as UTF-8.
    const auto amount = [](const char* field, const char* caption = "", Summary summary = Summary::None) {
        return grid::Column{.field = QLatin1String(field),
                            .caption = QString::fromUtf8(caption),
                            .width = 100,
                            .format = Format::Amount,
                            .summary = summary};
    };
    const auto text = [](const char* field, const char* caption = "", int width = 100) {
        return grid::Column{
            .field = QLatin1String(field), .caption = QString::fromUtf8(caption), .width = width};
    };
    // Takes the format as an argument because PTARIH shows a date alone, while TARIH, ASAATI and
    // KSAATI show the time too.
    const auto dateTime = [](const char* field, Format format) {
        return grid::Column{.field = QLatin1String(field), .width = 170, .format = format};
    };
    return {{.field = QStringLiteral("ID"), .width = 90},
            dateTime("PTARIH", Format::Date),
            dateTime("TARIH", Format::DateTime),
            {.field = QStringLiteral("DEPKODU"), .width = 80, .summary = Summary::Count},
            text("DEPT", "Departman", 140),
            text("MASANO", "Masa", 80),
            text("GARSON", "Garson", 120),
            amount("INDTOPLAM", "Indirim", Summary::Sum),
            amount("SERVISTUTAR", "Servis", Summary::Sum),
            amount("TOPLAM", "Satış Toplam", Summary::Sum),
            dateTime("ASAATI", Format::DateTime),
            dateTime("KSAATI", Format::DateTime),
            amount("ONAKIT", "", Summary::Sum),
            amount("OKK", "", Summary::Sum),
            amount("OTICKET", "", Summary::Sum),
            amount("MUSTERIBAKIYE", "", Summary::Sum),
            amount("OACIK", "", Summary::Sum),
            text("TUR", "Tur", 80),
            text("OKCCihazNo", "", 120),
            text("FaturaETTN", "", 160),
            text("ALAN", "eAdisyon", 120),
            text("ADISYONNO"),
            text("MUSTERIKODU", "M. Kodu"),
            text("MUSTERIADI", "Musteri Adi", 180),
            text("ODERNO"),
            amount("YTOPLAM"),
            amount("ITOPLAM"),
            amount("DTOPLAM"),
            text("FATURALI", "", 80),
            text("ACIKLAMA", "", 200),
            {.field = QStringLiteral("KREDILI"), .width = 80, .format = Format::Check},
            text("FISNO")};
}

// Columns of the lines page; the fields come from LinesSql. IADEMI is selected there but gets no
// column, since the page shows one kind of line at a time.
QList<grid::Column> lineColumns() {
    return {{.field = QStringLiteral("SIP"),
             .caption = QStringLiteral("Siparis?"),
             .width = 80,
             .format = Format::Check},
            {.field = QStringLiteral("URUNKODU"), .caption = QStringLiteral("U.Kodu")},
            {.field = QStringLiteral("URUNADI"), .caption = QStringLiteral("Urun Adi"), .width = 220},
            {.field = QStringLiteral("ADET"), .caption = QStringLiteral("Adet"), .format = Format::Quantity},
            {.field = QStringLiteral("BIRIMFIYAT"),
             .caption = QStringLiteral("B.Fiyat"),
             .format = Format::Amount},
            {.field = QStringLiteral("TUTAR"), .caption = QStringLiteral("Tutar"), .format = Format::Amount},
            {.field = QStringLiteral("GARSONADI"), .caption = QStringLiteral("Garson"), .width = 140},
            {.field = QStringLiteral("ACIKLAMA"), .caption = QStringLiteral("Aciklama"), .width = 200},
            {.field = QStringLiteral("PTARIH"), .format = Format::Date}};
}

// The e-bill column on green and the device column on the hot-tracking colour, wherever they hold
// more than blanks.
std::optional<grid::CellStyle> markedCell(const db::DataSet& dataSet, int rawRow,
                                          const grid::Column& column) {
    QColor background;
    if (column.field == u"ALAN")
        background = QColor(0, 128, 0);
    else if (column.field == u"OKCCihazNo")
        background = QApplication::palette().color(QPalette::Link);
    else
        return std::nullopt;
    // The index is negative when the data set lacks the field, and this has to be tested before
    // rawValue uses it. A value of two blanks trims to nothing and leaves the cell unmarked; "A1"
    // gets the background.
    const int field = dataSet.fieldIndex(column.field);
    if (field < 0 || dataSet.rawValue(rawRow, field).toString().trimmed().isEmpty())
        return std::nullopt;
    return grid::CellStyle{grid::styles::get(grid::styles::Content).font, Qt::white, background};
}

} // namespace

// The queries are built from the dm parameter, not from dm_: members are initialised in the order
// the class declares them, and dm_ comes after the queries. Both dm and bilgiler are kept as
// references and must outlive the window.
TFAcikAdisyonlar::TFAcikAdisyonlar(TDM& dm, const TBilgiler& bilgiler, QWidget* parent)
    : QDialog(parent)
    , QAdsAcik(dm.Conn)
    , QAdsAcikDetay(dm.Conn, LinesSql)
    , PC(new QStackedWidget(this))
    , dm_(dm)
    , bilgiler_(bilgiler) {
    setWindowTitle(QStringLiteral("Fiş Listesi"));
    // The callback captures nothing and writes only the static filter, so it does not depend on
    // this window.
    new TInvoicedOnly(dm_, *this, [](TInvoicedOnly::View view) {
        InvoicedFilter = view == TInvoicedOnly::View::Invoiced ? Invoiced : QString();
    });

    T1 = buildListPage();
    T2 = buildLinesPage();
    PC->addWidget(T1);
    PC->addWidget(T2);
    // Needs GRIDDBTV1, which buildListPage creates, so it has to run after the pages are built.
    buildGridMenu();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(PC);
    setMinimumSize(800, 600);
}

QWidget* TFAcikAdisyonlar::buildListPage() {
    auto* page = new QWidget(this);
    BtnTarihHepsi = commandButton(QStringLiteral("Tarih. Tüm Fişler"), page);
    dtBas = touchparts::datePicker(page);
    dtSon = touchparts::datePicker(page);
    btnFisDetayi = commandButton(QStringLiteral("Fis Detayi"), page);
    BTN_YAZDIR = commandButton(QStringLiteral("Yazdır"), page);
    // The menu entry for the same command is enabled by the same test in buildGridMenu.
    BTN_YAZDIR->setEnabled(PrintLayoutAvailable());
    BtnPavoIade = commandButton(QStringLiteral("Pavo İade Yap"), page);
    btnCancel = commandButton(QStringLiteral("Kapat"), page);
    lblsecenek = new QLabel(page);
    lblsecenek->setFont(dialogs::touch::font(12, true));

    GRIDDBTV1 = new grid::GridView(page);
    GRIDDBTV1->setColumns(listColumns());
    // currentBillId returns this key as the bill's ID, so every command that works on the current
    // row depends on it.
    GRIDDBTV1->setKeyField(QStringLiteral("ID"));
    GRIDDBTV1->setFilterRowVisible(true);
    GRIDDBTV1->setFilterRowHint(QStringLiteral("Arama İşlemi için tıklayınız."));
    GRIDDBTV1->setIncrementalSearch(true);
    GRIDDBTV1->setRowHeight(35);
    GRIDDBTV1->setHeaderHeight(30);
    GRIDDBTV1->setCellStyler(markedCell);
    GRIDDBTV1->setDataSet(&QAdsAcik);

    connect(BtnTarihHepsi, &QPushButton::clicked, this,
            command::slot(this, &TFAcikAdisyonlar::BtnTarihHepsiClick));
    connect(btnFisDetayi, &QPushButton::clicked, this,
            command::slot(this, &TFAcikAdisyonlar::btnFisDetayiClick));
    connect(BTN_YAZDIR, &QPushButton::clicked, this, command::slot(this, &TFAcikAdisyonlar::YazdirClick));
    connect(BtnPavoIade, &QPushButton::clicked, this,
            command::slot(this, &TFAcikAdisyonlar::BtnPavoIadeClick));
    // reject ends in the overridden done, which closes the queries.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* bar = new QHBoxLayout;
    bar->addWidget(BtnTarihHepsi);
    bar->addWidget(dtBas);
    bar->addWidget(dtSon);
    bar->addWidget(btnFisDetayi);
    bar->addWidget(BTN_YAZDIR);
    bar->addWidget(BtnPavoIade);
    bar->addStretch(1);
    bar->addWidget(btnCancel);

    auto* heading = new QHBoxLayout;
    heading->addWidget(touchparts::titlePanel(QStringLiteral("Acik Fişler"), page), 1);
    heading->addWidget(lblsecenek);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(heading);
    layout->addLayout(bar);
    layout->addWidget(GRIDDBTV1, 1);
    return page;
}

// Builds the page for one bill. It loads nothing itself; btnFisDetayiClick chooses the bill and
// fills the grid before the page is shown.
QWidget* TFAcikAdisyonlar::buildLinesPage() {
    auto* page = new QWidget(this);
    btnT1eDon = commandButton(QStringLiteral("Listeye Dön"), page);
    btnSiparisEdilen = commandButton(QStringLiteral("Siparis edilenler"), page);
    btnIadeEdilen = commandButton(QStringLiteral("Iade edilenler"), page);
    btnFisSil = commandButton(QStringLiteral("Fişi Sil"), page);
    BTN_KapaliAdisyonGeriAl = commandButton(QStringLiteral("Kapalı Fişi Geri Al"), page);
    // A button group is exclusive by default, so exactly one of the two modes stays checked once
    // one has been chosen.
    lineMode_ = new QButtonGroup(page);
    for (QPushButton* mode : {btnSiparisEdilen, btnIadeEdilen}) {
        mode->setCheckable(true);
        // The button's id is handed to ShowLines as its argument and has to equal the IADEMI value
        // in LinesSql: 0 for ordered lines, 1 for returned ones.
        lineMode_->addButton(mode, mode == btnIadeEdilen ? 1 : 0);
    }

    DETAYDBTV1 = new grid::GridView(page);
    DETAYDBTV1->setColumns(lineColumns());
    DETAYDBTV1->setDataSet(&QAdsAcikDetay);

    // Only switches the page; the list keeps its rows and current position, and detailBillId_
    // keeps its value.
    connect(btnT1eDon, &QPushButton::clicked, this, [this] { PC->setCurrentWidget(T1); });
    connect(lineMode_, &QButtonGroup::idClicked, this, command::slot(this, &TFAcikAdisyonlar::ShowLines));
    connect(btnFisSil, &QPushButton::clicked, this, command::slot(this, &TFAcikAdisyonlar::btnFisSilClick));
    connect(BTN_KapaliAdisyonGeriAl, &QPushButton::clicked, this,
            command::slot(this, &TFAcikAdisyonlar::BTN_KapaliAdisyonGeriAlClick));

    auto* bar = new QHBoxLayout;
    for (QPushButton* button :
         {btnT1eDon, btnSiparisEdilen, btnIadeEdilen, btnFisSil, BTN_KapaliAdisyonGeriAl})
        bar->addWidget(button);
    bar->addStretch(1);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(DETAYDBTV1, 1);
    return page;
}

// Offers the list page's commands on the grid's popup menu through the same methods as the
// buttons, and adds slip printing, Excel export and saving the layout, which have no button.
void TFAcikAdisyonlar::buildGridMenu() {
    GridMenu = new QMenu(this);
    GridMenu->addAction(QStringLiteral("Fiş Detayi (fiş içeriği ve silme işlemleri)"), this,
                        command::slot(this, &TFAcikAdisyonlar::btnFisDetayiClick));
    GridMenu->addAction(QStringLiteral("Fiş Yazdır (Adisyon Fişi)"), this,
                        command::slot(this, &TFAcikAdisyonlar::FisYazdirClick));
    GridMenu
        ->addAction(QStringLiteral("Rapor Önizleme"), this,
                    command::slot(this, &TFAcikAdisyonlar::YazdirClick))
        ->setEnabled(PrintLayoutAvailable());
    GridMenu->addAction(QStringLiteral("Liste > Ecxel Aktar"), this,
                        command::slot(this, &TFAcikAdisyonlar::ExcelClick));
    GridMenu->addMenu(QStringLiteral("Yardımcı İşlemler"))
        ->addAction(QStringLiteral("Listeyi Kaydet"), this,
                    command::slot(this, &TFAcikAdisyonlar::ListeyiKaydetClick));
    GRIDDBTV1->setPopupMenu(GridMenu);
}

// The window lives on the stack, so it is destroyed when the modal call returns. FormShow runs
// before that call, so the list is already loaded when the window appears.
void TFAcikAdisyonlar::Open(TDM& dm, const TBilgiler& bilgiler) {
    TFAcikAdisyonlar window(dm, bilgiler);
    window.FormShow();
    window.setWindowState(Qt::WindowMaximized);
    dialogs::service().execModal(window);
}

// Prepares a newly built window. The refund button stays visible only if the user has KasaYetkisi
// and the ini setting read below is not "0"; either test alone hides it.
void TFAcikAdisyonlar::FormShow() {
    if (!bilgiler_.KasaYetkisi)
        BtnPavoIade->hide();
    // A layout file that cannot be read is told; the list opens with its design layout.
    command::run([this] { GRIDDBTV1->restoreLayout(LayoutFile); });
    PC->setCurrentWidget(T1);
    // Today only presets the pickers; OpenBills receives no dates, so the first list is not
    // limited to this day.
    const QDate today = dm_.Clock().date();
    dtBas->setDate(today);
    dtSon->setDate(today);
    TAdisyonListesiSorgu::OpenBills(QAdsAcik, InvoicedFilter);
    // "0" is also the default, so the button is hidden when the setting is missing.
    if (TDM::IniRead(QStringLiteral("Odeme"), QStringLiteral("Pavo Iyade Entegrasyonu"),
                     QStringLiteral("0")) == u"0")
        BtnPavoIade->hide();
}

// Accepting, rejecting and closing the window all pass through here, so both queries are closed
// whichever way it ends.
void TFAcikAdisyonlar::done(int result) {
    QAdsAcik.close();
    QAdsAcikDetay.close();
    QDialog::done(result);
}

// Returns the grid's key for the current row. Callers first make sure there is such a row, through
// HasCurrentRow or a non-empty currentText.
int TFAcikAdisyonlar::currentBillId() const {
    return int(GRIDDBTV1->currentKey().toInt64());
}

// Reads a field of the bill the list stands on. With no current key it returns an empty text
// instead of asking the data set, and callers treat that like an empty field.
QString TFAcikAdisyonlar::currentText(const QString& field) const {
    if (GRIDDBTV1->currentKey().isNull())
        return {};
    return QAdsAcik.text(field);
}

// Tests two cases: a grid without rows, and a grid with rows but no current one. In the second
// case the message is just "Kayit Yok".
bool TFAcikAdisyonlar::HasCurrentRow() {
    QString message;
    if (GRIDDBTV1->recordCount() == 0)
        message = QStringLiteral("Secili Kayit Yok");
    if (currentText(QStringLiteral("ID")).isEmpty())
        message += QStringLiteral("Kayit Yok");
    if (message.isEmpty())
        return true;
    TDM::Info(message);
    return false;
}

// Loads all bills of the chosen date range. Equal dates are accepted and mean a single day;
// InvoicedFilter still applies.
void TFAcikAdisyonlar::BtnTarihHepsiClick() {
    const QDate bas = dtBas->date();
    const QDate son = dtSon->date();
    if (son < bas) {
        dialogs::service().message(QStringLiteral("Başlangıç tarihi bitiş tarihinden büyük olamaz."));
        return;
    }
    // The grid is detached while the rows load, so that it does not redraw row by row.
    GRIDDBTV1->reload(grid::Filter(), [this, bas, son] {
        GRIDDBTV1->hide();
        GRIDDBTV1->setDataSet(nullptr);
        // The guard attaches the data set and shows the grid again even if the query throws;
        // without it a failed load would leave the grid hidden and empty.
        const auto reattach = qScopeGuard([this] {
            GRIDDBTV1->setFilterActive(true);
            GRIDDBTV1->setDataSet(&QAdsAcik);
            GRIDDBTV1->show();
            GRIDDBTV1->setFocus();
        });
        TAdisyonListesiSorgu::BillsOfDates(QAdsAcik, bas, son, InvoicedFilter);
    });
    // Set after the load, so an exception that leaves this method during loading keeps the old
    // heading.
    lblsecenek->setText(bas.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" - ") +
                        son.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" Tüm Adisyon Listesi"));
    GRIDDBTV1->clearFilter();
}

// Fixes the bill for the lines page. Checking a button from code does not emit idClicked, so
// ShowLines has to be called here as well.
void TFAcikAdisyonlar::btnFisDetayiClick() {
    if (!HasCurrentRow())
        return;
    detailBillId_ = currentBillId();
    btnSiparisEdilen->setChecked(true);
    ShowLines(0);
    PC->setCurrentWidget(T2);
}

// Loads one kind of line for the bill in detailBillId_. For bill 57, iade 1 gives the A_AdsIade
// rows whose FISID is 57. Both parameters must be set before the query is opened.
void TFAcikAdisyonlar::ShowLines(int iade) {
    QAdsAcikDetay.setParam(QStringLiteral("FISID"), detailBillId_);
    QAdsAcikDetay.setParam(QStringLiteral("IADE"), iade);
    QAdsAcikDetay.open();
}

// The second count runs only if the first is zero. A bill with no ordered lines but two returned
// ones still gives true.
bool TFAcikAdisyonlar::deletionNeedsPassword(int adisyonId) {
    return dm_.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM A_AdsSatir WHERE FISID = :ID"), {adisyonId}) !=
               0 ||
           dm_.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM A_AdsIade WHERE FISID = :ID"), {adisyonId}) !=
               0;
}

// Deletes the bill whose lines are shown, not whichever row the list stands on. Each check returns
// before anything is changed: running payment, password, then confirmation.
void TFAcikAdisyonlar::btnFisSilClick() {
    const int adisyonId = detailBillId_;
    if (TPosOdeme::RunningFor(adisyonId)) {
        TDM::Info(TPosOdeme::BusyMessage(adisyonId));
        return;
    }
    // A bill with lines or returned lines needs the administrator password, an empty one does not.
    if (deletionNeedsPassword(adisyonId) && !dm_.AdminPassword())
        return;
    if (!TDM::Confirm(QStringLiteral("Adisyonu silmek istediginizden emin misiniz?")))
        return;
    const QString reason = dialogs::service().inputBox(
        QStringLiteral("Adisyon sil"), QStringLiteral("Adisyon silinme nedenini giriniz"), QString());
    // The reason goes into the archive with the bill: both happen, or neither.
    const bool deleted = TAdisyonListesiSorgu::Delete(dm_, adisyonId, reason);
    TDM::Info(deleted ? QStringLiteral("Adisyon silindi")
                      : QStringLiteral("Adisyon silinirken bir hata oluştu"));
    // Runs after a failed deletion too, so the list shows what the database now holds.
    dm_.RequeryKeep(QAdsAcik, QStringLiteral("ID"));
    PC->setCurrentWidget(T1);
}

// Reopens the list's current bill. The password comes first, so without it neither the row nor the
// bill's state is looked at.
void TFAcikAdisyonlar::BTN_KapaliAdisyonGeriAlClick() {
    if (!dm_.AdminPassword() || !HasCurrentRow() || QAdsAcik.eof())
        return;
    const int adisyonId = currentBillId();
    if (!TAdisyonListesiSorgu::IsClosed(dm_, adisyonId)) {
        TDM::Info(NotPossible);
        return;
    }
    if (!TDM::Confirm(QStringLiteral("Adisyonu geri almak istediginizden emin misiniz?")))
        return;
    // Reopen can still fail after the IsClosed test above; the user is told, and the list is read
    // again either way.
    if (!TAdisyonListesiSorgu::Reopen(dm_, adisyonId))
        TDM::Info(NotPossible);
    dm_.RequeryKeep(QAdsAcik, QStringLiteral("ID"));
    PC->setCurrentWidget(T1);
}

void TFAcikAdisyonlar::FisYazdirClick() {
    if (HasCurrentRow())
        dm_.QueueBillSlip(currentBillId());
}

// Hands the list and the bill's lines to the print layout as two data sets. Both refer to this
// window's own queries, which must stay alive while the layout uses them.
void TFAcikAdisyonlar::YazdirClick() {
    if (!HasCurrentRow())
        return;
    TPrintDataSet bills{.name = QStringLiteral("Adisyon"), .data = &QAdsAcik, .view = GRIDDBTV1};
    // These are the fields of the list's columns except OKCCihazNo, FaturaETTN and ALAN. A column
    // added to listColumns is not passed on until it is named here too.
    bills.fields = {"ID",         "DEPT",          "MASANO",    "GARSON",      "TUR",     "MUSTERIKODU",
                    "MUSTERIADI", "ODERNO",        "INDTOPLAM", "SERVISTUTAR", "TOPLAM",  "DEPKODU",
                    "PTARIH",     "TARIH",         "ASAATI",    "KSAATI",      "ONAKIT",  "OKK",
                    "OTICKET",    "OACIK",         "YTOPLAM",   "ITOPLAM",     "DTOPLAM", "FATURALI",
                    "ACIKLAMA",   "MUSTERIBAKIYE", "KREDILI",   "ADISYONNO",   "FISNO"};
    TPrintDataSet lines{.name = QStringLiteral("Detay"), .data = &QAdsAcikDetay};
    lines.fields = {"IADEMI", "URUNKODU", "URUNADI",   "ADET", "BIRIMFIYAT",
                    "TUTAR",  "ACIKLAMA", "GARSONADI", "SIP"};
    // The lines shown last; none shown yet: the ordered lines of the current bill.
    lines.opener = [this] {
        // Uses the same query as the lines page, so running this replaces the rows loaded there;
        // detailBillId_ stays as it was.
        QAdsAcikDetay.setParam(QStringLiteral("FISID"), currentBillId());
        QAdsAcikDetay.setParam(QStringLiteral("IADE"), 0);
        QAdsAcikDetay.open();
    };
    PrintLayout({QStringLiteral("AcikAdisyonFis"), {}, {bills, lines}, this});
}

// Starts a device refund for the current bill. Each missing precondition ends the command with its
// own message, and the refund starts only after all of them hold.
void TFAcikAdisyonlar::BtnPavoIadeClick() {
    if (!bilgiler_.KasaYetkisi) {
        TDM::Info(QStringLiteral("Kasa yetkiniz bulunmamaktadir."));
        return;
    }
    // Also covers a list with no current row, because currentText then returns an empty text. ETTN
    // is not a grid column, so the list query has to supply it.
    if (currentText(QStringLiteral("ETTN")).trimmed().isEmpty()) {
        TDM::Info(QStringLiteral("Adisyon cihaza gönderilmemiş."));
        return;
    }
    const QString cihazNo = currentText(QStringLiteral("OKCCihazNo")).trimmed();
    if (cihazNo.isEmpty()) {
        TDM::Info(QStringLiteral("İade işlemi için cihaz bilgisi bulunamadı."));
        return;
    }
    const int adisyonId = currentBillId();
    // The same test as in btnFisSilClick: no refund is started while a payment process for this
    // bill is running.
    if (TPosOdeme::RunningFor(adisyonId)) {
        TDM::Info(TPosOdeme::BusyMessage(adisyonId));
        return;
    }
    // Zero means success. Any other code is shown to the user, for example "(Kod 3)", and the list
    // is not read again.
    const int exitCode = TPosOdeme::RunRefund(adisyonId, cihazNo);
    if (exitCode != 0) {
        TDM::Info(QStringLiteral("İade başarısız. (Kod %1)").arg(exitCode));
        return;
    }
    TDM::Info(QStringLiteral("İade işlemi tamamlandı."));
    // Passes the bill's ID along with the key field, whereas deletion and reopening use
    // RequeryKeep without an ID.
    dm_.Requery(QAdsAcik, QStringLiteral("ID"), adisyonId);
}

// Depends on the YAZDIR right of "Urun"; there is no separate right for this list. The grid itself
// is exported, not the query.
void TFAcikAdisyonlar::ExcelClick() {
    if (!dm_.HasRight(QStringLiteral("Urun"), QStringLiteral("YAZDIR"))) {
        TDM::Info(NoRight);
        return;
    }
    dm_.ExportGridToXls(*GRIDDBTV1);
}

// Writes the file that FormShow restores, so a saved layout takes effect the next time the window
// is opened.
void TFAcikAdisyonlar::ListeyiKaydetClick() {
    command::run([this] { GRIDDBTV1->storeLayout(LayoutFile); });
}
